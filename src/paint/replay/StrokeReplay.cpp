/*
 * Draws stored strokes again through the live engine and keeps the user's settings aside
 * meanwhile. For each stroke the header sets layer, brush and colour, then the pen and symmetry
 * are taken from the record, and the format version chooses between paired points and overlapping
 * four-sample segments. Both paths count their segments in filmPacing, which refreshes the screen
 * from time to time during a film. Replay overwrites the engine's shared properties, so a
 * ReplayStateBackup has to be made before it and restored after it.
 */
#include "paint/replay/StrokeReplay.h"

#include "paint/document/StrokeRecord.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/DynamicPen.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

// The local-symmetry panel's largest counts: a stored stroke asks for no
// more copies than a person can draw with (a forged 64 x 64 would make a
// replay that blocks input for half a minute).
constexpr int kMostLocalCopies = 32;
// Together the two caps allow 32 x 12 = 384 copies, against 4096 for 64 x 64.
constexpr int kMostLocalSubCopies = 12;

// Truncation toward zero, saturated: a stored number never overflows an int.
int wholeOf(float v)
{
    // Clamping does not remove NaN, and converting it to int is undefined, so values that are not
    // finite become 0. Otherwise 2.9 gives 2, -2.9 gives -2 and 5e12 gives 1000000000, which fits
    // an int.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1.0e9f, 1.0e9f));
}

bool isList(const std::vector<float>& field) { return field.size() >= 2; }

// Does not check the index; callers compare the list's size with the field first.
float entry(const std::vector<float>& list, StrokeSymmetryField f) { return list[static_cast<size_t>(f)]; }

} // namespace

// Maps a speed from 0 to 1 to a number of segments: 0.5 gives 1001 with Metal and 101 without.
// Speeds outside the range are clamped and a non-finite one counts as 0, so the result is at least
// 1.
int StrokeReplay::filmStepLimit(bool metalEngine, double filmSpeed)
{
    const double factor = metalEngine ? 2000 : 200;
    const double limit = 1 + factor * (std::isfinite(filmSpeed) ? std::clamp(filmSpeed, 0.0, 1.0) : 0.0);
    return static_cast<int>(limit);
}

StrokeReplay::StrokeReplay(PaintViewEngine& engine) : m_engine(engine) {}

// Draws with a local pen in place of the live one. The lambda holds locals by reference, so it has
// to finish before this method returns. Without a backend, or with no field beyond the header,
// nothing is drawn or changed.
void StrokeReplay::redrawSingleStrokeSlow(const StrokeRecord& stroke, bool film, bool backup)
{
    RenderBackend* backend = m_engine.backend();
    if (!backend || stroke.fieldCount() < StrokeRecord::kHeaderFields + 1)
        return;
    StrokeRenderer& renderer = m_engine.renderer();
    DynamicPen* const livePen = renderer.pen;
    DynamicPen pen;
    backend->perform([&] {
        // The Metal view draws on layer 1 unless the record names another.
        if (m_engine.isMetal())
            m_engine.setLayer(1);
        takeHeader(stroke);
        const int version = wholeOf(stroke.formatVersion());
        const bool shape = takePenAndSymmetry(stroke, pen);
        renderer.pen = &pen;
        // The backup follows the choice of layer and precedes the first segment, so it shows the
        // state before this stroke.
        if (backup)
            m_engine.createBackup();
        resetRenderState();
        pen.resetForStroke();
        // The version must match exactly: 0 takes the old path and 1, 2 or 3 the sample path. A
        // value such as 2.5 truncates to 2, fails the comparison and draws nothing.
        if (stroke.formatVersion() == 0)
            legacyPath(stroke, film);
        else if (version >= 1 && version <= 3 && stroke.formatVersion() == static_cast<float>(version))
            samplePath(stroke, pen, film, shape);
        // The local pen ends with this call, so the renderer must not keep pointing to it.
        renderer.pen = livePen;
        if (film)
            m_engine.relayout();
        else
            m_engine.weakRelayout();
    });
}

void StrokeReplay::takeHeader(const StrokeRecord& stroke)
{
    StrokeRenderer& renderer = m_engine.renderer();
    PaintViewProperties& p = m_engine.properties();
    const float layer = stroke[StrokeField::Layer];
    // Any other value, fractions included, leaves the layer as it is, which with Metal is the
    // layer 1 set just before.
    if (layer == 0 || layer == 1 || layer == 2 || layer == 3)
        m_engine.setLayer(static_cast<int>(layer));
    renderer.activelayer = m_engine.layerNumber();
    renderer.eraserActive = stroke[StrokeField::Eraser] != 0;
    renderer.doglow = stroke[StrokeField::Glow] != 0;
    p.internalBrushType = wholeOf(stroke[StrokeField::Brush]);
    m_engine.createBrushSize(stroke[StrokeField::Size], stroke[StrokeField::Blur]);
    setStrokeColour(stroke);
    renderer.isPen = stroke[StrokeField::PenFlag] == 1;
}

