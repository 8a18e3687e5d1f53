#include "app/SideBoxes.h"

#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "modes/ModeControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

namespace rodozidi {

namespace {
// An open box's left edge.
constexpr double kOpenX = 5;
} // namespace

SideBoxes::SideBoxes(RodozidiViewController& controller, OrientationLayout& layout) : m_c(controller), m_layout(layout)
{
}

void SideBoxes::placeBoxes()
{
    if (auto box = m_c.uiBox.lock())
        box->setFrame(m_layout.uiBoxFrame());
    if (auto box = m_c.switchBox.lock())
        box->setFrame(m_layout.switchBoxFrame());
}

void SideBoxes::toggle(Button* sender, bool groupBox)
{
    if (auto tip = m_c.tipButton.lock(); tip && tip->isSelected())
        return;
    auto mineBox = (groupBox ? m_c.switchBox : m_c.uiBox).lock();
    auto mineButton = (groupBox ? m_c.switchBoxButton : m_c.uiBoxButton).lock();
    auto otherButton = (groupBox ? m_c.uiBoxButton : m_c.switchBoxButton).lock();
    auto otherBox = (groupBox ? m_c.uiBox : m_c.switchBox).lock();
    if (!mineBox || !sender)
        return;
    const double a = 1 - mineBox->alpha();
    sender->setSelected(a == 1);
    if (mineButton && mineButton->isSelected() && !(otherButton && otherButton->isSelected())) {
        // Placed off screen at its current height first, so it slides in.
        mineButton->setSelected(false);
        placeBoxes();
        mineButton->setSelected(true);
    }
    if (sender->isSelected() && otherButton)
        otherButton->setSelected(false);
    showManualSlider();
    animate(0.3, [this, mineBox, otherBox, a] {
        placeBoxes();
        mineBox->setAlpha(a);
        if (otherBox)
            otherBox->setAlpha(0);
        adjustControlView();
        showColourBar(a == 0);
    });
}

void SideBoxes::showGroupSwitches(Button* sender) { toggle(sender, true); }
void SideBoxes::showUISwitches(Button* sender) { toggle(sender, false); }

void SideBoxes::hideiPhoneUIs()
{
    for (const auto* outlet : { &m_c.uiBoxButton, &m_c.switchBoxButton })
        if (auto b = outlet->lock())
            b->setSelected(false);
    showManualSlider();
    animate(0.3, [this] {
        placeBoxes();
        for (const auto* outlet : { &m_c.uiBox, &m_c.switchBox })
            if (auto v = outlet->lock())
                v->setAlpha(0);
        adjustControlView();
        showColourBar(true);
    });
}

void SideBoxes::adjustControlView()
{
    if (!m_c.sphereActive && !m_c.eggActive)
        return;
    const auto button = m_c.switchBoxButton.lock();
    if (auto panel = m_c.controlsPanel.lock())
        panel->setTransform(button && button->isSelected() ? m_c.controlsOpenBox : m_c.controlsClosedBox);
}

void SideBoxes::showColourBar(bool show)
{
    // An open box covers the phone's colour bar; the bar fades, so that
    // no dot lies half under the box and it alone takes the touches there.
    if (!m_c.iPhone)
        return;
    // With a solid shown the bar stands beside the box instead.
    show = show || m_c.sphereActive || m_c.eggActive;
    // A mode without pen colours (the hyperbolic disc) keeps it hidden
    // whatever the boxes do.
    if (m_c.modeControls && !m_c.modeControls->currentAvailability().penPanelShown)
        show = false;
    if (auto bar = m_c.controlsPanel.lock()) {
        bar->setAlpha(show ? 1 : 0);
        bar->userInteractionEnabled = show;
    }
}

bool SideBoxes::boxOpen() const
{
    const auto a = m_c.switchBoxButton.lock();
    const auto b = m_c.uiBoxButton.lock();
    return (a && a->isSelected()) || (b && b->isSelected());
}

void SideBoxes::refreshColourBar() { showColourBar(!boxOpen()); }

void SideBoxes::showManualSlider()
{
    // The manual slider stands at the right edge, over the open settings
    // box's sliders' ends: it is for drawing, so it waits until the box closes.
    if (!m_c.iPhone || !m_c.dynamicPenControl)
        return;
    if (const auto& manual = m_c.dynamicPenControl->manualSliderContainer())
        manual->setHidden(boxOpen());
}

bool SideBoxes::callbackForPullOver()
{
    if (!m_c.iPhone)
        return false;
    if (boxOpen()) {
        hideiPhoneUIs();
        return true;
    }
    return false;
}

void SideBoxes::prepare()
{
    auto switchBox = m_c.switchBox.lock();
    auto uiBox = m_c.uiBox.lock();
    if (!switchBox || !uiBox)
        return;
    const auto style = [](View& box, double triangleX) {
        box.setAlpha(0);
        box.setBackgroundColor(Color::grey(0.1f, 0.95f));
        box.setCornerRadius(5);
        box.setBorderColor(Color::grey(0.7f));
        box.setBorderWidth(3);
        auto triangle = View::make<ImageView>(Rect { triangleX, box.bounds().size.height, 20, 10 });
        triangle->setImage(Image::named("Triangle.png"));
        triangle->setAlpha(0.7);
        triangle->userInteractionEnabled = false;
        // Under the box in either form, raised or not.
        triangle->autoresizingMask = Autoresizing::FlexibleTopMargin;
        box.addSubview(triangle);
    };
    // Each box's pointer stands over the toolbar button that opens it.
    const auto pointerX = [](const std::weak_ptr<Button>& outlet, const View& box, double otherwise) {
        const auto b = outlet.lock();
        if (!b || !b->superview() || !box.superview())
            return otherwise;
        return b->superview()->convertPoint(b->center(), box.superview()).x - kOpenX - 10;
    };
    style(*switchBox, pointerX(m_c.switchBoxButton, *switchBox, 141));
    style(*uiBox, pointerX(m_c.uiBoxButton, *uiBox, 183));
    const double y = (m_c.proActive ? 300 : 350) + m_c.iPhoneXShift;
    for (const auto& box : { uiBox, switchBox })
        box->setFrame({ -300, y, box->frame().size.width, box->frame().size.height });
    // The raised forms for an open tool column.
    const Rect u = uiBox->frame();
    const Rect s = switchBox->frame();
    m_c.uiBoxR0 = u;
    m_c.uiBoxR1 = { u.origin.x, u.origin.y - 35, u.size.width, u.size.height + 35 };
    m_c.switchBoxR0 = s;
    m_c.switchBoxR1 = { s.origin.x, s.origin.y - 50, s.size.width, s.size.height + 50 };
    placeBoxes();
}

} // namespace rodozidi
