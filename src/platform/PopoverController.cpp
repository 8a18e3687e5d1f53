/*
 * Places a panel with an arrow beside an anchor rectangle and shows it in a PresentationOverlay
 * above the whole view tree. presentFromRect shows the overlay, lets placePopover choose a side in
 * the overlay's coordinates, then builds the panel and puts the content in its body. While shown,
 * the overlay owns the controller, and the controller holds the overlay and panel only weakly.
 * Outside taps and Escape go through dismissFromOutside, which consults the delegate; a direct
 * dismiss does not.
 */
#include "platform/PopoverController.h"

#include "platform/PresentationOverlay.h"
#include "platform/QtConvert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace rodozidi {

namespace {

// Half the width of the arrow's base; with the corner radius it sets how near the panel's corner
// the tip may come.
constexpr double kArrowHalfWidth = 13;
const Color kPanelColor = Color::grey(0.97f);
const Color kEdgeColor = Color::grey(0.75f);

// The rounded panel and its arrow, drawn as one shape.
class PopoverPanel final : public PresentationPanel {
public:
    PopoverPanel(const Rect& frame, PopoverArrowDirections arrow, Point tip, Color fill)
        : PresentationPanel(frame)
        , m_arrow(arrow)
        , m_tip(tip)
        , m_fill(fill)
    {
        // The corners and the strip beside the arrow stay unpainted, so the panel does not fill
        // its frame.
        opaque = false;
    }

    // The part of the panel under the arrow's base holds the content.
    Rect body() const
    {
        // The frame includes the arrow's strip, which is cut off on the arrow's side. A 320 x 253
        // panel with its arrow up has a 320 x 240 body starting at y 13.
        const double a = PopoverController::kArrowLength;
        Rect b = bounds();
        if (m_arrow == PopoverArrow::Up)
            return { b.minX(), b.minY() + a, b.width(), b.height() - a };
        if (m_arrow == PopoverArrow::Down)
            return { b.minX(), b.minY(), b.width(), b.height() - a };
        if (m_arrow == PopoverArrow::Left)
            return { b.minX() + a, b.minY(), b.width() - a, b.height() };
        return { b.minX(), b.minY(), b.width() - a, b.height() };
    }

    void drawRect(QPainter& painter, const Rect&) override
    {
        const Rect r = body();
        QPainterPath shape;
        shape.addRoundedRect(toQRectF(r), PopoverController::kCornerRadius, PopoverController::kCornerRadius);
        // The arrow's base sits on the body's edge, centred under the tip.
        const double w = kArrowHalfWidth;
        // Tip first, then the two ends of the base. The base is sunk one unit into the body so
        // that the two shapes overlap when united.
        std::array<QPointF, 3> arrow;
        const QPointF tip = toQPointF(m_tip);
        if (m_arrow == PopoverArrow::Up)
            arrow = { tip, QPointF(tip.x() - w, r.minY() + 1), QPointF(tip.x() + w, r.minY() + 1) };
        else if (m_arrow == PopoverArrow::Down)
            arrow = { tip, QPointF(tip.x() - w, r.maxY() - 1), QPointF(tip.x() + w, r.maxY() - 1) };
        else if (m_arrow == PopoverArrow::Left)
            arrow = { tip, QPointF(r.minX() + 1, tip.y() - w), QPointF(r.minX() + 1, tip.y() + w) };
        else
            arrow = { tip, QPointF(r.maxX() - 1, tip.y() - w), QPointF(r.maxX() - 1, tip.y() + w) };
        QPainterPath pointer;
        pointer.addPolygon(QPolygonF({ arrow[0], arrow[1], arrow[2], arrow[0] }));
        // One outline for both, so that the edge line does not run across the arrow's base.
        shape = shape.united(pointer);
        painter.setPen(QPen(toQColor(kEdgeColor), 1));
        painter.setBrush(toQColor(m_fill));
        painter.drawPath(shape);
    }

private:
    PopoverArrowDirections m_arrow;
    Point m_tip; // in the panel's coordinates
    Color m_fill;
};

} // namespace

