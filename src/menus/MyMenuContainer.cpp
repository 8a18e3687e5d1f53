/*
 * Runs the tab row and decides which stored page is visible. Entry presses switch the page at once
 * and then fade the whole panel in, while the tab buttons cross-fade pages inside a panel already
 * showing. Both paths set currentActive, prepare the page through its hooks and use showOnly for
 * the opacities. Tab numbers start at 1 and the arrays at 0, so slot() converts between them.
 * Pages may be missing, and hooks are reached through setActive, call or fadePenPointer, which
 * skip what is not set.
 */
#include "menus/MyMenuContainer.h"

#include "menus/MenuBox.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/Animation.h"
#include "platform/core/Log.h"

namespace rodozidi {

namespace {

// The tab button's image and frame, and the frame of the darker mark behind it. A mark reaches 10
// points beyond its button on each side: the colour button starts at (80, 10), its mark at (70,
// 0).
struct TabLook {
    const char* image;
    Rect button;
    Rect mark;
};

// Pen, colour, background, tools, brush, effects.
constexpr std::array<TabLook, MyMenuContainer::kTabCount> kTabs { {
    { "PenMenu.png", { 10, 10, 50, 40 }, { 0, 0, 70, 60 } },
    { "ColorCircles.png", { 80, 10, 40, 40 }, { 70, 0, 60, 60 } },
    { "BackChoice.png", { 140, 10, 40, 40 }, { 130, 0, 60, 60 } },
    { "Gear.png", { 200, 10, 40, 40 }, { 190, 0, 60, 60 } },
    { "BrushMenu.png", { 260, 10, 40, 40 }, { 250, 0, 60, 60 } },
    { "Magic.png", { 320, 10, 40, 40 }, { 310, 0, 60, 60 } },
} };

bool validTab(int tab) { return tab >= MenuTabPen && tab <= MenuTabEffects; }
// Tab 4 is element 3. The caller must have a valid tab, since 0 would wrap to a huge index.
std::size_t slot(int tab) { return static_cast<std::size_t>(tab - 1); }

// What page() returns by reference for an invalid tab, so it has to outlive each call. With no
// view and no hooks, it makes all messages to it do nothing.
const MenuContainerPage kNoPage {};

} // namespace

MyMenuContainer::MyMenuContainer(const Rect& frame) : View(frame)
{
    setBorderWidth(0.5);
    setCornerRadius(10);
    setBorderColor(Color(0.4f, 0.4f, 0.4f));
    // Added first, so the page area, marks and buttons all lie over the blur.
    m_blur = addDarkBackdrop(*this);
    auto pageArea = View::make<View>(Rect { 0, 60, frame.width(), frame.height() - 60 });
    pageArea->setBackgroundColor(Color::grey(0, 0.5f));
    addSubview(pageArea);

    using Switch = void (MyMenuContainer::*)();
    // Same order as kTabs and the MenuTab values, as one index picks the look, the action and the
    // array slot.
    const std::array<Switch, kTabCount> actions { &MyMenuContainer::switchToPen, &MyMenuContainer::switchToColor,
                                                  &MyMenuContainer::switchToBack, &MyMenuContainer::switchToTools,
                                                  &MyMenuContainer::switchToBrush, &MyMenuContainer::switchToEffects };
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        auto mark = View::make<View>(kTabs[i].mark);
        mark->setBackgroundColor(Color::grey(0, 0.5f));
        // Goes in before its button, so the button is drawn over the mark.
        addSubview(mark);
        mark->setAlpha(0);
        m_marks[i] = mark;
        m_tabs[i] = createButtonImg(kTabs[i].image, "", kTabs[i].button);
        m_tabs[i]->addTarget(this, actions[i], ControlEvent::TouchUpInside);
    }

    m_close = Button::create(ButtonType::Custom);
    m_close->opaque = true;
    m_close->setAlpha(kTabButtonAlpha);
    // Placed from the right edge with a margin of 10: a panel 450 wide puts it at x 400 to 440.
    m_close->setFrame({ frame.width() - 50, 10, 40, 40 });
    m_close->setImage(Image::named("CrossZ.png"), ControlState::Normal);
    m_close->addTarget(this, &MyMenuContainer::hideMe, ControlEvent::TouchUpInside);
    addSubview(m_close);

    currentActive = MenuTabNone;
    setClipsToBounds(true);
}

