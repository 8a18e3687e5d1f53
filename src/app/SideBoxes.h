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

private:
    // One toggle: `mine` is the box the sender opens, `other` the one it closes.
    void toggle(Button* sender, bool groupBox);
    void showColourBar(bool show);

    RodozidiViewController& m_c;
    OrientationLayout& m_layout;
};

} // namespace rodozidi
