#include "app/ModeButtonPanels.h"

#include "app/MainToolColumn.h"
#include "app/RodozidiViewController.h"
#include "app/WidgetMakers.h"
#include "paint/render/PaintViewEngine.h"
#include "symmetry/SymmetryEngine.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Slider.h"

#include <cmath>
#include <string>

namespace rodozidi {

namespace {

// The solids by their orbifold names, in the order of the sphere buttons.
const char* const kSolids[] = { "*222", "332", "*332", "3*2", "432", "*432", "532", "*532" };

std::shared_ptr<Button> titled(const std::string& title, const Rect& frame, View* parent)
{
    auto button = Button::create();
    button->setFrame(frame);
    button->setTitle(title, ControlState::Normal);
    button->setTitleFont(Font::boldSystemFont(13));
    button->setTitleColor(Color::grey(0.85f), ControlState::Normal);
    button->setTitleColor(Color(0.3f, 0.8f, 1.0f), ControlState::Selected);
    button->setBackgroundColor(Color::grey(0.12f, 0.9f));
    button->setCornerRadius(5);
    button->setBorderWidth(1);
    button->setBorderColor(Color::grey(0.35f));
    if (parent)
        parent->addSubview(button);
    return button;
}

} // namespace

void ModeButtonPanels::build(View& panel, View* switchBox)
{
    const bool phone = m_c.iPhone;
    if (!phone) {
        m_c.sphereButtons = View::make<View>(Rect { 15, 430, 270, 140 });
        m_c.sphereButtons->setAnchorPoint({ 37.5 / 270, 37.5 / 140 });
        m_c.sphereButtons->setCenter({ 52.5, 467.5 });
        panel.addSubview(m_c.sphereButtons);
    }
    buildChoices(phone ? switchBox : m_c.sphereButtons.get(), phone);
}

void ModeButtonPanels::buildChoices(View* parent, bool phone)
{
    for (int i = 0; i < 8; ++i) {
        const double col = i % 4, row = i / 4;
        const Rect frame = phone ? Rect { 10 + 50 * col, 5 + 50 * row, 45, 45 } : Rect { 10 + 65 * col, 10 + 60 * row, 55, 55 };
        auto sphere = titled(kSolids[i], frame, parent);
        sphere->setAlpha(0);
        sphereChoiceButtons.push_back(sphere);
        auto egg = titled(kSolids[i], frame, nullptr);
        eggChoiceButtons.push_back(egg);
        const int type = i;
        sphere->addAction([this, type](Control&) {
            if (m_c.toolColumn)
                m_c.toolColumn->showSphereView(type, m_c.lastGroup);
        }, ControlEvent::TouchUpInside);
    }
}

} // namespace rodozidi
