// The symmetry chooser of the alternative interface: planar groups, rosette,
// sphere and hyperbolic pages under a segmented control. Its controls change
// only the menu's own look; nothing in it reaches the drawing. The shell
// builds it once, transparent, and nothing shows it.
#pragma once

#include "menus/MenuBox.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class Label;
class SegmentedControl;
class Slider;

class MenuSymmetry : public MenuBox {
public:
    static constexpr Rect kFrame { 694, 0, 260, 290 };
    static constexpr double kExtension = 150;

    MenuSymmetry();

    // Stores the controller and builds the pages (planar showing).
    void setup(ViewController* controller);
    // Builds the pages for the controller already stored.
    void setup() override { setup(master); }

    // --- actions
    void MySegmentControlAction(SegmentedControl* control);
    void radioSel(Button* touched);
    void toggleExtend(Button* button);
    void rosMirror() { rosPair(rosbut1, rosbut2, true); }
    void rosRotate() { rosPair(rosbut2, rosbut1, true); }
    void rosSquare() { rosPair(rossquare, rosround, false); }
    void rosRound() { rosPair(rosround, rossquare, false); }
    void rosPlus() { rosStep(+1); }
    void rosMinus() { rosStep(-1); }
    void rosN();
    void switchToPlanar() { switchToPage(0); }
    void switchToRosette() { switchToPage(1); }
    void switchToSphere() { switchToPage(2); }
    void switchToHyperbolic() { switchToPage(3); }
    // The menu's choice reaches nothing.
    void submit() {}

    // --- widgets, null until setup
    std::array<std::shared_ptr<Button>, 17> groupButtons;
    std::shared_ptr<Button> extend;
    std::shared_ptr<View> planarButtons, rosetteButtons, sphereButtons, hyperbolicButtons;
    std::shared_ptr<Slider> rossli;
    std::shared_ptr<Button> rosbut1, rosbut2, rossquare, rosround, rosplus, rosminus;
    std::shared_ptr<Label> roslab;
    std::shared_ptr<SegmentedControl> segments;

    // The names in button order (P1, P2, Pm, ...), lower case.
    static const std::array<const char*, 17>& groupNames();

private:
    void buildRosettePage();
    void switchToPage(int page);
    void rosPair(const std::shared_ptr<Button>& on, const std::shared_ptr<Button>& off, bool submits);
    void rosStep(int by);
    std::array<std::shared_ptr<View>, 4> pages() const;
};

} // namespace rodozidi
