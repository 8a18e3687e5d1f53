/*
 * Keeps the tool pages stacked in one container and picks the visible one by alpha. Every page
 * fills the same area below the top 50 units. A tab press goes through toggle, which compares it
 * with the remembered open tab and then shows that page or fades out the whole container; None
 * stands for closed.
 */
#include "app/MenuContainerStandIn.h"

#include "platform/Animation.h"

namespace rodozidi {

MenuContainerStandIn::MenuContainerStandIn(const Rect& frame) : View(frame)
{
    setAlpha(0);
    setBackgroundColor(Color::grey(0.05f, 0.92f));
    setCornerRadius(10);
    setBorderWidth(1);
    setBorderColor(Color::grey(0.3f));
    // The tools page of the tool menu is not built yet: an empty page.
    m_tools = View::make<View>(Rect { 0, 50, frame.size.width, frame.size.height - 50 });
}

void MenuContainerStandIn::setPages(std::shared_ptr<View> color, std::shared_ptr<View> pen, std::shared_ptr<View> brush)
{
    m_color = std::move(color);
    m_pen = std::move(pen);
    m_brush = std::move(brush);
    for (const auto& page : { m_color, m_pen, m_brush, m_tools })
        if (page) {
            page->setFrame({ 0, 50, bounds().size.width, bounds().size.height - 50 });
            page->setAlpha(0);
            addSubview(page);
        }
}

std::shared_ptr<View> MenuContainerStandIn::pageOf(Tab tab) const
{
    switch (tab) {
    case Tab::Color: return m_color;
    case Tab::Pen: return m_pen;
    case Tab::Brush: return m_brush;
    case Tab::Tools: return m_tools;
    case Tab::None: break;
    }
    return nullptr;
}

void MenuContainerStandIn::toggle(Tab tab)
{
    if (m_tab == tab) {
        hideMe();
        return;
    }
    show(tab);
}

void MenuContainerStandIn::show(Tab tab)
{
    m_tab = tab;
    for (Tab t : { Tab::Color, Tab::Pen, Tab::Brush, Tab::Tools })
        if (auto page = pageOf(t))
            page->setAlpha(t == tab ? 1 : 0);
    animate(0.3, [this] { setAlpha(1); });
}

void MenuContainerStandIn::hideMe()
{
    // The tab is cleared before the fade has run, so a press during those 0.5 s opens a page
    // again. The page keeps its own alpha and fades together with the container.
    m_tab = Tab::None;
    animate(0.5, [this] { setAlpha(0); });
}

} // namespace rodozidi
