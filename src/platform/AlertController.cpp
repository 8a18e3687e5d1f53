/*
 * Shows a title, a message and a set of actions as a centred alert, a bottom sheet or a popover,
 * and runs the handler of the chosen action. present() takes a modal turn and either shows at once
 * or waits; presentNow() then picks the popover or the full-screen overlay and builds the panel.
 * Button taps and most key answers go through choose(), which dismisses first and calls the
 * handler on completion. The turn is given back by endTurn() when the popover or overlay has gone,
 * when a waiting alert is withdrawn, or on destruction.
 */
#include "platform/AlertController.h"

#include "platform/Button.h"
#include "platform/core/Log.h"
#include "platform/Label.h"
#include "platform/PresentationOverlay.h"
#include "platform/TextDrawing.h"

#include <algorithm>

namespace rodozidi {

namespace {

constexpr double kPadding = 16;
constexpr double kSheetMargin = 8;
constexpr double kSheetMaxWidth = 400;
const Color kPanelColor = Color::grey(0.97f);
const Color kSeparatorColor = Color::grey(0.8f);
const Color kTint { 0, 0.478f, 1, 1 };
const Color kDestructive { 1, 0.231f, 0.188f, 1 };
const Color kHighlight = Color::grey(0.85f);

std::shared_ptr<View> separator(const Rect& frame)
{
    auto line = View::make(frame);
    line->setBackgroundColor(kSeparatorColor);
    line->userInteractionEnabled = false;
    return line;
}

// A panel that gives the popover listener the cancel when it closes from outside.
class PopoverCancel final : public PopoverControllerDelegate {
public:
    explicit PopoverCancel(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    void popoverControllerDidDismissPopover(PopoverController&) override
    {
        if (m_cancel)
            m_cancel();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

// Presenting calls shared_from_this(), so a controller must be owned by a shared_ptr, as it is
// when made here.
std::shared_ptr<AlertController> AlertController::create(std::string title, std::string message, AlertStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::string title, std::string message, AlertStyle style)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_style(style)
{
}

AlertController::~AlertController()
{
    // A controller let go while shown gives the screen to the next one.
    endTurn();
}

void AlertController::addAction(AlertAction action) { m_actions.push_back(std::move(action)); }

// The anchor matters for an action sheet alone; presentNow() ignores it for the alert style.
void AlertController::setPopoverAnchor(std::shared_ptr<View> view, const Rect& rect, PopoverArrowDirections arrows)
{
    m_anchorView = std::move(view);
    m_anchorRect = rect;
    m_anchorArrows = arrows;
}

// The first action with the cancel style counts as the cancel; a further one is laid out like an
// ordinary action. Gives −1 when there is none.
int AlertController::cancelIndex() const
{
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].style == AlertActionStyle::Cancel)
            return static_cast<int>(i);
    return -1;
}

// The popover is asked first, so it must be reset before an overlay is used. An overlay that is
// fading out no longer counts as presented, which makes choose() refuse late taps.
bool AlertController::isPresented() const
{
    if (m_popover)
        return m_popover->isPopoverVisible();
    auto overlay = m_overlay.lock();
    return overlay && overlay->superview() && !overlay->isDismissing();
}

// Null for an index out of range, before the first presentation, and once the panel that owned the
// button has gone.
std::shared_ptr<Button> AlertController::buttonForAction(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return nullptr;
    return m_buttons[static_cast<std::size_t>(index)].lock();
}

// --- building ----------------------------------------------------------------

std::shared_ptr<Button> AlertController::makeButton(int index, const Rect& frame)
{
    const AlertAction& action = m_actions[static_cast<std::size_t>(index)];
    auto button = std::make_shared<Button>(frame);
    button->setTitle(action.title, ControlState::Normal);
    button->setTitleColor(action.style == AlertActionStyle::Destructive ? kDestructive : kTint, ControlState::Normal);
    button->setTitleFont(action.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
    button->setBackgroundImage(Image::fromColor(kHighlight), ControlState::Highlighted);
    // Weak, because the controller holds the popover, which holds the panel and its buttons; a
    // strong pointer here would close a cycle.
    std::weak_ptr<AlertController> weak = weak_from_this();
    button->addAction(
        [weak, index](Control&) {
            if (auto self = weak.lock())
                self->choose(index);
        },
        ControlEvent::TouchUpInside);
    // presentNow() has already given m_buttons one slot per action, so this index is within range.
    m_buttons[static_cast<std::size_t>(index)] = button;
    return button;
}

// Adds the title and message labels and returns the y at which the buttons start. Two empty texts
// give 0, which lets the sheet omit its first separator. In an alert, a title 21 high and a
// message 16 high give 20 + 21 + 4 = 45, then 45 + 16 + 4 = 65, and 81 after the bottom gap.
double AlertController::addHeading(View& panel, double width, bool sheet)
{
    double y = m_title.empty() && m_message.empty() ? 0 : (sheet ? 14 : 20);
    const double textWidth = width - 2 * kPadding;
    const auto line = [&](const std::string& text, const Font& font, Color color) {
        if (text.empty())
            return;
        // Rounded up so that a fractional text height does not cut the last line.
        const double h = std::ceil(measureText(text, font, textWidth, 0).height);
        auto label = std::make_shared<Label>(Rect { kPadding, y, textWidth, h });
        label->setText(text);
        label->setFont(font);
        label->setTextColor(color);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        panel.addSubview(label);
        y += h + 4;
    };
    const Color titleColor = sheet ? Color::grey(0.45f) : Color::black();
    line(m_title, sheet ? Font::boldSystemFont(13) : Font::boldSystemFont(17), titleColor);
    line(m_message, Font::systemFont(13), sheet ? Color::grey(0.45f) : Color::black());
    if (y > 0)
        y += sheet ? 10 : 16;
    return y;
}

std::shared_ptr<View> AlertController::buildAlertPanel()
{
    auto panel = std::make_shared<PresentationPanel>(Rect { 0, 0, kAlertWidth, 0 });
    panel->setBackgroundColor(kPanelColor);
    panel->setCornerRadius(13);
    panel->setClipsToBounds(true);
    double y = addHeading(*panel, kAlertWidth, false);
    const int n = static_cast<int>(m_actions.size());
    // Two actions share one row. If the cancel is action 1, left is 1 and 1 − left is 0, which
    // swaps them; otherwise they keep their given order.
    if (n == 2) {
        // Side by side, the cancel on the left.
        const int left = cancelIndex() == 1 ? 1 : 0;
        panel->addSubview(separator({ 0, y, kAlertWidth, 1 }));
        panel->addSubview(makeButton(left, { 0, y + 1, kAlertWidth / 2, kButtonHeight }));
        // Starts one unit past the middle to leave room for the upright separator added next.
        panel->addSubview(makeButton(1 - left, { kAlertWidth / 2 + 1, y + 1, kAlertWidth / 2 - 1, kButtonHeight }));
        panel->addSubview(separator({ kAlertWidth / 2, y, 1, kButtonHeight + 1 }));
        y += kButtonHeight + 1;
    } else {
        // One row per action, with the cancel moved to the end: a cancel followed by two other
        // actions gives the order 1, 2, 0.
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            if (i != cancelIndex())
                order.push_back(i);
        if (cancelIndex() >= 0)
            order.push_back(cancelIndex());
        for (int i : order) {
            panel->addSubview(separator({ 0, y, kAlertWidth, 1 }));
            panel->addSubview(makeButton(i, { 0, y + 1, kAlertWidth, kButtonHeight }));
            y += kButtonHeight + 1;
        }
    }
    // The height is known only after the rows are placed, so the panel starts at 0 and is sized
    // here, outside any running animation. An alert with little or no content still gets a height
    // of 60.
    performWithoutAnimation([&] { panel->setFrame({ 0, 0, kAlertWidth, std::max(y, 60.0) }); });
    return panel;
}

// Builds the rows for both the bottom sheet and the popover. Without withCancel, the cancel action
// gets no button at all, since a tap outside the popover stands in for it.
std::shared_ptr<View> AlertController::buildSheetPanel(double width, bool withCancel)
{
    auto panel = std::make_shared<PresentationPanel>(Rect { 0, 0, width, 0 });
    auto group = std::make_shared<PresentationPanel>(Rect { 0, 0, width, 0 });
    if (withCancel) {
        group->setBackgroundColor(kPanelColor);
        group->setCornerRadius(13);
        group->setClipsToBounds(true);
    }
    double y = addHeading(*group, width, true);
    for (int i = 0; i < static_cast<int>(m_actions.size()); ++i) {
        if (i == cancelIndex())
            continue;
        // A separator goes above a row unless the row is at the very top. With no heading and row
        // height H, the first button is at 0, the second separator at H and its button at H + 1.
        if (y > 0)
            group->addSubview(separator({ 0, y, width, 1 }));
        group->addSubview(makeButton(i, { 0, y + (y > 0 ? 1 : 0), width, kSheetRowHeight }));
        y += kSheetRowHeight + (y > 0 ? 1 : 0);
    }
    performWithoutAnimation([&] { group->setFrame({ 0, 0, width, y }); });
    panel->addSubview(group);
    if (withCancel && cancelIndex() >= 0) {
        // The cancel sits in a rounded panel of its own below the group, so the outer panel has no
        // background and the gap shows the dimmed screen.
        auto cancel = std::make_shared<PresentationPanel>(Rect { 0, y + kSheetMargin, width, kSheetRowHeight });
        cancel->setBackgroundColor(kPanelColor);
        cancel->setCornerRadius(13);
        cancel->setClipsToBounds(true);
        cancel->addSubview(makeButton(cancelIndex(), { 0, 0, width, kSheetRowHeight }));
        panel->addSubview(cancel);
        y += kSheetMargin + kSheetRowHeight;
    }
    performWithoutAnimation([&] { panel->setFrame({ 0, 0, width, y }); });
    return panel;
}

// --- presenting ----------------------------------------------------------------

void AlertController::present(View& host, bool animated)
{
    if (isPresented() || isWaiting()) {
        logWarning("AlertController: \"%s\" is already shown\n", m_title.c_str());
        return;
    }
    // A waiting alert keeps itself until its turn; it shows on its host
    // then, or withdraws when the host has gone.
    auto self = shared_from_this();
    std::weak_ptr<View> weakHost = host.weak_from_this();
    // take() may call back before it returns, when m_turn is not assigned yet. The flag makes such
    // a call do nothing, and the shown() test below presents instead; a later call does the
    // presenting itself.
    auto taking = std::make_shared<bool>(true);
    m_turn = ModalTurn::take(host, [self, weakHost, taking, animated] {
        if (*taking)
            return;
        if (auto shownOn = weakHost.lock())
            self->presentNow(*shownOn, animated);
        else
            self->endTurn();
    });
    *taking = false;
    if (m_turn->shown())
        presentNow(host, animated);
}

void AlertController::endTurn()
{
    // The member is emptied before end() runs, so a repeated or nested call finds no turn and the
    // turn is ended once.
    if (auto turn = std::move(m_turn))
        turn->end();
}

void AlertController::presentNow(View& host, bool animated)
{
    // Makes a controller that was answered before usable again. The button slots must exist before
    // a panel is built, because makeButton() writes to them by index.
    m_choosing = false;
    m_buttons.assign(m_actions.size(), {});
    if (m_style == AlertStyle::ActionSheet && m_anchorView)
        presentAsPopover(animated);
    else
        presentOverScreen(host, animated);
}

void AlertController::presentAsPopover(bool animated)
{
    std::weak_ptr<AlertController> weak = weak_from_this();
    auto panel = buildSheetPanel(kPopoverWidth, false);
    m_panel = panel;
    m_popover = PopoverController::create(panel);
    m_popover->onKey = [weak](const KeyPress& key) {
        auto self = weak.lock();
        return self && self->answerKey(key);
    };
    // A tap outside is the cancel; the delegate lives as long as this controller.
    auto cancel = std::make_shared<PopoverCancel>([weak] {
        // Runs the handler directly instead of through choose(), as the popover is already closed
        // and there is nothing left to dismiss.
        auto self = weak.lock();
        if (self && self->cancelIndex() >= 0 && self->m_actions[static_cast<std::size_t>(self->cancelIndex())].handler)
            self->m_actions[static_cast<std::size_t>(self->cancelIndex())].handler();
    });
    m_popover->setDelegate(cancel);
    m_popoverCancel = cancel;
    m_popover->onGone = [weak] {
        if (auto self = weak.lock())
            self->endTurn();
    };
    m_popover->presentFromRect(m_anchorRect, *m_anchorView, m_anchorArrows, animated);
}

void AlertController::presentOverScreen(View& host, bool animated)
{
    std::weak_ptr<AlertController> weak = weak_from_this();
    // isPresented() and dismiss() look at m_popover first, so one left from an earlier
    // presentation would answer in place of this overlay.
    m_popover.reset();
    auto overlay = std::make_shared<PresentationOverlay>();
    overlay->setBackgroundColor(Color { 0, 0, 0, 0.4f });
    // The overlay keeps the controller alive while it is up, so the caller may let go of its own
    // pointer. The controller holds the overlay weakly in return, which avoids a cycle.
    overlay->owner = shared_from_this();
    overlay->onKey = [weak](const KeyPress& key) {
        auto self = weak.lock();
        return self && self->answerKey(key);
    };
    overlay->onGone = [weak] {
        if (auto self = weak.lock())
            self->endTurn();
    };
    // An alert ignores taps outside and so has to be answered; a sheet takes them as the cancel,
    // if it has one.
    if (m_style == AlertStyle::ActionSheet)
        overlay->onTapOutside = [weak] {
            if (auto self = weak.lock(); self && self->cancelIndex() >= 0)
                self->choose(self->cancelIndex());
        };
    // Shown before the panel is built, because the panel's width and position come from the
    // overlay's bounds.
    overlay->showOver(host, animated);
    const Rect area = overlay->bounds();
    std::shared_ptr<View> panel;
    if (m_style == AlertStyle::Alert) {
        panel = buildAlertPanel();
        performWithoutAnimation([&] { panel->setCenter(area.center()); });
    } else {
        // An area 390 wide gives 374, and one 768 wide is held at 400.
        const double width = std::min(area.width() - 2 * kSheetMargin, kSheetMaxWidth);
        panel = buildSheetPanel(width, true);
        const double h = panel->bounds().height();
        performWithoutAnimation([&] { panel->setCenter({ area.midX(), area.maxY() - kSheetMargin - h / 2 }); });
        // Moving the panel down by its height plus the margin puts its top edge on the lower edge
        // of the area, just out of sight. That start is set without animation, so only the way
        // back up is animated.
        if (animated) {
            // Rises from below the screen.
            performWithoutAnimation([&] { panel->setTransform(AffineTransform::makeTranslation(0, h + kSheetMargin)); });
            animate(PresentationOverlay::kFadeDuration, 0, AnimationCurve::EaseOut, [&] { panel->setTransform({}); });
        }
    }
    overlay->addSubview(panel);
    m_overlay = overlay;
    m_panel = panel;
}

// Handles a waiting alert, then a popover, then an overlay. The completion is called at once when
// there is nothing on screen to close.
void AlertController::dismiss(bool animated, std::function<void()> completion)
{
    if (isWaiting()) {
        // Withdrawn before it was shown.
        endTurn();
        if (completion)
            completion();
        return;
    }
    if (m_popover) {
        m_popover->dismiss(animated, std::move(completion));
        return;
    }
    auto overlay = m_overlay.lock();
    if (!overlay) {
        if (completion)
            completion();
        return;
    }
    overlay->dismiss(animated, std::move(completion));
}

void AlertController::choose(int index)
{
    // Once a choice is made, m_choosing stays set until the next presentation, so a second tap
    // during the fade cannot run another handler.
    if (m_choosing || index < 0 || index >= static_cast<int>(m_actions.size()) || !isPresented())
        return;
    m_choosing = true;
    auto handler = m_actions[static_cast<std::size_t>(index)].handler;
    // Closing can drop the overlay's hold on the controller, so the completion keeps it alive
    // until the handler has run. By then the alert is dismissed.
    auto keep = shared_from_this();
    dismiss(true, [keep, handler] {
        if (handler)
            handler();
    });
}

// Returns true when the key was used. Both the overlay and the popover pass their keys here.
bool AlertController::answerKey(const KeyPress& key)
{
    const int n = static_cast<int>(m_actions.size());
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // A preferred index outside the actions counts as none. The fallback answers where the
        // choice is plain: a cancel with one other action picks the other, while two ordinary
        // actions pick nothing and leave the key unused.
        int index = m_preferred >= 0 && m_preferred < n ? m_preferred : -1;
        if (index < 0) {
            // The one button that is not a cancel, or the only button at all.
            std::vector<int> others;
            for (int i = 0; i < n; ++i)
                if (i != cancelIndex())
                    others.push_back(i);
            if (others.size() == 1)
                index = others.front();
            else if (n == 1)
                index = 0;
        }
        if (index < 0)
            return false;
        choose(index);
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        // Escape picks the cancel, or the sole button of an alert. Otherwise it closes without
        // running any handler, and the key counts as used in each case.
        if (cancelIndex() >= 0)
            choose(cancelIndex());
        else if (n == 1 && m_style == AlertStyle::Alert)
            choose(0);
        else
            dismiss(true);
        return true;
    }
    return false;
}

} // namespace rodozidi
