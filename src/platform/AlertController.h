// Alerts and action sheets: a title, a message and buttons with styles.
// An alert is a box in the middle over a dimmed screen; an action sheet
// rises from the bottom, or, given a popover anchor (tablets), points at it
// as a popover without its cancel button (a tap outside is the cancel).
// Choosing a button closes the dialog (animated) and then runs the button's
// handler. Return chooses the preferred button (or the only one that is not
// a cancel); Escape chooses the cancel button.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/PopoverController.h"
#include "platform/PresentationOverlay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class Button;
class View;

enum class AlertStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style { AlertActionStyle::Default };
    std::function<void()> handler;
};

class AlertController : public std::enable_shared_from_this<AlertController> {
public:
    static constexpr double kAlertWidth = 270;
    static constexpr double kButtonHeight = 44;
    static constexpr double kSheetRowHeight = 50;
    static constexpr double kPopoverWidth = 300;

    static std::shared_ptr<AlertController> create(std::string title, std::string message, AlertStyle style);
    AlertController(std::string title, std::string message, AlertStyle style);
    ~AlertController();

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    AlertStyle style() const { return m_style; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }
    // Index into actions(), or -1.
    void setPreferredAction(int index) { m_preferred = index; }

    // Shown as a popover pointing at `rect` of `view` (action sheets only).
    void setPopoverAnchor(std::shared_ptr<View> view, const Rect& rect,
                          PopoverArrowDirections arrows = PopoverArrow::Any);
    bool hasPopoverAnchor() const { return m_anchorView != nullptr; }

    // Covers the top of `host`'s tree; while another alert, sheet or card is
    // shown there, it waits until the ones before it have gone.
    void present(View& host, bool animated);
    void dismiss(bool animated, std::function<void()> completion = {});
    bool isPresented() const;
    // Presented and waiting for its turn.
    bool isWaiting() const { return m_turn && !m_turn->shown(); }
    // As a tap on the button: close, then run the handler.
    void choose(int index);

    // The button of an action (null when it is not shown), and the panel.
    std::shared_ptr<Button> buttonForAction(int index) const;
    std::shared_ptr<View> panelView() const { return m_panel.lock(); }

private:
    void presentNow(View& host, bool animated);
    void endTurn();
    void presentAsPopover(bool animated);
    void presentOverScreen(View& host, bool animated);
    std::shared_ptr<View> buildAlertPanel();
    std::shared_ptr<View> buildSheetPanel(double width, bool withCancel);
    std::shared_ptr<Button> makeButton(int index, const Rect& frame);
    // Title and message above the buttons; returns the height used.
    double addHeading(View& panel, double width, bool sheet);
    bool answerKey(const KeyPress& key);
    int cancelIndex() const;

    std::string m_title;
    std::string m_message;
    AlertStyle m_style;
    std::vector<AlertAction> m_actions;
    int m_preferred { -1 };
    std::shared_ptr<View> m_anchorView;
    Rect m_anchorRect;
    PopoverArrowDirections m_anchorArrows { PopoverArrow::Any };
    std::weak_ptr<PresentationOverlay> m_overlay;
    std::shared_ptr<PopoverController> m_popover;
    std::shared_ptr<PopoverControllerDelegate> m_popoverCancel;
    std::weak_ptr<View> m_panel;
    std::shared_ptr<ModalTurn> m_turn;
    std::vector<std::weak_ptr<Button>> m_buttons;
    bool m_choosing { false };
};

} // namespace rodozidi
