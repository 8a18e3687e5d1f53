// Recording fakes of what stroke input needs: the paint engine (segments,
// backups, screen updates), the main view controller and the document.
#pragma once

#include "gpu/ScreenLayout.h"
#include "paint/input/StrokeInputPorts.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "symmetry/SymmetryEngine.h"

#include <string>
#include <vector>

namespace rodozidi::test {

// Replaces the surroundings of stroke input with fakes that answer from public fields and note
// what they are asked to do. A test sets those fields, feeds touches to the stroke input and then
// reads the logs, counters and stored segments or strokes. The symmetry engine is a real one,
// wired to the stroke input through a relay that the fake engine attaches and detaches. Each fake
// has its own call log, so order can be compared within one fake but not between two.
struct InputSegment {
    Point p1, p2, p3, p4;
    bool first { false };
    bool singleton { false };
};

// The fake engine's symmetry engine: asks the stroke input through the relay
// that stroke input attaches itself to (attached() is the one).
class InputFakeSymmetry : public SymmetryStrokeInputRelay, public SymmetryEngine {
public:
    // The relay is the first base and so is fully built before the symmetry engine receives a
    // pointer to it; swapping the bases would hand over a relay not yet constructed.
    InputFakeSymmetry() : SymmetryEngine(Kind::Metal, SymmetryNeighbours { .strokeInput = this }) {}
};

class InputFakeEngine : public StrokeInputEngine {
public:
    PaintViewProperties props;
    InputFakeSymmetry sym;
    bool metal { true };
    bool slow { false };
    bool relayoutLocked { false };
    ZoomLimits limits;
    // Starts at the value that a render state reset restores.
    float penalpha { 0.3f };
    bool rendererIsPen { false };
    int layer { 1 };
    std::vector<InputSegment> segments;
    // Every call that changes something, in order ("backup", "segment", "dot", ...).
    std::vector<std::string> calls;
    int relayouts { 0 };
    int smrelayouts { 0 };
    int brushes { 0 };
    int renderResets { 0 };
    int backups { 0 };
    int touchCount { 0 };

    int count(const std::string& call) const
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of entries equal to the whole
        // name.
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    PaintViewProperties& properties() override { return props; }
    SymmetryEngine& symmetry() override { return sym; }
    // Passes through to the relay inside the symmetry engine, so the engine's questions reach the
    // attached input.
    void attachStrokeInput(SymmetryStrokeInput* input) override { sym.attach(input); }
    void detachStrokeInput(const SymmetryStrokeInput* input) override { sym.detach(input); }
    // As the engine of its kind: the Metal-like one fits its canvas into the
    // view and ends a pinch with a disc drag.
    float viewCorrection(double frameHeight) const override
    {
        // Depends on the frame height only with the metal flag set; otherwise the factor is 1 for
        // any height. The same flag decides how a pinch ends, so the two switch together.
        return metal ? layout::correcturescale(frameHeight) : 1.0f;
    }
    bool discDragEndsPinch() const override { return metal; }
    bool lowperf() const override { return slow; }
    ZoomLimits zoomLimits() const override { return limits; }
    bool lockRelayout() const override { return relayoutLocked; }
    void resetStrokeRenderState() override
    {
        // Puts back the pen alpha alone. Other fields, such as the renderer flag, keep their
        // values, and the reset shows in this counter but not in the call log.
        ++renderResets;
        penalpha = 0.3f;
    }
    float penAlpha() const override { return penalpha; }
    void setPenAlpha(float alpha) override { penalpha = alpha; }
    void setRendererIsPen(bool isPen) override { rendererIsPen = isPen; }
    void createBrush() override
    {
        ++brushes;
        calls.push_back("brush");
    }
    void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton) override
    {
        // Keeps the four points and both flags as given. The log tells a dot from a segment, while
        // the first flag is found only here; the numbers of "dot" and "segment" entries add up to
        // the size of this list.
        segments.push_back({ p1, p2, p3, p4, first, singleton });
        calls.push_back(singleton ? "dot" : "segment");
    }
    int layerNumber() const override { return layer; }
    void createBackup() override
    {
        ++backups;
        calls.push_back("backup");
    }
    // Relayouts are only counted, so their place among backups and segments cannot be read from
    // the log.
    void relayout() override { ++relayouts; }
    void smrelayout() override { ++smrelayouts; }
    void setActiveTouchCount(int n) override { touchCount = n; }
    // No drawing context, touch view, solid or disc behind this fake: plane
    // positions, every point on the ball.
    void makeContextCurrent() override {}
    void setTouchView(const View*) override {}
    // Returns the point unchanged, so view and document coordinates coincide and a test can expect
    // the very numbers it sent in.
    Point localTrafoMT(Point viewPoint) override { return viewPoint; }
    Point findNextPos(Point documentPoint, Point) override { return documentPoint; }
    bool insphere(Point) override { return true; }
    void setPinchFingers(const PinchFingers&) override {}
    void beginSphereTouch() override {}
    void setSphereDamping(double) override {}
    void handlePinchSphere(Point, Point) override { calls.push_back("pinchSphere"); }
    // Notes that the call came but not its touches.
    void touchesBeganH(const TouchSet&, const Event&) override { calls.push_back("beganH"); }
    void touchesMovedH(const TouchSet&, const Event&) override { calls.push_back("movedH"); }
    void touchesEndedH(const TouchSet&, const Event&) override { calls.push_back("endedH"); }
};

