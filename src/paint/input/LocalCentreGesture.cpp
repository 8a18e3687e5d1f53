/*
 * Moves, turns or resizes the local symmetry centre by dragging. The begin event records the
 * starting values in the shared LocalCentreEdit and picks dragging or turning by the distance from
 * the centre. Each move computes the new value from that record rather than from the previous
 * move, writes it to the view properties and asks for a relayout. Begin must therefore come before
 * the moves.
 */
#include "paint/input/LocalCentreGesture.h"

#include "symmetry/SymmetryEngine.h"

#include <cmath>

namespace rodozidi {

namespace {

// Farther than this from the centre (squared view points) a touch turns the rosette.
constexpr float kLocalRotateDistance = 7500;

// From the touch to the centre, single precision.
struct Offset {
    float dx, dy;
    float squared() const { return dx * dx + dy * dy; }
    // The touch's direction angle, measured from the view's downward y axis.
    double angle() const { return std::atan2(dx, dy); }
};

// The vector runs from the touch to the centre, so a touch straight above the centre has angle 0
// and one straight to its left has pi/2.
Offset offsetTo(Point centre, Point plain)
{
    return { static_cast<float>(centre.x - plain.x), static_cast<float>(centre.y - plain.y) };
}

} // namespace

LocalCentreGesture::LocalCentreGesture(GestureContext& context, LocalCentreEdit& edit)
    : Gesture(context)
    , m_edit(edit)
{
}

void LocalCentreGesture::begin(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    touchesBeganLocal(touches, event);
}

void LocalCentreGesture::move(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    if (!m_context.shapeEditTakesMove(touches, event))
        touchesMovedLocal(touches, event);
}

void LocalCentreGesture::end(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    touchesEndedLocal(touches, event);
}

// Rebuilt before each snap so that the current symmetry and settings apply. The returned reference
// is the member itself, which lets the line angle of one snap reach the next.
SymmetrySnapper& LocalCentreGesture::refreshedSnapper()
{
    const SymmetryEngine& sym = m_context.engine.symmetry();
    // What the last snap snapped to stays: the angle snap aligns with it.
    m_snapper = SymmetrySnapper { .localSymSnap = m_context.props().localSymSnap, .group = sym.group,
        .bas1 = sym.bas1, .bas2 = sym.bas2, .gitterdet = sym.gitterdet, .globalTrafo = sym.globalTrafo,
        .rosetteN = sym.rosetteN, .rosetteMir = sym.rosetteMir, .localSymLineAng = m_snapper.localSymLineAng };
    return m_snapper;
}

Point LocalCentreGesture::localCentreOnScreen() const { return m_context.viewPosition(m_context.props().nibble3); }

void LocalCentreGesture::touchesBeganLocal(const TouchSet& touches, const Event&)
{
    if (touches.empty() || !touches.front())
        return;
    const PaintViewProperties& p = m_context.props();
    LocalCentreEdit& e = m_edit;
    const Point plain = m_context.plainLocation(*touches.front());
    const Offset d = offsetTo(localCentreOnScreen(), plain);
    e.startpos1 = p.nibble3;
    e.startpos = m_context.documentPosition(plain);
    e.geomover = 0;
    e.geoWasOff = false;
    e.localrotate = false;
    e.localstartangle = 0;
    e.localstartradiuspos = std::sqrt(d.squared());
    e.localstartradius = p.localSymSubR;
    // The limit is squared, so the centre is grabbed within about 86.6 view points and the rosette
    // turns beyond that. Exactly one of geomover and localrotate is set.
    if (d.squared() > kLocalRotateDistance) {
        e.localrotate = true;
        // Adding the touch angle here and subtracting the current one in turnRosette keeps the
        // rosette from jumping when the drag starts. At angle 0.2 with the touch at 0.5 this
        // stores 0.7; moving the finger to 0.6 gives 0.1 before snapping.
        e.localstartangle = p.localSymAng + d.angle();
    } else {
        e.geomover = 1;
    }
}

void LocalCentreGesture::touchesMovedLocal(const TouchSet& touches, const Event&)
{
    if (touches.empty() || !touches.front())
        return;
    const Point plain = m_context.plainLocation(*touches.front());
    // Radius mode overrides the choice made at begin, so a drag from any distance then resizes.
    if (m_context.props().localSymChangeRad) {
        changeRadius(plain);
    } else {
        if (m_edit.geomover == 1)
            dragCentre(plain);
        if (m_edit.localrotate)
            turnRosette(plain);
    }
    m_context.engine.relayout();
}

// Nothing is left to commit: the moves have already written their results to the properties.
void LocalCentreGesture::touchesEndedLocal(const TouchSet&, const Event&) {}

// Scales the starting radius by the ratio of the current to the starting distance and drops the
// fraction: radius 6 begun at distance 100 becomes 9 at 150 and 8 at 140.
void LocalCentreGesture::changeRadius(Point plain)
{
    const Point d = localCentreOnScreen() - plain;
    const float r = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
    // A drag that began on the centre has no ratio to scale by.
    if (m_edit.localstartradiuspos > 0)
        m_context.props().localSymSubR
            = static_cast<int>(std::trunc(m_edit.localstartradius * r / m_edit.localstartradiuspos));
}

// The centre follows the finger's displacement, not the finger itself.
void LocalCentreGesture::dragCentre(Point plain)
{
    PaintViewProperties& p = m_context.props();
    // Uses the raw displacement since begin, so earlier snapping does not build up. A centre at x
    // = 12 grabbed at 10 goes to 17 when the finger reaches 15, before snapping.
    p.nibble3 = m_context.documentPosition(plain) - m_edit.startpos + m_edit.startpos1;
    p.nibble3 = refreshedSnapper().snap(p.nibble3);
    // Read after the snap, which works on m_snapper itself, so that the property matches the
    // position just snapped.
    p.localSymLineAng = m_snapper.localSymLineAng;
    p.localSymPos = p.nibble3;
}

void LocalCentreGesture::turnRosette(Point plain)
{
    PaintViewProperties& p = m_context.props();
    const double phi = offsetTo(localCentreOnScreen(), plain).angle();
    // The unsnapped angle is rebuilt from the start angle on each move, so slow turning can still
    // leave a snapped position.
    p.localSymAng = m_edit.localstartangle - phi;
    p.localSymAng = refreshedSnapper().snapAngle(p.localSymAng, 4.0 * p.localSymN);
}

} // namespace rodozidi
