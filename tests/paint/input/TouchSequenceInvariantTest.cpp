// Random touch sequences (fingers and pencils coming down, moving, lifting,
// cancelled or lost): the table never overflows, and every undo backup that
// stroke input takes belongs to exactly one recorded stroke.
#include "InputTestRig.h"

#include <gtest/gtest.h>

#include <random>

namespace rodozidi::test {
namespace {

TEST(TouchSequences, BackupsAndRecordedStrokesStayInStep)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        InputRig rig;
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> op(0, 9), id(1, 5);
        std::uniform_real_distribution<double> pos(50, 900);
        for (int step = 0; step < 120; ++step) {
            const int k = id(rng);
            const bool isDown = rig.script.down.count(k) > 0;
            const int o = op(rng);
            if (!isDown && o < 5)
                rig.run({ down(k, { pos(rng), pos(rng) }, o == 0 ? TouchType::Pencil : TouchType::Direct) });
            else if (isDown && o < 7)
                rig.run({ move(k, { pos(rng), pos(rng) }) });
            else if (isDown && o == 7)
                rig.run({ up(k) });
            else if (o == 8 && step % 10 == 0)
                rig.run({ cancelAll() });
            else if (isDown && o == 9)
                rig.run({ lose(k) });
            ASSERT_LE(rig.input.countTouchSlots(), 3);
            const int pending = rig.engine.backups - static_cast<int>(rig.document.strokes.size());
            // At most the backup of the stroke being drawn is not yet matched.
            ASSERT_GE(pending, 0);
            ASSERT_LE(pending, 1);
            if (pending == 1) {
                ASSERT_TRUE(rig.input.legalTouch && rig.input.firstTouch);
            }
        }
        rig.run({ cancelAll() });
        EXPECT_EQ(rig.engine.backups, static_cast<int>(rig.document.strokes.size()));
        EXPECT_EQ(rig.input.countTouchSlots(), 0);
        EXPECT_EQ(rig.engine.touchCount, 0);
    }
}

} // namespace
} // namespace rodozidi::test
