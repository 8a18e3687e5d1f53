/*
 * Checks how drawings are kept as numbered slots in a folder, and the text and picture formats
 * they are exchanged in. The slot tests work on real files: the store writes GroupData, Data and
 * Thmb files with the slot's number in the name, and the tests read them back by name or plant
 * files of their own to see what the store makes of them. Folder, defaults and store are shared
 * through one fixture, which is built afresh for each test. The remaining tests need no folder and
 * feed the Base64, exchange text, PNG decoding and time limit functions directly.
 */
#include "paint/document/AtomicFile.h"
#include "paint/document/Base64.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/ExchangeText.h"
#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// The order of the members matters: the store is built from the defaults and the folder's path, so
// both must be declared before it. They are also destroyed after it.
struct SlotFixture : ::testing::Test {
    DocumentTempFolder folder;
    MemoryUserDefaults defaults;
    SlotStore store { defaults, folder.path() };
    DocumentFakeSlotPaint paint;

    // The sink swallows log lines, since many tests provoke failures on purpose. It is
    // process-wide, so the destructor resets it for the tests that follow.
    SlotFixture() { setLogSink([](const std::string&) {}); }
    ~SlotFixture() override { setLogSink(nullptr); }

    // A failed ASSERT leaves only this helper, not the test that called it: the failure is
    // recorded and the test runs on.
    void put(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(AtomicFile::write(folder.file(name), text));
    }
    // A file that cannot be read gives a marker text instead of an empty optional, so a comparison
    // with the expected text fails with a readable message.
    std::string read(const std::string& name) const
    {
        return AtomicFile::read(folder.file(name)).value_or("(missing)");
    }
    bool has(const std::string& name) const { return AtomicFile::exists(folder.file(name)); }
    // Slots first to last (inclusive) get one file of the given kind each.
    void fill(const std::string& prefix, int first, int last) const
    {
        // Plain writes: a thousand synced ones would cost seconds.
        for (int i = first; i <= last; ++i)
            std::ofstream(folder.file(prefix + std::to_string(i) + ".txt")) << "x";
    }
    // A slot whose texts name it, with a thumbnail of the given width.
    void addSlot(int n, int thumbWidth = 10)
    {
        // The width serves as a mark: tests give slots different widths and can then tell which
        // slot a thumbnail came from after files have moved.
        QImage img(thumbWidth, 5, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::green);
        ASSERT_TRUE(store.storeDataToSlot(n, "group " + std::to_string(n), "strokes " + std::to_string(n), img));
    }
};

// Pixels before the split are red, the rest blue. With vertical set the split counts columns,
// otherwise rows: a width of 1200 and a split of 800 give red in columns 0 to 799 and blue in 800
// to 1199.
QImage twoColours(int w, int h, int split, bool vertical)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (vertical ? x : y) < split ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// The thresholds leave room for small colour shifts from scaling, yet a blue pixel fails both. An
// image without pixels passes, so the size has to be checked as well, as the callers do.
bool allRed(const QImage& img)
{
    const QImage c = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (qRed(c.pixel(x, y)) < 200 || qBlue(c.pixel(x, y)) > 55)
                return false;
    return true;
}

} // namespace

TEST_F(SlotFixture, SaveCopiesTheCurrentDrawingIntoTheNextSlot)
{
    // The journal works in the same folder as the store, so the current files it writes are the
    // ones the save copies. The fake paint only calls back, and this hook makes that call write
    // them.
    DocumentFakeJournalHost host;
    host.strokeList.push_back(documentSampleStroke());
    DocumentJournal journal(host, folder.path());
    journal.initStorageFile();
    paint.onWriteFullData = [&] { journal.writeFullData(); };

    // A drawing without strokes is not saved. A save gives the number of the slot it filled, 0 for
    // the first one, so the unchanged count is checked too.
    paint.strokeCount = 0;
    EXPECT_FALSE(store.save(paint));
    EXPECT_EQ(store.count(), 0);

    paint.strokeCount = 1;
    EXPECT_EQ(store.save(paint), 0);
    EXPECT_EQ(paint.fullWrites, 1);
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(defaults.integerForKey("storedFiles"), 1);
    EXPECT_EQ(read("Data0.txt"), read("currentData.txt"));
    EXPECT_EQ(read("GroupData0.txt"), read("currentGroupData.txt"));
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("Thmb0.png"))).size(), QSize(64, 48));
    EXPECT_EQ(store.imageFromSlot(0).size(), QSize(64, 48));
    EXPECT_TRUE(store.imageFromSlot(1).isNull());
    const auto texts = store.slotTexts(0);
    EXPECT_EQ(texts.strokes, read("currentData.txt"));
    // Saving the same drawing again takes a new slot and does not overwrite the first.
    EXPECT_EQ(store.save(paint), 1);
}

