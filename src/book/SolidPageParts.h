// What the pages of the solid demos build alike: the grey holder the demo
// sits in, and a group of choice buttons of which one is selected.
#pragma once

#include "platform/Button.h"
#include "platform/View.h"

#include <memory>
#include <vector>

namespace rodozidi::SolidPageParts {

// A grey view of `frame` in `container` that lets its demo reach past its edges.
std::shared_ptr<View> addHolder(View& container, const Rect& frame);
// Readies a demo for its holder: the dark red behind it and many fingers.
void prepareDemo(View& demo);
// Deselects the whole group, then selects `chosen`.
void selectOnly(const std::vector<std::shared_ptr<Button>>& group, Button* chosen);

} // namespace rodozidi::SolidPageParts
