// The pieces the export panels are built from: the black bordered box, its
// close cross, white labels, switches, the darker/lighter slider and the grey
// titled button, in the look of the shared widget makers.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class Button;
class Label;
class Slider;
class Switch;
class View;

namespace ExportWidgets {

// A black panel at the frame: border of `borderWhite` grey and width 2, corner radius 10.
std::shared_ptr<View> panelBox(const Rect& frame, double borderWhite);
// The "CrossX.png" button at the frame, added to `in`; `close` runs on touch-up inside.
std::shared_ptr<Button> closeButton(const Rect& frame, View& in, std::function<void()> close);
// A button showing a bundle image, no frame, in no view.
std::shared_ptr<Button> imageButtonFrom(const std::string& image);
// White text on a clear background in the system font of `size`, at exactly the frame.
std::shared_ptr<Label> label(const std::string& text, const Rect& at, double size, View& in);
// A switch with a clear background and a grey on-tint.
std::shared_ptr<Switch> switchAt(const Rect& at, View& in);
// A slider from -1 to 1 at 0: black thumb, dark tracks.
std::shared_ptr<Slider> sliderAt(const Rect& at, View& in);
// The grey titled button; it sits 10 below the given frame's top and is 20 lower.
std::shared_ptr<Button> titledButton(const std::string& title, const Rect& at, View& in);

} // namespace ExportWidgets
} // namespace rodozidi
