// The local-symmetry panel: the repetition count and its warning, the
// panel's frames on each device, what an activation restores and resets,
// and when the button is refused.
#include "ModeFakes.h"

#include "modes/LocalSymmetryPanel.h"
#include "modes/SphereMode.h"
#include "platform/Label.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

class LocalPanel : public ModeControlsTest {
protected:
    void buildLocal(bool phone = false)
    {
        build(phone);
        local().makeLocalSymmetryButton(tools.get(), { 0, 0, 42, 42 });
        log.clear();
    }
    LocalSymmetryPanel& local() { return controls->localSymmetry(); }
    std::string warning() { return local().localSymWarning() ? local().localSymWarning()->text() : "(none)"; }
};

TEST_F(LocalPanel, TheRepetitionCountWarnsAbove400)
{
    const struct {
        int order, inner;
        bool mirrors;
        int group;
        const char* text;
    } cases[] = { { 32, 1, true, 12, "768 repetitions (may be slow)" },
                  { 16, 1, false, 12, "192 repetitions" },
                  { 25, 1, false, 16, "400 repetitions" },
                  { 1, 401, false, 1, "401 repetitions (may be slow)" },
                  { 7, 1, false, 1, "7 repetitions" },
                  { 4, 3, true, 8, "192 repetitions" } };
    for (const auto& c : cases) {
        const int count = LocalSymmetryPanel::repetitionCount(c.order, c.inner, c.mirrors, c.group);
        EXPECT_EQ(LocalSymmetryPanel::repetitionText(count), c.text);
    }

    // Through the panel: the engine's group makes 12 copies.
    buildLocal();
    engine.transformations = 12;
    local().activateLocalSym();
    local().localSymSlider()->setValue(32);
    local().localN();
    local().localMir();
    EXPECT_EQ(warning(), "768 repetitions (may be slow)");
    local().localSymSlider()->setValue(15.5f); // halves away from zero
    local().localN();
    local().localRot();
    EXPECT_EQ(local().localSymLab()->text(), "16");
    EXPECT_EQ(warning(), "192 repetitions");
    // A group change reaches the count through the engine's callback.
    engine.transformations = 48;
    controls->updateInfoForLocalSym();
    EXPECT_EQ(warning(), "768 repetitions (may be slow)");
}

TEST_F(LocalPanel, ThePanelsFrameOnEachDevice)
{
    const struct {
        bool phone, noHome, zoll11, special, tall;
        Rect frame;
        const char* registered;
    } cases[] = {
        { false, false, false, false, false, { 0, 708, 530, 60 }, "registerPLView 230 -235" },
        { false, true, false, false, false, { 20, 688, 530, 60 }, "registerPLView 240 -235" },
        { false, true, true, false, false, { 20, 658, 530, 60 }, "registerPLView 240 -235" },
        { false, false, false, true, false, { 0, 708, 690, 60 }, "registerPLView 310 -315" },
        { false, true, false, true, false, { 20, 688, 690, 60 }, "registerPLView 320 -315" },
        // The phone's ends before the book's buttons at the right edge.
        { true, false, false, false, false, { 0, 0, 274, 60 }, "" },
        { true, false, false, false, true, { 0, 0, 274, 90 }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.width() + c.frame.minY());
        buildLocal(c.phone);
        host->noHome = c.noHome;
        host->special = c.special;
        host->tallPhone = c.tall;
        UserDefaults::standard().setBool("zoll11", c.zoll11);
        if (c.phone)
            local().activateLocalSymiP();
        else
            local().activateLocalSym();
        ASSERT_TRUE(local().localSymView());
        EXPECT_EQ(local().localSymView()->frame(), c.frame);
        EXPECT_EQ(local().localSymView()->superview(), host->paint.get());
        EXPECT_EQ(countOf(log, c.registered), std::string(c.registered).empty() ? 0 : 1);
        // The special-access controls only where they fit.
        EXPECT_EQ(local().localSymSubSlider() != nullptr, c.special && !c.phone);
        EXPECT_EQ(local().localSymWarning() != nullptr, !c.phone);
        // The close button lies inside the panel, the phone's too.
        const auto& subs = local().localSymView()->subviews();
        const bool closeInside = std::any_of(subs.begin(), subs.end(), [&](const std::shared_ptr<View>& v) {
            return v->frame().width() == 40 && v->frame().maxX() <= c.frame.width() && v->frame().minX() >= 226;
        });
        EXPECT_TRUE(closeInside);
    }
}

