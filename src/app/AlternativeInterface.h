// The alternative interface: a side bar of fourteen toggles along the right
// edge and the floating symmetry menu one of them shows. Both are made at the
// end of the start-up, transparent; their round show button is made but
// placed nowhere, so in a normal run neither ever appears or takes a touch.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <memory>

namespace rodozidi {

class Button;
class MenuSymmetry;
class View;
class ViewController;

class AlternativeInterface {
public:
    static constexpr Rect kSideBarFrame { 974, 0, 50, 768 };
    static constexpr Rect kMenuFrame { 0, 0, 270, 200 };
    static constexpr std::size_t kButtonCount = 14;
    // The button that shows and hides the symmetry menu.
    static constexpr std::size_t kSymmetryMenuButton = 3;

    // Builds the side bar and the menu into `root`, both at alpha 0; the
    // menu keeps `master` as its controller.
    void build(View& root, ViewController* master);

    // The round button's action: shows the side bar while the sender is
    // selected, hides it (and the menu with its button) otherwise.
    void toggleInterface(Button* sender);

    View* sideBar() const { return m_sideBar.get(); }
    MenuSymmetry* symmetryMenu() const { return m_menu.get(); }
    Button* showButton() const { return m_showButton.get(); }
    const std::array<std::shared_ptr<Button>, kButtonCount>& buttons() const { return m_buttons; }

private:
    std::shared_ptr<View> m_sideBar;
    std::shared_ptr<MenuSymmetry> m_menu;
    std::shared_ptr<Button> m_showButton;
    std::array<std::shared_ptr<Button>, kButtonCount> m_buttons;
};

} // namespace rodozidi
