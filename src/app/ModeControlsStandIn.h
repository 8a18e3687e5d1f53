// The smallest form of the mode controls the start-up and the main commands
// talk to: the tool column with its eraser, layer, colour-variant, sphere,
// egg and hyperbolic buttons, the group switches' selection, and the cold
// (no redraw) mode commands a loaded document uses. The mode controls' own
// step replaces it; every command it takes is recorded for tests.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class Button;
class RodozidiViewController;
class Slider;
class View;

class ModeControlsStandIn {
public:
    explicit ModeControlsStandIn(RodozidiViewController& controller);

    // prepareProMenu: the tool column, hidden, in `parent` at `frame`.
    void prepareProMenu(View& parent, const Rect& frame);

    std::shared_ptr<View> toolColumn;
    std::shared_ptr<Button> eraser, SphereButton, EggButton, EggGridButton, HyperbolicButton;
    std::array<std::shared_ptr<Button>, 3> layerButtons;
    std::array<std::shared_ptr<Button>, 4> ColorVariantButtons;
    // The rosette panel's order slider (made with the rosette panel).
    std::shared_ptr<Slider> RosetteOrderSlider;
    std::shared_ptr<Button> rosetteMirrorButton, rosetteSquareButton;

    // --- group switches
    // Every switch unselected at full opacity.
    void hideButtons();
    // Selects the switch of `group`; unless silent the paint view takes the group.
    void selGroupNr(int group, bool silent);
    // Only the switch of `group` selected (a loaded drawing's group).
    void selectSwitch(int group);
    void hideNonHyperbolicGroups();
    void showNonHyperbolicGroups();

    // --- tool column
    void showProMenu(bool show);
    void addProButtons() { calls.push_back("addProButtons"); }
    void setProOri(const AffineTransform& transform);
    // Layer button n (1 to 3) selected and the paint view on layer n - 1.
    void selectLayer(int n);
    void rotateLayerChoice();
    void toggleEraser();
    void adjustColorVariations(int group);

    // --- rosette, sphere and hyperbolic (cold forms: no redraw)
    void rosN();
    void rosMirrorCold();
    void rosRotateCold();
    void coldSwitchRosette(bool on);
    void rosSquare();
    void rosRound();
    void showSphereView(int sphereType, int group);
    void coldShowHyperbolicView();
    void var(int n);
    void prepareiPhoneForSphere() { calls.push_back("prepareiPhoneForSphere"); }
    void prepareiPhoneForSphereOff() { calls.push_back("prepareiPhoneForSphereOff"); }

    std::vector<std::string> calls;

private:
    std::vector<std::shared_ptr<Button>> groupSwitches() const;
    std::shared_ptr<Button> columnButton(const Rect& frame, const std::string& image, const std::string& title = {});

    RodozidiViewController& m_c;
};

} // namespace rodozidi
