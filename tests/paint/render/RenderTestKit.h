// Helpers of the renderer tests: an engine of either kind set up on small
// layers with a known pen, live strokes fed as stroke input does, and
// read-back checks (pixels, smoothing, invariance under a map of the plane,
// blob counting).
#pragma once

#include "gpu/metal/MBEMetalView.h"
#include "paint/render/MetalRenderBackend.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "paint/render/PaintViewFactory.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/RenderFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace rodozidi::test {

enum class EngineKind { Metal, Legacy };

inline std::string engineName(const ::testing::TestParamInfo<EngineKind>& info)
{
    return info.param == EngineKind::Metal ? "Metal" : "OpenGLES";
}

class RenderLog {
public:
    RenderLog()
    {
        setLogSink([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~RenderLog() { setLogSink(nullptr); }
    int count(const std::string& part) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& l : m_lines)
            n += l.find(part) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Layer pixels as floats 0..255, premultiplied RGBA.
struct Picture {
    int side { 0 };
    std::vector<float> v;

    static Picture of(const RGBAImage& image)
    {
        Picture p;
        p.side = image.width;
        p.v.assign(image.pixels.begin(), image.pixels.end());
        return p;
    }
    float at(int x, int y, int c) const { return v[(static_cast<size_t>(y) * side + x) * 4 + c]; }
    float alpha(int x, int y) const { return at(x, y, 3); }
    bool empty(float threshold = 0.5f) const
    {
        for (size_t i = 3; i < v.size(); i += 4)
            if (v[i] > threshold)
                return false;
        return true;
    }
    float maxAlpha() const
    {
        float m = 0;
        for (size_t i = 3; i < v.size(); i += 4)
            m = std::max(m, v[i]);
        return m;
    }
    // 3 x 3 box blur, wrapping at the edges as the tile does.
    Picture smoothed() const
    {
        Picture out = *this;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int c = 0; c < 4; ++c) {
                    float s = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            s += at(std::clamp(x + dx, 0, side - 1), std::clamp(y + dy, 0, side - 1), c);
                    out.v[(static_cast<size_t>(y) * side + x) * 4 + c] = s / 9;
                }
        return out;
    }
    // Connected areas with alpha above the threshold.
    int blobs(float threshold) const
    {
        std::vector<int> seen(static_cast<size_t>(side) * side, 0);
        int n = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (seen[static_cast<size_t>(y) * side + x] || alpha(x, y) <= threshold)
                    continue;
                ++n;
                std::vector<std::pair<int, int>> stack { { x, y } };
                seen[static_cast<size_t>(y) * side + x] = 1;
                while (!stack.empty()) {
                    auto [cx, cy] = stack.back();
                    stack.pop_back();
                    const int nx[4] = { cx + 1, cx - 1, cx, cx }, ny[4] = { cy, cy, cy + 1, cy - 1 };
                    for (int i = 0; i < 4; ++i) {
                        if (nx[i] < 0 || ny[i] < 0 || nx[i] >= side || ny[i] >= side)
                            continue;
                        const size_t k = static_cast<size_t>(ny[i]) * side + nx[i];
                        if (!seen[k] && alpha(nx[i], ny[i]) > threshold) {
                            seen[k] = 1;
                            stack.push_back({ nx[i], ny[i] });
                        }
                    }
                }
            }
        return n;
    }
};

// How far the layer is from being invariant under map (drawing units),
// modulo the lattice (b1, b2): among the sample points where the stroke
// shows (at the point or at its image), the share whose smoothed colour
// differs by more than 32 of 255 in some channel. The image is read
// bilinearly. Points whose image has no representative well inside the
// layer are skipped.
struct Invariance {
    double badShare { 0 };
    int covered { 0 };
    int compared { 0 };
};

inline float bilinear(const Picture& p, double x, double y, int c)
{
    x -= 0.5;
    y -= 0.5;
    const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, p.side - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, p.side - 2);
    const float fx = static_cast<float>(std::clamp(x - x0, 0.0, 1.0)), fy = static_cast<float>(std::clamp(y - y0, 0.0, 1.0));
    const float top = p.at(x0, y0, c) * (1 - fx) + p.at(x0 + 1, y0, c) * fx;
    const float bottom = p.at(x0, y0 + 1, c) * (1 - fx) + p.at(x0 + 1, y0 + 1, c) * fx;
    return top * (1 - fy) + bottom * fy;
}

