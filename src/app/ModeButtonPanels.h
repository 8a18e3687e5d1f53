// The solids' row, built once at start-up and kept invisible until the
// sphere mode shows it: on the pen panel on tablets, in the group-switch box
// on phones. The rosette panel is the mode controls' own.
#pragma once

#include <memory>
#include <vector>

namespace rodozidi {

class Button;
class RodozidiViewController;
class View;

class ModeButtonPanels {
public:
    explicit ModeButtonPanels(RodozidiViewController& controller) : m_c(controller) {}

    void build(View& panel, View* switchBox);

    // The sphere mode's row buttons, in its row order.
    std::vector<std::shared_ptr<Button>> sphereChoiceButtons;

private:
    RodozidiViewController& m_c;
};

} // namespace rodozidi