// --- entry operations

void MyMenuContainer::penPressed()
{
    // These messages go out even when the pen tab already shows and the method then returns.
    // hideMe resets currentActive, so a press after closing opens the menu again.
    setActive(MenuTabColor, false);
    setActive(MenuTabPen, true);
    if (currentActive == MenuTabPen)
        return;
    switchToPenImmediate();
    showMe();
}

void MyMenuContainer::colorPressed()
{
    if (currentActive == MenuTabColor) {
        currentActive = MenuTabNone;
        hideMe();
        return;
    }
    // No setActive calls are needed here, because the switch runs colorPreparations, which makes
    // the colour page active and the pen page inactive.
    switchToColorImmediate();
    showMe();
}

void MyMenuContainer::toolsPressed()
{
    setActive(MenuTabColor, false);
    setActive(MenuTabPen, false);
    if (currentActive == MenuTabTools) {
        currentActive = MenuTabNone;
        hideMe();
        return;
    }
    switchToToolsImmediate();
    showMe();
}

// --- tab switches

void MyMenuContainer::showOnly(int tab)
{
    for (int t = MenuTabPen; t <= MenuTabEffects; ++t) {
        const double alpha = t == tab ? 1 : 0;
        m_marks[slot(t)]->setAlpha(alpha);
        if (const auto& view = m_pages[slot(t)].view)
            view->setAlpha(alpha);
    }
}

void MyMenuContainer::colorPreparations()
{
    call(MenuTabColor, &MenuContainerPage::setPenControls);
    setActive(MenuTabColor, true);
    setActive(MenuTabPen, false);
}

// Makes the pen page's pointer transparent without removing it, so refreshArrowSilent can be
// called when the pen tab returns. The hook may also yield null.
void MyMenuContainer::fadePenPointer()
{
    const MenuContainerPage& pen = page(MenuTabPen);
    if (!pen.view || !pen.dynArrow)
        return;
    if (auto arrow = pen.dynArrow())
        arrow->setAlpha(0);
}

// Takes only valid tabs, as showOnly does not check. The pages change without animation because
// the panel's own fade follows; the pen pointer still gets a short one. Unlike the animated
// switch, this one never sends becameActive.
void MyMenuContainer::switchImmediate(int tab)
{
    currentActive = tab;
    if (tab == MenuTabColor)
        colorPreparations();
    performWithoutAnimation([this, tab] { showOnly(tab); });
    if (tab == MenuTabTools)
        call(MenuTabTools, &MenuContainerPage::update);
    animate(kSwitchDuration, [this, tab] {
        if (tab == MenuTabPen)
            call(MenuTabPen, &MenuContainerPage::refreshArrowSilent);
        else
            fadePenPointer();
    });
}

void MyMenuContainer::switchAnimated(int tab)
{
    if (!validTab(tab))
        return;
    currentActive = tab;
    // Controls are refreshed before the fade starts, so the page does not appear with old values.
    if (tab == MenuTabColor)
        colorPreparations();
    else if (tab == MenuTabTools)
        call(MenuTabTools, &MenuContainerPage::update);
    std::weak_ptr<View> self = weak_from_this();
    animate(
        kSwitchDuration,
        [this, tab] {
            showOnly(tab);
            if (tab == MenuTabPen)
                call(MenuTabPen, &MenuContainerPage::refreshArrowSilent);
            else
                fadePenPointer();
        },
        [self, this, tab](bool) {
            // The weak pointer is tested before `this` is used, since the container may be gone
            // when the fade ends.
            if (tab == MenuTabPen && self.lock())
                call(MenuTabPen, &MenuContainerPage::becameActive);
        });
}

// --- show and hide

void MyMenuContainer::showMe()
{
    // Set before the fade-in, so a hide still running finds it true at its end and leaves the
    // panel in place.
    m_shown = true;
    auto master = masterView();
    if (!master) {
        logDebug("Tool menu: no main view to show in");
        return;
    }
    // shared_from_this needs a container owned by a shared_ptr, so it can't live on the stack. The
    // fade starts from the present opacity, which lets a half-finished hide turn back.
    master->addSubview(shared_from_this());
    animate(kFadeDuration, [this] { setAlpha(1); });
}

