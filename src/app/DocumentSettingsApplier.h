// Brings the main screen's mode controls into line with a loaded drawing
// (setGroup:Color:Sphere:RosetteMir:RosetteN:SquareRosette:Texture:): the
// group switches, the rosette panel, the colour-variant buttons, the
// sphere, egg and hyperbolic buttons and the paint view's group. The cold
// mode commands are used: the loading sequence replays the drawing after.
#pragma once

namespace rodozidi {

class ModeControlsStandIn;
class RodozidiViewController;
struct GroupHandOff;

class DocumentSettingsApplier {
public:
    explicit DocumentSettingsApplier(RodozidiViewController& controller) : m_c(controller) {}

    void setGroup(int group, int color, int sphere, bool rosetteMir, int rosetteN, bool squareRosette, int texture);
    void apply(const GroupHandOff& handOff);

private:
    void rosette(ModeControlsStandIn& modes, bool on, bool mirrors, int order, bool square);
    void colourVariants(ModeControlsStandIn& modes, int group, int color);

    RodozidiViewController& m_c;
};

} // namespace rodozidi