void StrokeReplay::setStrokeColour(const StrokeRecord& stroke)
{
    m_engine.setBrushColorWithRed(stroke[StrokeField::Red], stroke[StrokeField::Green], stroke[StrokeField::Blue],
        stroke[StrokeField::Opacity], stroke[StrokeField::Glow] != 0);
}

// Returns whether the record marks the stroke as a shape. Version 0 has a reset pen and returns
// before any symmetry is read, so the symmetry settings stay as they were. The same holds for a
// symmetry record of fewer than two entries.
bool StrokeReplay::takePenAndSymmetry(const StrokeRecord& stroke, DynamicPen& pen)
{
    const bool stylus = stroke[StrokeField::PenFlag] == 1;
    const int version = wholeOf(stroke.formatVersion());
    if (stroke.formatVersion() <= 0) {
        pen.resetPen();
        pen.setIsPen(stylus);
        return false;
    }
    pen = DynamicPen::forReplay(PenRecord(stroke.penRecord), version, stylus);
    const auto& s = stroke.symmetryRecord;
    if (!isList(s))
        return false;
    SymmetryEngine& sym = m_engine.symmetry();
    bool shape = false;
    // Each field is read only if the record is long enough; a shorter one keeps the current
    // squareRosettes and counts as no shape.
    if (s.size() > static_cast<size_t>(StrokeSymmetryField::SquareRosettes))
        sym.squareRosettes = wholeOf(entry(s, StrokeSymmetryField::SquareRosettes)) == 1;
    if (s.size() > static_cast<size_t>(StrokeSymmetryField::ShapeFlag))
        shape = wholeOf(entry(s, StrokeSymmetryField::ShapeFlag)) == 1;
    // Outside design mode the stored group is ignored and the stroke is drawn in the group that is
    // current.
    if (UserDefaults::standard().boolForKey("design") && s.size() > static_cast<size_t>(StrokeSymmetryField::RosetteMir)) {
        // In design mode every stroke keeps the group it was drawn in.
        const int g = wholeOf(entry(s, StrokeSymmetryField::Group));
        sym.setRosetteValues(wholeOf(entry(s, StrokeSymmetryField::RosetteMir)) == 1,
            wholeOf(entry(s, StrokeSymmetryField::RosetteN)));
        sym.rosetteMode = g == kGroupRosette;
        sym.innerSetGroup(g, false);
    }
    takeLocalSymmetry(stroke);
    return shape;
}

// The record's length decides what is taken: under 7 entries switches local symmetry off, 7 to 12
// give the main centre with default sub values, and 13 or more give both.
void StrokeReplay::takeLocalSymmetry(const StrokeRecord& stroke)
{
    PaintViewProperties& p = m_engine.properties();
    const auto& s = stroke.symmetryRecord;
    if (s.size() < 7) {
        p.localSymMode = false;
        return;
    }
    auto at = [&](StrokeSymmetryField f) { return s.size() > static_cast<size_t>(f) ? entry(s, f) : 0.0f; };
    p.localSymMode = at(StrokeSymmetryField::LocalSymMode) == 1;
    p.localSymN = std::min(wholeOf(at(StrokeSymmetryField::LocalSymN)), kMostLocalCopies);
    p.localSymMir = at(StrokeSymmetryField::LocalSymMir) == 1;
    p.localSymPos = { at(StrokeSymmetryField::LocalSymPosX), at(StrokeSymmetryField::LocalSymPosY) };
    p.localSymAng = at(StrokeSymmetryField::LocalSymAng);
    if (s.size() < 13) {
        p.localSymSubN = 1;
        p.localSymSubR = 50;
        p.localSymPosSub = { 0, 0 };
        return;
    }
    p.localSymSubN = std::min(wholeOf(at(StrokeSymmetryField::LocalSymSubN)), kMostLocalSubCopies);
    p.localSymSubR = wholeOf(at(StrokeSymmetryField::LocalSymSubR));
    // Sine and cosine in single precision, as the centre marker places it.
    const float r = static_cast<float>(p.localSymSubR);
    const float c = static_cast<float>(std::cos(p.localSymAng));
    const float sn = static_cast<float>(std::sin(p.localSymAng));
    // The sub centre lies at distance localSymSubR from the main one, with y decreasing as the
    // sine grows. From (100, 200) with radius 50, angle 0 gives (150, 200) and a quarter turn
    // gives about (100, 150).
    p.localSymPosSub = { p.localSymPos.x + static_cast<double>(r * c), p.localSymPos.y - static_cast<double>(r * sn) };
}

void StrokeReplay::resetRenderState() { m_engine.renderer().resetStroke(); }

