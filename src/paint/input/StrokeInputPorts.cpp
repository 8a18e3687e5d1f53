/*
 * Gives Metal engines a scale computed from the frame height, others 1.
 */
#include "paint/input/StrokeInputPorts.h"

#include "gpu/ScreenLayout.h"

namespace rodozidi {

float StrokeInputEngine::viewCorrection(double frameHeight) const
{
    return metalEngine() ? layout::correcturescale(frameHeight) : 1.0f;
}

} // namespace rodozidi
