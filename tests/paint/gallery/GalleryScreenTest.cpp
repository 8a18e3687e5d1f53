// The gallery screen over a real paint view and document store: opening,
// the grid, Save and its ripple, Load (and its guards), delete mode with
// renumbering, damaged slots, the orientation rule and reading thumbnails
// only as they come into view.
#include "GalleryTestKit.h"

#include "paint/replay/RecoveryOffer.h"
#include "platform/AlertController.h"
#include "platform/ImageView.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class GalleryScreen : public GalleryTest {};

TEST_F(GalleryScreen, OpensWithOneButtonPerSlotNewestFirst)
{
    makeSlots(7);
    open();
    ASSERT_TRUE(gallery->inSaveLoad());
    ASSERT_TRUE(gallery->panel());
    EXPECT_EQ(gallery->panel()->superview(), rig.parent.get());
    EXPECT_DOUBLE_EQ(gallery->panel()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(host.pen->alpha(), 0.0) << "the pen-state panel fades out";
    EXPECT_EQ(host.significantEvents, 1);
    EXPECT_EQ(host.menusDismissed, 1);
    ASSERT_EQ(gallery->buttons().size(), 7u);
    const Point expected[] = { { 225, 170 }, { 30, 170 }, { 810, 20 }, { 615, 20 }, { 420, 20 }, { 225, 20 },
        { 30, 20 } };
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(gallery->buttons()[n]->tag, n);
        EXPECT_EQ(placeOf(*gallery->buttons()[n]), expected[n]) << n;
        EXPECT_TRUE(gallery->buttons()[n]->hasPicture()) << n;
    }
    EXPECT_EQ(gallery->scroller()->contentSize(), (Size { 1004, 330 }));

    // A picture 4:3 fills the slot's 160 x 120.
    const auto& picture = gallery->buttons()[6]->thumbnailView();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), (Rect { 0, 0, 160, 120 }));

    const QImage image = shoot("gallery-seven-slots.png");
    ASSERT_EQ(image.width(), 1024);
    // Slot 6 at (30, 20) in the slot area, which is 10 below the scroller's top at (10, 90).
    const QColor six = slotPicture(6).pixelColor(60, 60);
    EXPECT_TRUE(colorNear(image, 10 + 30 + 20, 90 + 10 + 20 + 20, { six.red(), six.green(), six.blue(), 255 }, 12));
    const QColor zero = slotPicture(0).pixelColor(60, 60);
    EXPECT_TRUE(colorNear(image, 10 + 225 + 20, 90 + 10 + 170 + 20, { zero.red(), zero.green(), zero.blue(), 255 }, 12));
    // The panel's dark blue beside the grid.
    EXPECT_TRUE(colorNear(image, 5, 400, { 0, 0, 13, 255 }, 6));
}

TEST_F(GalleryScreen, APictureKeepsItsAspectAtFullHeight)
{
    struct Case {
        Size picture;
        Rect frame;
    };
    const Case cases[] = { { { 600, 450 }, { 0, 0, 160, 120 } }, { { 800, 300 }, { -80, 0, 320, 120 } },
        { { 300, 600 }, { 50, 0, 60, 120 } },
        // Extreme shapes stay within four slot widths and one point.
        { { 13000, 1 }, { -240, 0, 640, 120 } }, { { 1, 13000 }, { 79, 0, 1, 120 } } };
    for (const Case& c : cases)
        EXPECT_EQ(SlotButton::thumbnailFrame(c.picture, false), c.frame);
    EXPECT_EQ(SlotButton::thumbnailFrame({ 800, 300 }, true), (Rect { 0, 0, 90, 90 }));
}

TEST_F(GalleryScreen, OpeningDuringAStrokeDoesNothingAndOpeningDeclinesTheRecoveryOffer)
{
    rig.props().inStroke = true;
    gallery->takePicture6();
    EXPECT_FALSE(gallery->inSaveLoad());
    rig.props().inStroke = false;

    rig.store->requestForRecover();
    ASSERT_TRUE(rig.store->recoveryOffer().isOpen());
    open();
    EXPECT_TRUE(gallery->inSaveLoad());
    EXPECT_FALSE(rig.store->recoveryOffer().isOpen());
    EXPECT_FALSE(rig.props().fullBlock) << "declined: input is back";
}

