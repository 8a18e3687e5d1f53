// The card of a received drawing: it slides in with the gallery thumbnail;
// Add stores the drawing as a new slot (shown at once in an open gallery),
// Discard stores nothing; the first answer wins and the card leaves.
#include "GalleryTestKit.h"

#include "paint/document/ThumbnailCodec.h"
#include "paint/gallery/ImportCard.h"
#include "platform/AlertController.h"
#include "platform/ImageView.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class ImportCardTest : public GalleryTest {
protected:
    ReceivedDocument received(int index, QSize size = { 1200, 600 })
    {
        return { slotGroup(9), slotStrokes(60 + index, 2), slotPicture(index, size) };
    }
};

TEST_F(ImportCardTest, SlidesInWithTheGalleryThumbnail)
{
    auto card = gallery->receiveDocument(received(4));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->card()->superview(), rig.parent.get());
    EXPECT_EQ(card->card()->frame().size, (Size { 360, 410 }));
    EXPECT_NEAR(card->card()->presentedAlpha(), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(card->card()->presentedTransform().tx, -ImportCard::kSlideDistance);
    advance(ImportCard::kSlideIn + 0.05);
    EXPECT_DOUBLE_EQ(card->card()->presentedAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(card->card()->presentedTransform().tx, 0.0);
    // The left 800 x 600 of the 1200 x 600 picture, 600 points wide.
    EXPECT_EQ(card->thumbnailView()->image().size(), (Size { 600, 450 }));
    EXPECT_EQ(slots->count(), 0) << "nothing is stored before the answer";

    const QImage image = shoot("import-card.png");
    // The thumbnail (320 x 240 at (20, 20) in the card at (20, 20)), the black card below it.
    const QColor c = slotPicture(4).pixelColor(100, 100);
    EXPECT_TRUE(colorNear(image, 40 + 50, 40 + 50, { c.red(), c.green(), c.blue(), 255 }, 12));
    EXPECT_TRUE(colorNear(image, 30, 380, { 0, 0, 0, 255 }, 6));
    EXPECT_TRUE(colorNear(image, 21, 200, { 255, 255, 255, 255 }, 40)) << "the white border";
}

TEST_F(ImportCardTest, AddStoresTheDrawingAsANewSlot)
{
    makeSlots(2);
    const ReceivedDocument document = received(5);
    auto card = gallery->receiveDocument(document);
    advance(ImportCard::kSlideIn + 0.05);
    tap(card->acceptButton());
    tap(card->acceptButton());
    tap(card->declineButton());
    EXPECT_TRUE(card->answered());
    ASSERT_EQ(slots->count(), 3) << "one slot, whatever the later taps";
    EXPECT_EQ(slotText(2), document.strokeText);
    EXPECT_EQ(AtomicFile::read(slots->groupPath(2)), document.groupText);
    EXPECT_EQ(slots->imageFromSlot(2).size(), QSize(600, 450));
    advance(ImportCard::kSlideOut + 0.05);
    EXPECT_TRUE(card->gone());
    EXPECT_EQ(card->card()->superview(), nullptr);
}

TEST_F(ImportCardTest, DiscardStoresNothing)
{
    makeSlots(1);
    auto card = gallery->receiveDocument(received(6));
    tap(card->declineButton());
    tap(card->acceptButton());
    advance(ImportCard::kSlideOut + 0.05);
    EXPECT_TRUE(card->gone());
    EXPECT_EQ(slots->count(), 1);
    EXPECT_FALSE(std::filesystem::exists(slots->strokePath(1)));
}

// Two drawings at once make two cards; each answer acts on its own drawing,
// and an open gallery shows the new slots at once, newest first.
TEST_F(ImportCardTest, TwoCardsAndAnOpenGallery)
{
    makeSlots(3);
    open();
    auto first = gallery->receiveDocument(received(7));
    auto second = gallery->receiveDocument(received(8, { 600, 1200 }));
    advance(0.5);
    tap(second->acceptButton());
    tap(first->acceptButton());
    ASSERT_EQ(slots->count(), 5);
    EXPECT_EQ(slotText(3), received(8).strokeText);
    EXPECT_EQ(slotText(4), received(7).strokeText);
    ASSERT_EQ(gallery->buttons().size(), 5u);
    advance(1.5);
    EXPECT_EQ(placeOf(*gallery->buttons()[4]), (Point { 30, 20 }));
    EXPECT_EQ(placeOf(*gallery->buttons()[0]), (Point { 810, 20 }));
    EXPECT_TRUE(gallery->buttons()[4]->hasPicture());

    // The new slot loads what was received.
    tap(gallery->buttons()[4]);
    advance(GalleryController::kFade + 0.05);
    rig.settle();
    EXPECT_EQ(rig.journalText(), received(7).strokeText);
    EXPECT_EQ(rig.lists().strokes.size(), 2u);
}

TEST_F(ImportCardTest, ACardWithoutAPictureStoresASlotWithoutOne)
{
    ReceivedDocument blank = received(1);
    blank.picture = QImage();
    auto card = gallery->receiveDocument(blank);
    EXPECT_TRUE(card->thumbnailView()->image().isNull());
    tap(card->acceptButton());
    EXPECT_EQ(slots->count(), 1);
    EXPECT_FALSE(std::filesystem::exists(slots->thumbnailPath(0)));
}

// An exchange text's thumbnail arrives as Base64 in CR LF lines.
TEST_F(ImportCardTest, FromAnExchangeTextsThumbnail)
{
    const ReceivedDocument document = received(3, { 400, 300 });
    auto card = gallery->importDataGroupImmediate(document.groupText, document.strokeText,
        imageToNSString(document.picture));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->thumbnailView()->image().size(), (Size { 600, 450 }));
    tap(card->acceptButton());
    ASSERT_EQ(slots->count(), 1);
    EXPECT_EQ(slotText(0), document.strokeText);

    auto broken = gallery->importDataGroupImmediate(document.groupText, document.strokeText, "%%% not base64");
    EXPECT_TRUE(broken->thumbnailView()->image().isNull());
}

