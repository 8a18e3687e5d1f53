/*
 * Paints the paper textures and the background rosette. For a paper, renderPaper() picks a tone
 * routine by kind, gets back a plane of brightness values, and maps these to colours between the
 * paper's dark and light through channel(). Tones above 1 go on towards white, which is how glints
 * and sparks shine. The tone routines use periodic noise and wrapped neighbours so that the
 * textures tile. The rosette is separate and drawn with QPainter.
 */
#include "Papers.h"

#include "Noise.h"
#include "Raster.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::resgen {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Divides by size, not size - 1: the last pixel is one step short of 1, where the noise repeats
// the value at 0.
float unitCoord(int i, int size)
{
    return static_cast<float>(i) / static_cast<float>(size);
}

// Noise along one line only: a lattice one cell high.
float lineNoise(float t, int cells, uint32_t seed)
{
    return periodicNoise(t, 0, cells, 1, seed);
}

// Linen-like cloth: warp threads run down, weft threads across; at each
// crossing one of them lies on top and shows its rounded profile.
Plane weave(const Paper& p, bool twill)
{
    Plane tone(p.size, p.size);
    // The thread pitch in pixels. The thread count across the paper must be a multiple of 2 for
    // the plain weave and 4 for twill, or the pattern breaks at the seam; 512 / 4 gives 128.
    const int pitch = p.scale;
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const int i = x / pitch;
            const int j = y / pitch;
            // Position within the thread at the pixel's centre. With pitch 4 these are 0.125,
            // 0.375, 0.625 and 0.875, so the profile is symmetric and its sine stays above 0.
            const float fx = (static_cast<float>(x % pitch) + 0.5f) / static_cast<float>(pitch);
            const float fy = (static_cast<float>(y % pitch) + 0.5f) / static_cast<float>(pitch);
            // Twill passes over two threads and under two, shifted by one thread per row, which
            // makes the diagonal ribs. The plain weave alternates like a chessboard.
            const bool warpOnTop = twill ? (i + j) % 4 < 2 : (i + j) % 2 == 0;
            // Thread colour varies per thread and slowly along it (slubs).
            float thread;
            float across;
            float along;
            if (warpOnTop) {
                // The hash gives the whole thread its shade, and the line noise varies it along
                // the run. The second hash argument, 0 here and 1 for the weft, keeps warp i and
                // weft i from sharing a shade.
                thread = 0.55f * unitHash(i, 0, p.seed) + 0.45f * lineNoise(unitCoord(y, p.size), 16, p.seed + 101u * static_cast<uint32_t>(i));
                across = std::sin(pi * fx);
                along = std::sin(pi * fy);
            } else {
                thread = 0.55f * unitHash(j, 1, p.seed) + 0.45f * lineNoise(unitCoord(x, p.size), 16, p.seed + 211u * static_cast<uint32_t>(j) + 7u);
                across = std::sin(pi * fy);
                along = std::sin(pi * fx);
            }
            const float u = unitCoord(x, p.size);
            const float v = unitCoord(y, p.size);
            // The square root flattens the sine into a broad crown with steep flanks: at fx =
            // 0.125 the sine is 0.38 but its root 0.62.
            const float profile = (0.45f + 0.55f * std::sqrt(across)) * (0.85f + 0.15f * along);
            // Taking off 0.5 centres the noise on 0, so it darkens as well as brightens.
            const float blotch = periodicFbm(u, v, 4, 3, 0.5f, p.seed + 3u) - 0.5f;
            const float grain = periodicNoise(u, v, p.size / 2, p.size / 2, p.seed + 5u) - 0.5f;
            tone.at(x, y) = profile * (0.8f + 0.2f * thread) + 0.12f * blotch + 0.06f * grain;
        }
    }
    return tone;
}