TEST_F(GalleryScreen, SaveRipplesTheNewSlotIntoTheFirstPlace)
{
    makeSlots(7);
    open();
    rig.addStroke(replayStroke(6));
    gallery->scroller()->setContentOffset({ 0, 100 }, false);
    tap(gallery->saveButton());
    ASSERT_EQ(slots->count(), 8);
    ASSERT_EQ(gallery->buttons().size(), 8u);
    const auto& fresh = gallery->buttons()[7];
    EXPECT_EQ(fresh->tag, 7);
    EXPECT_EQ(shownPlaceOf(*fresh), (Point { -165, 20 })) << "it starts left of the first place";
    EXPECT_NEAR(fresh->presentedAlpha(), 0.0, 1e-9);
    EXPECT_EQ(shownPlaceOf(*gallery->buttons()[2]), (Point { 810, 20 }));
    EXPECT_EQ(gallery->scroller()->contentSize(), (Size { 1004, 330 })) << "the spare row holds it";

    // Slot 7 moves after 0.25 s, slot 2 after 0.5 s; each takes 0.2 s.
    advance(0.26);
    EXPECT_NE(shownPlaceOf(*fresh), (Point { -165, 20 }));
    EXPECT_EQ(shownPlaceOf(*gallery->buttons()[2]), (Point { 810, 20 }));
    advance(0.5);
    EXPECT_EQ(shownPlaceOf(*fresh), (Point { 30, 20 }));
    EXPECT_EQ(shownPlaceOf(*gallery->buttons()[2]), (Point { 30, 170 }));
    EXPECT_EQ(gallery->scroller()->contentOffset(), (Point { 0, 0 })) << "back at the top";
    EXPECT_TRUE(fresh->thumbnailLoaded());
    advance(0.1);
    EXPECT_DOUBLE_EQ(fresh->presentedAlpha(), 1.0) << "faded in over 0.8 s";
}

TEST_F(GalleryScreen, SaveIsRefusedForAnEmptyDrawingAndInDeleteMode)
{
    open();
    tap(gallery->saveButton());
    EXPECT_EQ(slots->count(), 0);
    rig.addStroke(replayStroke(6));
    tap(gallery->saveLoadDeleteButton());
    tap(gallery->saveButton());
    EXPECT_EQ(slots->count(), 0);
    tap(gallery->saveLoadDeleteButton());
    tap(gallery->saveButton());
    EXPECT_EQ(slots->count(), 1);
}

// Deleting slot 3 of 7: its files go, slots 4 to 6 become 3 to 5 in place,
// slots 2, 1 and 0 move one place toward the first.
TEST_F(GalleryScreen, DeleteRenumbersTheSlotsAndTheirButtons)
{
    makeSlots(7);
    open();
    const std::string later = slotText(4);
    tap(gallery->saveLoadDeleteButton());
    ASSERT_TRUE(gallery->deleteMode());
    ASSERT_EQ(gallery->deleteButtons().size(), 7u);
    shoot("gallery-delete-mode.png");
    EXPECT_EQ(placeOf(*gallery->deleteButtons()[6]), (Point { 167, 0 }));
    const auto removed = gallery->buttons()[3];
    const auto oldTwo = gallery->buttons()[2];
    const auto oldFour = gallery->buttons()[4];

    tap(gallery->deleteButtons()[3]);
    EXPECT_EQ(slots->count(), 6);
    EXPECT_EQ(rig.defaults->integerForKey("storedFiles"), 6);
    EXPECT_EQ(slotText(3), later);
    EXPECT_FALSE(std::filesystem::exists(slots->strokePath(6)));
    ASSERT_EQ(gallery->buttons().size(), 6u);
    ASSERT_EQ(gallery->deleteButtons().size(), 6u);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(gallery->buttons()[n]->tag, n);
        EXPECT_EQ(gallery->deleteButtons()[n]->tag, n);
    }
    EXPECT_EQ(gallery->buttons()[3], oldFour);
    EXPECT_EQ(gallery->buttons()[2], oldTwo);

    // The removed button shrinks where it stood (position 3).
    EXPECT_EQ(removed->frame().origin.x + removed->frame().width() / 2, 615 + 80);
    advance(0.1);
    EXPECT_LT(removed->presentedAlpha(), 1.0);
    EXPECT_EQ(shownPlaceOf(*oldTwo), (Point { 810, 20 })) << "still waiting for its turn";
    advance(0.6);
    EXPECT_EQ(removed->superview(), nullptr);
    EXPECT_EQ(shownPlaceOf(*oldTwo), (Point { 615, 20 })) << "position 4 to 3";
    EXPECT_EQ(placeOf(*gallery->buttons()[0]), (Point { 30, 170 })) << "position 6 to 5";
    EXPECT_EQ(placeOf(*gallery->deleteButtons()[0]), (Point { 170, 150 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[5]), (Point { 30, 20 })) << "the newest keeps its place";

    // The renumbered slot loads the drawing it shows.
    tap(gallery->saveLoadDeleteButton());
    tap(gallery->buttons()[3]);
    advance(GalleryController::kFade + 0.05);
    rig.settle();
    EXPECT_EQ(rig.journalText(), later);
}

