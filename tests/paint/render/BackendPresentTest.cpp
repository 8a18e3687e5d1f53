// What a back end's present answers, on both engines: the frame it showed,
// and the secondary local-symmetry centre only when the frame placed that
// marker; the engine takes the centre from the answer.
#include "RenderTestKit.h"

#include "gpu/ScreenLayout.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Runs the same cases on both engines and checks how the secondary local-symmetry centre travels.
// The test writes the local-symmetry properties, takes a screenState from them and hands it to the
// back end's present, which answers with the frame and perhaps a centre. Present must not touch
// the properties itself; the relayout that follows stores the centre in nibble4 and
// localSymPosSub.
class BackendPresent : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, BackendPresent, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

TEST_P(BackendPresent, AnswersTheSecondaryCentreOnlyWhereItsMarkerIsPlaced)
{
    struct Case {
        bool mode, edit, faint, blocked;
        bool placed;
        const char* what;
    };
    const Case cases[] = {
        { true, true, false, false, true, "edited" },
        { true, false, true, false, true, "shown faint" },
        { true, false, false, false, false, "neither edited nor faint" },
        { false, true, false, false, false, "local symmetry off" },
        { true, true, false, true, false, "engine blocked" },
    };
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    for (const Case& c : cases) {
        // One rig serves all cases, so every flag and position is written afresh each time;
        // otherwise a centre stored by one case would leak into the next.
        PaintViewProperties& p = rig.view->properties();
        p.localSymMode = c.mode;
        p.localSymEdit = c.edit;
        p.localSymFaint = c.faint;
        p.fullBlock = c.blocked;
        p.localSymSubN = 3;
        p.localSymSubR = 40;
        p.nibble3 = { 120, 80 };
        // A start value well away from the computed centre, so that "left unchanged" and
        // "overwritten" cannot be confused.
        p.nibble4 = p.localSymPosSub = { -500, -500 };
        const ScreenState state = rig.view->screenState();
        const PresentResult shown = rig.view->backend()->present(state);
        EXPECT_TRUE(shown.frame && shown.frame->valid()) << c.what;
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_EQ(shown.secondaryCentre.has_value(), c.placed) << c.what;
        if (c.placed) {
            const Point expected = layout::secondaryCentre(state.nibble3, state.localSymSubR, state.localSymAng);
            EXPECT_DOUBLE_EQ(shown.secondaryCentre->x, expected.x) << c.what;
            EXPECT_DOUBLE_EQ(shown.secondaryCentre->y, expected.y) << c.what;
        }
        EXPECT_EQ(p.nibble4, (Point { -500, -500 })) << "present leaves the engine's fields to the engine";

        rig.view->relayout();
        const Point after = c.placed ? *shown.secondaryCentre : Point { -500, -500 };
        EXPECT_EQ(p.nibble4, after) << c.what;
        EXPECT_EQ(p.localSymPosSub, after) << c.what;
    }
}

} // namespace