// Takes the first allowed side with enough room, in the order Up, Down, Left, Right. The panel's
// arrow side then lies on the anchor's edge, and so does the tip.
PopoverPlacement placePopover(const Rect& anchor, Size content, const Rect& container, PopoverArrowDirections allowed)
{
    const double a = PopoverController::kArrowLength, m = PopoverController::kMargin;
    // With no known direction bit no side could be picked, and chosen would still be null when it
    // is read.
    if (!(allowed & PopoverArrow::Any))
        allowed = PopoverArrow::Any;
    // Room on each side of the anchor.
    struct Side {
        PopoverArrowDirections arrow;
        double room;
        double needed;
    };
    // Room is the gap between anchor and container edge, less the margin. In a container 1024 high
    // with an anchor from y 900 to 940, 74 is left below and 890 above. Content 240 high needs
    // 253, so Up is passed over and Down is taken if allowed.
    const std::array<Side, 4> sides = { {
        { PopoverArrow::Up, container.maxY() - anchor.maxY() - m, content.height + a },
        { PopoverArrow::Down, anchor.minY() - container.minY() - m, content.height + a },
        { PopoverArrow::Left, container.maxX() - anchor.maxX() - m, content.width + a },
        { PopoverArrow::Right, anchor.minX() - container.minX() - m, content.width + a },
    } };
    const Side* chosen = nullptr;
    for (const Side& s : sides)
        if ((s.arrow & allowed) && s.room >= s.needed) {
            chosen = &s;
            break;
        }
    // The largest difference is the smallest shortfall; on a tie the earlier side stays.
    if (!chosen) // nothing fits: the roomiest allowed side
        for (const Side& s : sides)
            if ((s.arrow & allowed) && (!chosen || s.room - s.needed > chosen->room - chosen->needed))
                chosen = &s;
    PopoverPlacement p;
    p.arrow = chosen->arrow;
    const bool vertical = p.arrow == PopoverArrow::Up || p.arrow == PopoverArrow::Down;
    // The arrow adds its length only along the axis it points on.
    const Size size = vertical ? Size { content.width, content.height + a } : Size { content.width + a, content.height };
    // Centred on the anchor across the arrow, kept inside the margins.
    const auto across = [&](double centre, double length, double lo, double hi) {
        // A panel 320 wide centred at 50 in a container from 0 to 768 would start at -110 and is
        // moved to 10. The inner max keeps the upper bound from dropping below the lower one,
        // which std::clamp does not allow; a panel too long for the container starts at the low
        // margin.
        return std::clamp(centre - length / 2, lo + m, std::max(lo + m, hi - m - length));
    };
    if (vertical) {
        const double x = across(anchor.midX(), size.width, container.minX(), container.maxX());
        const double y = p.arrow == PopoverArrow::Up ? anchor.maxY() : anchor.minY() - size.height;
        p.panel = { x, y, size.width, size.height };
        const double inset = PopoverController::kCornerRadius + kArrowHalfWidth;
        // The tip follows the anchor's middle but stays 26 from the panel's ends, clear of the
        // rounded corners. With the panel at x 10 and the anchor's middle at 20, the tip goes to
        // 36. A panel too narrow for both insets keeps the one at its start.
        p.arrowTip = { std::clamp(anchor.midX(), x + inset, std::max(x + inset, x + size.width - inset)),
                       p.arrow == PopoverArrow::Up ? anchor.maxY() : anchor.minY() };
    } else {
        const double y = across(anchor.midY(), size.height, container.minY(), container.maxY());
        const double x = p.arrow == PopoverArrow::Left ? anchor.maxX() : anchor.minX() - size.width;
        p.panel = { x, y, size.width, size.height };
        const double inset = PopoverController::kCornerRadius + kArrowHalfWidth;
        p.arrowTip = { p.arrow == PopoverArrow::Left ? anchor.maxX() : anchor.minX(),
                       std::clamp(anchor.midY(), y + inset, std::max(y + inset, y + size.height - inset)) };
    }
    return p;
}

std::shared_ptr<PopoverController> PopoverController::create(std::shared_ptr<View> content)
{
    return std::make_shared<PopoverController>(std::move(content));
}

PopoverController::PopoverController(std::shared_ptr<View> content)
    : m_content(std::move(content))
{
}

PopoverController::~PopoverController() = default;