TEST_F(ImportCardTest, PhoneCard)
{
    options.phone = true;
    slots = std::make_unique<SlotStore>(*rig.defaults, rig.folder.path(), SlotStoreOptions { true, 1.0 });
    gallery = std::make_unique<GalleryController>(rig.parent, *rig.store, *slots, &host, options);
    auto card = gallery->receiveDocument(received(2));
    EXPECT_EQ(card->card()->frame().size, (Size { 240, 355 }));
    EXPECT_EQ(card->thumbnailView()->frame(), (Rect { 20, 20, 200, 200 }));
    // A square cut of the picture on phones.
    const Size s = card->thumbnailView()->image().size();
    EXPECT_DOUBLE_EQ(s.width, s.height);
}

} // namespace

// One modal thing at a time: a card waits for the alert before it, and an
// alert waits for the card before it.
TEST_F(ImportCardTest, ACardAndAnAlertTakeTurns)
{
    std::vector<std::string> answered;
    const auto alert = [&](const std::string& title) {
        auto saved = AlertController::create(title, "", AlertStyle::Alert);
        saved->addAction({ "OK", AlertActionStyle::Default, [&answered, title] { answered.push_back(title); } });
        saved->present(*rig.parent, false);
        return saved;
    };
    auto saved = alert("Saved");
    auto card = gallery->receiveDocument(received(4));
    advance(ImportCard::kSlideIn + 0.05);
    EXPECT_EQ(card->card()->superview(), nullptr) << "the card waits while the alert is shown";
    saved->choose(0);
    advance(0.5);
    EXPECT_EQ(answered, std::vector<std::string> { "Saved" });
    EXPECT_EQ(card->card()->superview(), rig.parent.get());
    advance(ImportCard::kSlideIn + 0.05);
    EXPECT_DOUBLE_EQ(card->card()->presentedAlpha(), 1.0);

    auto failed = alert("Failed");
    EXPECT_FALSE(failed->isPresented()) << "the alert waits while the card is shown";
    EXPECT_TRUE(failed->isWaiting());
    tap(card->declineButton());
    EXPECT_FALSE(failed->isPresented()) << "until the card has slid out";
    advance(ImportCard::kSlideOut + 0.05);
    EXPECT_TRUE(card->gone());
    EXPECT_TRUE(failed->isPresented());
    failed->choose(0);
    advance(0.5);
    EXPECT_EQ(answered, (std::vector<std::string> { "Saved", "Failed" }));
}
