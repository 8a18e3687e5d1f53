// What stroke input needs of its neighbours: the paint engine it draws
// through, the main view controller (master), the document store that keeps
// the finished strokes, and the geometry-mode editor. Master, document and
// geometry may be missing; then nothing is sent. Whoever is there answers
// every question itself.
#pragma once

#include "paint/PaintViewProperties.h"
#include "paint/document/StrokeRecord.h"
#include "platform/Event.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

class DynamicPen;
class MyControls;
class SymmetryEngine;
class SymmetryStrokeInput;
class View;

// The paint engine as stroke input drives it (both engines alike).
class StrokeInputEngine {
public:
    virtual ~StrokeInputEngine() = default;

    virtual PaintViewProperties& properties() = 0;
    virtual SymmetryEngine& symmetry() = 0;
    // View points to canvas points for a paint view of this frame height: an
    // engine that fits its 768-point-high canvas into the view answers
    // 768 / height, one that draws at view size 1.
    virtual float viewCorrection(double frameHeight) const = 0;
    // Whether the end of a disc drag also ends a pinch in progress.
    virtual bool discDragEndsPinch() const = 0;
    // Stroke input answers the symmetry engine's questions (in a stroke? the
    // local symmetry?) from when it is made until it is gone.
    virtual void attachStrokeInput(SymmetryStrokeInput* input) = 0;
    virtual void detachStrokeInput(const SymmetryStrokeInput* input) = 0;
    // The slow-device flag (fewer coalesced samples per move).
    virtual bool lowperf() const = 0;
    struct ZoomLimits {
        double minscale { 0.3 };
        double maxscale { 30 };
        double maxscaleRosette { 20 };
    };
    virtual ZoomLimits zoomLimits() const = 0;
    // Screen composition suspended: endPinch writes no thumbnail.
    virtual bool lockRelayout() const = 0;

    // Renderer state of the stroke being drawn.
    virtual void resetStrokeRenderState() = 0;
    virtual float penAlpha() const = 0;
    virtual void setPenAlpha(float alpha) = 0;
    virtual void setRendererIsPen(bool isPen) = 0;
    virtual void createBrush() = 0;
    virtual void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton) = 0;
    // The active paint layer (0 to 2).
    virtual int layerNumber() const = 0;
    // The active layer into the undo ring.
    virtual void createBackup() = 0;
    virtual void relayout() = 0;
    // The lighter screen update after a pinch step (Metal); relayout elsewhere.
    virtual void smrelayout() = 0;
    // An engine with a drawing context of its own (OpenGL ES) makes it
    // current when a canvas touch begins; the others have nothing to do.
    virtual void makeContextCurrent() = 0;
    // Touches held by stroke input; the group switch refuses while any is held.
    virtual void setActiveTouchCount(int count) = 0;

    // The view whose coordinates touches are read in (null: window positions).
    virtual void setTouchView(const View* view) = 0;

    // Sphere, solid and egg view; without one the plane mapping applies.
    virtual Point localTrafoMT(Point viewPoint) = 0;
    // The copy of the point nearest the stroke's previous document position.
    virtual Point findNextPos(Point documentPoint, Point previous) = 0;
    virtual bool insphere(Point viewPoint) = 0;
    // Where the two fingers of a pinch began and are now (view positions);
    // sent before each handlePinchSphere.
    struct PinchFingers {
        Point firstStart, secondStart, firstAct, secondAct;
    };
    virtual void setPinchFingers(const PinchFingers& fingers) = 0;
    virtual void handlePinchSphere(Point previousLocation, Point location) = 0;
    virtual void beginSphereTouch() = 0;  // sphereLastscale := sphereScale, damp := 0.8
    virtual void setSphereDamping(double damp) = 0;

    // The hyperbolic disc view takes whole touch sequences.
    virtual void touchesBeganH(const TouchSet&, const Event&) = 0;
    virtual void touchesMovedH(const TouchSet&, const Event&) = 0;
    virtual void touchesEndedH(const TouchSet&, const Event&) = 0;
};

// The main view controller as stroke input sees it.
class StrokeInputMaster {
public:
    virtual ~StrokeInputMaster() = default;
    virtual MyControls* myControls() = 0;
    virtual DynamicPen* dynamicPen() = 0;
    virtual bool isPortrait() const = 0;
    virtual void emptyTrashSymbol() = 0;
    virtual bool hasHint() const = 0;
    virtual void hideHint() = 0;
    virtual void communicateLayer() = 0;
    virtual void checkForHints() = 0;
    // A tap that only closed an open side box (phones) answers true.
    virtual bool callbackForPullOver() = 0;
};

// The document as stroke input feeds it.
class StrokeInputDocument {
public:
    virtual ~StrokeInputDocument() = default;
    // numbStrokes.
    virtual int strokeCount() const = 0;
    // prevstrokes := none (the erase backup is dropped).
    virtual void dropPreviousStrokes() = 0;
    // redostrokes := empty.
    virtual void clearRedoStrokes() = 0;
    // The finished record joins strokes.
    virtual void addStroke(const StrokeRecord& record) = 0;
    // The journal appends the document's last stroke.
    virtual void writeStrokeData() = 0;
    virtual void setDesignMode() = 0;
    // The thumbnail and the group file are rewritten.
    virtual void createThmb() = 0;
};

// Geometry mode (shape editing and recognition).
class StrokeInputGeometry {
public:
    virtual ~StrokeInputGeometry() = default;
    virtual void touchesBeganGeo(const TouchSet&, const Event&) = 0;
    virtual void touchesMovedGeo(const TouchSet&, const Event&) = 0;
    virtual void touchesEndedGeo(const TouchSet&, const Event&) = 0;
    virtual void geometryCheck(const StrokeRecord&) = 0;
};

} // namespace rodozidi
