// A panel that points at an anchor rectangle with an arrow, over everything
// else. A tap outside it (or Escape) asks the delegate whether it may close;
// if so it fades out and the delegate hears that it closed. Closing it in
// code asks and tells nobody.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/Responder.h"

#include <functional>
#include <memory>

namespace rodozidi {

class PopoverController;
class PresentationOverlay;
class View;

// The side of the panel the arrow is on: Up means the arrow points up at an
// anchor above the panel.
using PopoverArrowDirections = unsigned;
namespace PopoverArrow {
inline constexpr PopoverArrowDirections Up = 1u << 0;
inline constexpr PopoverArrowDirections Down = 1u << 1;
inline constexpr PopoverArrowDirections Left = 1u << 2;
inline constexpr PopoverArrowDirections Right = 1u << 3;
inline constexpr PopoverArrowDirections Any = Up | Down | Left | Right;
}

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController&) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController&) {}
};

// Where a panel of `content` size goes next to `anchor` inside `container`,
// and where its arrow points from (in the container's coordinates).
struct PopoverPlacement {
    Rect panel;
    PopoverArrowDirections arrow { PopoverArrow::Up };
    Point arrowTip;
};
PopoverPlacement placePopover(const Rect& anchor, Size content, const Rect& container, PopoverArrowDirections allowed);

class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    static constexpr double kArrowLength = 13;
    static constexpr double kMargin = 10;
    static constexpr double kCornerRadius = 13;

    static std::shared_ptr<PopoverController> create(std::shared_ptr<View> content);
    explicit PopoverController(std::shared_ptr<View> content);
    ~PopoverController();

    const std::shared_ptr<View>& contentView() const { return m_content; }
    // The content's own size unless set.
    Size contentSize() const;
    void setContentSize(Size size) { m_contentSize = size; }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // `rect` is in `view`'s coordinates; the popover covers the top of its tree.
    void presentFromRect(const Rect& rect, View& view, PopoverArrowDirections arrows, bool animated);
    void dismiss(bool animated, std::function<void()> completion = {});
    bool isPopoverVisible() const;
    PopoverArrowDirections arrowDirection() const { return m_placement.arrow; }
    // The panel with its arrow, in the overlay (for tests and screenshots).
    std::shared_ptr<View> panelView() const;

    // A tap outside or Escape: ask, close, tell.
    void dismissFromOutside();
    // Keys other than Escape, for what the popover holds (an action list).
    std::function<bool(const KeyPress&)> onKey;
    // Runs each time a shown popover has left the screen.
    std::function<void()> onGone;

private:
    std::shared_ptr<View> m_content;
    Size m_contentSize;
    std::weak_ptr<PopoverControllerDelegate> m_delegate;
    std::weak_ptr<PresentationOverlay> m_overlay;
    std::weak_ptr<View> m_panel;
    PopoverPlacement m_placement;
};

} // namespace rodozidi
