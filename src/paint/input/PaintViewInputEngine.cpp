/*
 * Passes the stroke input's requests to one paint engine, and adds the routing for the solid, egg
 * and disc views. Calls for those views first pick the shown view through shownSphere or shownDisc
 * and fall back to the plane's answer, or to nothing, when it is not shown. Most work on these
 * views runs inside performOnBackend. The touch view and the pinch fingers are set beforehand and
 * used by the later move calls.
 */
#include "paint/input/PaintViewInputEngine.h"

#include "paint/render/PaintViewEngine.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"

namespace rodozidi {

PaintViewProperties& PaintViewInputEngine::properties() { return m_engine.properties(); }
SymmetryEngine& PaintViewInputEngine::symmetry() { return m_engine.symmetry(); }
float PaintViewInputEngine::viewCorrection(double frameHeight) const { return m_engine.viewCorrection(frameHeight); }
bool PaintViewInputEngine::discDragEndsPinch() const { return m_engine.discDragEndsPinch(); }
void PaintViewInputEngine::attachStrokeInput(SymmetryStrokeInput* input) { m_engine.strokeInputPort().attach(input); }
void PaintViewInputEngine::detachStrokeInput(const SymmetryStrokeInput* input)
{
    m_engine.strokeInputPort().detach(input);
}
bool PaintViewInputEngine::lowperf() const { return m_engine.lowperf; }

StrokeInputEngine::ZoomLimits PaintViewInputEngine::zoomLimits() const
{
    return { m_engine.minscale, m_engine.maxscale, m_engine.maxscale_rosette };
}

void PaintViewInputEngine::resetStrokeRenderState() { m_engine.renderer().resetStroke(); }
float PaintViewInputEngine::penAlpha() const { return m_engine.renderer().penalpha; }
void PaintViewInputEngine::setPenAlpha(float alpha) { m_engine.renderer().penalpha = alpha; }
void PaintViewInputEngine::setRendererIsPen(bool isPen) { m_engine.renderer().isPen = isPen; }
void PaintViewInputEngine::createBrush() { m_engine.createBrush(); }

void PaintViewInputEngine::renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton)
{
    m_engine.renderLineFromPointCoalExp(p1, p2, p3, p4, first, singleton);
}

int PaintViewInputEngine::layerNumber() const { return m_engine.layerNumber(); }
void PaintViewInputEngine::createBackup() { m_engine.createBackup(); }
void PaintViewInputEngine::relayout() { m_engine.relayout(); }

void PaintViewInputEngine::smrelayout() { m_engine.smrelayout(); }

void PaintViewInputEngine::setActiveTouchCount(int count)
{
    m_engine.activeTouches = count;
}

// ---------------------------------------------------------------- solid, egg and disc views

SphereView* PaintViewInputEngine::shownSphere()
{
    const PaintViewProperties& p = m_engine.properties();
    // The disc wins when both flags are set, so at most one of shownSphere and shownDisc gives a
    // view.
    if (!p.showSphere || p.showHyperbolic)
        return nullptr;
    return m_engine.sphereView();
}

HyperbolicTiling* PaintViewInputEngine::shownDisc()
{
    const PaintViewProperties& p = m_engine.properties();
    if (!p.showHyperbolic)
        return nullptr;
    return m_engine.hyperbolicTiling();
}

Point PaintViewInputEngine::localTrafoMT(Point viewPoint)
{
    SphereView* s = shownSphere();
    if (!s)
        return viewPoint;
    Point out = viewPoint;
    // The job writes a local variable through a reference and the result is read right after, so
    // performOnBackend has to have run it by the time it returns.
    m_engine.performOnBackend([&] { out = s->localTrafoMT(viewPoint); });
    return out;
}

Point PaintViewInputEngine::findNextPos(Point documentPoint, Point previous)
{
    SphereView* s = shownSphere();
    if (!s)
        return documentPoint;
    const SymmetryEngine& sym = m_engine.symmetry();
    // The previous position reaches the search only through this field, not as an argument, so it
    // must be set before the call.
    s->presentPos = previous;
    return s->findNextPos(documentPoint, sym.rottransformations, sym.shiftpoints3);
}

bool PaintViewInputEngine::insphere(Point viewPoint)
{
    SphereView* s = shownSphere();
    // The plane has no outside: answering true lets a stroke start and paint at any view position.
    return s ? s->insphere(viewPoint) : true;
}

void PaintViewInputEngine::handlePinchSphere(Point previousLocation, Point location)
{
    SphereView* s = shownSphere();
    if (!s)
        return;
    // Comparing the count before and after the job tells whether the pinch drew a frame; without a
    // new one there is nothing to present.
    const int before = s->framesDrawn;
    m_engine.performOnBackend([&] {
        // The fingers kept by setPinchFingers are copied in the same job as the pinch, so they are
        // in place when handlePinchSphere runs. The caller has to set them before each pinch call,
        // or older positions are used.
        s->firstPosStart = m_fingers.firstStart;
        s->secondPosStart = m_fingers.secondStart;
        s->firstPosAct = m_fingers.firstAct;
        s->secondPosAct = m_fingers.secondAct;
        s->handlePinchSphere(previousLocation, location);
    });
    if (s->framesDrawn != before)
        m_engine.showPresentedFrame();
}

void PaintViewInputEngine::beginSphereTouch()
{
    // Takes the engine's sphere view whether or not it is shown, unlike the calls that go through
    // shownSphere.
    SphereView* s = m_engine.sphereView();
    if (!s)
        return;
    m_engine.performOnBackend([&] {
        // Keeps the scale as it is at the start of the touch. The damping set here lasts until
        // setSphereDamping changes it, as a pinch's moves do with 0.95.
        s->sphereLastscale = s->sphereScale;
        s->damp = 0.8f;
    });
}

void PaintViewInputEngine::setSphereDamping(double damp)
{
    SphereView* s = m_engine.sphereView();
    if (!s)
        return;
    m_engine.performOnBackend([&] { s->damp = static_cast<float>(damp); });
}

void PaintViewInputEngine::touchesBeganH(const TouchSet&, const Event&)
{
    if (HyperbolicTiling* d = shownDisc())
        m_engine.performOnBackend([&] { d->touchesBeganH(); });
}

void PaintViewInputEngine::touchesMovedH(const TouchSet& touches, const Event&)
{
    HyperbolicTiling* d = shownDisc();
    if (!d || touches.empty() || !touches.front())
        return;
    const Touch& t = *touches.front();
    // Only the first touch of the event moves the disc. Both positions are read before the job
    // starts, so the job itself needs no touch object.
    const Point previous = t.previousLocationInView(m_touchView), now = t.locationInView(m_touchView);
    m_engine.performOnBackend([&] { d->touchesMovedH(previous, now); });
    // While fullBlock is set the disc still takes the move, but no frame is presented for it.
    if (!m_engine.properties().fullBlock)
        m_engine.showPresentedFrame();
}

void PaintViewInputEngine::touchesEndedH(const TouchSet&, const Event&)
{
    HyperbolicTiling* d = shownDisc();
    if (!d)
        return;
    m_engine.performOnBackend([&] { d->touchesEndedH(); });
    if (!m_engine.properties().fullBlock)
        m_engine.showPresentedFrame();
}

} // namespace rodozidi
