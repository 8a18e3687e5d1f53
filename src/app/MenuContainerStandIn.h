// The smallest form of the six-tab tool menu that the main screen talks to:
// a container at the tool menu's place that shows one page at a time (the
// pen pages go into it) and fades out. The tool menu's own step replaces it.
#pragma once

#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class MenuContainerStandIn : public View {
public:
    enum class Tab { None, Color, Pen, Brush, Tools };

    explicit MenuContainerStandIn(const Rect& frame);

    // The pages the container shows; any may be null.
    void setPages(std::shared_ptr<View> color, std::shared_ptr<View> pen, std::shared_ptr<View> brush);

    // Opens the tab, or closes the menu when that tab is showing.
    void colorPressed() { toggle(Tab::Color); }
    void penPressed() { toggle(Tab::Pen); }
    void brushPressed() { toggle(Tab::Brush); }
    void toolsPressed() { toggle(Tab::Tools); }
    // Fades out over 0.5 s.
    void hideMe();
    Tab tab() const { return m_tab; }

private:
    void toggle(Tab tab);
    void show(Tab tab);
    std::shared_ptr<View> pageOf(Tab tab) const;

    std::shared_ptr<View> m_color, m_pen, m_brush, m_tools;
    Tab m_tab { Tab::None };
};

} // namespace rodozidi
