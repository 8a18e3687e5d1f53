// The gallery in a window, driven by taps where a person would tap: the
// buttons inside the scroller are reached through their places in the grid.
#include "GalleryTestKit.h"

#include "platform/Window.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class GalleryWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        rig = std::make_unique<StoreRig>();
        slots = std::make_unique<SlotStore>(*rig->defaults, rig->folder.path());
        gallery = std::make_unique<GalleryController>(window->rootView(), *rig->store, *slots);
    }
    void TearDown() override
    {
        advance(5);
        gallery.reset();
        rig->settle();
        rig.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<StoreRig> rig;
    std::unique_ptr<SlotStore> slots;
    std::unique_ptr<GalleryController> gallery;
};

// The slot area lies at (10, 100) in the panel; slot buttons are 160 x 120.
TEST_F(GalleryWindow, TapsSaveDeleteAndLoad)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(slots->storeDataGroup(slotGroup(i), slotStrokes(40 + i), slotPicture(i)), i);
    rig->addStroke(replayStroke(5));
    gallery->takePicture6();
    advance(0.4);

    script->tap({ 894, 730 }); // Save
    advance(1.0);
    ASSERT_EQ(slots->count(), 7);
    const std::string saved = AtomicFile::read(slots->strokePath(6)).value();

    script->tap({ 130, 730 }); // delete mode
    ASSERT_TRUE(gallery->deleteMode());
    // Slot 5 (second place): its delete button at (195 + 167, 0) in the slot area.
    script->tap({ 10 + 362 + 20, 100 + 20 });
    advance(1.0);
    ASSERT_EQ(slots->count(), 6);
    EXPECT_EQ(AtomicFile::read(slots->strokePath(5)).value(), saved) << "the saved drawing is slot 5 now";
    script->tap({ 130, 730 });
    ASSERT_FALSE(gallery->deleteMode());

    // The first place holds the newest slot, the saved drawing.
    script->tap({ 10 + 30 + 80, 100 + 20 + 60 });
    advance(GalleryController::kFade + 0.05);
    rig->settle();
    EXPECT_FALSE(gallery->inSaveLoad());
    EXPECT_EQ(rig->journalText(), saved);
}

} // namespace