// Two limits are at work: save refuses at 1000 slots, while storeDataGroup goes on until 1500 are
// there. Either text file is enough to make a slot count, which is why some ranges are filled with
// Data files and others with GroupData files.
TEST_F(SlotFixture, LimitsCountEverySlot)
{
    QImage none;
    fill("Data", 0, 999); // slots 0 to 999: the count is 1000
    EXPECT_EQ(store.count(), 1000);
    EXPECT_FALSE(store.save(paint));
    EXPECT_EQ(store.storeDataGroup("g", "s", none), 1000);
    // Slot 1000 was just stored, so this range joins on to it and the count becomes 1200.
    fill("Data", 1001, 1199);
    EXPECT_FALSE(store.save(paint));
    EXPECT_EQ(store.storeDataGroup("g", "s", none), 1200);
    fill("GroupData", 1201, 1498);
    // The fill ended at 1498, so this takes the last free slot, 1499, and the next call must fail.
    EXPECT_EQ(store.storeDataGroup("g", "s", none), 1499);
    EXPECT_FALSE(store.storeDataGroup("g", "s", none));
    EXPECT_EQ(store.count(), 1500);
    EXPECT_EQ(defaults.integerForKey("storedFiles"), 1500);
}

TEST_F(SlotFixture, TheCountComesFromTheFilesNotFromTheDefault)
{
    defaults.setInteger("storedFiles", 7); // left by a write that failed
    EXPECT_EQ(store.count(), 0);
    put("Thmb.png", "current");     // the current drawing's thumbnail is no slot
    put("Data01.txt", "x");         // not a name the store writes
    put("Data3.txt.tmp-abc", "x");  // an unfinished write
    put("Datax.txt", "x");
    EXPECT_EQ(store.count(), 0);
    // One real slot among the stray names: the count becomes 1, and the 7 in the defaults plays no
    // part.
    addSlot(0);
    EXPECT_EQ(store.count(), 1);

    // A folder that cannot be written: nothing is stored and the count stays.
    SlotStore broken(defaults, folder.file("no/such/folder"));
    // The failed store must not leave a slot behind that a later count would find.
    EXPECT_FALSE(broken.storeDataGroup("g", "s", QImage()));
    EXPECT_EQ(broken.count(), 0);
}

TEST_F(SlotFixture, TheCountIsTheUnbrokenRunOfSlotsThatAreThere)
{
    // A stray file with a huge number is no reason for ten million slots.
    put("Data9999999.txt", "");
    put("Thmb2000.png", "");
    EXPECT_EQ(store.count(), 0);
    fill("Data", 0, 2);
    put("GroupData4.txt", "x"); // slot 3 is missing: 4 is beyond the gallery's end
    EXPECT_EQ(store.count(), 3);
    // The new slot goes into the gap at 3. That joins the stray file of slot 4 to the run, so the
    // count rises from 3 to 5, not to 4.
    EXPECT_EQ(store.storeDataGroup("g", "s", QImage()), 3);
    EXPECT_EQ(store.count(), 5);
    // However many files there are, no more are counted than the gallery takes.
    fill("Data", 5, SlotStore::kCountLimit + 20);
    EXPECT_EQ(store.count(), SlotStore::kCountLimit);
}

