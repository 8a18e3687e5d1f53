// The paint view shows each presented frame upright, and the image it shows
// is written again in place for the next frame only when nobody else holds
// it: a kept image (a screenshot, a thumbnail) stays as it was.
#include "RenderTestKit.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <string>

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

struct ViewSize {
    const char* name;
    double width, height; // points; the Metal-like engine draws for 1024 x 768
};

class ShownFrame : public ::testing::TestWithParam<ViewSize> {};

INSTANTIATE_TEST_SUITE_P(Views, ShownFrame,
    ::testing::Values(ViewSize { "AsDrawn", 1024, 768 }, ViewSize { "WiderAndTaller", 1280, 800 },
        ViewSize { "Smaller", 800, 600 }),
    [](const testing::TestParamInfo<ViewSize>& info) { return std::string(info.param.name); });

// A view of the frame's size shows it exactly; one of another size shows it
// scaled to its height from the top-left corner, black to the right of it.
void expectShows(EngineRig& rig, const ViewSize& v)
{
    if (v.width == 1024 && v.height == 768) {
        expectShowsPresentedFrame(rig);
        return;
    }
    const SharedFrame frame = rig.view->backend()->presentedFrame();
    ASSERT_TRUE(frame && frame->valid());
    const QImage& shown = rig.view->contents();
    const double perPoint = frame->width / 1024.0;
    ASSERT_EQ(shown.width(), static_cast<int>(std::ceil(v.width * perPoint)));
    ASSERT_EQ(shown.height(), static_cast<int>(std::ceil(v.height * perPoint)));
    const int drawnWidth = static_cast<int>(frame->width * v.height / 768.0);
    int notBlack = 0, painted = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            if (x >= drawnWidth + 1) notBlack += c != qRgb(0, 0, 0);
            else painted += qRed(c) > 100;
        }
    EXPECT_EQ(notBlack, 0) << "the margin right of the frame is not black";
    EXPECT_GT(painted, 100) << "the strokes do not show";
}

TEST_P(ShownFrame, FramesShowUprightAndAKeptImageStaysAsItWas)
{
    const ViewSize& v = GetParam();
    EngineRig rig(EngineKind::Metal, 1);
    ASSERT_TRUE(rig.ok);
    rig.view->setFrame(Rect(0, 0, v.width, v.height));
    rig.group(16);
    rig.stroke({ { 100, 100 }, { 160, 130 }, { 220, 110 } });
    rig.view->relayout();
    expectShows(rig, v);

    const QImage kept = rig.view->contents();
    const QImage keptBytes = kept.copy();
    rig.ctrs.setColorR(0, 0, 1);
    rig.stroke({ { 300, 400 }, { 360, 330 }, { 420, 380 } });
    rig.view->relayout();
    expectShows(rig, v);
    EXPECT_TRUE(kept == keptBytes) << "the next frame was written into an image someone kept";
    EXPECT_FALSE(rig.view->contents() == kept) << "the second stroke does not show";

    // Frames with nobody holding the shown image (written in place).
    for (int i = 0; i < 2; ++i) {
        rig.ctrs.setColorR(1, 0, 0);
        rig.stroke({ { 500.0 + 40 * i, 200 }, { 560.0 + 40 * i, 260 } });
        rig.view->relayout();
        expectShows(rig, v);
    }
}

} // namespace
