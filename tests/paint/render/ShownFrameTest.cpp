// The paint view shows each presented frame upright, and the image it shows
// is written again in place for the next frame only when nobody else holds
// it: a kept image (a screenshot, a thumbnail) stays as it was.
#include "RenderTestKit.h"

#include <QImage>

#include <cstring>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// The view's contents are the presented frame with its top row first.
void expectShowsPresentedFrame(EngineRig& rig)
{
    const SharedFrame frame = rig.view->backend()->presentedFrame();
    ASSERT_TRUE(frame && frame->valid());
    const QImage& shown = rig.view->contents();
    ASSERT_EQ(shown.width(), frame->width);
    ASSERT_EQ(shown.height(), frame->height);
    const size_t row = static_cast<size_t>(frame->width) * 4;
    int wrongRows = 0;
    for (int y = 0; y < frame->height; ++y)
        wrongRows += std::memcmp(shown.constScanLine(frame->height - 1 - y), frame->pixels.data() + y * row, row) != 0;
    EXPECT_EQ(wrongRows, 0);
}

TEST(ShownFrame, FramesShowUprightAndAKeptImageStaysAsItWas)
{
    EngineRig rig(EngineKind::Metal, 1);
    ASSERT_TRUE(rig.ok);
    rig.group(16);
    rig.stroke({ { 100, 100 }, { 160, 130 }, { 220, 110 } });
    rig.view->relayout();
    expectShowsPresentedFrame(rig);

    const QImage kept = rig.view->contents();
    const QImage keptBytes = kept.copy();
    rig.ctrs.setColorR(0, 0, 1);
    rig.stroke({ { 300, 400 }, { 360, 330 }, { 420, 380 } });
    rig.view->relayout();
    expectShowsPresentedFrame(rig);
    EXPECT_TRUE(kept == keptBytes) << "the next frame was written into an image someone kept";
    EXPECT_FALSE(rig.view->contents() == kept) << "the second stroke does not show";

    // Frames with nobody holding the shown image (written in place).
    for (int i = 0; i < 2; ++i) {
        rig.stroke({ { 500.0 + 40 * i, 200 }, { 560.0 + 40 * i, 260 } });
        rig.view->relayout();
        expectShowsPresentedFrame(rig);
    }
}

} // namespace
