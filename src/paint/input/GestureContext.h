// What every gesture works with: the paint engine and the neighbours stroke
// input talks to, the touch sequence's shared fields, and the mapping of a
// touch's view position into the document (the space of stroke samples).
#pragma once

#include "paint/input/StrokeInputPorts.h"
#include "paint/input/TouchSequence.h"
#include "platform/Event.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

class DynamicPen;
class MyControls;
class View;

class GestureContext {
public:
    GestureContext(StrokeInputEngine& engine, TouchSequence& sequence);
    GestureContext(const GestureContext&) = delete;
    GestureContext& operator=(const GestureContext&) = delete;

    StrokeInputEngine& engine;
    TouchSequence& sequence;
    StrokeInputMaster* master { nullptr };
    StrokeInputDocument* document { nullptr };
    StrokeInputGeometry* geometry { nullptr };
    // The view whose coordinates touches are read in; without one, positions
    // are the touches' window positions on a 1024 x 768 canvas.
    const View* view { nullptr };
    // The pen state as the last touch begin found it (ctrs).
    MyControls* ctrs { nullptr };
    // View points to canvas points, as the last touch begin asked the engine.
    float correcturescale { 1 };

    PaintViewProperties& props() const { return engine.properties(); }
    DynamicPen* pen() const;
    MyControls* controls() const;

    // --- touches
    Point plainLocation(const Touch& touch) const;
    Point previousPlainLocation(const Touch& touch) const;
    static float forceOf(const Touch& touch);

    // --- mapping
    double viewHeight() const;
    double viewCorrection() const { return correcturescale; }
    // Asks the engine for the correction of the view's current frame height.
    void updateViewCorrection();
    Point documentPosition(Point viewPosition) const;
    Point viewPosition(Point documentPosition) const;
    // On the solid or egg view: the pattern point under a view position.
    Point solidDocumentPosition(Point viewPosition) const;

    // Shape editing still pending from an earlier touch takes the first
    // finger's moves, whatever that touch began as (an undo clears geomode
    // but not pregeomode). True when it took them.
    bool shapeEditTakesMove(const TouchSet& touches, const Event& event) const;
};

} // namespace rodozidi
