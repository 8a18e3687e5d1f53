// The phone's two side boxes (settings and group switches), which slide in
// from the left edge, exclude each other and close on a tap on the canvas;
// and the pen panel's place beside an open group-switch box.
#pragma once

namespace rodozidi {

class Button;
class OrientationLayout;
class RodozidiViewController;

class SideBoxes {
public:
    SideBoxes(RodozidiViewController& controller, OrientationLayout& layout);

    void showGroupSwitches(Button* sender);
    void showUISwitches(Button* sender);
    void hideiPhoneUIs();
    void adjustControlView();
    // A tap on the canvas: on phones closes an open box and answers true
    // (the tap then draws nothing).
    bool callbackForPullOver();
    // The start-up's styling and frames of both boxes (phones).
    void prepare();
    // Both boxes to the frames of their current state.
    void placeBoxes();
    // The phone's colour bar as the boxes and the mode leave it: hidden
    // under an open box and in a mode without pen colours.
    void refreshColourBar();

private:
    // One toggle: `mine` is the box the sender opens, `other` the one it closes.
    void toggle(Button* sender, bool groupBox);
    void showColourBar(bool show);
    bool boxOpen() const;
    void showManualSlider();

    RodozidiViewController& m_c;
    OrientationLayout& m_layout;
};

} // namespace rodozidi