TEST_F(LocalPanel, AnActivationRestoresTheFigureAndResetsTheToggles)
{
    buildLocal();
    local().activateLocalSym();
    EXPECT_TRUE(engine.localSym);
    EXPECT_EQ(engine.local, (LocalSymmetrySettings { 7, 1, false, true, true, true, false }));
    EXPECT_EQ(local().localSymLab()->text(), "7");
    EXPECT_TRUE(local().localSymRot()->isSelected());
    EXPECT_EQ(local().localSymMir()->alpha(), 0.3);
    EXPECT_TRUE(local().localEditBut()->isSelected());
    EXPECT_TRUE(local().localMagnetBut()->isSelected());
    EXPECT_EQ(warning(), "84 repetitions") << "7 turns in a group of 12, inner order 1";

    // Order 9 with mirrors, editing and snapping off, then off and on again.
    local().localSymSlider()->setValue(9);
    local().localN();
    local().localMir();
    local().localEdit();
    local().localMagnet();
    EXPECT_FALSE(engine.local.edit);
    EXPECT_FALSE(engine.local.snap);
    EXPECT_EQ(local().localMagnetBut()->alpha(), 0.3);
    local().localFaint();
    EXPECT_FALSE(engine.local.faint) << "no control, the flag flips all the same";
    local().turnOffLocalSym();
    EXPECT_FALSE(engine.localSym);
    EXPECT_FALSE(local().localSymView());
    EXPECT_FALSE(local().localSymmetryButton()->isSelected());
    local().activateLocalSym();
    EXPECT_EQ(engine.local, (LocalSymmetrySettings { 9, 1, true, true, true, true, false }));
    EXPECT_TRUE(local().localSymMir()->isSelected());
    EXPECT_EQ(local().localSymSlider()->value(), 9);
}

TEST_F(LocalPanel, TheButtonIsRefusedWhileBlockedAndOnTabletsWhileASolidIsShown)
{
    buildLocal();
    engine.isBlocked = true;
    local().activateLocalSym();
    EXPECT_FALSE(local().isOn());
    engine.isBlocked = false;

    // The host's solid (before the sphere part is made) and the egg both keep it off.
    host->sphereOn = true;
    local().activateLocalSym();
    EXPECT_FALSE(local().isOn());
    host->sphereOn = false;
    controls->sphereMode().setReallyEgg(true);
    local().activateLocalSym();
    EXPECT_FALSE(local().isOn());
    controls->sphereMode().setReallyEgg(false);

    // On, a solid shown afterwards does not keep it from turning off.
    local().activateLocalSym();
    ASSERT_TRUE(local().isOn());
    host->sphereOn = true;
    engine.isBlocked = true;
    local().activateLocalSym();
    local().turnOffLocalSym();
    EXPECT_TRUE(local().isOn()) << "a close request waits for the engine";
    engine.isBlocked = false;
    local().activateLocalSym();
    EXPECT_FALSE(local().isOn());
    EXPECT_EQ(countOf(log, "unregisterPLView"), 1);

    // The phone's button has no solid test; a loaded drawing closes the panel though it blocks input.
    buildLocal(true);
    host->sphereOn = true;
    local().activateLocalSymiP();
    EXPECT_TRUE(local().isOn());
    engine.isBlocked = true;
    controls->likeADaisy();
    EXPECT_FALSE(local().isOn());
    EXPECT_FALSE(engine.localSym);
    EXPECT_EQ(countOf(log, "removeLocalSymmetryPanel"), 0) << "the panel closes itself";
}

} // namespace
} // namespace rodozidi::test
