// The routing fields of the touch sequence under way, under the names the
// paint view's touch handling has always used: what the router and the
// gestures it hands the touches to share.
#pragma once

#include <cstdint>

namespace rodozidi {

struct TouchSequence {
    // A two-finger pinch holds the touches (PinchGesture).
    bool inPinch { false };
    // The sequence belongs to the hyperbolic disc (DiscDragGesture).
    bool hypStroke { false };
    // The sequence has moved since its first finger came down.
    bool didmove { false };
    // The first finger is a pencil, or the device reports pressure (touch3D).
    bool isPen { false };
    // A hint bubble was showing when the touch began.
    bool wasInHint { false };
    // Two-finger move events swallowed since the last touch begin.
    std::uint8_t movecounter { 0 };
    // The user default "snapper": pinch rotation held to 15 degree steps.
    bool snapperOn { false };
    // Shape editing continues after the current touch (the geometry editor's).
    bool pregeomode { false };
    // The current touch ends shape editing when it lifts (the geometry editor's).
    bool perhapsExitGeoMode { false };
    // Event time stamp minus wall-clock time at the last touch begin.
    double timeCorrection { 0 };
};

} // namespace rodozidi