TEST_F(SlotFixture, ThumbnailsAreReadOnlyFromRegularPngFiles)
{
    addSlot(0, 12);
    addSlot(1, 14);
    // A pipe where a thumbnail belongs: never opened for a blocking read.
    ASSERT_TRUE(std::filesystem::remove(folder.file("Thmb0.png")));
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here:
    // a store that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo(folder.file("Thmb0.png").c_str(), 0600), 0);
    EXPECT_TRUE(store.imageFromSlot(0).isNull());
    // A picture in another format (here a vector image) is not decoded.
    put("Thmb1.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    EXPECT_TRUE(store.imageFromSlot(1).isNull());
    // An unreadable thumbnail costs a slot only its picture; the text files still make it count.
    EXPECT_EQ(store.count(), 2);
}

TEST_F(SlotFixture, DeletingRenumbersTheLaterSlots)
{
    for (int i = 0; i < 5; ++i)
        addSlot(i, 10 + i);
    store.deleteSlot(2);
    EXPECT_EQ(store.count(), 4);
    EXPECT_EQ(defaults.integerForKey("storedFiles"), 4);
    // The original number of the slot now found at each index. With slot 2 gone, index 2 holds
    // what was slot 3, so its texts end in 3 and its thumbnail is 13 wide.
    const int expected[] = { 0, 1, 3, 4 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read("GroupData" + std::to_string(i) + ".txt"), "group " + std::to_string(expected[i]));
        EXPECT_EQ(read("Data" + std::to_string(i) + ".txt"), "strokes " + std::to_string(expected[i]));
        EXPECT_EQ(store.imageFromSlot(i).width(), 10 + expected[i]);
    }
    // The last slot's files were moved, not copied: a leftover under the old name would make the
    // count 5 again.
    EXPECT_FALSE(has("Data4.txt"));
    EXPECT_FALSE(has("Thmb4.png"));

    store.deleteSlot(4); // beyond the last: nothing
    EXPECT_EQ(store.count(), 4);
    store.deleteSlot(3); // the last: removed, nothing moves
    EXPECT_EQ(store.count(), 3);
    // Slot 2 has held the original slot 3 since the first deletion, and removing the last slot
    // leaves it alone.
    EXPECT_EQ(read("Data2.txt"), "strokes 3");
    EXPECT_FALSE(has("GroupData3.txt"));
}

TEST_F(SlotFixture, ASlotWithoutThumbnailDoesNotInheritOne)
{
    addSlot(0);
    // A null image stores the texts without a thumbnail file.
    ASSERT_TRUE(store.storeDataToSlot(1, "g1", "s1", QImage()));
    addSlot(2);
    store.deleteSlot(0);
    EXPECT_EQ(read("GroupData0.txt"), "g1");
    // Slot 1 has moved to 0, where the deleted slot had a thumbnail. That old picture must be
    // gone, while the one of slot 2 moves along to 1.
    EXPECT_TRUE(store.imageFromSlot(0).isNull());
    EXPECT_FALSE(store.imageFromSlot(1).isNull());
}

TEST_F(SlotFixture, ThumbnailsFromImagesAreCutAndScaled)
{
    // The splits match the 4:3 cut exactly. A height of 600 allows 800 columns, a width of 600
    // allows 450 rows, so the result is all red only if the cut starts at the left or top edge.
    const QImage wide = twoColours(1200, 600, 800, true);  // red left 800 columns
    const QImage tall = twoColours(600, 1200, 450, false); // red top 450 rows
    const QImage t1 = store.thmbFromImage(wide);
    EXPECT_EQ(t1.size(), QSize(600, 450));
    // Two pixels along the border are left out, where scaling may mix in neighbouring colours.
    EXPECT_TRUE(allRed(t1.copy(2, 2, 596, 446)));
    const QImage t2 = store.thmbFromImage(tall);
    EXPECT_EQ(t2.size(), QSize(600, 450));
    EXPECT_TRUE(allRed(t2.copy(2, 2, 596, 446)));
    EXPECT_TRUE(t1.hasAlphaChannel());

    // With the first option set the thumbnail is square instead of 4:3.
    SlotStore phone(defaults, folder.path(), SlotStoreOptions { true, 1.0 });
    EXPECT_EQ(phone.thmbFromImage(wide).size(), QSize(600, 600));
    EXPECT_EQ(phone.thmbFromImage(tall).size(), QSize(600, 600));

    // A scale of 2 doubles the pixels but not the size at which the picture is shown, so the image
    // must carry its pixel ratio.
    SlotStore retina(defaults, folder.path(), SlotStoreOptions { false, 2.0 });
    const QImage t3 = retina.thmbFromImage(wide);
    EXPECT_EQ(t3.size(), QSize(1200, 900));
    EXPECT_EQ(t3.deviceIndependentSize(), QSizeF(600, 450));

    EXPECT_EQ(SlotStore::crop(wide, Rect(700, 0, 200, 10)).size(), QSize(200, 10));
    // The rectangle reaches to column 1600 but the image ends at 1200, so only the 100 columns
    // from 1100 on remain.
    EXPECT_EQ(SlotStore::crop(wide, Rect(1100, 0, 500, 10)).size(), QSize(100, 10));
    EXPECT_TRUE(store.thmbFromImage(QImage()).isNull());
}

