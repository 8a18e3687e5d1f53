/*
 * Turns live pen input and stored stroke records into segment calls on the engine's stroke
 * renderer, run inside the back end's perform. A live stroke needs beginStroke first, which resets
 * the renderer, picks the pen and composes the brush; its segments follow one call at a time. A
 * stored stroke sets brush, layer and a replay pen from its record, then draws all its segments in
 * one job. Both paths write the same renderer and engine properties, and renderStoredStroke itself
 * puts back only the renderer's pen.
 */
#include "paint/render/PaintViewStrokes.h"

#include "paint/document/StrokeRecord.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

PaintViewStrokes::PaintViewStrokes(PaintViewEngine& engine, BrushImageLoader images)
    : m_engine(engine)
    , m_images(std::move(images))
{
}

// ---------------------------------------------------------------- brushes

void PaintViewStrokes::createBrush()
{
    const MyControls* ctrs = m_engine.controls();
    // Without controls the size becomes the 0.01 floor and the blur 0.
    const double size = std::max(ctrs ? static_cast<double>(ctrs->size) : 0.0, 0.01);
    m_engine.createBrushSize(size, ctrs ? ctrs->blur : 0.0);
}

// Compares exactly, with the 32-bit record widened to double: a size of 0.5 matches itself, while
// a double 0.1 does not, since its float copy differs.
bool PaintViewStrokes::composedAlready(double size, double blur) const
{
    return static_cast<double>(m_record.size) == size && static_cast<double>(m_record.blur) == blur
        && m_record.type == m_engine.properties().internalBrushType;
}

void PaintViewStrokes::createBrushSize(double size, double blur)
{
    PaintViewProperties& p = m_engine.properties();
    StrokeRenderer& renderer = m_engine.renderer();
    const int type = p.internalBrushType;
    m_record.size = static_cast<float>(size);
    m_record.blur = static_cast<float>(blur);
    m_record.type = type;
    const BrushRow row = brushRow(type, blur);
    renderer.mysize = static_cast<float>(row.s);
    renderer.myblur = static_cast<float>(blur);
    p.brushRotateMix = row.rotateMix;
    p.brushTwist = row.twist;
    p.brushDensity = row.density;
    p.brushAlphaCorrect = row.alphaCorrect;
    renderer.mystrokescal = 1;
    // When no brush comes back, the back end keeps its earlier texture and mypointsize its earlier
    // value, although the record, size, blur and brush properties above are already the new ones;
    // compositions counts only the brushes made.
    const std::optional<ComposedBrush> brush = composeBrush(row, blur, m_images);
    if (!brush)
        return;
    ++m_record.compositions;
    if (RenderBackend* backend = m_engine.backend())
        backend->setBrushTexture(brush->image);
    renderer.mypointsize = brush->pointSize;
}

// ---------------------------------------------------------------- live strokes

void PaintViewStrokes::beginStroke(bool isPen)
{
    StrokeRenderer& renderer = m_engine.renderer();
    PaintViewProperties& p = m_engine.properties();
    RenderMaster* master = m_engine.master();
    renderer.resetStroke();
    renderer.isPen = isPen || p.touch3D;
    DynamicPen* pen = master ? master->dynamicPen() : nullptr;
    renderer.pen = pen;
    if (pen)
        pen->setIsPen(renderer.isPen);
    // Must precede createBrush, which composes from internalBrushType; a replay may have left the
    // type of its own stroke there.
    p.internalBrushType = p.brushType;
    createBrush();
    if (master)
        master->communicateLayer();
    if (pen)
        pen->resetForStroke();
}

void PaintViewStrokes::renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton)
{
    // A single tap is drawn as a non-pen mark at full pen alpha. isPen is not put back here; the
    // next beginStroke or replay sets it again.
    if (singleton) {
        m_engine.renderer().isPen = false;
        m_engine.renderer().penalpha = 1;
    }
    renderLineFromPointPlainExp(p1, p2, p3, p4, false, nullptr, first, singleton, false, false);
}

void PaintViewStrokes::renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote,
    const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo)
{
    RenderBackend* backend = m_engine.backend();
    if (!backend)
        return;
    StrokeRenderer& renderer = m_engine.renderer();
    // Live segments take the master's current pen each time; remote ones keep the pen the caller
    // has put into the renderer.
    if (!remote)
        renderer.pen = m_engine.master() ? m_engine.master()->dynamicPen() : nullptr;
    // The job captures this call's arguments by reference, so perform has to finish it before
    // returning.
    backend->perform(
        [&] { renderer.renderLineFromPointPlainExp(p1, p2, p3, p4, remote, stroke, first, singleton, layout, geo); });
}

void PaintViewStrokes::renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first)
{
    if (RenderBackend* backend = m_engine.backend())
        backend->perform([&] { m_engine.renderer().renderLineFromPointNR(a, b, stroke, first); });
}

// ---------------------------------------------------------------- stored strokes