Plane brushed(const Paper& p)
{
    Plane tone(p.size, p.size);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const float u = unitCoord(x, p.size);
            const float v = unitCoord(y, p.size);
            // Few cells across, one per pixel row or two down: long streaks.
            const float streak = 0.6f * periodicNoise(u, v, 4, p.size / 2, p.seed)
                + 0.4f * periodicNoise(u, v, 8, p.size, p.seed + 1u);
            const float sheen = periodicFbm(u, v, 2, 3, 0.5f, p.seed + 2u);
            // The weights add up to 1, so the tone stays between 0.3 and 1 and does not reach the
            // range that turns white.
            tone.at(x, y) = 0.3f + 0.35f * streak + 0.35f * sheen;
        }
    }
    return tone;
}

// Lambert shading of a height field (height in pixels) lit from the top left.
Plane shade(const Plane& height)
{
    Plane out(height.width, height.height);
    // The light vector has length 1 (0.25 + 0.25 + 0.5), so a flat spot gets 0.7071 and a slope
    // facing the light up to 1.
    const float lx = -0.5f;
    const float ly = -0.5f;
    const float lz = 0.7071f;
    for (int y = 0; y < height.height; ++y) {
        for (int x = 0; x < height.width; ++x) {
            // Central differences; the wrapped reads make the slopes at the borders match those on
            // the opposite side.
            const float gx = 0.5f * (height.wrapped(x + 1, y) - height.wrapped(x - 1, y));
            const float gy = 0.5f * (height.wrapped(x, y + 1) - height.wrapped(x, y - 1));
            const float len = std::sqrt(gx * gx + gy * gy + 1.0f);
            const float lambert = (-gx * lx - gy * ly + lz) / len;
            out.at(x, y) = std::max(lambert, 0.0f);
        }
    }
    return out;
}

Plane hammered(const Paper& p)
{
    // A scale of 64 on 512 pixels gives 8 cells. The scale must divide the size, or the bowls come
    // out at another spacing than cellPixels says.
    const int cells = p.size / p.scale;
    const float cellPixels = static_cast<float>(p.scale);
    Plane height(p.size, p.size);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const Cellular c = periodicCellular(unitCoord(x, p.size), unitCoord(y, p.size), cells, p.seed);
            // A shallow bowl around each hammer blow.
            height.at(x, y) = 0.35f * cellPixels * c.f1 * c.f1;
        }
    }
    // Rounds the sharp ridges where bowls meet, and must come before shading, which takes its
    // slopes from these heights.
    gaussianBlur(height, 2.0f, Edge::Wrap);
    Plane tone = shade(height);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const float lit = tone.at(x, y);
            // Lifts just the slopes that face the light almost squarely. At lit = 1 the glint is
            // 0.24, so the tone is 1.24 before mottling, well into the range towards white.
            const float glint = lit > 0.97f ? (lit - 0.97f) * 8.0f : 0.0f;
            const float mottle = periodicFbm(unitCoord(x, p.size), unitCoord(y, p.size), 4, 3, 0.5f, p.seed + 9u) - 0.5f;
            tone.at(x, y) = 0.15f + 0.85f * lit + glint + 0.1f * mottle;
        }
    }
    return tone;
}