class InputFakeManualSlider : public DynamicPenManualSlider {
public:
    float value { 0 };
    float manualSliderValue() const override { return value; }
};

class InputFakeMaster : public StrokeInputMaster {
public:
    MyControls ctrs;
    DynamicPen pen;
    InputFakeManualSlider slider;
    bool havePen { true };
    bool portrait { false };
    bool hint { false };
    bool pullOver { false };
    std::vector<std::string> calls;

    // Done in the body, when both members exist. From then on a test steers the pen's manual
    // slider by setting the value in this object.
    InputFakeMaster() { pen.setManualSlider(&slider); }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    MyControls* myControls() override { return &ctrs; }
    // Clearing the flag gives a null pointer, which lets a test take the path without a pen; the
    // pen object itself stays.
    DynamicPen* dynamicPen() override { return havePen ? &pen : nullptr; }
    bool isPortrait() const override { return portrait; }
    void emptyTrashSymbol() override { calls.push_back("emptyTrashSymbol"); }
    bool hasHint() const override { return hint; }
    void hideHint() override
    {
        // Clears the flag as well as logging, so the next question about a hint is answered with
        // no.
        hint = false;
        calls.push_back("hideHint");
    }
    void communicateLayer() override { calls.push_back("communicateLayer"); }
    void checkForHints() override { calls.push_back("checkForHints"); }
    bool callbackForPullOver() override
    {
        calls.push_back("callbackForPullOver");
        // The test chooses this answer beforehand; the call is logged whichever it is.
        return pullOver;
    }
};

class InputFakeDocument : public StrokeInputDocument {
public:
    std::vector<StrokeRecord> strokes;
    std::vector<std::string> calls;

    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    int strokeCount() const override { return static_cast<int>(strokes.size()); }
    // Only logged: the stored strokes stay, so the stroke count does not fall after this call or
    // after clearing the redo strokes.
    void dropPreviousStrokes() override { calls.push_back("dropPreviousStrokes"); }
    void clearRedoStrokes() override { calls.push_back("clearRedoStrokes"); }
    void addStroke(const StrokeRecord& record) override
    {
        // The one call here that changes the list. The record is copied, so a test can inspect it
        // after the caller has moved on.
        strokes.push_back(record);
        calls.push_back("addStroke");
    }
    void writeStrokeData() override { calls.push_back("writeStrokeData"); }
    void setDesignMode() override { calls.push_back("setDesignMode"); }
    void createThmb() override { calls.push_back("createThmb"); }
};

class InputFakeGeometry : public StrokeInputGeometry {
public:
    std::vector<std::string> calls;
    void touchesBeganGeo(const TouchSet&, const Event&) override { calls.push_back("beganGeo"); }
    void touchesMovedGeo(const TouchSet&, const Event&) override { calls.push_back("movedGeo"); }
    void touchesEndedGeo(const TouchSet&, const Event&) override { calls.push_back("endedGeo"); }
    // Logs the check without the stroke it was given; the stroke itself can be read from the
    // document fake if it was added there.
    void geometryCheck(const StrokeRecord&) override { calls.push_back("geometryCheck"); }
};

} // namespace rodozidi::test
