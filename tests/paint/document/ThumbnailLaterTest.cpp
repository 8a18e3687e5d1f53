// Thumbnails written on the worker: whatever order the encodes finish in, the
// file on disk is the newest picture, complete, and byte for byte what the
// synchronous write makes of it.
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/core/Log.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Opaque noise: it does not compress, so a large one takes the encoder a
// while, long enough for a later, smaller one to overtake it.
QImage noise(int side, unsigned seed)
{
    // The height is three quarters of the side, so 1400 gives 1400 x 1050 and 20 gives 20 x 15.
    // Steps with different sides therefore differ in size as well as in pixels.
    QImage image(side, side * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    // The same side and seed give the same picture, so a test can rebuild the expected one instead
    // of keeping it.
    std::mt19937 rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // With alpha at 255 the premultiplied and plain colour values are equal, so converting to
        // ARGB32 in samePixels() loses nothing.
        for (int x = 0; x < image.width(); ++x)
            row[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return image;
}

enum class Write { Later, Now };

struct Step {
    Write write;
    int side;
};

struct LaterFixture : ::testing::Test {
    // The folder and host come before the journal because its initializer uses both, and members
    // are built in this order.
    DocumentTempFolder folder;
    DocumentFakeJournalHost host;
    std::unique_ptr<DocumentJournal> journal = std::make_unique<DocumentJournal>(host, folder.path());

    LaterFixture()
    {
        setLogSink([](const std::string&) {});
        // One stroke is needed: with an empty list createThmbLater() skips the thumbnail, as the
        // last test checks.
        host.strokeList.push_back(documentSampleStroke());
        journal->initStorageFile();
    }
    ~LaterFixture() override
    {
        // The journal goes first, while the host, the folder and the silent log sink are still
        // there for whatever its destructor does.
        journal.reset();
        setLogSink(nullptr);
    }

    void take(const Step& step, unsigned seed)
    {
        // Each step replaces the host's picture, possibly while an earlier one is still being
        // encoded.
        host.picture = noise(step.side, seed);
        if (step.write == Write::Later)
            journal->createThmbLater();
        else
            journal->createThmb();
    }
    std::string thumbnailBytes() const { return AtomicFile::read(journal->thumbnailPath()).value_or("(missing)"); }
    QImage thumbnail() const { return QImage(QString::fromStdString(journal->thumbnailPath())); }
    // Counts the temporary files directly in the folder; each name containing ".tmp-" adds one.
    std::size_t leftovers() const
    {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
};

// Both sides are brought to one format because the decoded file need not have the format noise()
// uses. A file that is missing or does not decode gives a null image, which never equals noise.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(LaterFixture, TheNewestThumbnailWinsWhateverFinishesFirst)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "many quick strokes", std::vector<Step>(40, Step { Write::Later, 64 }) },
        { "a slow encode overtaken by a write now", { { Write::Later, 1400 }, { Write::Now, 40 } } },
        { "a slow encode overtaken by a quick one", { { Write::Later, 1400 }, { Write::Later, 40 } } },
        { "a write now, then a later one", { { Write::Now, 40 }, { Write::Later, 64 } } },
        { "mixed", { { Write::Later, 1000 }, { Write::Later, 900 }, { Write::Now, 300 }, { Write::Later, 700 },
                       { Write::Later, 20 } } },
    };
    // The seed runs on through all cases: the first uses 2 to 41, the second 42 and 43. A file
    // left by an earlier case can't pass for the current one, and after the steps the seed is that
    // of the newest picture.
    unsigned seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int relayoutsBefore = host.relayouts;
        int nows = 0;
        for (const Step& step : c.steps) {
            take(step, ++seed);
            nows += step.write == Write::Now;
        }
        // Waits for the pending writes; before this the file could still be an older picture.
        journal->finishThumbnails();
        EXPECT_TRUE(samePixels(thumbnail(), noise(c.steps.back().side, seed)));
        EXPECT_EQ(leftovers(), 0u);
        // Only the write that waits lays the screen out again.
        EXPECT_EQ(host.relayouts - relayoutsBefore, nows);
    }
}

TEST_F(LaterFixture, QuittingWhileAThumbnailIsEncodedWritesItWhole)
{
    for (const int side : { 64, 1200 }) {
        SCOPED_TRACE(side);
        // Without this the second pass could find the file of the first and pass without a new
        // write.
        std::filesystem::remove(journal->thumbnailPath());
        take({ Write::Later, side }, static_cast<unsigned>(side));
        // Nothing calls finishThumbnails() here, so the destructor alone has to see the write
        // through.
        journal.reset();
        const QImage written(QString::fromStdString(folder.file(DocumentJournal::kThumbnailFile)));
        ASSERT_FALSE(written.isNull()) << "the file is complete and decodes";
        EXPECT_TRUE(samePixels(written, noise(side, static_cast<unsigned>(side))));
        EXPECT_EQ(leftovers(), 0u);
        // The next pass, and the fixture's later use, need a live journal.
        journal = std::make_unique<DocumentJournal>(host, folder.path());
        journal->initStorageFile();
    }
}

TEST_F(LaterFixture, TheLaterFileIsTheSynchronousFileByteForByte)
{
    host.picture = noise(200, 7);
    journal->createThmb();
    const std::string now = thumbnailBytes();
    // Ties the synchronous file to the encoder's output, which also rules out two missing files
    // comparing equal below.
    ASSERT_EQ(now, thumbnailPngData(host.picture));
    std::filesystem::remove(journal->thumbnailPath());
    journal->createThmbLater();
    journal->finishThumbnails();
    EXPECT_EQ(thumbnailBytes(), now);
}

TEST_F(LaterFixture, TheSameRulesSkipALaterThumbnail)
{
    const struct {
        const char* name;
        bool redrawing, sphere, animating, noStrokes;
    } cases[] = {
        { "while a redraw runs", true, false, false, false },
        { "while the ball turns", false, true, true, false },
        { "for an empty drawing", false, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker in the group file: if it survives, the skipped call wrote neither the group nor
        // the thumbnail.
        ASSERT_TRUE(AtomicFile::write(journal->filePathGroup(), "kept\n"));
        host.redrawing = c.redrawing;
        host.sphere = c.sphere;
        host.sphereAnimating = c.animating;
        const auto strokes = host.strokeList;
        if (c.noStrokes)
            host.strokeList.clear();
        journal->createThmbLater();
        journal->finishThumbnails();
        EXPECT_FALSE(AtomicFile::exists(journal->thumbnailPath()));
        EXPECT_EQ(AtomicFile::read(journal->filePathGroup()).value_or(""), "kept\n");
        // The host is new for each test, so the plain count will do; it stays 0 through all three
        // cases.
        EXPECT_EQ(host.relayouts, 0);
        // Flags and strokes are put back so that each case, and the part after the loop, meets
        // only its own condition.
        host.redrawing = host.sphere = host.sphereAnimating = false;
        host.strokeList = strokes;
    }
    // No picture: the group is written and the old thumbnail stays; nothing
    // else laid the screen out, so the journal does.
    host.picture = QImage();
    // The group file still holds the marker from the last case, so a change shows that this call
    // wrote it.
    journal->createThmbLater();
    journal->finishThumbnails();
    EXPECT_NE(AtomicFile::read(journal->filePathGroup()).value_or(""), "kept\n");
    EXPECT_FALSE(AtomicFile::exists(journal->thumbnailPath()));
    EXPECT_EQ(host.relayouts, 1);
}