// Segments of four samples each, one sample further every time: k samples
// give k - 3 segments; four samples (35 fields) are a tap, drawn as a dot.
void StrokeReplay::samplePath(const StrokeRecord& stroke, DynamicPen& pen, bool film, bool geo)
{
    StrokeRenderer& renderer = m_engine.renderer();
    const auto& s = stroke.samples;
    const bool singleton = stroke.fieldCount() == 35;
    // Samples are stored in hundredths: 12345 stands for 123.45.
    auto point = [&](size_t i) { return Point { s[i].x / 100, s[i].y / 100 }; };
    // Adding 3 to k avoids subtracting from an unsigned size, which would wrap for short lists;
    // fewer than four samples draw nothing.
    for (size_t k = 0; k + 3 < s.size(); ++k) {
        const StrokeSample& fourth = s[k + 3];
        const bool first = k == 0;
        // Manual value, force and angle come from the newest of the four samples. The first
        // segment resets force and angle instead of setting them, so nothing carries over from
        // before the stroke.
        pen.setManualFromValue(fourth.manual / 100);
        if (first) {
            pen.resetForce(fourth.force / 100);
            pen.resetAngle(fourth.angle / 100);
            resetRenderState();
        } else {
            pen.setForce(fourth.force / 100);
            pen.setAngle(fourth.angle / 100);
        }
        // Opacity grows by a fifth per segment up to 1: from 0.5 it goes 0.6, 0.72, 0.864, 1.
        renderer.penalpha = std::min(renderer.penalpha * 1.2f, 1.0f);
        renderer.renderLineFromPointPlainExp(point(k), point(k + 1), point(k + 2), point(k + 3), true, &stroke, first,
            singleton, false, geo);
        filmPacing(stroke, film);
    }
}

// Version 0: plain points in pairs, each pair a continuing segment; an odd
// last point has no partner.
void StrokeReplay::legacyPath(const StrokeRecord& stroke, bool film)
{
    // These points are used as stored, without the division by 100 of the sample path.
    const auto& pts = stroke.legacyPoints;
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        m_engine.renderer().renderLineFromPointNR(pts[i], pts[i + 1], stroke, false);
        filmPacing(stroke, film);
    }
}

// The count runs on from stroke to stroke and also outside a film, where it never triggers a
// refresh. With maxStepCount at 1 a film refreshes at every second segment.
void StrokeReplay::filmPacing(const StrokeRecord& stroke, bool film)
{
    ++stepCount;
    if (stepCount <= maxStepCount || !film)
        return;
    stepCount = 0;
    if (inPinch && inPinch())
        m_engine.symmetry().calculateGridData();
    m_engine.relayout();
    // The refresh happens in the middle of a stroke, so its colour is set again for the segments
    // that follow.
    setStrokeColour(stroke);
}

// ---------------------------------------------------------------- backup of the user's settings

ReplayStateBackup::LocalSymmetry ReplayStateBackup::localSymmetryOf(const PaintViewProperties& p)
{
    // The values are matched by position, so this order, the one in restoreLocalSymmetry and the
    // struct's fields must change together.
    return { p.localSymMode, p.localSymN, p.localSymSubN, p.localSymSubR, p.localSymMir, p.localSymEdit,
        p.localSymFaint, p.localSymPos, p.localSymPosSub, p.localSymAng };
}

void ReplayStateBackup::applyLocalSymmetry(PaintViewProperties& p, const LocalSymmetry& s)
{
    p.localSymMode = s.mode;
    p.localSymN = s.n;
    p.localSymSubN = s.subN;
    p.localSymSubR = s.subR;
    p.localSymMir = s.mir;
    p.localSymEdit = s.edit;
    p.localSymFaint = s.faint;
    p.localSymPos = s.pos;
    p.localSymPosSub = s.posSub;
    p.localSymAng = s.ang;
}

// There is one set of backup fields in the properties, so a second save before a restore
// overwrites the first.
void ReplayStateBackup::saveLocalSymmetry(PaintViewProperties& p)
{
    p.localSymModeBck = p.localSymMode;
    p.localSymNBck = p.localSymN;
    p.localSymSubNBck = p.localSymSubN;
    p.localSymSubRBck = p.localSymSubR;
    p.localSymMirBck = p.localSymMir;
    p.localSymEditBck = p.localSymEdit;
    p.localSymFaintBck = p.localSymFaint;
    p.localSymAngBck = p.localSymAng;
    p.localSymPosBck = p.localSymPos;
    p.localSymPosSubBck = p.localSymPosSub;
}

void ReplayStateBackup::restoreLocalSymmetry(PaintViewProperties& p)
{
    applyLocalSymmetry(p, { p.localSymModeBck, p.localSymNBck, p.localSymSubNBck, p.localSymSubRBck, p.localSymMirBck,
                              p.localSymEditBck, p.localSymFaintBck, p.localSymPosBck, p.localSymPosSubBck,
                              p.localSymAngBck });
}

// Saves at construction. The layer is kept in this object, the local symmetry in the engine's
// properties and the pen's state in the pen, which may be null.
ReplayStateBackup::ReplayStateBackup(PaintViewEngine& engine, DynamicPen* pen)
    : m_engine(engine)
    , m_pen(pen)
    , m_layer(engine.layerNumber())
{
    saveLocalSymmetry(engine.properties());
    if (m_pen)
        m_pen->backup();
}

// Puts back local symmetry, layer and pen; the group, brush and colour a replay has set are not
// among them.
void ReplayStateBackup::restore()
{
    restoreLocalSymmetry(m_engine.properties());
    m_engine.setLayer(m_layer);
    if (m_pen)
        m_pen->restore();
}

} // namespace rodozidi