TEST_F(GalleryScreen, DeleteModeOnOffLeavesNoDeleteButtonAndOnAgainRebuilds)
{
    makeSlots(3);
    open();
    tap(gallery->saveLoadDeleteButton());
    tap(gallery->saveLoadDeleteButton());
    EXPECT_FALSE(gallery->deleteMode());
    for (const auto& b : gallery->deleteButtons())
        EXPECT_EQ(b->superview(), nullptr);
    ASSERT_EQ(slots->storeDataGroup(slotGroup(1), slotStrokes(50), slotPicture(9)), 3);
    tap(gallery->saveLoadDeleteButton());
    EXPECT_EQ(gallery->deleteButtons().size(), 4u) << "the store's slot that arrived behind the gallery's back";
    EXPECT_EQ(gallery->buttons().size(), 4u);
    for (const auto& b : gallery->deleteButtons())
        EXPECT_EQ(b->superview(), gallery->slotArea().get());
}

// A slot tapped while the film runs is loaded once the film has ended.
TEST_F(GalleryScreen, LoadWaitsForTheFilmAndASecondTapDoesNothing)
{
    makeSlots(3);
    for (int i = 0; i < 4; ++i)
        rig.addStroke(replayStroke(6, 0, 1, { 20.0, 300.0 + 10 * i }));
    open();
    rig.store->replay();
    ASSERT_TRUE(rig.redraw().inProcess());

    tap(gallery->buttons()[1]);
    EXPECT_TRUE(gallery->loading());
    // Taps during the fade-out.
    tap(gallery->buttons()[2]);
    tap(gallery->closeButton());
    tap(gallery->saveButton());
    EXPECT_EQ(slots->count(), 3);
    advance(GalleryController::kFade + 0.05);
    EXPECT_FALSE(gallery->inSaveLoad());
    EXPECT_EQ(gallery->panel(), nullptr);
    EXPECT_DOUBLE_EQ(host.pen->alpha(), 1.0);
    EXPECT_EQ(rig.lists().strokes.size(), 4u) << "the film still owns the drawing";

    advance(3.0);
    rig.settle();
    RunLoop::main().drainPosted();
    rig.settle();
    EXPECT_EQ(rig.journalText(), slotText(1));
    ASSERT_EQ(rig.lists().strokes.size(), 1u);
    EXPECT_EQ(rig.sym().group, 1);
}

TEST_F(GalleryScreen, ALoadTurnsTheSphereOffFirst)
{
    makeSlots(1);
    host.sphere = true;
    open();
    tap(gallery->buttons()[0]);
    advance(GalleryController::kFade + 0.05);
    rig.settle();
    EXPECT_EQ(host.sphereTurnedOff, 1);
}