void MyMenuContainer::hideMe()
{
    currentActive = MenuTabNone;
    m_shown = false;
    std::weak_ptr<View> self = weak_from_this();
    animate(
        kFadeDuration,
        [this] {
            setAlpha(0);
            fadePenPointer();
        },
        [self, this](bool) {
            // A show since then keeps the panel.
            if (self.lock() && !m_shown)
                removeFromSuperview();
        });
}

// --- widget makers

std::shared_ptr<Button> MyMenuContainer::imageButtonFrom(const std::string& imageName)
{
    return WidgetFactory::imageButtonFrom(imageName);
}

std::shared_ptr<Button> MyMenuContainer::createButtonImg(const std::string& imageName, const std::string& text,
                                                         const Rect& pos)
{
    return WidgetFactory::createButtonImg(*this, imageName, text, pos, WidgetFactory::Captions::first);
}

// --- pages

void MyMenuContainer::setPage(int tab, MenuContainerPage page)
{
    if (!validTab(tab)) {
        logWarning("Tool menu: no tab %d", tab);
        return;
    }
    // Replaces the view and all hooks together, but leaves the view tree alone: an earlier page's
    // view stays where it was added.
    m_pages[slot(tab)] = std::move(page);
}

const MenuContainerPage& MyMenuContainer::page(int tab) const
{
    return validTab(tab) ? m_pages[slot(tab)] : kNoPage;
}

// The page becomes a child of the panel, not of the page area, so kPageFrame is in panel
// coordinates. Its clear ground lets the dark page area show through, and it stays transparent
// until showOnly picks its tab.
void MyMenuContainer::installPage(int tab, MenuContainerPage page)
{
    if (page.view) {
        page.view->setFrame(kPageFrame);
        page.view->setAlpha(0);
        page.view->setBackgroundColor(std::nullopt);
        addSubview(page.view);
    }
    setPage(tab, std::move(page));
}

// The hooks hold a raw pointer, valid because the same MenuContainerPage owns the object through
// its view. A null pen stores an empty page, so later messages are skipped. The control is not
// added to the panel here, unlike in installPage.
void MyMenuContainer::setPenMenu(const std::shared_ptr<DynamicPenControl>& pen)
{
    MenuContainerPage page = MenuContainerPage::plain(pen);
    if (pen) {
        DynamicPenControl* p = pen.get();
        page.setActive = [p](bool active) { p->active = active; };
        page.dynArrow = [p]() -> std::shared_ptr<View> { return p->dynArrow(); };
        page.refreshArrowSilent = [p] { p->refreshArrowSilent(); };
        page.becameActive = [p] { p->becameActive(); };
    }
    setPage(MenuTabPen, std::move(page));
}

void MyMenuContainer::setColorMenu(const std::shared_ptr<MyColorControl>& color)
{
    MenuContainerPage page = MenuContainerPage::plain(color);
    if (color) {
        MyColorControl* c = color.get();
        page.setActive = [c](bool active) { c->setActive(active); };
        page.setPenControls = [c] { c->setPenControls(); };
    }
    setPage(MenuTabColor, std::move(page));
}

void MyMenuContainer::setBrushMenu(const std::shared_ptr<PenBrushController>& brush)
{
    setPage(MenuTabBrush, MenuContainerPage::plain(brush));
}

void MyMenuContainer::setToolMenu(const std::shared_ptr<View>& tools, std::function<void()> update)
{
    MenuContainerPage page = MenuContainerPage::plain(tools);
    page.update = std::move(update);
    setPage(MenuTabTools, std::move(page));
}

void MyMenuContainer::setActive(int tab, bool active) const
{
    const MenuContainerPage& p = page(tab);
    if (p.view && p.setActive)
        p.setActive(active);
}

// The member pointer names the hook, so one function serves all those without arguments, among
// them update and becameActive. A missing view also blocks the call, which keeps hooks from using
// a pointer whose owner is absent.
void MyMenuContainer::call(int tab, std::function<void()> MenuContainerPage::*hook) const
{
    const MenuContainerPage& p = page(tab);
    if (p.view && p.*hook)
        (p.*hook)();
}

std::shared_ptr<Button> MyMenuContainer::tabButton(int tab) const
{
    return validTab(tab) ? m_tabs[slot(tab)] : nullptr;
}

std::shared_ptr<View> MyMenuContainer::mark(int tab) const
{
    return validTab(tab) ? m_marks[slot(tab)] : nullptr;
}

} // namespace rodozidi
