// Stroke capture driven by scripted touches: the record a stroke leaves
// (header, sample encoding), the movement threshold, the coalesced-sample
// stride, the dot rule and the end sequence.
#include "InputTestRig.h"

#include "platform/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

TEST(StrokeCapture, TapIsOneDotAndARecordOf35FieldsJournalledInOrder)
{
    InputRig rig;
    rig.run({ down(1, { 300, 200 }), up(1) });
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    const StrokeRecord& r = rig.document.strokes[0];
    EXPECT_EQ(r.fieldCount(), 35u);
    ASSERT_EQ(r.samples.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(samplePoint(r, i), (Point { 30000, 56800 })) << i;
    // One dot at the touch-down position, after the layer snapshot.
    ASSERT_EQ(rig.engine.segments.size(), 1u);
    EXPECT_TRUE(rig.engine.segments[0].singleton);
    EXPECT_EQ(rig.engine.segments[0].p1, (Point { 300, 568 }));
    EXPECT_EQ(rig.engine.segments[0].p4, (Point { 300, 568 }));
    EXPECT_EQ((std::vector<std::string> { "brush", "backup", "dot" }), rig.engine.calls);
    EXPECT_EQ((std::vector<std::string> { "dropPreviousStrokes", "clearRedoStrokes", "addStroke", "writeStrokeData",
                  "setDesignMode", "createThmb" }),
        rig.document.calls);
    EXPECT_EQ(rig.master.count("checkForHints"), 1);
    EXPECT_FALSE(rig.input.legalTouch);
    EXPECT_FALSE(rig.engine.props.inStroke);
    EXPECT_EQ(rig.input.countTouchSlots(), 0);
}

} // namespace
} // namespace rodozidi::test
