// The tablet's tool column as the main screen holds it until the tool column
// of its own takes this place: the column view, the sphere, egg and egg-grid
// buttons, the layer choice and the eraser that moves onto the pen panel. The
// colour-variant and hyperbolic buttons are the mode controls'; the column
// only gives them their frames (buildToolButtons).
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <memory>

namespace rodozidi {

class Button;
class ModeControls;
class RodozidiViewController;
class View;

class ToolColumnPlace {
public:
    explicit ToolColumnPlace(RodozidiViewController& controller);

    // The column, hidden, in `parent` at `frame`; the mode controls' buttons in it.
    void prepareProMenu(View& parent, const Rect& frame, ModeControls* modes);

    std::shared_ptr<View> toolColumn;
    std::shared_ptr<Button> eraser, SphereButton, EggButton, EggGridButton;
    std::array<std::shared_ptr<Button>, 3> layerButtons;

    void showProMenu(bool show);
    // Every button of the column turned with the screen (portrait: a quarter turn back).
    void setProOri(const AffineTransform& transform);
    // Layer button n (1 to 3) selected and the paint view on layer n - 1.
    void selectLayer(int n);
    void rotateLayerChoice();
    void toggleEraser();
    // A solid (or the egg) on the canvas and its button selected.
    void showSphereView(int sphereType, int group);
    // Sphere and egg off: their buttons unselected, the egg grid hidden.
    void clearViewModes();

private:
    std::shared_ptr<Button> columnButton(const Rect& frame, const char* image);

    RodozidiViewController& m_c;
};

} // namespace rodozidi
