// Where a touch becomes a stroke: the drawing finger on the plane. Its begin
// writes the record's header and start samples, each accepted move sample
// becomes one stroke sample and one spline segment painted through all
// symmetry copies, and its end makes a tap a dot and hands the record to the
// document. The capture state is shared with the solid's stroke gesture, so
// the stroke's life (snapshot, record, cut short) is one for both kinds.
#pragma once

#include "paint/input/Gesture.h"
#include "paint/input/StrokeCapture.h"

namespace rodozidi {

class DynamicPen;

class StrokeGesture : public Gesture {
public:
    StrokeGesture(GestureContext& context, StrokeCapture& capture);

    void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // What the stroke painted stays, so it joins the document.
    void cancel() override;
    bool takesWholeEvent() const override { return false; }

    // Every touch begin ends the drawing of the stroke in progress and starts
    // the next one's render state afresh.
    void interrupt();
    // Another finger's lift ends the drawing too; the stroke keeps what it
    // painted.
    void stopDrawing();
    // The stroke's layer snapshot: pen colour, backup, redo list emptied.
    void prepareStroke();

protected:
    // Where the stroke starts, from the touch's view position: location
    // (and sphereStroke).
    virtual void placeStart(Point plain);
    // Where a move sample lands: location and insphereFlag.
    virtual void placeSample(Point plain);
    // Before the end decides about a dot: where the stroke ends.
    virtual void settleEnd() = 0;

    StrokeCapture& m_capture;

private:
    // --- begin
    void appendHeader();
    // --- moves
    void takeSnapshotIfDue();
    void strokeMove(const std::shared_ptr<Touch>& touch, const Event& event);
    bool penStillAtStart(Point plain) const;
    bool passedDistanceThreshold(const Touch& touch);
    void captureSamples(const std::shared_ptr<Touch>& touch, const Event& event);
    void captureSample(const Touch& sample, float altitude);
    void restartAt(float force, float altitude, float manual);
    void drawSegment(float force, float altitude, float manual);
    // --- end
    bool recordable() const;
    bool offSolid() const;
    void paintDotIfTap(const Touch& touch);
    void paintDot(const Touch& touch);
    void recordStroke(bool shapeCheck);
    // A stroke that has painted and taken its backup but will not reach its
    // end is recorded as far as it got, so picture, stroke list and undo
    // ring stay in step.
    void finishInterruptedStroke();
};

// The stroke on the plane.
class PlaneStrokeGesture final : public StrokeGesture {
public:
    using StrokeGesture::StrokeGesture;

protected:
    // The last move sample already placed the end; nothing to settle.
    void settleEnd() override {}
};

} // namespace rodozidi