TEST(DocumentBase64, LinesOf64CharactersWithCrLf)
{
    // Multiples of 7 cut down to one byte give 200 different values, among them zero and bytes
    // above 127.
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>(i * 7);
    const std::string text = Base64::encodeLines(bytes);
    std::size_t start = 0, lines = 0;
    // The loop has no condition of its own: the search finding no further line break marks the
    // last line, which may be shorter and ends the loop.
    for (auto p = text.find("\r\n"); ; p = text.find("\r\n", start)) {
        const auto line = text.substr(start, p == std::string::npos ? std::string::npos : p - start);
        ++lines;
        if (p == std::string::npos) {
            EXPECT_LE(line.size(), 64u);
            break;
        }
        EXPECT_EQ(line.size(), 64u);
        start = p + 2;
    }
    // 200 bytes make 67 groups of four characters, the last one padded: four full lines of 64 and
    // one of 12.
    EXPECT_EQ(lines, 5u); // 268 characters
    // Line breaks stand between lines only, so the text must not end in one.
    EXPECT_EQ(text.find('\n', text.size() - 2), std::string::npos);
    EXPECT_EQ(Base64::decode(text), bytes);
    std::string unbroken = text;
    std::erase(unbroken, '\r');
    std::erase(unbroken, '\n');
    EXPECT_EQ(Base64::decode(unbroken), bytes);
    // Characters outside the Base64 alphabet are skipped wherever they stand, not taken as errors.
    EXPECT_EQ(Base64::decode(" \t" + text + "\x01\xff!"), bytes);

    struct Case {
        const char* plain;
        const char* encoded;
    };
    // One to four bytes cover both lengths of padding, a full group without any, and a group
    // followed by a padded one.
    for (const Case& c : { Case { "", "" }, Case { "f", "Zg==" }, Case { "fo", "Zm8=" }, Case { "foo", "Zm9v" },
                           Case { "foob", "Zm9vYg==" } }) {
        EXPECT_EQ(Base64::encodeLines(c.plain), c.encoded);
        EXPECT_EQ(Base64::decode(c.encoded), c.plain);
    }
}