template<class Map>
Invariance invariance(const Picture& smooth, double unitsPerPixel, Point b1, Point b2, Map map)
{
    Invariance r;
    const int S = smooth.side;
    const double lo = 4 * unitsPerPixel, hi = (S - 4) * unitsPerPixel;
    int bad = 0;
    for (int y = 4; y < S - 4; y += 2)
        for (int x = 4; x < S - 4; x += 2) {
            const Point q { (x + 0.5) * unitsPerPixel, (y + 0.5) * unitsPerPixel };
            const Point t = map(q);
            bool found = false;
            Point rep;
            for (int k = -4; k <= 4 && !found; ++k)
                for (int l = -4; l <= 4 && !found; ++l) {
                    const Point c = t + b1 * k + b2 * l;
                    if (c.x >= lo && c.x <= hi && c.y >= lo && c.y <= hi) {
                        rep = c;
                        found = true;
                    }
                }
            if (!found)
                continue;
            ++r.compared;
            const double rx = rep.x / unitsPerPixel, ry = rep.y / unitsPerPixel;
            if (std::max(smooth.at(x, y, 3), bilinear(smooth, rx, ry, 3)) < 16)
                continue;
            ++r.covered;
            float worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(smooth.at(x, y, c) - bilinear(smooth, rx, ry, c)));
            bad += worst > 32;
        }
    if (r.covered > 0)
        r.badShare = double(bad) / r.covered;
    return r;
}

// An engine of the given kind on 256 x 256 layers (resolution 0.5, so one
// layer pixel is one drawing unit of a plane group), with a red pen.
class EngineRig {
    RenderLog m_quiet; // the engines' console lines stay out of the test output

public:
    explicit EngineRig(EngineKind kind, double resolution = 0.5)
    {
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = resolution;
        if (kind == EngineKind::Metal)
            view = std::make_unique<MyPaintView>(options);
        else
            view = std::make_unique<MyPaintViewLegacy>(options);
        ctrs.setColorR(1, 0, 0);
        ctrs.changeSat(1);
        ctrs.changeDark(1);
        ctrs.changeSize(0.5f);
        ctrs.changeAlpha(1);
        ctrs.changeBlur(1);
        master.view = view.get();
        view->setControls(&ctrs);
        view->setMaster(&master);
        view->setDocumentStore(&store);
        ok = view->explicitInit();
        EXPECT_TRUE(ok) << "the engine could not be set up (no OpenGL ES context?)";
        if (ok)
            view->layoutSubviews();
    }

    SymmetryEngine& sym() { return view->symmetry(); }
    void group(int g)
    {
        sym().setGroup(g);
        clearPaint();
    }
    void clearPaint()
    {
        for (int l = 0; l < 3; ++l)
            view->backend()->fillLayer(l, 0, 0, 0, 0);
    }
    // A live stroke through the canvas points, as stroke input feeds it.
    void stroke(const std::vector<Point>& pts)
    {
        view->beginStroke(false);
        if (pts.size() == 1) {
            view->renderLineFromPointCoalExp(pts[0], pts[0], pts[0], pts[0], true, true);
            return;
        }
        for (size_t i = 1; i < pts.size(); ++i) {
            const Point p4 = pts[i], p3 = pts[i - 1], p2 = pts[i >= 2 ? i - 2 : 0], p1 = pts[i >= 3 ? i - 3 : 0];
            view->renderLineFromPointCoalExp(p1, p2, p3, p4, i == 1, false);
        }
        view->weakRelayout();
    }
    // One stamp on the point: a first segment whose samples coincide.
    void dot(Point p)
    {
        view->beginStroke(false);
        view->renderLineFromPointCoalExp(p, p, p, p, true, false);
        view->weakRelayout();
    }
    Picture layer(int n) { return Picture::of(view->layerImage(n)); }
    double unitsPerPixel() { return 1.0 / (view->resolution() * sym().expand); }

