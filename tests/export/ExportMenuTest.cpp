// The export menu: its entries on tablets and phones, the states that keep
// it shut, how it is shown, and that each entry runs its own command once
// the menu has gone.
#include "PanelTestKit.h"

#include "export/ExportMenu.h"
#include "export/ExportPreferencesPanel.h"
#include "export/LayerExportPanel.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/PopoverController.h"
#include "platform/PresentationOverlay.h"

#include <chrono>
#include <thread>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Reduces the entries to their title keys in menu order. Comparing keys instead of shown titles
// keeps the test independent of the language.
std::vector<std::string> keysOf(const std::vector<ExportMenuEntry>& entries)
{
    std::vector<std::string> keys;
    for (const auto& e : entries)
        keys.emplace_back(e.titleKey);
    return keys;
}

class ExportMenuScreen : public PanelFixture {
protected:
    // Counts overlays among the direct subviews of the window's root view. A refused menu must
    // leave none, which a null return value alone would not prove.
    int overlays() const
    {
        int n = 0;
        for (const auto& v : window->rootView()->subviews())
            n += dynamic_cast<PresentationOverlay*>(v.get()) != nullptr;
        return n;
    }
};

} // namespace

TEST(ExportMenuEntries, TabletHasEightEntriesAndPhoneSevenWithoutLayers)
{
    struct Case {
        bool phone;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        { false,
          { "Otherpublish", "OtherpublishTile", "ExportTileRawAir", "ExportLayers", "ExportPrefs", "ExportTileMorvane",
            "SaveLoad", "cancel" } },
        { true,
          { "Otherpublish", "OtherpublishTile", "ExportTileRawAir", "ExportPrefs", "ExportTileMorvane", "SaveLoad",
            "cancel" } },
    };
    for (const Case& c : cases) {
        // The lists are compared as a whole, so the order of the entries counts too, not just
        // which ones are there. The phone's list is the tablet's without ExportLayers.
        const auto entries = exportMenuEntries(c.phone);
        EXPECT_EQ(keysOf(entries), c.keys) << (c.phone ? "phone" : "tablet");
        // Only the last entry cancels, and it alone runs nothing.
        for (size_t i = 0; i < entries.size(); ++i) {
            // Style and command are checked against the position in both directions: the last
            // entry must cancel, and an earlier one that cancels fails as well.
            const bool last = i + 1 == entries.size();
            EXPECT_EQ(entries[i].style == AlertActionStyle::Cancel, last) << c.keys[i];
            EXPECT_EQ(entries[i].command == ExportMenuCommand::Cancel, last) << c.keys[i];
        }
    }
}

TEST_F(ExportMenuScreen, AStrokeAShapeBeingEditedOrABlockedCanvasKeepsTheMenuShut)
{
    withEngine();
    PaintViewProperties& p = rig->view->properties();
    struct Case {
        const char* what;
        // A pointer to member lets one loop raise each flag in turn on the same properties object.
        bool PaintViewProperties::*flag;
    };
    const Case cases[] = {
        { "stroke", &PaintViewProperties::inStroke },
        { "shape editing", &PaintViewProperties::geomode },
        { "blocked canvas", &PaintViewProperties::fullBlock },
    };
    for (const Case& c : cases) {
        p.*c.flag = true;
        EXPECT_EQ(panels->takePicture(exportButton), nullptr) << c.what;
        EXPECT_EQ(overlays(), 0) << c.what;
        // Properties at their defaults are not refused, so the refusal above comes from the one
        // flag that was set.
        EXPECT_FALSE(exportMenuRefused(PaintViewProperties {}));
        // Lowered again, or the next case would be refused because of this flag and prove nothing
        // about its own.
        p.*c.flag = false;
    }
    // Without an engine there is nothing to export.
    host.view = nullptr;
    EXPECT_EQ(panels->takePicture(exportButton), nullptr);
    // With the view back and the flags down the same call opens the menu, which shows that the
    // refusals above had no other cause.
    host.view = rig->view.get();
    auto menu = panels->takePicture(exportButton);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isPresented());
    EXPECT_EQ(menu->title(), localized("ExportTitle"));
    EXPECT_EQ(menu->message(), "");
}

TEST_F(ExportMenuScreen, TheTabletMenuPointsAtTheButtonAndThePhoneSheetRisesFromTheBottom)
{
    withEngine();
    auto tablet = panels->takePicture(exportButton);
    ASSERT_NE(tablet, nullptr);
    advance(0.5);
    ASSERT_EQ(tablet->actions().size(), 8u);
    EXPECT_TRUE(tablet->hasPopoverAnchor());
    EXPECT_EQ(tablet->actions()[3].title, localized("ExportLayers"));
    const Rect panel = tablet->panelView()->convertRect(tablet->panelView()->bounds(), nullptr);
    // The panel's bottom edge must sit one arrow length above the top of the button, which leaves
    // just the room for the arrow between them.
    EXPECT_NEAR(panel.maxY(), exportButton->frame().minY() - PopoverController::kArrowLength, 1e-9)
        << "above the button, pointing down at it";
    savePanelShot(screen(), "menu_tablet.png");
    // The first menu is taken down before the second is asked for, since a menu waits while
    // another message is on the screen.
    tablet->dismiss(false);
    advance(0.5);

    host.phone = true;
    auto phone = panels->takePicture(exportButton);
    ASSERT_NE(phone, nullptr);
    advance(0.5);
    ASSERT_EQ(phone->actions().size(), 7u);
    EXPECT_FALSE(phone->hasPopoverAnchor());
    for (const auto& action : phone->actions())
        EXPECT_NE(action.title, localized("ExportLayers"));
    // The sheet keeps 8 points from the bottom: 768 - 8 = 760. Only the phone flag changes here;
    // the screen keeps the tablet's height.
    EXPECT_NEAR(phone->panelView()->frame().maxY(), 768 - 8, 1e-9);
    savePanelShot(screen(), "menu_phone.png");
}

