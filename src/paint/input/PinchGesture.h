// Two fingers move, zoom and turn the pattern as if it were pinned under
// them (on the solid or egg view they turn the solid instead). A pinch
// begins when the second finger comes down before the first has moved, and
// ends when the last of its fingers lifts; until then the first finger's
// position is only kept as where a pinch would start.
#pragma once

#include "paint/input/Gesture.h"
#include "paint/input/TouchSlotTable.h"

namespace rodozidi {

class PinchGesture final : public Gesture {
public:
    PinchGesture(GestureContext& context, const TouchSlotTable& slots);

    // The first finger came down, or moved while no pinch is in progress.
    void firstFingerDown(Point plain);
    void followFirstFinger(Point plain) { m_firstPosStart = plain; }

    // touch: the second finger.
    void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // Both fingers' moves of one event give one new view transform.
    void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The last finger lifted.
    void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // A cancelled pinch keeps the view the user sees.
    void cancel() override;
    // Both fingers' touches of the event belong to the pinch.
    bool takesWholeEvent() const override { return true; }

    // secondMoved: the second finger's move drives the solid's pinch.
    void handlePinch(bool secondMoved = true);
    void endPinch();

private:
    const TouchSlotTable& m_slots;
    // View positions of the two fingers: where the pinch began, now, and
    // one event earlier.
    Point m_firstPosStart, m_secondPosStart;
    Point m_firstPosAct, m_secondPosAct;
    Point m_firstPosPrev, m_secondPosPrev;
};

} // namespace rodozidi