void PaintViewStrokes::renderStoredStroke(const StrokeRecord& stroke, bool film)
{
    RenderBackend* backend = m_engine.backend();
    if (!backend)
        return;
    StrokeRenderer& renderer = m_engine.renderer();
    // Comes before the drawing job, whose colour call reads the doglow set here from the record.
    takeStoredBrush(stroke);
    makeReplayPen(stroke);
    DynamicPen* const livePen = renderer.pen;
    renderer.pen = &m_replayPen;
    backend->perform([&] {
        m_engine.setBrushColorWithRed(stroke[StrokeField::Red], stroke[StrokeField::Green], stroke[StrokeField::Blue],
            stroke[StrokeField::Opacity], renderer.doglow);
        replaySegments(stroke);
    });
    // The live pen goes back only once perform has drawn the segments, which read m_replayPen
    // through the renderer.
    renderer.pen = livePen;
    if (film)
        m_engine.relayout();
    else
        m_engine.weakRelayout();
}

void PaintViewStrokes::takeStoredBrush(const StrokeRecord& stroke)
{
    StrokeRenderer& renderer = m_engine.renderer();
    const float brush = stroke[StrokeField::Brush];
    // Converting NaN or a value outside int's range is undefined in C++, so such fields give type
    // 0; 7.9 gives 7. It is set before createBrushSize, which reads it.
    m_engine.properties().internalBrushType
        = std::isfinite(brush) && std::abs(brush) < 1e6f ? static_cast<int>(brush) : 0;
    m_engine.createBrushSize(stroke[StrokeField::Size], stroke[StrokeField::Blur]);
    renderer.doglow = stroke[StrokeField::Glow] != 0;
    renderer.eraserActive = stroke[StrokeField::Eraser] == 1;
    const float layerField = stroke[StrokeField::Layer];
    // NaN fails both comparisons and gives layer 0, as do -1 and 3.5; 2.7 is cut to 2. The result
    // stays within the 0 to 3 that setLayer accepts.
    const int layer = layerField >= 0 && layerField <= 3 ? static_cast<int>(layerField) : 0;
    renderer.activelayer = layer;
    m_engine.setLayer(layer);
    renderer.resetStroke();
    renderer.isPen = stroke[StrokeField::PenFlag] == 1;
}

void PaintViewStrokes::makeReplayPen(const StrokeRecord& stroke)
{
    const bool stylus = stroke[StrokeField::PenFlag] == 1;
    const int version = static_cast<int>(stroke.formatVersion());
    // A pen of the stroke's own: replaying never touches the user's settings.
    if (stroke.fieldCount() > StrokeRecord::kHeaderFields && version > 0)
        m_replayPen = DynamicPen::forReplay(PenRecord(stroke.penRecord), version, stylus);
    else {
        // A record no longer than the header fields, or with a version of 0 or below, replays with
        // default pen settings and takes just the pen kind from the stroke.
        m_replayPen = DynamicPen();
        m_replayPen.setIsPen(stylus);
    }
    m_replayPen.resetForStroke();
}

void PaintViewStrokes::replaySegments(const StrokeRecord& stroke)
{
    if (!stroke.isLegacy()) {
        replaySamples(stroke);
        return;
    }
    const auto& pts = stroke.legacyPoints;
    // Points come in pairs, one segment each: five points draw 0-1 and 2-3 and leave the last out.
    // The renderer is called directly because this already runs inside perform.
    for (size_t i = 0; i + 1 < pts.size(); i += 2)
        m_engine.renderer().renderLineFromPointNR(pts[i], pts[i + 1], stroke, i == 0);
}

void PaintViewStrokes::replaySamples(const StrokeRecord& stroke)
{
    StrokeRenderer& renderer = m_engine.renderer();
    const auto& s = stroke.samples;
    // Samples hold coordinates, force, angle and manual value times 100, so an x of 400 means 4.
    auto point = [&](size_t i) { return Point { s[i].x / 100, s[i].y / 100 }; };
    auto feed = [&](size_t i, bool first) {
        m_replayPen.setManualFromValue(s[i].manual / 100);
        if (first) {
            m_replayPen.resetForce(s[i].force / 100);
            m_replayPen.resetAngle(s[i].angle / 100);
        } else {
            m_replayPen.setForce(s[i].force / 100);
            m_replayPen.setAngle(s[i].angle / 100);
        }
    };
    // A symmetry record too short to hold the shape flag counts as having it off; the size test
    // also keeps the index in range.
    const bool geo = stroke.symmetryRecord.size() > static_cast<size_t>(StrokeSymmetryField::ShapeFlag)
        && stroke.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::ShapeFlag)] != 0;
    // Exactly four samples form one singleton curve, drawn in a single call with the pen values of
    // sample 0.
    if (s.size() == 4) {
        feed(0, true);
        renderer.renderLineFromPointPlainExp(point(0), point(1), point(2), point(3), true, &stroke, true, true, false,
            geo);
        return;
    }
    // Each step draws from a window of four samples ending at i, with early indices held at 0 so
    // the unsigned subtraction cannot wrap: i = 1 gives 0, 0, 0, 1, i = 2 gives 0, 0, 1, 2 and i =
    // 4 gives 1, 2, 3, 4. The pen is fed sample i before its segment is drawn. Fewer than two
    // samples draw nothing.
    for (size_t i = 1; i < s.size(); ++i) {
        feed(i, i == 1);
        const size_t a = i >= 3 ? i - 3 : 0, b = i >= 2 ? i - 2 : 0;
        renderer.renderLineFromPointPlainExp(point(a), point(b), point(i - 1), point(i), true, &stroke, i == 1, false,
            false, geo);
    }
}

} // namespace rodozidi