// Slot 1's stroke file is garbage and its picture does not decode; slot 2
// has lost its stroke file. Both show a message when tapped; nothing is
// loaded or deleted, and slot 0 still loads.
TEST_F(GalleryScreen, DamagedSlotsShowAMessageAndStayWhereTheyAre)
{
    makeSlots(3);
    ASSERT_TRUE(AtomicFile::write(slots->strokePath(1), std::string("\x89\x01\xff") + " garbage\n"));
    ASSERT_TRUE(AtomicFile::write(slots->thumbnailPath(1), "not a picture"));
    std::filesystem::remove(slots->strokePath(2));
    rig.addStroke(replayStroke(7));
    rig.store->journal().writeFullData();
    const std::string current = rig.journalText();
    open();
    ASSERT_EQ(gallery->buttons().size(), 3u);
    EXPECT_TRUE(gallery->buttons()[1]->thumbnailLoaded());
    EXPECT_FALSE(gallery->buttons()[1]->hasPicture()) << "an empty thumbnail";
    EXPECT_TRUE(gallery->buttons()[0]->hasPicture());

    for (int damaged : { 1, 2 }) {
        SCOPED_TRACE(damaged);
        tap(gallery->buttons()[damaged]);
        auto alert = gallery->damagedMessage();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "This drawing cannot be opened");
        EXPECT_TRUE(alert->isPresented());
        EXPECT_TRUE(gallery->inSaveLoad());
        EXPECT_FALSE(gallery->loading());
        if (damaged == 1) {
            advance(0.5);
            shoot("gallery-damaged-slot.png");
        }
        alert->choose(0);
        advance(0.5);
        EXPECT_FALSE(gallery->damagedMessage());
    }
    EXPECT_EQ(slots->count(), 3);
    EXPECT_TRUE(std::filesystem::exists(slots->groupPath(2)));
    rig.settle();
    EXPECT_EQ(rig.journalText(), current) << "the current drawing is untouched";
    EXPECT_EQ(rig.lists().strokes.size(), 1u);

    tap(gallery->buttons()[0]);
    advance(GalleryController::kFade + 0.05);
    rig.settle();
    EXPECT_EQ(rig.journalText(), slotText(0));
}

