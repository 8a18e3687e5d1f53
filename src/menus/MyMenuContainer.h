// The six-tab tool menu: one rounded, blurred panel with a row of tabs (pen,
// colour, background, tools, brush, effects) over a page area that shows one
// page at a time. The container owns the tab buttons, their marks and the
// close button; the pages are made elsewhere and handed in. It only sets the
// pages' opacity and sends them the few messages of MenuContainerPage.
#pragma once

#include "platform/Button.h"
#include "platform/View.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class DynamicPenControl;
class MyColorControl;
class PenBrushController;

// The active tab (`currentActive`).
enum MenuTab : int {
    MenuTabNone = 0,
    MenuTabPen = 1,
    MenuTabColor = 2,
    MenuTabBack = 3,
    MenuTabTools = 4,
    MenuTabBrush = 5,
    MenuTabEffects = 6,
};

// A page as the container sees it: its view and the messages it may take.
// An unset hook is skipped, and so is a page without a view.
struct MenuContainerPage {
    std::shared_ptr<View> view;
    std::function<void(bool)> setActive;
    // Colour page: refresh the dynamic-colour row from the dynamic pen.
    std::function<void()> setPenControls;
    // Tools page: refresh its controls from the paint view.
    std::function<void()> update;
    // Pen page: the pointer beside the pen sliders, its placing, and the
    // notice that the pen tab was shown.
    std::function<std::shared_ptr<View>()> dynArrow;
    std::function<void()> refreshArrowSilent;
    std::function<void()> becameActive;

    // A page that takes no messages beyond its opacity.
    static MenuContainerPage plain(std::shared_ptr<View> view)
    {
        MenuContainerPage page;
        page.view = std::move(view);
        return page;
    }
};

class MyMenuContainer : public View {
public:
    static constexpr int kTabCount = 6;
    // Where every page sits in the panel.
    static constexpr Rect kPageFrame { 0, 50, 450, 490 };
    static constexpr double kFadeDuration = 0.5;
    static constexpr double kSwitchDuration = 0.3;
    static constexpr double kTabButtonAlpha = 0.7;

    explicit MyMenuContainer(const Rect& frame);

    // --- entry operations of the main view controller
    // Opens the pen tab; pressing it again never closes the menu.
    void penPressed();
    // Toggles the colour tab.
    void colorPressed();
    // Toggles the tools tab; the colour and pen pages become inactive.
    void toolsPressed();

    // --- tab switches: immediate (entry operations) and animated (tab buttons)
    void switchToPenImmediate() { switchImmediate(MenuTabPen); }
    void switchToColorImmediate() { switchImmediate(MenuTabColor); }
    void switchToToolsImmediate() { switchImmediate(MenuTabTools); }
    void switchToPen() { switchAnimated(MenuTabPen); }
    void switchToColor() { switchAnimated(MenuTabColor); }
    void switchToBack() { switchAnimated(MenuTabBack); }
    void switchToTools() { switchAnimated(MenuTabTools); }
    void switchToBrush() { switchAnimated(MenuTabBrush); }
    void switchToEffects() { switchAnimated(MenuTabEffects); }

    // Fades out over 0.5 s, then leaves the view tree, unless shown again
    // meanwhile.
    void hideMe();
    // Into masterView, on top, and fades in over 0.5 s.
    void showMe();

    // --- widget makers (captions are empty in the container)
    static std::shared_ptr<Button> imageButtonFrom(const std::string& imageName);
    std::shared_ptr<Button> createButtonImg(const std::string& imageName, const std::string& text, const Rect& pos);

    // --- pages: plain setters, any may stay unset
    void setPage(int tab, MenuContainerPage page);
    const MenuContainerPage& page(int tab) const;
    void setPenMenu(const std::shared_ptr<DynamicPenControl>& pen);
    void setColorMenu(const std::shared_ptr<MyColorControl>& color);
    void setBrushMenu(const std::shared_ptr<PenBrushController>& brush);
    void setBackMenu(const std::shared_ptr<View>& back) { setPage(MenuTabBack, MenuContainerPage::plain(back)); }
    void setEffectsMenu(const std::shared_ptr<View>& effects) { setPage(MenuTabEffects, MenuContainerPage::plain(effects)); }
    void setToolMenu(const std::shared_ptr<View>& tools, std::function<void()> update = {});
    std::shared_ptr<View> penMenu() const { return page(MenuTabPen).view; }
    std::shared_ptr<View> colorMenu() const { return page(MenuTabColor).view; }
    std::shared_ptr<View> backMenu() const { return page(MenuTabBack).view; }
    std::shared_ptr<View> toolMenu() const { return page(MenuTabTools).view; }
    std::shared_ptr<View> brushMenu() const { return page(MenuTabBrush).view; }
    std::shared_ptr<View> effectsMenu() const { return page(MenuTabEffects).view; }
    // The start-up's placing of a page: at kPageFrame, transparent, on a
    // clear ground, added to the panel, then stored.
    void installPage(int tab, MenuContainerPage page);

    int currentActive { MenuTabNone };
    // The main view controller's root view; not owned (it holds the panel).
    void setMasterView(const std::shared_ptr<View>& view) { m_masterView = view; }
    std::shared_ptr<View> masterView() const { return m_masterView.lock(); }

    // --- widgets
    std::shared_ptr<Button> brush() const { return tabButton(MenuTabBrush); }
    std::shared_ptr<Button> tabButton(int tab) const;
    std::shared_ptr<View> mark(int tab) const;
    std::shared_ptr<Button> closeButton() const { return m_close; }
    // The blur behind the panel; null with reduced transparency.
    std::shared_ptr<View> blur() const { return m_blur; }

private:
    void switchImmediate(int tab);
    void switchAnimated(int tab);
    // Tab's mark and page to opacity 1, the others to 0.
    void showOnly(int tab);
    void colorPreparations();
    void fadePenPointer();
    // The page's hook, when the page and the hook are set.
    void setActive(int tab, bool active) const;
    void call(int tab, std::function<void()> MenuContainerPage::*hook) const;

    std::array<std::shared_ptr<Button>, kTabCount> m_tabs;
    std::array<std::shared_ptr<View>, kTabCount> m_marks;
    std::array<MenuContainerPage, kTabCount> m_pages;
    std::shared_ptr<Button> m_close;
    std::shared_ptr<View> m_blur;
    std::weak_ptr<View> m_masterView;
    // False from hideMe until the next showMe: the fade's end removes the
    // panel only then.
    bool m_shown { false };
};

} // namespace rodozidi