Plane leaf(const Paper& p)
{
    Plane tone(p.size, p.size);
    const int side = p.scale;
    const int leavesPerRow = p.size / side;
    for (int y = 0; y < p.size; ++y) {
        const int row = y / side;
        // Every other row is laid half a leaf further, like bricks.
        const int offset = (row % 2) * side / 2;
        for (int x = 0; x < p.size; ++x) {
            // The wrap joins the leaf cut by the right border to its rest on the left, with the
            // same column and therefore the same shade.
            const int xs = (x + offset) % p.size;
            const int col = xs / side;
            const int inX = xs % side;
            const int inY = y % side;
            const float u = unitCoord(x, p.size);
            const float v = unitCoord(y, p.size);
            // col + row * leavesPerRow is a distinct number for each leaf, so the hash gives it
            // one shade of its own, up to 0.08 either way.
            float t = 0.72f + 0.16f * (unitHash(col + row * leavesPerRow, 0, p.seed) - 0.5f)
                + 0.2f * (periodicFbm(u, v, 4, 4, 0.55f, p.seed + 1u) - 0.5f);
            // Each leaf overlaps its left and upper neighbour: a dark seam,
            // then a lifted bright rim.
            const int edge = std::min(inX, inY);
            if (edge < 1)
                t *= 0.78f;
            else if (edge < 3)
                t *= 1.08f;
            const Cellular c = periodicCellular(u, v, 16, p.seed + 2u);
            const bool crackedArea = periodicNoise(u, v, 4, 4, p.seed + 3u) > 0.5f;
            // The two nearest distances are equal on the border between cells, so a small
            // difference traces thin lines there. The coarse noise limits them to patches.
            if (crackedArea && c.f2 - c.f1 < 0.035f)
                t *= 0.86f;
            tone.at(x, y) = t;
        }
    }
    return tone;
}

Plane grain(const Paper& p)
{
    // The sparks need a plane of their own, finished before the blur, because blurring spreads
    // them to neighbouring pixels. At a chance of 0.004, 512 by 512 pixels get about 1050.
    Plane sparks(p.size, p.size);
    for (int y = 0; y < p.size; ++y)
        for (int x = 0; x < p.size; ++x)
            sparks.at(x, y) = unitHash(x, y, p.seed + 1u) < 0.004f ? 1.0f : 0.0f;
    gaussianBlur(sparks, 0.8f, Edge::Wrap);
    Plane tone(p.size, p.size);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            const float u = unitCoord(x, p.size);
            const float v = unitCoord(y, p.size);
            const float base = periodicFbm(u, v, p.size / p.scale, 4, 0.55f, p.seed);
            // Without sparks the tone ends at 0.95. The factor 2.5 makes up for the peak height
            // lost in the blur and carries sparks beyond 1.
            tone.at(x, y) = 0.35f + 0.6f * base + 2.5f * sparks.at(x, y);
        }
    }
    return tone;
}

// Runs from dark to light for t up to 1, then from light to white, reached at t = 2. A light value
// of 160 at t = 1.24 gives (160 + 95 * 0.24) / 255, about 0.72. The caller keeps t from going
// below 0.
float channel(int dark, int light, float t)
{
    if (t <= 1.0f)
        return (static_cast<float>(dark) + (static_cast<float>(light) - static_cast<float>(dark)) * t) / 255.0f;
    return (static_cast<float>(light) + (255.0f - static_cast<float>(light)) * std::min(t - 1.0f, 1.0f)) / 255.0f;
}

} // namespace

// The table is static because closures made elsewhere keep references and pointers to its entries.
// The scale is read differently by kind: thread pitch, blow spacing, leaf side or noise cell size
// in pixels; Plain and Brushed ignore it.
const std::vector<Paper>& papers()
{
    static const std::vector<Paper> table = {
        { "White.png", 256, PaperKind::Plain, { 255, 255, 255 }, { 255, 255, 255 }, 1, 0 },
        { "Linnen.png", 512, PaperKind::Weave, { 246, 241, 230 }, { 190, 180, 160 }, 4, 11 },
        { "Linnen2.png", 512, PaperKind::Weave, { 244, 236, 220 }, { 176, 162, 136 }, 8, 12 },
        { "Linnen3.png", 512, PaperKind::Twill, { 242, 240, 234 }, { 184, 180, 172 }, 4, 13 },
        { "Silver1.png", 512, PaperKind::Brushed, { 238, 240, 244 }, { 150, 154, 162 }, 1, 21 },
        { "Gold1.png", 512, PaperKind::Brushed, { 250, 222, 150 }, { 170, 126, 48 }, 1, 31 },
        { "Gold2.png", 512, PaperKind::Hammered, { 252, 226, 160 }, { 140, 98, 32 }, 64, 32 },
        { "Gold3.png", 512, PaperKind::Leaf, { 250, 222, 146 }, { 160, 118, 40 }, 128, 33 },
        { "Gold4.png", 512, PaperKind::Grain, { 246, 212, 128 }, { 164, 120, 42 }, 32, 34 },
    };
    return table;
}

