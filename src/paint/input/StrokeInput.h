// The paint view's touch handling, shared by both engines: the router. Each
// touch takes an entry of the touch table, and the gesture it starts is
// chosen when it comes down: a stroke on the plane (StrokeGesture) or on the
// solid (SolidStrokeGesture), shape editing (ShapeEditGesture), the local
// centre (LocalCentreGesture), a pinch (PinchGesture) or a disc drag
// (DiscDragGesture). The four touch entry points only filter and hand on.
#pragma once

#include "paint/input/DiscDragGesture.h"
#include "paint/input/GestureContext.h"
#include "paint/input/LocalCentreGesture.h"
#include "paint/input/PinchGesture.h"
#include "paint/input/ShapeEditGesture.h"
#include "paint/input/SolidStrokeGesture.h"
#include "paint/input/StrokeCapture.h"
#include "paint/input/StrokeGesture.h"
#include "paint/input/StrokeInputPorts.h"
#include "paint/input/TouchSequence.h"
#include "paint/input/TouchSlotTable.h"
#include "platform/Event.h"
#include "platform/core/Geometry.h"
#include "symmetry/GroupSwitchPorts.h"

namespace rodozidi {

class View;

// The fields of the touch sequence, of the stroke being captured and of the
// centre being edited stay readable here under their old names; each is
// written by the one gesture that owns it.
class StrokeInput final : public SymmetryStrokeInput,
                          public TouchSequence,
                          public StrokeCapture,
                          public LocalCentreEdit {
public:
    explicit StrokeInput(StrokeInputEngine& engine);
    ~StrokeInput() override;
    StrokeInput(const StrokeInput&) = delete;
    StrokeInput& operator=(const StrokeInput&) = delete;

    void setMaster(StrokeInputMaster* master) { m_context.master = master; }
    void setDocument(StrokeInputDocument* document) { m_context.document = document; }
    void setGeometry(StrokeInputGeometry* geometry) { m_context.geometry = geometry; }
    // The view whose coordinates touches are read in; without one, positions
    // are the touches' window positions on a 1024 x 768 canvas.
    void setView(const View* view);

    // --- the paint view's touch entry points
    void touchesBegan(const TouchSet& touches, const Event& event);
    void touchesMoved(const TouchSet& touches, const Event& event);
    void touchesEnded(const TouchSet& touches, const Event& event);
    void touchesCancelled(const TouchSet& touches, const Event& event);
    // Every touch is forgotten, as after a cancel (the window lost focus).
    void resetTouches();

    // --- touch table
    const TouchSlotTable& touchSlots() const { return m_slots; }
    int findTouchSlot(const Touch* touch) const { return m_slots.findTouchSlot(touch); }
    int countTouchSlots() const { return m_slots.countTouchSlots(); }

    // --- coordinates
    // The view correction (768 / frame height where the engine fits its
    // canvas to the view, else 1), as the last touch begin asked for it;
    // updateViewCorrection asks again.
    double viewCorrection() const { return m_context.viewCorrection(); }
    void updateViewCorrection() { m_context.updateViewCorrection(); }
    // A view position as a document position (the space of stroke samples).
    Point documentPosition(Point viewPosition) const { return m_context.documentPosition(viewPosition); }
    // Where a document position shows, in view positions.
    Point viewPosition(Point documentPosition) const { return m_context.viewPosition(documentPosition); }
    double viewHeight() const { return m_context.viewHeight(); }
    // A touch's position in the view touches are read in.
    Point plainLocation(const Touch& touch) const { return m_context.plainLocation(touch); }

    // --- capture
    void prepareStroke() { m_stroke.prepareStroke(); }
    const StrokeRecord& tmpstroke() const { return record; }

    // --- pinch
    void handlePinch(bool secondMoved = true) { m_pinch.handlePinch(secondMoved); }
    void endPinch() { m_pinch.endPinch(); }

    // --- local symmetry centre
    Point localCentreOnScreen() const { return m_localCentre.localCentreOnScreen(); }
    SymmetrySnapper& snapper() { return m_localCentre.snapper(); }
    SymmetrySnapper& refreshedSnapper() { return m_localCentre.refreshedSnapper(); }

    // --- SymmetryStrokeInput
    bool inStroke() const override;
    SymmetryLocalSettings localSymmetry() const override;

private:
    PaintViewProperties& props() const { return m_context.props(); }
    void publishTouchCount();

    // --- touch begin
    void startTouchEvent(const Event& event);
    // Entries of touches the platform no longer reports as down.
    void dropLostTouches(const Event& event);
    void prepareCanvasTouch();
    // True when the gesture it started took the whole event.
    bool claimTouch(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event);
    void firstFingerDown(const Touch& touch);
    Gesture& gestureForFirstFinger(const Touch& touch);

    // --- touch move and end
    bool acceptMoveEvent(const TouchSet& touches, const Event& event);
    void moveFirstFinger(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event);
    // True when the gesture it ended took the whole event.
    bool liftTouch(const std::shared_ptr<Touch>& touch, const TouchSet& touches, const Event& event);

    StrokeInputEngine& m_engine;
    GestureContext m_context;
    TouchSlotTable m_slots;
    PlaneStrokeGesture m_stroke;
    SolidStrokeGesture m_solidStroke;
    ShapeEditGesture m_shapeEdit;
    LocalCentreGesture m_localCentre;
    PinchGesture m_pinch;
    DiscDragGesture m_disc;
    // The gesture of the touch in entry 0, chosen when it came down.
    Gesture* m_firstFinger { &m_stroke };
};

} // namespace rodozidi