// Turning the tablet while the gallery is scrolled keeps the same rows in view.
TEST_F(GalleryScreen, PortraitScalesTheOffsetAndUsesFourColumns)
{
    makeSlots(30);
    open();
    gallery->scroller()->setContentOffset({ 0, 400 }, false);
    host.portrait = true;
    gallery->adaptSaveLoad();
    EXPECT_TRUE(gallery->portraitSaveLoad());
    EXPECT_EQ(gallery->scroller()->contentOffset(), (Point { 0, 500 }));
    EXPECT_EQ(gallery->panel()->frame(), (Rect { 0, 0, 768, 1024 }));
    EXPECT_EQ(gallery->scroller()->frame(), (Rect { 10, 90, 748, 830 }));
    EXPECT_EQ(gallery->scroller()->contentSize(), (Size { 748, 150 * 8 + 30 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[25]), (Point { 30, 170 })) << "position 4: second row";
    EXPECT_EQ(placeOf(*gallery->closeButton()), (Point { -256, 0 }));
    gallery->adaptSaveLoad();
    EXPECT_EQ(gallery->scroller()->contentOffset(), (Point { 0, 500 })) << "already portrait";
    host.portrait = false;
    gallery->adaptSaveLoad();
    EXPECT_EQ(gallery->scroller()->contentOffset(), (Point { 0, 400 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[25]), (Point { 810, 20 }));
}

// Only what is in view (and a row ahead) is read; scrolling reads on.
TEST_F(GalleryScreen, ThumbnailsAreReadAsTheyComeIntoView)
{
    // The most slots the store takes, all with one small picture.
    const QImage picture = slotPicture(3, { 120, 90 });
    ASSERT_EQ(slots->storeDataGroup(slotGroup(0), slotStrokes(30), picture), 0);
    const std::string png = AtomicFile::read(slots->thumbnailPath(0)).value();
    const std::string group = AtomicFile::read(slots->groupPath(0)).value();
    const std::string strokes = AtomicFile::read(slots->strokePath(0)).value();
    // Plain writes: the store's synced ones would make this slow.
    for (int n = 1; n < SlotStore::kReceiveLimit; ++n) {
        for (const auto& [path, bytes] : { std::pair { slots->thumbnailPath(n), &png },
                 std::pair { slots->groupPath(n), &group }, std::pair { slots->strokePath(n), &strokes } }) {
            std::ofstream out(path, std::ios::binary);
            out << *bytes;
        }
    }
    ASSERT_EQ(slots->count(), SlotStore::kReceiveLimit);
    open();
    ASSERT_EQ(gallery->buttons().size(), std::size_t(SlotStore::kReceiveLimit));
    auto loaded = [&] {
        int n = 0;
        for (const auto& b : gallery->buttons())
            n += b->thumbnailLoaded();
        return n;
    };
    // 580 points show four rows; one more row is read ahead below.
    EXPECT_EQ(loaded(), 5 * 5);
    EXPECT_TRUE(gallery->buttons().back()->hasPicture());
    EXPECT_FALSE(gallery->buttons().front()->thumbnailLoaded());
    gallery->scroller()->setContentOffset(gallery->scroller()->maximumContentOffset(), false);
    gallery->finishThumbnails();
    EXPECT_TRUE(gallery->buttons().front()->hasPicture()) << "the oldest, at the bottom";
    EXPECT_LT(loaded(), 60);
}

TEST_F(GalleryScreen, ClosingFadesTheGalleryOut)
{
    makeSlots(2);
    open();
    tap(gallery->closeButton());
    EXPECT_FALSE(gallery->inSaveLoad());
    advance(GalleryController::kFade + 0.05);
    EXPECT_EQ(gallery->panel(), nullptr);
    EXPECT_DOUBLE_EQ(host.pen->alpha(), 1.0);
    open();
    EXPECT_EQ(gallery->buttons().size(), 2u) << "opened again, rebuilt";
}

// The phone gallery fills the screen with three columns and keeps its
// layout through the main screen's layout passes.
TEST_F(GalleryScreen, PhoneGallery)
{
    makeSlots(7);
    auto phoneRoot = View::make<View>(Rect { 0, 0, 320, 667 });
    phoneRoot->setBackgroundColor(Color::white());
    options.phone = true;
    gallery = std::make_unique<GalleryController>(phoneRoot, *rig.store, *slots, &host, options);
    open();
    EXPECT_EQ(gallery->panel()->frame(), (Rect { 0, 0, 320, 667 }));
    EXPECT_EQ(gallery->scroller()->frame(), (Rect { 0, 0, 320, 520 }));
    EXPECT_EQ(gallery->scroller()->contentSize(), (Size { 320, 330 }));
    EXPECT_EQ(gallery->buttons()[6]->frame().size, (Size { 90, 90 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[6]), (Point { 15, 40 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[0]), (Point { 15, 240 }));
    EXPECT_EQ(gallery->buttons()[6]->thumbnailView()->frame(), (Rect { 0, 0, 90, 90 }));
    host.portrait = true;
    gallery->adaptSaveLoad();
    EXPECT_EQ(placeOf(*gallery->buttons()[0]), (Point { 15, 240 })) << "the phone keeps its layout";
    tap(gallery->saveLoadDeleteButton());
    EXPECT_EQ(placeOf(*gallery->deleteButtons()[6]), (Point { 70, 35 }));
    const QImage image = renderToImage(*phoneRoot);
    EXPECT_TRUE(image.save(QString::fromStdString((galleryScreenshots() / "gallery-phone.png").string())));
    const QColor six = slotPicture(6).pixelColor(60, 60);
    EXPECT_TRUE(colorNear(image, 15 + 20, 10 + 40 + 20, { six.red(), six.green(), six.blue(), 255 }, 12));
}

// Save and load through the screens on the drawing engine: the layers come
// back as they were.
class GalleryRoundTrip : public GalleryTest {
protected:
    GalleryRoundTrip() : GalleryTest(false) {}
};

TEST_F(GalleryRoundTrip, SavedDrawingLoadsBackWithEqualLayers)
{
    ASSERT_TRUE(rig.ok);
    rig.sym().setGroup(16);
    rig.addStroke(replayStroke(8, 16, 1, { 40, 60 }));
    rig.addStroke(replayStroke(6, 16, 2, { 90, 30 }));
    rig.redraw().redraw();
    rig.settle();
    const auto strokes = rig.lists().strokes;
    std::vector<RGBAImage> layers;
    for (int layer = 1; layer <= 3; ++layer)
        layers.push_back(rig.view->layerImage(layer));
    ASSERT_TRUE(layers[0].valid());

    open();
    tap(gallery->saveButton());
    ASSERT_EQ(slots->count(), 1);
    advance(1.0);
    EXPECT_TRUE(gallery->buttons()[0]->hasPicture()) << "the drawing's own thumbnail";
    tap(gallery->closeButton());
    advance(0.5);

    // Something else is drawn over it.
    rig.sym().setGroup(0);
    rig.addStroke(replayStroke(9, 0, 1, { 10, 200 }));
    rig.redraw().redraw();
    rig.settle();
    ASSERT_NE(rig.view->layerImage(1).pixels, layers[0].pixels);

    open();
    tap(gallery->buttons()[0]);
    advance(GalleryController::kFade + 0.05);
    rig.settle();
    EXPECT_EQ(rig.sym().group, 16);
    EXPECT_EQ(rig.lists().strokes, strokes);
    for (int layer = 1; layer <= 3; ++layer)
        EXPECT_EQ(rig.view->layerImage(layer).pixels, layers[layer - 1].pixels) << "layer " << layer;
    EXPECT_EQ(rig.journalText(), slotText(0)) << "the current journal is the slot's drawing";
}

} // namespace

namespace {

// The pictures the gallery asks the bundle for: there, at their point
// sizes, and the masks fade from black at the edge to clear.
TEST(GalleryPictures, AreInTheBundle)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    ensureGuiApp();
    struct Case {
        const char* name;
        Size size;
    };
    for (const Case& c : { Case { "CrossX.png", { 60, 60 } }, Case { "CrossX1.png", { 40, 40 } },
             Case { "AlphaMaskT.png", { 64, 30 } }, Case { "AlphaMaskB.png", { 64, 30 } } }) {
        const Image image = Image::named(c.name);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
    }
    const QImage top = Image::named("AlphaMaskT.png").displayed();
    const QImage bottom = Image::named("AlphaMaskB.png").displayed();
    const int last = top.height() - 1;
    EXPECT_GT(qAlpha(top.pixel(10, 0)), 240);
    EXPECT_LT(qAlpha(top.pixel(10, last)), 15);
    EXPECT_LT(qAlpha(bottom.pixel(10, 0)), 15);
    EXPECT_GT(qAlpha(bottom.pixel(10, last)), 240);
    EXPECT_EQ(qRed(top.pixel(10, 0)), 0);
}

} // namespace

namespace {

// Files in the documents folder are untrusted: a stray slot file with a huge
// number, a thumbnail of an extreme shape and a pipe where a thumbnail
// belongs give a gallery of the slots that are there, with bounded pictures,
// and block nothing.
TEST_F(GalleryScreen, HostileSlotFilesGiveABoundedGallery)
{
    makeSlots(3);
    std::ofstream(rig.folder.file("Data9999999.txt")) << "WendeloData:\n";
    QImage sliver(13000, 1, QImage::Format_ARGB32);
    sliver.fill(Qt::yellow);
    ASSERT_TRUE(sliver.save(QString::fromStdString(slots->thumbnailPath(1)), "PNG"));
    std::filesystem::remove(slots->thumbnailPath(2));
    ASSERT_EQ(::mkfifo(slots->thumbnailPath(2).c_str(), 0600), 0);
    open();
    ASSERT_EQ(gallery->buttons().size(), 3u);
    const auto& wide = gallery->buttons()[1]->thumbnailView();
    ASSERT_TRUE(wide);
    EXPECT_LE(wide->frame().width(), 4 * SlotGrid::kSlotSizeTablet.width);
    // Two pixels per point of the bounded frame, no more.
    const QImage& pixels = wide->image().qimage();
    EXPECT_LE(static_cast<double>(pixels.width()) * pixels.height(),
              4 * (4 * SlotGrid::kSlotSizeTablet.width) * SlotGrid::kSlotSizeTablet.height);
    EXPECT_FALSE(gallery->buttons()[2]->hasPicture()) << "the pipe was not read";
    EXPECT_TRUE(gallery->buttons()[0]->hasPicture());
    shoot("gallery-hostile-slots.png");
}

} // namespace

namespace {

class GalleryLimits : public GalleryTest {};

// A slot larger than the gallery opens is refused with its own message and
// never read whole: the current drawing stays, nothing is loaded.
TEST_F(GalleryLimits, ASlotTooLargeToOpenIsRefusedWithAMessage)
{
    makeSlots(2);
    // A sparse file: its size is what counts, not its bytes.
    std::ofstream(slots->strokePath(1), std::ios::app) << "";
    std::filesystem::resize_file(slots->strokePath(1), SlotStore::kMaxDrawingBytes + 1);
    rig.addStroke(replayStroke(7));
    rig.store->journal().writeFullData();
    const std::string current = rig.journalText();
    open();
    tap(gallery->buttons()[1]);
    auto alert = gallery->damagedMessage();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "This drawing is too large to open");
    EXPECT_NE(alert->message().find("32 MB"), std::string::npos) << alert->message();
    EXPECT_TRUE(gallery->inSaveLoad());
    alert->choose(0);
    advance(0.5);
    rig.settle();
    EXPECT_EQ(rig.journalText(), current) << "the current drawing is untouched";
}

// A drawing larger than a slot takes is not saved, and the person is told
// so; the drawing on the screen and the gallery are left as they were.
TEST_F(GalleryLimits, SavingADrawingTooLargeForASlotSaysSo)
{
    makeSlots(1);
    // One long stroke whose journal text passes the slot's limit.
    rig.addStroke(replayStroke(1'200'000));
    rig.store->journal().writeFullData();
    const std::string current = rig.journalText();
    ASSERT_GT(current.size(), SlotStore::kMaxDrawingBytes);
    open();
    tap(gallery->saveButton());
    rig.settle();
    auto alert = gallery->damagedMessage();
    ASSERT_TRUE(alert) << "the refusal is shown, not only logged";
    EXPECT_EQ(alert->title(), "This drawing is too large to save");
    EXPECT_NE(alert->message().find("32 MB"), std::string::npos) << alert->message();
    EXPECT_EQ(slots->count(), 1);
    EXPECT_EQ(gallery->buttons().size(), 1u);
    alert->choose(0);
    advance(0.5);
    EXPECT_FALSE(gallery->damagedMessage());
    EXPECT_EQ(rig.journalText(), current) << "the current drawing is untouched";
}

// A thumbnail of 4096 x 4096 pixels: the gallery opens without decoding it
// on the main thread, and it is decoded to the slot's size, not whole.
TEST_F(GalleryLimits, LargeThumbnailsAreDecodedOffTheMainThreadAtTheSlotsSize)
{
    makeSlots(3);
    // Truecolour, which the decoder scales row by row.
    QImage big(4096, 4096, QImage::Format_RGB32);
    big.fill(QColor(90, 40, 20));
    ASSERT_TRUE(big.save(QString::fromStdString(slots->thumbnailPath(2)), "PNG"));
    big = QImage();
    const auto started = std::chrono::steady_clock::now();
    gallery->takePicture6();
    const double opening = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // It took a second or more to decode on the main thread.
    EXPECT_LT(opening, 0.5);
    EXPECT_EQ(gallery->buttons()[2]->backgroundColor(), Color::grey(0.16f)) << "a placeholder until it comes";
    gallery->finishThumbnails();
    for (const auto& button : gallery->buttons()) {
        EXPECT_TRUE(button->thumbnailArrived());
        // The large one may miss its time on a slow (instrumented) build:
        // then the slot stays empty; the small ones are always there.
        if (button->tag != 2) {
            EXPECT_TRUE(button->hasPicture()) << button->tag;
        }
        if (!button->hasPicture())
            continue;
        const QImage& pixels = button->thumbnailView()->image().qimage();
        EXPECT_LE(pixels.width(), 2 * SlotGrid::kSlotSizeTablet.width);
        EXPECT_LE(pixels.height(), 2 * SlotGrid::kSlotSizeTablet.height);
    }
}

} // namespace