QImage renderPaper(const Paper& p)
{
    Plane tone(p.size, p.size);
    switch (p.kind) {
    case PaperKind::Plain:
        // Tone 1 maps to the light colour exactly.
        std::fill(tone.values.begin(), tone.values.end(), 1.0f);
        break;
    case PaperKind::Weave:
        tone = weave(p, false);
        break;
    case PaperKind::Twill:
        tone = weave(p, true);
        break;
    case PaperKind::Brushed:
        tone = brushed(p);
        break;
    case PaperKind::Hammered:
        tone = hammered(p);
        break;
    case PaperKind::Leaf:
        tone = leaf(p);
        break;
    case PaperKind::Grain:
        tone = grain(p);
        break;
    }
    QImage img(p.size, p.size, QImage::Format_RGB32);
    for (int y = 0; y < p.size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < p.size; ++x) {
            // The centred noise can push a dark tone below 0, where channel() would extrapolate
            // past the dark colour.
            const float t = std::max(tone.at(x, y), 0.0f);
            row[x] = qRgb(toByte(channel(p.dark.r, p.light.r, t)), toByte(channel(p.dark.g, p.light.g, t)),
                toByte(channel(p.dark.b, p.light.b, t)));
        }
    }
    return img;
}

QImage renderBackPicture(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    const qreal s = size;
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corners lie 0.707 s from the centre, inside the radius of 0.75 s, so the gradient is
    // still running there.
    QRadialGradient field(QPointF(s / 2, s / 2), s * 0.75);
    field.setColorAt(0.0, QColor(38, 52, 84));
    field.setColorAt(1.0, QColor(8, 10, 20));
    painter.fillRect(QRectF(0, 0, s, s), field);

    // Seven petals with their mirror images, as a rosette drawing looks.
    painter.translate(s / 2, s / 2);
    const int order = 7;
    for (int ring = 0; ring < 3; ++ring) {
        // The rings shrink inwards: at size 512 the petals reach about 215, 159 and 102 pixels.
        // Smaller rings are drawn later and more opaque, so they show on top of the larger ones.
        const qreal reach = s * (0.42 - 0.11 * ring);
        const qreal width = reach * 0.3;
        const QColor colour = QColor::fromHsvF(0.55 + 0.08 * ring, 0.5, 0.95, 0.22 + 0.1 * ring);
        for (int k = 0; k < order; ++k) {
            painter.save();
            // The step is about 51.4 degrees. Ring 1 is turned by half a step into the gaps of
            // ring 0, and ring 2 by a whole step, in line with ring 0 again. save() and restore()
            // keep the turns from adding up.
            painter.rotate(360.0 / order * (k + 0.5 * ring));
            QPainterPath petal;
            petal.moveTo(0, 0);
            // Up one side to the tip at -reach, since y runs down, then back along the mirrored
            // curve.
            petal.cubicTo(width, -reach * 0.35, width * 0.6, -reach * 0.8, 0, -reach);
            petal.cubicTo(-width * 0.6, -reach * 0.8, -width, -reach * 0.35, 0, 0);
            painter.setPen(QPen(colour.lighter(150), s / 256.0));
            painter.setBrush(colour);
            painter.drawPath(petal);
            painter.restore();
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 240, 255, 200));
    painter.drawEllipse(QPointF(0, 0), s * 0.018, s * 0.018);
    // Ends painting explicitly so that the painter has let go of the image before it is returned.
    painter.end();
    return img;
}

} // namespace rodozidi::resgen