TEST(DocumentThumbnailCodec, ImagesTravelAsBase64Png)
{
    QImage img(37, 23, QImage::Format_ARGB32);
    img.fill(qRgba(10, 200, 30, 255));
    // One odd pixel away from the diagonal shows up swapped or flipped coordinates. PNG loses
    // nothing, so its colour must come back exactly.
    img.setPixel(3, 4, qRgb(255, 0, 0));
    const std::string text = imageToNSString(img);
    EXPECT_EQ(text.substr(0, 8), "iVBORw0K"); // PNG signature
    const QImage back = stringToUIImage(text);
    EXPECT_EQ(back.size(), img.size());
    EXPECT_EQ(back.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_TRUE(stringToUIImage("not a picture").isNull());
    EXPECT_TRUE(stringToUIImage("").isNull());
    EXPECT_TRUE(imageToNSString(QImage()).empty());
}

TEST(DocumentExchangeText, FourFieldsJoinedByBars)
{
    // The fields are strokes, group texts and thumbnail, in this order; the leading tag is added
    // by compose.
    const ExchangeText t { "WendeloData:\nStroke!0\n", "StorageVersion!4\n", "iVBO\r\nRw0K" };
    const std::string text = t.compose();
    EXPECT_EQ(text, "Wendelo|WendeloData:\nStroke!0\n|StorageVersion!4\n|iVBO\r\nRw0K");
    EXPECT_EQ(ExchangeText::parse(text), t);
    // Further fields are ignored, but fewer than four, or a tag in another case, make the text
    // unreadable.
    EXPECT_EQ(ExchangeText::parse(text + "|extra")->thumbnailText, "iVBO\r\nRw0K");
    EXPECT_FALSE(ExchangeText::parse("Wendelo|a|b"));
    EXPECT_FALSE(ExchangeText::parse("wendelo|a|b|c"));
}

TEST_F(SlotFixture, ReceivedDocumentsBecomeSlots)
{
    const std::string group = "StorageVersion!4\nGroup!3\n";
    const std::string strokes = "WendeloData:\nStroke!0\nstrokeData!\xC3\xA4\n"; // stored as UTF-8, unchanged
    // The picture arrives as Base64 text and is cut like any other thumbnail. The result, the
    // stored file and the slot's texts must agree.
    const auto a = store.importDocument(group, strokes, imageToNSString(twoColours(1200, 600, 800, true)));
    EXPECT_EQ(a.slot, 0);
    EXPECT_EQ(a.thumbnail.size(), QSize(600, 450));
    EXPECT_TRUE(allRed(a.thumbnail.copy(2, 2, 596, 446)));
    EXPECT_EQ(store.imageFromSlot(0).size(), QSize(600, 450));
    EXPECT_EQ(read("Data0.txt"), strokes);
    EXPECT_EQ(read("GroupData0.txt"), group);

    // A picture that does not decode: the texts are stored all the same.
    const auto b = store.importDocument(group, strokes, std::string_view("####"));
    EXPECT_EQ(b.slot, 1);
    EXPECT_TRUE(b.thumbnail.isNull());
    EXPECT_FALSE(has("Thmb1.png"));
    EXPECT_EQ(read("Data1.txt"), strokes);

    // Empty texts are no reason to refuse a document, and the picture may also be handed over as
    // an image.
    const auto c = store.importDocument("", "", twoColours(600, 1200, 450, false));
    EXPECT_EQ(c.slot, 2);
    EXPECT_EQ(store.count(), 3);

    // Together with the three imported slots this fills the gallery to its limit of 1500.
    fill("Data", 3, 1499);
    const auto d = store.importDocument(group, strokes, twoColours(40, 30, 20, true));
    EXPECT_FALSE(d.slot);
    EXPECT_FALSE(d.thumbnail.isNull()); // the card still shows it
    EXPECT_EQ(store.count(), 1500);
}

namespace {

TEST(UntrustedPictures, OnlyPngWithinItsBudget)
{
    QImage small(30, 20, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    std::string why;
    EXPECT_EQ(decodeUntrustedPng(pngData(small), {}, &why).size(), QSize(30, 20)) << why;
    struct Case {
        const char* what;
        std::string bytes;
        PictureBudget budget;
    };
    // The small picture has 30 x 20 = 600 pixels, so a limit of 100 must turn it away although it
    // is a valid PNG.
    PictureBudget fewPixels;
    fewPixels.maxPixels = 100;
    PictureBudget fewBytes;
    fewBytes.maxFileBytes = 10;
    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    QByteArray jpegBytes;
    QBuffer buffer(&jpegBytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(jpeg.save(&buffer, "JPG"));
    // The PNG cut at 40 bytes still has its signature and header, 33 bytes in all, so its size can
    // be read but its pixels are missing.
    const Case cases[] = {
        { "a vector image", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"9000\"/>", {} },
        { "a JPEG", jpegBytes.toStdString(), {} },
        { "more pixels than allowed", pngData(small), fewPixels },
        { "more bytes than allowed", pngData(small), fewBytes },
        { "a PNG cut short", pngData(small).substr(0, 40), {} },
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_TRUE(decodeUntrustedPng(c.bytes, c.budget, &reason).isNull()) << c.what;
        // A refusal must also say why, not just give a null image.
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(UntrustedPictures, WorkThatOverrunsItsTimeIsLeftBehind)
{
    // The work outlives the call that started it, so what it uses is shared and captured by value;
    // references to locals could dangle.
    auto gate = std::make_shared<std::promise<void>>();
    auto released = gate->get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The work waits for a gate that is still shut, so it cannot finish in time however fast the
    // machine is.
    EXPECT_FALSE(runWithin(20, [released, finished] {
        released.wait();
        *finished = true;
    }));
    EXPECT_FALSE(*finished);
    // Lets the work left behind run to its end instead of waiting for good.
    gate->set_value();
    EXPECT_TRUE(runWithin(5000, [] {}));
}

} // namespace
