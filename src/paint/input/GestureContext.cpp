/*
 * Gives gestures their shared lookups and converts positions between the view and the document.
 * The conversions depend on correcturescale, which updateViewCorrection must refresh when the
 * view's height changes.
 */
#include "paint/input/GestureContext.h"

#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/View.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

namespace {

constexpr double kCanvasHeight = 768;

} // namespace

GestureContext::GestureContext(StrokeInputEngine& engineRef, TouchSequence& sequenceRef)
    : engine(engineRef)
    , sequence(sequenceRef)
{
}

DynamicPen* GestureContext::pen() const { return master ? master->dynamicPen() : nullptr; }

// The pen state captured in ctrs wins over the master's current one; with neither the result is
// null.
MyControls* GestureContext::controls() const
{
    if (ctrs)
        return ctrs;
    return master ? master->myControls() : nullptr;
}

Point GestureContext::plainLocation(const Touch& touch) const { return touch.locationInView(view); }

Point GestureContext::previousPlainLocation(const Touch& touch) const { return touch.previousLocationInView(view); }

float GestureContext::forceOf(const Touch& touch)
{
    if (!(touch.maximumPossibleForce > 0))
        return 0;
    return static_cast<float>(touch.force / touch.maximumPossibleForce);
}

double GestureContext::viewHeight() const { return view ? view->bounds().height() : kCanvasHeight; }

void GestureContext::updateViewCorrection()
{
    // A zero height keeps the previous factor, which viewPosition divides by.
    const double h = view ? view->frame().height() : kCanvasHeight;
    if (h > 0)
        correcturescale = engine.viewCorrection(h);
}

// Flips y, since view y grows downwards. With height 384 and correction 2, touch (100, 84) becomes
// (200, 600) before the symmetry transform. viewPosition undoes these steps in reverse, so change
// both together.
Point GestureContext::documentPosition(Point v) const
{
    const double k = viewCorrection();
    const Point P { v.x * k, (viewHeight() - v.y) * k };
    const SymmetryEngine& sym = engine.symmetry();
    return sym.iglobalTrafo.apply(P) * sym.rodozidiScale;
}

Point GestureContext::viewPosition(Point doc) const
{
    const SymmetryEngine& sym = engine.symmetry();
    const double k = viewCorrection();
    const Point P = sym.globalTrafo.apply(doc * (1.0 / sym.rodozidiScale));
    return { P.x / k, viewHeight() - P.y / k };
}

Point GestureContext::solidDocumentPosition(Point plain) const
{
    return engine.localTrafoMT(plain) * engine.symmetry().rodozidiScale;
}

// A pending edit consumes the move even when no geometry port is set.
bool GestureContext::shapeEditTakesMove(const TouchSet& touches, const Event& event) const
{
    if (!sequence.pregeomode)
        return false;
    if (geometry)
        geometry->touchesMovedGeo(touches, event);
    return true;
}

} // namespace rodozidi
