#include "app/ModeButtonPanels.h"

#include "app/ModeControlsStandIn.h"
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
    if (!phone) {
        m_c.rosetteButtons = View::make<View>(Rect { 20, 430, 260, 200 });
        m_c.rosetteButtons->setAnchorPoint({ 0, 0 });
        panel.addSubview(m_c.rosetteButtons);
        if (auto pro = m_c.proButton.lock(); pro && pro->superview() == &panel)
            panel.bringSubviewToFront(pro);
        m_c.rosetteButtons->setCenter({ 20, 430 });
        buildRosette(*m_c.rosetteButtons, false);
        m_c.rosetteButtons->setTransform(AffineTransform::makeTranslation(300, 0));
        m_c.rosetteButtons->setAlpha(0);
    } else if (switchBox) {
        buildRosette(*switchBox, true);
    }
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
            if (m_c.modes)
                m_c.modes->showSphereView(type, m_c.lastGroup);
        }, ControlEvent::TouchUpInside);
    }
}

void ModeButtonPanels::buildRosette(View& parent, bool phone)
{
    ModeControlsStandIn* modes = m_c.modes.get();
    auto slider = WidgetMakers::createSliderAt(phone ? Rect { 30, 140, 200, 20 } : Rect { 10, 170, 180, 20 }, &parent);
    WidgetMakers::prepareSlider(*slider);
    slider->setMinimumValue(1);
    slider->setMaximumValue(phone ? 32 : 64);
    slider->continuous = false;
    slider->setValue(7);
    auto mirror = titled("Mirrors", phone ? Rect { 20, 10, 100, 60 } : Rect { 10, 10, 100, 60 }, &parent);
    rotateButton = titled("Rotate", phone ? Rect { 115, 10, 100, 60 } : Rect { 110, 10, 100, 60 }, &parent);
    auto square = titled("[ ]", { 210, 20, 40, 40 }, &parent);
    roundButton = titled("( )", { 210, phone ? 65.0 : 70.0, 40, 40 }, &parent);
    square->setSelected(false);
    roundButton->setSelected(true);
    square->setAlpha(phone ? 0 : 0.2);
    roundButton->setAlpha(phone ? 0 : 0.8);
    mirror->setSelected(true);
    mirror->setAlpha(phone ? 0 : 0.8);
    rotateButton->setAlpha(phone ? 0 : 0.2);
    if (!phone) {
        plusButton = titled("+", { 160, 126, 30, 30 }, &parent);
        minusButton = titled("-", { 110, 126, 30, 30 }, &parent);
        for (const auto& b : { plusButton, minusButton }) {
            b->setBorderWidth(0);
            b->setAlpha(0.5);
        }
    } else {
        slider->setAlpha(0);
    }
    orderLabel = WidgetMakers::createLabel("# = 7", phone ? Rect { 30, 115, 140, 20 } : Rect { 10, 130, 140, 20 }, &parent);
    orderLabel->setFont(Font::systemFont(phone ? 20 : 24));
    if (phone)
        orderLabel->setAlpha(0);
    if (!modes)
        return;
    modes->RosetteOrderSlider = slider;
    modes->rosetteMirrorButton = mirror;
    modes->rosetteSquareButton = square;
    // Raw pointers: a control that captured itself would never be freed.
    Slider* orderSlider = slider.get();
    Button* mirrorButton = mirror.get();
    const auto order = [this, orderSlider] {
        const int n = static_cast<int>(std::lround(orderSlider->value()));
        if (orderLabel)
            orderLabel->setText("# = " + std::to_string(n));
        return n;
    };
    slider->addAction([order](Control&) { order(); }, ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside);
    slider->addAction([this, order](Control&) {
        if (m_c.myPaintView && !m_c.myPaintView->properties().fullBlock)
            m_c.myPaintView->symmetry().setRosetteValues(m_c.modes->rosetteMirrorButton->isSelected(), order());
    }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    const auto mirrors = [this, mirrorButton](bool on) {
        mirrorButton->setSelected(on);
        mirrorButton->setAlpha(on ? 0.8 : 0.2);
        rotateButton->setAlpha(on ? 0.2 : 0.8);
        if (m_c.myPaintView && !m_c.myPaintView->properties().fullBlock)
            m_c.myPaintView->symmetry().setRosetteValues(on, m_c.myPaintView->symmetry().rosetteN);
    };
    mirror->addAction([mirrors](Control&) { mirrors(true); }, ControlEvent::TouchUpInside);
    rotateButton->addAction([mirrors](Control&) { mirrors(false); }, ControlEvent::TouchUpInside);
    square->addAction([this](Control&) { m_c.modes->rosSquare(); }, ControlEvent::TouchUpInside);
    roundButton->addAction([this](Control&) { m_c.modes->rosRound(); }, ControlEvent::TouchUpInside);
}

} // namespace rodozidi
