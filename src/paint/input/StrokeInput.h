// The paint view's touch handling, shared by both engines: which touch draws,
// which one pinches and which mode handler gets the touches; the mapping from
// view to document positions; the capture of the drawing touch into a stroke
// record and into paint; pinch zoom and rotation; and the editing of the
// local-symmetry centre with snapping.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "paint/input/StrokeInputPorts.h"
#include "paint/input/SymmetrySnapper.h"
#include "paint/input/TouchSlotTable.h"
#include "platform/Event.h"
#include "platform/core/Geometry.h"
#include "symmetry/GroupSwitchPorts.h"

#include <cstdint>

namespace rodozidi {

class View;

class StrokeInput final : public SymmetryStrokeInput {
public:
    explicit StrokeInput(StrokeInputEngine& engine);
    ~StrokeInput() override;
    StrokeInput(const StrokeInput&) = delete;
    StrokeInput& operator=(const StrokeInput&) = delete;

    void setMaster(StrokeInputMaster* master) { m_master = master; }
    void setDocument(StrokeInputDocument* document) { m_document = document; }
    void setGeometry(StrokeInputGeometry* geometry) { m_geometry = geometry; }
    // The view whose coordinates touches are read in; without one, positions
    // are the touches' window positions on a 1024 x 768 canvas.
    void setView(const View* view)
    {
        m_view = view;
        m_engine.setTouchView(view);
    }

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
    // The view correction (Metal: 768 / frame height; OpenGL ES: 1), as the
    // last touch begin computed it; updateViewCorrection recomputes it.
    double viewCorrection() const;
    void updateViewCorrection();
    // A view position as a document position (the space of stroke samples).
    Point documentPosition(Point viewPosition) const;
    // Where a document position shows, in view positions.
    Point viewPosition(Point documentPosition) const;
    double viewHeight() const;

    // --- capture
    // The stroke's layer snapshot: pen colour, backup, redo list emptied.
    void prepareStroke();
    const StrokeRecord& tmpstroke() const { return m_tmpstroke; }

    // --- pinch
    // secondMoved: the second finger's move drives the sphere's pinch.
    void handlePinch(bool secondMoved = true);
    void endPinch();

    // --- local symmetry centre
    void touchesBeganLocal(const TouchSet& touches, const Event& event);
    void touchesMovedLocal(const TouchSet& touches, const Event& event);
    void touchesEndedLocal(const TouchSet& touches, const Event& event);
    // The centre handle in view positions.
    Point localCentreOnScreen() const;
    SymmetrySnapper& snapper() { return m_snapper; }
    // The snapper with the engine's current values.
    SymmetrySnapper& refreshedSnapper();

    // --- SymmetryStrokeInput
    bool inStroke() const override;
    SymmetryLocalSettings localSymmetry() const override;

    // --- routing state
    bool inPinch { false };
    bool legalTouch { false };
    bool firstTouch { false };
    bool didmove { false };
    bool touchsequencescheduled { false };
    bool hypStroke { false };
    bool sphereStroke { false };
    bool wasInHint { false };
    std::uint8_t movecounter { 0 };
    bool isPen { false };
    bool snapperOn { false }; // the user default "snapper" (rotation snap)
    bool pregeomode { false };
    bool perhapsExitGeoMode { false };
    double timeCorrection { 0 };
    float correcturescale { 1 };

    // --- capture state
    Point location;
    Point prevpoint1, prevpoint2, prevpoint3;
    Point literallocation;
    Point presentPosPlain, presentPos;
    int poscount { 0 };
    float distsum { 0 };
    float distbound { 0.1f };
    bool insphereFlag { true };
    // A sphere stroke that began off the ball has no sample on it yet: its
    // start samples go where it first reaches the ball.
    bool sphereStartPending { false };

    // --- pinch state (view positions)
    Point firstPosStart, secondPosStart;
    Point firstPosAct, secondPosAct;
    Point firstPosPrev, secondPosPrev;

    // --- local editing state
    Point startpos, startpos1;
    int geomover { 0 };
    bool geoWasOff { false };
    bool localrotate { false };
    double localstartangle { 0 };
    double localstartradius { 0 };
    double localstartradiuspos { 0 };

private:
    Point plainLocation(const Touch& touch) const;
    Point previousPlainLocation(const Touch& touch) const;
    static float forceOf(const Touch& touch);
    DynamicPen* pen() const;
    MyControls* controls() const;
    PaintViewProperties& props() const;
    void publishTouchCount();

    void touchDown(const Touch& touch);
    void strokeBegin(const Touch& touch);
    void strokeMove(const std::shared_ptr<Touch>& touch, const Event& event, bool& endHandler);
    void strokeEnd(const Touch& touch);
    void takeSnapshotIfDue(bool atMove);
    void recordStroke(bool shapeCheck);
    void appendHeader();
    // A stroke that has painted and taken its backup but will not reach its
    // end is recorded as far as it got, so picture, stroke list and undo ring
    // stay in step.
    void finishInterruptedStroke();
    // Entries of touches the platform no longer reports as down.
    void dropLostTouches(const TouchSet& began, const Event& event);
    Point sphereDocumentPosition(Point plain) const;

    StrokeInputEngine& m_engine;
    StrokeInputMaster* m_master { nullptr };
    StrokeInputDocument* m_document { nullptr };
    StrokeInputGeometry* m_geometry { nullptr };
    const View* m_view { nullptr };
    MyControls* m_ctrs { nullptr };
    TouchSlotTable m_slots;
    StrokeRecord m_tmpstroke;
    SymmetrySnapper m_snapper;
};

} // namespace rodozidi