TEST_F(ExportMenuScreen, EachEntryRunsItsCommandAfterTheMenuHasGone)
{
    withEngine();
    // Every effect the entries can have, read after each choice.
    struct Effects {
        // The defaulted comparison covers all the fields, so each case also proves that no other
        // entry's effect took place.
        bool picture, exchange, layers, preferences, companion;
        int gallery, events;
        bool operator==(const Effects&) const = default;
    };
    // Reads everything afresh at each call. The two panels may not have been made yet, hence the
    // null checks before asking whether they are open.
    const auto effects = [this] {
        return Effects { !sharedFile(PhotoShareHelper::kImageFileName).empty(),
                         !sharedFile(exchangeFileName(1700000000LL)).empty(),
                         panels->expLayers() && panels->expLayers()->isOpen(),
                         panels->expPreferences() && panels->expPreferences()->expPreferences()->superview(),
                         suite->hasKey(CompanionHandoff::kImageKey),
                         host.galleries,
                         exportHost.events };
    };
    struct Case {
        const char* key;
        Effects after;
    };
    // Two entries report a significant event, Otherpublish and ExportTileMorvane. Sharing the tile
    // writes the same picture file as Otherpublish but leaves the count at 0.
    const Case cases[] = {
        { "cancel", { false, false, false, false, false, 0, 0 } },
        { "Otherpublish", { true, false, false, false, false, 0, 1 } },
        { "OtherpublishTile", { true, false, false, false, false, 0, 0 } },
        { "ExportTileRawAir", { false, true, false, false, false, 0, 0 } },
        { "ExportLayers", { false, false, true, false, false, 0, 0 } },
        { "ExportPrefs", { false, false, false, true, false, 0, 0 } },
        { "ExportTileMorvane", { false, false, false, false, true, 0, 1 } },
        { "SaveLoad", { false, false, false, false, false, 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from nothing: files, companion key, counters and open panels are all
        // reset, otherwise the effect of the case before would be taken for this one's.
        for (const auto& entry : std::filesystem::directory_iterator(documents.path()))
            std::filesystem::remove_all(entry.path());
        suite->removeKey(CompanionHandoff::kImageKey);
        host.galleries = exportHost.events = 0;
        if (panels->expLayers())
            panels->expLayers()->close();
        if (panels->expPreferences())
            panels->expPreferences()->close();
        // The person answers the entry before's confirmation first: one
        // message at a time, so a menu waits while one is on the screen.
        View* root = exportButton.get();
        // Climbs to the topmost view, from which the overlay search below starts.
        while (root->superview())
            root = root->superview();
        while (auto shown = PresentationOverlay::frontmost(*root))
            shown->dismiss(false);

        auto menu = panels->takePicture(exportButton);
        ASSERT_NE(menu, nullptr);
        // The entry is looked up by its key in the tablet list, so the cases needn't follow the
        // menu's order. If the key isn't found, -1 stays and the assertion stops the test before
        // choose is called.
        int index = -1;
        const auto entries = exportMenuEntries(false);
        for (size_t i = 0; i < entries.size(); ++i)
            if (std::string(entries[i].titleKey) == c.key)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        // Choosing only starts the closing of the menu. The command runs once it has gone, so the
        // effects read straight afterwards must still be empty.
        menu->choose(index);
        EXPECT_EQ(effects(), (Effects { false, false, false, false, false, 0, 0 })) << "nothing before the menu closes";
        advance(1.5);
        // Pictures are encoded on a worker thread: the main loop runs until they are offered.
        for (int i = 0; i < 6000 && commands.exporting(); ++i) {
            // A real pause for the worker thread, then a step of virtual time for the main loop.
            // At most 6000 rounds, about 60 seconds of real waiting, so an export that never
            // finishes fails the check below instead of hanging.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            advance(0.05);
        }
        EXPECT_FALSE(menu->isPresented());
        EXPECT_EQ(effects(), c.after);
    }
}

TEST_F(ExportMenuScreen, AMenuEntryChosenAfterThePanelsAreGoneDoesNothing)
{
    withEngine();
    auto menu = panels->takePicture(exportButton);
    ASSERT_NE(menu, nullptr);
    // Eight entries minus 2 is index 6, SaveLoad, the one just before cancel.
    menu->choose(static_cast<int>(exportMenuEntries(false).size()) - 2); // the gallery
    // The panels go between the choice and the closing of the menu, while the local variable still
    // holds the menu. The pending command must notice this and leave the gallery count at 0.
    panels.reset();
    advance(1.0);
    EXPECT_EQ(host.galleries, 0);
}
