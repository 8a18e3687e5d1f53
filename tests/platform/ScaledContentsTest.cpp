// A view that keeps its contents scaled (the paint view) shows them
// bilinearly filtered at pixel centres, with weights in 256ths, across a
// row first and then down, rounding down: the scaler's wide and narrow
// forms give these bytes for any size, edge and alpha, drawn whole or
// brought up to date by changed parts.
#include "platform/View.h"
#include "platform/ViewRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace rodozidi;

namespace {

struct Axis {
    std::vector<int> a, b;
    std::vector<int> w;
    Axis(int source, int device)
    {
        for (int i = 0; i < device; ++i) {
            const double at = std::max(0.0, (i + 0.5) * source / device - 0.5);
            const int first = std::min(static_cast<int>(at), source - 1);
            a.push_back(first);
            b.push_back(std::min(first + 1, source - 1));
            w.push_back(static_cast<int>(std::lround((at - first) * 256)));
        }
    }
};

// The expected device pixel as ARGB32 premultiplied.
uint32_t expected(const QImage& rgba, const Axis& xs, const Axis& ys, int x, int y)
{
    const auto at = [&](int sx, int sy, int c) { return int { rgba.constScanLine(sy)[sx * 4 + c] }; };
    const auto mix = [](int p, int q, int w) { return (p * (256 - w) + q * w) >> 8; };
    int out[4];
    for (int c = 0; c < 4; ++c) {
        const int top = mix(at(xs.a[x], ys.a[y], c), at(xs.b[x], ys.a[y], c), xs.w[x]);
        const int bottom = mix(at(xs.a[x], ys.b[y], c), at(xs.b[x], ys.b[y], c), xs.w[x]);
        out[c] = mix(top, bottom, ys.w[y]);
    }
    return uint32_t(out[3]) << 24 | uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | uint32_t(out[2]);
}

// Random premultiplied RGBA, opaque or not.
QImage randomContents(int width, int height, bool opaque, std::mt19937& rng)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int alpha = opaque ? 255 : static_cast<int>(rng() % 256);
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = static_cast<uint8_t>(alpha ? rng() % (alpha + 1) : 0);
            row[x * 4 + 3] = static_cast<uint8_t>(alpha);
        }
    }
    return image;
}

// Of the drawn pixels: the view's bounds times the scale, rounded.
int differingPixels(const QImage& shown, const QImage& contents, double scale)
{
    const int width = static_cast<int>(std::lround(contents.width() * scale));
    const int height = static_cast<int>(std::lround(contents.height() * scale));
    const Axis xs(contents.width(), width), ys(contents.height(), height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
        for (int x = 0; x < width; ++x)
            differing += line[x] != expected(contents, xs, ys, x, y);
    }
    return differing;
}

struct ScaleCase {
    const char* name;
    int sourceWidth, sourceHeight;
    double scale; // device pixels per point; the view is as large as the source in points
    bool opaque;
};

class ScaledContents : public ::testing::TestWithParam<ScaleCase> {};

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledContents,
    ::testing::Values(ScaleCase { "UpOpaque", 61, 37, 1.25, true }, ScaleCase { "UpTranslucent", 61, 37, 1.25, false },
        ScaleCase { "DownOpaque", 83, 45, 0.7, true }, ScaleCase { "DownTranslucent", 83, 45, 0.7, false },
        ScaleCase { "OddNarrow", 7, 5, 3.0, true }, ScaleCase { "OneColumn", 1, 9, 3.0, false },
        // Enough pixels to be shared with a helper thread.
        ScaleCase { "LargeOpaque", 320, 200, 1.25, true }, ScaleCase { "LargeTranslucent", 320, 200, 1.25, false }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_P(ScaledContents, ShowsTheBilinearBytesWholeAndAfterChangedParts)
{
    const ScaleCase& c = GetParam();
    std::mt19937 rng(49);
    View view(Rect(0, 0, c.sourceWidth, c.sourceHeight));
    view.keepsScaledContents = true;
    QImage contents = randomContents(c.sourceWidth, c.sourceHeight, c.opaque, rng);
    view.setContents(contents);
    const QImage whole = renderToImage(view, c.scale);
    ASSERT_NE(whole.size(), contents.size());
    EXPECT_EQ(differingPixels(whole, contents, c.scale), 0);

    // A changed part, written in place as the paint view does, is scaled
    // again where it reaches; the rest is kept.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QImage shown = view.takeContents();
        const int x0 = static_cast<int>(rng() % static_cast<unsigned>(c.sourceWidth));
        const int y0 = static_cast<int>(rng() % static_cast<unsigned>(c.sourceHeight));
        const int w = std::min(c.sourceWidth - x0, 1 + static_cast<int>(rng() % 9));
        const int h = std::min(c.sourceHeight - y0, 1 + static_cast<int>(rng() % 9));
        const QImage patch = randomContents(w, h, c.opaque || round == 2, rng);
        for (int y = 0; y < h; ++y)
            std::copy_n(patch.constScanLine(y), w * 4, shown.scanLine(y0 + y) + x0 * 4);
        view.setContents(shown, { Rect(x0, y0, w, h) });
        EXPECT_EQ(differingPixels(renderToImage(view, c.scale), shown, c.scale), 0);
    }
}

} // namespace
