// The OpenGL ES screen passes (screen layout, markers, projections,
// read-back) read the engines' common screen state. The view owns its copy;
// the marker pass writes back only the secondary centre (nibble4,
// localSymPosSub).
#pragma once

#include "gpu/ScreenState.h"

namespace rodozidi {

using GlesViewState = ScreenState;

} // namespace rodozidi
