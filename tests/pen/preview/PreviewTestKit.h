// The stroke preview on the pen of an engine rig: the paint view as the
// preview reads it, and the preview's and the engine's pictures of the
// sample stroke in one frame of reference (back-buffer pixels, top row first).
#pragma once

#include "paint/render/RenderTestKit.h"
#include "pen/PenPaintView.h"
#include "pen/PreviewStroke.h"
#include "pen/preview/StrokePreview.h"
#include "support/PlatformTestSupport.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rodozidi::test {

class EnginePenPaintView : public PenPaintView {
public:
    explicit EnginePenPaintView(PaintViewEngine& view) : m_view(view) {}
    int numberOfColors() const override { return m_view.symmetry().numberOfColors(); }
    int brushType() const override { return m_view.properties().brushType; }
    float kalialpha() const override { return m_view.properties().kalialpha; }
    void setKalialpha(float a) override { m_view.properties().kalialpha = a; }
    bool fullBlock() const override { return m_view.properties().fullBlock; }
    double rodozidiScale() const override { return m_view.symmetry().rodozidiScale; }
    double zoom { 1 };
    double scalefactor() const override { return zoom; }

private:
    PaintViewEngine& m_view;
};

// How much of each pixel the stroke covers, 0..1.
struct Coverage {
    int side { 0 };
    std::vector<float> v;
    float at(int x, int y) const { return v[static_cast<std::size_t>(y) * side + x]; }
    double sum() const
    {
        double s = 0;
        for (float c : v)
            s += c;
        return s;
    }
};

// The preview's back buffer is black where nothing is drawn: its red channel
// is the cover of a red pen.
inline Coverage previewCoverage(const QImage& picture)
{
    Coverage c { picture.width(), std::vector<float>(static_cast<std::size_t>(picture.width()) * picture.height()) };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            c.v[static_cast<std::size_t>(y) * c.side + x] = qRed(picture.pixel(x, y)) / 255.0f;
    return c;
}

// The engine's layer (rows by drawing y, one drawing unit two pixels) moved
// into back-buffer pixels: 2·q + 30, top row first.
inline Coverage engineCoverage(const RGBAImage& layer, int side = 512)
{
    Coverage c { side, std::vector<float>(static_cast<std::size_t>(side) * side, 0.0f) };
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) {
            const int bx = x + 30, by = side - 1 - (y + 30);
            if (bx < 0 || by < 0 || bx >= side || by >= side)
                continue;
            c.v[static_cast<std::size_t>(by) * side + bx]
                = layer.pixels[(static_cast<std::size_t>(y) * layer.width + x) * 4 + 3] / 255.0f;
        }
    return c;
}

// Shares of pixels covered (above half) by both, over those covered by either.
inline double overlap(const Coverage& a, const Coverage& b)
{
    double both = 0, either = 0;
    for (std::size_t i = 0; i < a.v.size(); ++i) {
        const bool inA = a.v[i] > 0.5f, inB = b.v[i] > 0.5f;
        both += inA && inB;
        either += inA || inB;
    }
    return either > 0 ? both / either : 1.0;
}

inline std::vector<Point> sampleStroke()
{
    std::vector<Point> points;
    for (int k = 0; k < PreviewStroke::kPointCount; ++k)
        points.push_back(PreviewStroke::point(k));
    return points;
}

} // namespace rodozidi::test
