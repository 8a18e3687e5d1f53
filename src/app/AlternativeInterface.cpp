#include "app/AlternativeInterface.h"

#include "app/RefiningSlider.h"
#include "menus/MenuSymmetry.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"

namespace rodozidi {

namespace {

struct SideButton {
    const char* image;
    double y;
};

// Colours, pen, paper, symmetries and effects at the top; layers, grid,
// settings, home, eraser, undo, redo, picture and trash below.
constexpr std::array<SideButton, AlternativeInterface::kButtonCount> kSideButtons { {
    { "ColorCircles.png", 10 }, { "PenMenu.png", 60 }, { "paperIcon.png", 110 }, { "RosRound.png", 160 },
    { "Magic.png", 210 }, { "Layer1.png", 328 }, { "Hexagrid.png", 372 }, { "Gear.png", 416 },
    { "Home2.png", 482 }, { "Eraser.png", 548 }, { "Undo.png", 592 }, { "Redo.png", 636 },
    { "Picture.png", 680 }, { "Trash.png", 724 },
} };

} // namespace

void AlternativeInterface::build(View& root, ViewController* master)
{
    // The boxes' fine-adjustment slider is the shell's.
    MenuBox::refiningSliderMaker = [](const Rect& frame) { return View::make<RefiningSlider>(frame); };
    m_sideBar = View::make<View>(kSideBarFrame);
    m_sideBar->setBackgroundColor(Color::grey(0.1f));
    m_sideBar->setAlpha(0);
    root.addSubview(m_sideBar);

    m_menu = View::make<MenuSymmetry>();
    m_menu->setFrame(kMenuFrame);
    root.addSubview(m_menu);
    m_menu->setup(master);

    for (std::size_t i = 0; i < kSideButtons.size(); ++i) {
        const std::string image = kSideButtons[i].image;
        m_buttons[i] = m_menu->imageButtonAt({ 3, kSideButtons[i].y, 44, 44 }, image, image, *m_sideBar, true);
    }
    // Added after the self-toggle, so the menu follows the new state.
    std::weak_ptr<MenuSymmetry> menu = m_menu;
    m_buttons[kSymmetryMenuButton]->addAction([menu](Control& sender) {
        if (auto m = menu.lock())
            m->buttonControl(dynamic_cast<Button*>(&sender));
    }, ControlEvent::TouchUpInside);

    // Made, but on no view: nothing in this program shows the side bar.
    m_showButton = Button::create(ButtonType::Custom);
    m_showButton->setFrame({ 974, 708, 44, 44 });
    m_showButton->setImage(Image::named("RosRound.png"), ControlState::Normal);
    m_showButton->addAction([this](Control& sender) { toggleInterface(dynamic_cast<Button*>(&sender)); },
                            ControlEvent::TouchUpInside);
}

void AlternativeInterface::toggleInterface(Button* sender)
{
    if (!sender || !m_sideBar)
        return;
    sender->setSelected(!sender->isSelected());
    const bool show = sender->isSelected();
    std::shared_ptr<View> bar = m_sideBar;
    animate(MenuBox::kFadeDuration, [bar, show] { bar->setAlpha(show ? 1 : 0); });
    const auto& symmetries = m_buttons[kSymmetryMenuButton];
    if (!show && symmetries && symmetries->isSelected()) {
        MenuBox::toggleBut(symmetries.get());
        m_menu->hide();
    }
}

} // namespace rodozidi
