// The makers of the tools, effects and background pages.
#include "menus/ToolControllerMakers.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

TEST(ToolControllerMakers, SliderRunsFromMinusOneToOneAndStartsInTheMiddle)
{
    View parent(Rect { 0, 0, 100, 100 });
    auto s = ToolControllerMakers::createSliderAt({ 1, 2, 80, 10 }, &parent);
    EXPECT_EQ(s->minimumValue(), -1.0f);
    EXPECT_EQ(s->maximumValue(), 1.0f);
    EXPECT_EQ(s->value(), 0.0f);
    EXPECT_EQ(s->superview(), &parent);
}

} // namespace
} // namespace rodozidi::test