Size PopoverController::contentSize() const
{
    // A set size counts only when both sides are positive.
    if (m_contentSize.width > 0 && m_contentSize.height > 0)
        return m_contentSize;
    return m_content ? m_content->bounds().size : Size { 320, 240 };
}

bool PopoverController::isPopoverVisible() const
{
    auto overlay = m_overlay.lock();
    // A fading overlay is still in the tree, so it has to be ruled out separately.
    return overlay && overlay->superview() && !overlay->isDismissing();
}

std::shared_ptr<View> PopoverController::panelView() const { return m_panel.lock(); }

void PopoverController::presentFromRect(const Rect& rect, View& view, PopoverArrowDirections arrows, bool animated)
{
    // Closed without a fade, so the old overlay has left the tree and onGone has run before the
    // new one is built.
    if (isPopoverVisible())
        dismiss(false);
    auto overlay = std::make_shared<PresentationOverlay>();
    overlay->modal = false;
    // The overlay stores these callbacks, so they hold the controller weakly; owner below is the
    // one strong hold.
    std::weak_ptr<PopoverController> weak = weak_from_this();
    overlay->onTapOutside = [weak] {
        if (auto self = weak.lock())
            self->dismissFromOutside();
    };
    overlay->onKey = [weak](const KeyPress& key) {
        auto self = weak.lock();
        if (!self)
            return false;
        if (key.key() == Qt::Key_Escape) {
            self->dismissFromOutside();
            return true;
        }
        return self->onKey && self->onKey(key);
    };
    // Keeps the controller alive while it is shown, even if the presenter lets go of it. The
    // controller must be held by a shared_ptr, or shared_from_this throws.
    overlay->owner = shared_from_this();
    overlay->onGone = [weak] {
        if (auto self = weak.lock(); self && self->onGone)
            self->onGone();
    };
    // Must come before the placement: it gives the overlay its size and its place in the tree,
    // which the conversion and the container bounds rely on.
    overlay->showOver(view, animated);
    // The anchor in the overlay's coordinates.
    const Rect anchor = view.convertRect(rect, overlay.get());
    m_placement = placePopover(anchor, contentSize(), overlay->bounds(), arrows);
    const Point tipInPanel = m_placement.arrowTip - m_placement.panel.origin;
    // The arrow wears the content's colour, so that the two look as one.
    const auto background = m_content ? m_content->backgroundColor() : std::nullopt;
    // A translucent background is made solid; a missing or fully clear one gives way to the
    // panel's grey.
    const Color fill = background && background->a > 0 ? Color { background->r, background->g, background->b, 1 } : kPanelColor;
    auto panel = std::make_shared<PopoverPanel>(m_placement.panel, m_placement.arrow, tipInPanel, fill);
    if (m_content) {
        // This size equals the body's, since placePopover added only the arrow to it. An animation
        // running around the call must not make the content slide into place.
        performWithoutAnimation([&] { m_content->setFrame({ panel->body().origin, contentSize() }); });
        m_content->setCornerRadius(kCornerRadius);
        m_content->setClipsToBounds(true);
        panel->addSubview(m_content);
    }
    overlay->addSubview(panel);
    m_overlay = overlay;
    m_panel = panel;
}

void PopoverController::dismiss(bool animated, std::function<void()> completion)
{
    auto overlay = m_overlay.lock();
    // With nothing to close, or a fade already under way, the completion runs at once, in the
    // second case before the fade is over.
    if (!overlay || overlay->isDismissing()) {
        if (completion)
            completion();
        return;
    }
    overlay->dismiss(animated, std::move(completion));
}

void PopoverController::dismissFromOutside()
{
    if (!isPopoverVisible())
        return;
    // Holds the controller while the delegate answers and, through the completion, until it has
    // been told; the overlay gives up its own hold as it closes.
    auto keep = shared_from_this();
    auto delegate = m_delegate.lock();
    if (delegate && !delegate->popoverControllerShouldDismissPopover(*this))
        return;
    // Looked up again when the popover has closed, so a delegate that went away during the fade is
    // skipped.
    std::weak_ptr<PopoverControllerDelegate> weakDelegate = m_delegate;
    dismiss(true, [weakDelegate, keep] {
        if (auto d = weakDelegate.lock())
            d->popoverControllerDidDismissPopover(*keep);
    });
}

} // namespace rodozidi
