// The stroke being captured, under the names the touch handling has always
// used: written by the stroke gestures only (StrokeGesture, SolidStrokeGesture),
// which share it, so a stroke of either kind is recorded the same way when it
// is cut short.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

struct StrokeCapture {
    // The stroke began while the engine was not blocked; only such a stroke
    // is recorded.
    bool legalTouch { false };
    // The stroke has not been ended (or recorded as cut short) yet.
    bool firstTouch { false };
    // The layer snapshot (undo backup) of the stroke is still to be taken.
    bool touchsequencescheduled { false };
    // The stroke began on the solid or egg view.
    bool sphereStroke { false };
    // Document position of the latest accepted sample, and the three before.
    Point location;
    Point prevpoint1, prevpoint2, prevpoint3;
    // View position where the touch came down (no correction, no mapping).
    Point literallocation;
    // Solid strokes: the latest view position and its document position.
    Point presentPosPlain, presentPos;
    int poscount { 0 };
    // Travel since the last accepted move, and the travel the next needs.
    float distsum { 0 };
    float distbound { 0.1f };
    bool insphereFlag { true };
    // A solid stroke that began off the ball has no sample on it yet: its
    // start samples go where it first reaches the ball.
    bool sphereStartPending { false };
    // The record the samples go into (tmpstroke).
    StrokeRecord record;
};

} // namespace rodozidi
