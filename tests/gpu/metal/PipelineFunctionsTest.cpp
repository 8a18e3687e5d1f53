// A pipeline state picks the span and row forms its draws run once, when it
// is made: switching the eight lanes later leaves existing states alone, so
// no draw asks the processor again.
#include "MetalTestKit.h"

#include "gpu/metal/Lanes8.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

using namespace mtl;

TEST(MetalPipelineState, ChoosesItsSpanAndRowFormsWhenMade)
{
    MetalKit kit;
    const bool lanes = wide::enabled();
    const struct {
        const char *vertex, *fragment;
        bool span, row;
    } cases[] = {
        { "vertex_brush", "fragment_brush", true, false },
        { "vertex_layout", "fragment_layout1", true, false },
        { "vertex_layout", "fragment_layout1flip", true, false },
        { "vertex_tile", "fragment_compose", false, true },
        { "vertex_tile", "fragment_compose_transp", false, true },
        { "vertex_tile", "fragment_tile", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        wide::setEnabled(false);
        const auto onePixel = kit.pipeline(c.vertex, c.fragment);
        wide::setEnabled(true);
        const auto widest = kit.pipeline(c.vertex, c.fragment);
        ASSERT_TRUE(onePixel && widest);
        const FragmentFunctionInfo& f = onePixel->fragment();
        EXPECT_EQ(f.span != nullptr, c.span);
        EXPECT_EQ(f.alignedRow != nullptr, c.row);
        EXPECT_EQ(onePixel->functions().fragment, f.function);
        EXPECT_EQ(onePixel->functions().span, f.span);
        EXPECT_EQ(onePixel->functions().alignedRow, f.alignedRow);
        const bool eight = lanes && (f.span8 || f.alignedRow8);
        EXPECT_EQ(widest->functions().span, eight && f.span8 ? f.span8 : f.span);
        EXPECT_EQ(widest->functions().alignedRow, eight && f.alignedRow8 ? f.alignedRow8 : f.alignedRow);
#if RODOZIDI_LANES8
        // Where the lanes are built, every span and row function has them.
        EXPECT_EQ(f.span8 != nullptr, c.span);
        EXPECT_EQ(f.alignedRow8 != nullptr, c.row);
#endif
    }
}

} // namespace
} // namespace rodozidi::test