    std::unique_ptr<PaintViewEngine> view;
    MyControls ctrs;
    RenderFakeMaster master;
    RenderFakeDocumentStore store;
    bool ok { false };
};

// The Metal view behind a rig of the CPU engine.
inline MBEMetalView& metalView(EngineRig& rig) { return *static_cast<MetalRenderBackend*>(rig.view->backend())->view; }

// A short random stroke, with random colour, size, opacity, brush and layer,
// drawn alike on every rig.
inline void strokeAlike(const std::vector<EngineRig*>& rigs, std::mt19937& rng)
{
    std::uniform_real_distribution<double> pos(0, 512), step(-30, 30), unit(0, 1);
    std::vector<Point> pts;
    Point p { pos(rng), pos(rng) };
    const int n = 2 + static_cast<int>(rng() % 6);
    for (int k = 0; k < n; ++k) {
        pts.push_back(p);
        p = p + Point { step(rng), step(rng) };
    }
    const double red = unit(rng), green = unit(rng), blue = unit(rng);
    const float size = static_cast<float>(0.1 + 0.5 * unit(rng)), alpha = static_cast<float>(0.3 + 0.7 * unit(rng));
    const int brush = rng() % 3 == 0 ? 3 + static_cast<int>(rng() % 8) : 0;
    const int layer = static_cast<int>(rng() % 3);
    for (EngineRig* r : rigs) {
        r->ctrs.setColorR(red, green, blue);
        r->ctrs.changeSize(size);
        r->ctrs.changeAlpha(alpha);
        r->view->properties().brushType = brush;
        r->view->backend()->setLayer(layer);
        r->stroke(pts);
    }
}

// A Metal-like engine (or the OpenGL ES one) whose back end records.
class Recorded {
    RenderLog m_quiet;

public:
    explicit Recorded(bool metal = true)
    {
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = 0.5;
        options.backendFactory = [this, metal](double) {
            auto b = std::make_unique<RenderRecordingBackend>();
            b->switchesLayerOnReplay = !metal;
            backend = b.get();
            return b;
        };
        if (metal)
            view = std::make_unique<MyPaintView>(options);
        else
            view = std::make_unique<MyPaintViewLegacy>(options);
        ctrs.setColorR(1, 0, 0);
        ctrs.changeSat(1);
        ctrs.changeDark(1);
        ctrs.changeSize(0.5f);
        ctrs.changeAlpha(1);
        ctrs.changeBlur(1);
        view->setControls(&ctrs);
        view->setMaster(&master);
        view->setDocumentStore(&store);
        EXPECT_TRUE(view->explicitInit());
        view->layoutSubviews();
        view->symmetry().setGroup(0);
        backend->draws.clear();
    }
    StrokeRenderer& r() { return view->renderer(); }
    SymmetryEngine& sym() { return view->symmetry(); }
    // One live segment with the four samples, not the first of its stroke.
    void segment(double x1, double x2, double x3, double x4, int brush)
    {
        view->properties().brushType = brush;
        view->beginStroke(false);
        backend->draws.clear();
        view->renderLineFromPointCoalExp({ x1, 100 }, { x2, 100 }, { x3, 100 }, { x4, 100 }, false, false);
    }
    bool allFinite() const
    {
        for (const auto& d : backend->draws) {
            for (float v : d.clip)
                if (!std::isfinite(v))
                    return false;
            for (float c : d.colour)
                if (!std::isfinite(c))
                    return false;
        }
        return true;
    }

    std::unique_ptr<PaintViewEngine> view;
    RenderRecordingBackend* backend { nullptr };
    MyControls ctrs;
    RenderFakeMaster master;
    RenderFakeDocumentStore store;
};

inline std::vector<Point> randomStroke(unsigned seed, int count, double lo, double hi)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<Point> pts;
    Point p { d(rng), d(rng) };
    for (int i = 0; i < count; ++i) {
        pts.push_back(p);
        p = { std::clamp(p.x + d(rng) / 4 - (lo + hi) / 8, lo, hi), std::clamp(p.y + d(rng) / 4 - (lo + hi) / 8, lo, hi) };
    }
    return pts;
}

} // namespace rodozidi::test
