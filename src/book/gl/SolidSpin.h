// The finger spin of the solid demos: a drag sets two speeds (degrees per
// frame about the viewer's horizontal and vertical axes), every frame turns
// the accumulated orientation by them and multiplies them by `damp`, and the
// display link stops once they are too slow to see. Also the camera the
// solid views share: the frustum and the model-view.
#pragma once

#include "platform/core/Geometry.h"

#include <glm/mat4x4.hpp>

namespace rodozidi {

class SolidSpin {
public:
    // Speeds whose squares sum below this stop the display link.
    static constexpr float kStopThreshold = 0.0001f;

    // A moved touch from `previous` to `current` (view points) replaces both speeds.
    void dragged(Point previous, Point current);
    // Whether the speeds are below the stop threshold.
    bool stopped() const { return sx * sx + sy * sy < kStopThreshold; }
    // One frame: turn `rotation` about the viewer's fixed axes, then damp.
    void turn();
    void decay()
    {
        sx *= damp;
        sy *= damp;
    }

    // The perspective frustum for a view of `frame` points: x from -2 to 2,
    // y keeping the view's aspect, near 5, far 20.
    static glm::mat4 projection(Size frame);
    // The solid 12 units in front of the eye, turned by `rotation`.
    static glm::mat4 modelView(const glm::mat4& rotation);

    glm::mat4 rotation { 1.0f };
    float sx { 0 };
    float sy { 0 };
    float damp { 0.95f };
};

} // namespace rodozidi
