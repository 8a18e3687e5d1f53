// The button panels of three drawing modes, built once at start-up and kept
// invisible until the mode controls show them: the sphere and egg choices
// and the rosette panel (mirrors or turns, order, round or square). Tablets
// keep them in two panels on the pen panel; phones in the group-switch box.
#pragma once

#include <memory>
#include <vector>

namespace rodozidi {

class Button;
class Label;
class RodozidiViewController;
class View;

class ModeButtonPanels {
public:
    explicit ModeButtonPanels(RodozidiViewController& controller) : m_c(controller) {}

    void build(View& panel, View* switchBox);

    std::vector<std::shared_ptr<Button>> sphereChoiceButtons, eggChoiceButtons;
    std::shared_ptr<Button> rotateButton, roundButton, plusButton, minusButton;
    std::shared_ptr<Label> orderLabel;

private:
    void buildChoices(View* parent, bool phone);
    void buildRosette(View& parent, bool phone);

    RodozidiViewController& m_c;
};

} // namespace rodozidi
