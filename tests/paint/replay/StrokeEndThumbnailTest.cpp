// The stroke end with both engines drawing: its thumbnail, written on the
// worker once drawing pauses, is byte for byte the one the synchronous write
// makes, and the screen at the stroke end is the relaid one.
#include "paint/replay/ReplayTestKit.h"
#include "platform/ViewRenderer.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <QImage>

#include <cmath>
#include <filesystem>

namespace rodozidi::test {
namespace {

class StrokeEndThumbnail : public ::testing::TestWithParam<ReplayEngine> {
protected:
    StoreRig rig { GetParam(), false, 1 };

    std::filesystem::path shotFolder() const
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "stroke_end";
        std::filesystem::create_directories(dir);
        return dir;
    }
    void saveShot(const QImage& image, const std::string& name) const
    {
        const std::string engine = GetParam() == ReplayEngine::Metal ? "metal_" : "gles_";
        ASSERT_TRUE(image.save(QString::fromStdString((shotFolder() / (engine + name)).string())));
    }
    std::string thumbnailBytes() const { return StoreRig::AtomicFileText(rig.folder.file(DocumentJournal::kThumbnailFile)); }

    // A live stroke up to its end: every segment but the last is presented,
    // as the moves present them; the stroke end presents the last one.
    void drawStroke(int n)
    {
        std::vector<Point> pts;
        for (int k = 0; k <= 12; ++k) {
            const double t = 0.3 * k + n;
            pts.push_back({ 150 + 25 * n + 60 * std::cos(t), 150 + 70 * std::sin(t) });
        }
        rig.view->createBackup();
        rig.view->beginStroke(false);
        StrokeRecord record = replayStroke(0, 16);
        for (size_t k = 1; k < pts.size(); ++k) {
            rig.view->renderLineFromPointCoalExp(pts[k >= 3 ? k - 3 : 0], pts[k >= 2 ? k - 2 : 0], pts[k - 1], pts[k],
                k == 1, false);
            if (k + 1 < pts.size())
                rig.view->relayout();
        }
        for (const Point& p : pts)
            record.storeNewSample(p, 0, 0, 0);
        rig.store->addStroke(record);
        rig.store->writeStrokeData();
        rig.store->setDesignMode();
        rig.store->createThmb();
    }
};

TEST_P(StrokeEndThumbnail, ShowsTheSameScreenWithoutTheExtraRelayout)
{
    ASSERT_TRUE(rig.ok);
    rig.sym().setGroup(16);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        drawStroke(n);
        const QImage atEnd = renderToImage(*rig.view);
        rig.view->relayout(); // what the stroke end used to add
        const QImage relaid = renderToImage(*rig.view);
        ASSERT_FALSE(atEnd.isNull());
        EXPECT_TRUE(atEnd == relaid) << "stroke " << n;
        if (n == 2) {
            saveShot(atEnd, "window_at_stroke_end.png");
            saveShot(relaid, "window_relaid.png");
        }
    }
}

TEST_P(StrokeEndThumbnail, WritesTheSynchronousThumbnailByteForByte)
{
    ASSERT_TRUE(rig.ok);
    rig.sym().setGroup(16);
    for (int n = 0; n < 2; ++n)
        drawStroke(n);
    rig.settle();
    const std::string later = thumbnailBytes();
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(later.data()),
        static_cast<int>(later.size()), "PNG");
    ASSERT_FALSE(picture.isNull());
    saveShot(picture, "thumbnail.png");
    // Something of the red strokes is in it.
    int red = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(red, 20);

    std::filesystem::remove(rig.folder.file(DocumentJournal::kThumbnailFile));
    rig.store->journal().createThmb();
    EXPECT_TRUE(thumbnailBytes() == later) << "the synchronous write makes other bytes";
}

// On a virtual clock the pause is stepped, not waited for.
class ThumbnailAtPause : public StrokeEndThumbnail {
protected:
    ThumbnailAtPause()
    {
        Clock::install(clock);
        RunLoop::main().reset();
        RunLoop::main().bindToCurrentThread();
    }
    ~ThumbnailAtPause() override
    {
        rig.store.reset();
        RunLoop::main().reset();
        Clock::install(nullptr);
    }
    bool thumbnailOnDisk()
    {
        rig.store->journal().finishThumbnails();
        return std::filesystem::exists(rig.folder.file(DocumentJournal::kThumbnailFile));
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(100.0);
};

TEST_P(ThumbnailAtPause, WaitsForTheDrawingToPauseAndShowsTheNewestStroke)
{
    ASSERT_TRUE(rig.ok);
    rig.sym().setGroup(16);
    std::filesystem::remove(rig.folder.file(DocumentJournal::kThumbnailFile));
    std::filesystem::remove(rig.folder.file(DocumentJournal::kGroupFile));
    drawStroke(0);
    // The group file is written at the stroke end; a crash must not lose it.
    EXPECT_TRUE(std::filesystem::exists(rig.folder.file(DocumentJournal::kGroupFile)));
    RunLoop::main().advance(0.3);
    EXPECT_FALSE(thumbnailOnDisk()) << "taken before the pause";

    // A stroke under way when the pause would end: it waits for the stroke.
    rig.view->properties().inStroke = true;
    RunLoop::main().advance(2.0);
    EXPECT_FALSE(thumbnailOnDisk()) << "taken during a stroke";
    rig.view->properties().inStroke = false;
    drawStroke(1);
    RunLoop::main().advance(0.45);
    EXPECT_FALSE(thumbnailOnDisk()) << "the second stroke's end did not restart the pause";
    RunLoop::main().advance(0.1);
    ASSERT_TRUE(thumbnailOnDisk());

    const std::string atPause = thumbnailBytes();
    std::filesystem::remove(rig.folder.file(DocumentJournal::kThumbnailFile));
    rig.store->journal().createThmb();
    EXPECT_TRUE(thumbnailBytes() == atPause) << "the thumbnail is not of the drawing as it is";

    // Going to the background writes it at once and leaves nothing owed.
    drawStroke(2);
    std::filesystem::remove(rig.folder.file(DocumentJournal::kThumbnailFile));
    rig.store->createThmbNow();
    EXPECT_TRUE(thumbnailOnDisk());
    std::filesystem::remove(rig.folder.file(DocumentJournal::kThumbnailFile));
    RunLoop::main().advance(1.0);
    EXPECT_FALSE(thumbnailOnDisk()) << "a second thumbnail after the one written at once";
}

INSTANTIATE_TEST_SUITE_P(Engines, ThumbnailAtPause, ::testing::Values(ReplayEngine::Metal, ReplayEngine::Legacy),
    replayEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, StrokeEndThumbnail, ::testing::Values(ReplayEngine::Metal, ReplayEngine::Legacy),
    replayEngineName);

} // namespace
} // namespace rodozidi::test
