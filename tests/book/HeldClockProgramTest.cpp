// The scripted program's held clock, on the book's tile turn: held, the turn
// stands still while wall time passes, and it is where the script's advance
// puts it, so two runs that advance alike show the same picture whatever
// the machine's load.
#include "BookProgram.h"

namespace rodozidi::test {
namespace {

using namespace book_program;

// The symmetry finder's fourth tile, a tap on a quarter-turn centre with the
// clock held, then `advances` (script lines) before the last screenshot.
struct TurnShots {
    QImage tapped, waited, advanced;
};

TurnShots heldTurn(const std::string& name, const std::string& advances)
{
    BookProgram program(name, false);
    TurnShots shots;
    if (!program.tap("Pro.png") || !program.tap("Home.png") || !program.tap("Next.png") || !program.tap("Next.png")
        || !program.tap("Next.png") || !program.run("tap 866 560\nsettle\nclock hold\ntap 626 123"))
        return shots;
    shots.tapped = program.screenshot(name + "-tapped.png");
    if (!program.run("pause 1"))
        return shots;
    shots.waited = program.screenshot(name + "-waited.png");
    if (!program.run(advances))
        return shots;
    shots.advanced = program.screenshot(name + "-advanced.png");
    return shots;
}

TEST(ClockInTheProgram, AHeldClockStandsStillAndATurnIsWhereTheScriptAdvancedIt)
{
    const TurnShots one = heldTurn("clock-once", "advance 0.9");
    const TurnShots two = heldTurn("clock-twice", "advance 0.45\npause 1\nadvance 0.45");
    ASSERT_FALSE(one.tapped.isNull());
    ASSERT_FALSE(one.advanced.isNull());
    ASSERT_FALSE(two.advanced.isNull());
    // The demo's square.
    EXPECT_TRUE(sameRegion(one.tapped, one.waited, 0.55, 0.07, 0.97, 0.63)) << "a second of wall time moved nothing";
    EXPECT_FALSE(sameRegion(one.waited, one.advanced, 0.55, 0.07, 0.97, 0.63)) << "the copy turns as the clock advances";
    EXPECT_TRUE(sameRegion(one.advanced, two.advanced, 0.55, 0.07, 0.97, 0.63))
        << "0.9 s of the clock at once or in two steps with wall time between: the same turn";
}

} // namespace
} // namespace rodozidi::test
