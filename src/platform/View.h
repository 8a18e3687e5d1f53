// A node of our view tree: geometry (center, bounds, transform about the
// anchor point), look (alpha, background, corner radius, border, clipping),
// ordered subviews, hit testing, touch handling, custom drawing and layout.
// Views are shared (std::shared_ptr); the superview link does not own.
#pragma once

#include "platform/Animation.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Transform3D.h"
#include "platform/Responder.h"

#include <QImage>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace rodozidi {

class Event;
class GestureRecognizer;
class LayerAnimation;
class LayerAnimationSet;
class Touch;
class ViewController;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Which edges and sides follow the superview when its size changes.
using AutoresizingMask = unsigned;
namespace Autoresizing {
inline constexpr AutoresizingMask None = 0;
inline constexpr AutoresizingMask FlexibleLeftMargin = 1u << 0;
inline constexpr AutoresizingMask FlexibleWidth = 1u << 1;
inline constexpr AutoresizingMask FlexibleRightMargin = 1u << 2;
inline constexpr AutoresizingMask FlexibleTopMargin = 1u << 3;
inline constexpr AutoresizingMask FlexibleHeight = 1u << 4;
inline constexpr AutoresizingMask FlexibleBottomMargin = 1u << 5;
}

class View : public std::enable_shared_from_this<View>, public Responder {
public:
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template<class T = View, class... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // --- geometry (model values) -------------------------------------------
    // The frame is the bounding box of the transformed bounds in the
    // superview; setting it sets the bounds size and the center.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);
    // In unit coordinates of the bounds; (0.5, 0.5) is the middle. Changing it
    // keeps the center, so the view moves, as on the platform.
    Point anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(Point anchor);
    // The bounds origin: what a scrolling view shows at its top left.
    Point contentOffset() const { return m_bounds.origin; }
    void setContentOffset(Point offset);
    // The layer's 3-D transform; the view's transform is its flat picture.
    // Setting the view's transform sets this to the same flat map.
    const Transform3D& layerTransform() const { return m_layerTransform; }
    void setLayerTransform(const Transform3D& transform);
    // Applied to the subviews when this view's bounds size changes.
    AutoresizingMask autoresizingMask { Autoresizing::None };

    // --- look ---------------------------------------------------------------
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(Color color);
    // A hint only; drawing does not depend on it.
    bool opaque { true };
    int tag { 0 };

    // Content produced elsewhere (an engine's frame, a GL demo), drawn
    // stretched over the bounds beneath the view's own drawing.
    void setContents(const QImage& image);
    // The same for content that differs from the contents shown before only
    // inside `changed` (bounds coordinates; main thread): when nothing else
    // changed, a window redraws just those parts.
    void setContents(const QImage& image, const std::vector<Rect>& changed);
    const QImage& contents() const { return m_contents; }
    // The contents taken out without a redraw, for a caller that writes
    // them again in place and gives them back with their changes.
    QImage takeContents() { return std::exchange(m_contents, QImage()); }
    // Large contents that change by parts (an engine's frames): the renderer
    // keeps them scaled to the device once and scales again only what
    // changed, instead of scaling all of them on every paint.
    bool keepsScaledContents { false };
    struct ScaledContents {
        QImage image; // device pixels, drawn unscaled
        const uchar* source { nullptr };
        QSize sourceSize;
        bool whole { true };
        bool opaque { false }; // every pixel of image has alpha 255
        std::vector<Rect> changed; // bounds coordinates, unless whole
    };
    ScaledContents& scaledContents() const { return m_scaled; }

    // --- touches -------------------------------------------------------------
    bool userInteractionEnabled { true };
    bool multipleTouchEnabled { false };
    bool exclusiveTouch { false };

    // The deepest visible, interactive view under `point` (own coordinates).
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event = nullptr);
    // Whether `point` counts as inside; override to grow or shrink the area.
    virtual bool pointInside(Point point, const Event* event = nullptr) const;

    // By default touches go on to the view controller, then the superview.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // Recognisers see the touches of this view and of its subviews first.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }
    // A key the window offers to every view, front to back, when nothing
    // focused took it: the key stand-ins of the recognisers answer here.
    virtual bool performKeyCommand(const KeyPress& key);

    // --- responder chain -----------------------------------------------------------
    Responder* nextResponder() const override;

    // --- hierarchy -----------------------------------------------------------
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, int index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    // The first view with that tag in this subtree (this view included).
    std::shared_ptr<View> viewWithTag(int tag);
    ViewController* viewController() const { return m_viewController; }

    // --- coordinates (model values) ------------------------------------------
    // Own coordinates to the superview's.
    AffineTransform transformToSuperview() const;
    // Own coordinates to the top of the tree (the window's coordinates).
    AffineTransform transformToWindow() const;
    // `to` = nullptr means window coordinates.
    Point convertPoint(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRect(const Rect& rect, const View* to) const;

    // --- what is shown now (animations applied) -----------------------------
    double presentedAlpha() const;
    Point presentedCenter() const;
    Rect presentedBounds() const;
    AffineTransform presentedTransform() const;
    std::optional<Color> presentedBackgroundColor() const;
    Rect presentedFrame() const;
    AffineTransform presentedTransformToSuperview() const;
    Transform3D presentedLayerTransform() const;
    bool isAnimating() const;
    // Stops running animations (view and layer ones); their blocks complete
    // with finished = false.
    void removeAllAnimations();

    // --- layer animations -----------------------------------------------------
    // A copy of `animation` runs under `key`, replacing one already there.
    void addAnimation(const LayerAnimation& animation, const std::string& key);
    void removeAnimation(const std::string& key);
    const LayerAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;

    // --- drawing and layout --------------------------------------------------
    // Draws the view's own content in its bounds coordinates; the painter is
    // already placed, clipped where the view clips, and at the view's alpha.
    virtual void drawRect(QPainter& painter, const Rect& rect);
    // Drawn after the subviews, beneath the border (scroll indicators).
    virtual void drawAboveSubviews(QPainter&, const Rect&) {}
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    void clearNeedsDisplay() { m_needsDisplay = false; }

    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();

    // Hooks around moves in the tree.
    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}

    // Size that fits the content (labels, switches); the bounds size by default.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Something in some tree changed since the last frame was drawn.
    static bool treeChanged();
    static void clearTreeChanged();
    // For things drawn from the clock (spinners) that change without a setter.
    static void markChangedFromOutside() { markChanged(); }
    // Parts of contents set with their changes since the last take, in the
    // bounds coordinates of their views; they say nothing while treeChanged().
    struct ContentChange {
        const View* view; // a view on its way out takes its own away
        Rect rect;
    };
    static std::vector<ContentChange> takeContentChanges();
    // Called when the first change after a take arrives (any thread): a
    // window that stopped its frames at idle starts them again.
    static void setChangeHook(void (*hook)());
    // Runs `change`, which alters only what the view draws inside its own
    // bounds (its alpha, its image): a window repaints that part alone
    // instead of the whole tree. Main thread.
    void changeInPlace(const std::function<void()>& change);

protected:
    static void markChanged();

private:
    friend class ViewController;
    friend class AnimationTransaction;
    friend class LayerAnimationSet;

    AnimatedValue modelValue(AnimatedProperty property) const;
    AnimatedValue presentedValue(AnimatedProperty property) const;
    // Called by every animatable setter before it changes the model value.
    void willChange(AnimatedProperty property);
    std::optional<PropertyAnimation>& animationSlot(AnimatedProperty property)
    {
        return m_animations[static_cast<int>(property)];
    }
    void attach(const std::shared_ptr<View>& view, int index);
    void resizeSubviews(Size oldSize);

    Point m_center;
    Rect m_bounds;
    AffineTransform m_transform;
    Transform3D m_layerTransform;
    Point m_anchorPoint { 0.5, 0.5 };
    double m_alpha { 1 };
    bool m_hidden { false };
    std::optional<Color> m_backgroundColor;
    bool m_clipsToBounds { false };
    double m_cornerRadius { 0 };
    double m_borderWidth { 0 };
    Color m_borderColor { Color::black() };
    QImage m_contents;
    mutable ScaledContents m_scaled;

    View* m_superview { nullptr };
    ViewController* m_viewController { nullptr };
    std::vector<std::shared_ptr<View>> m_subviews;
    bool m_needsDisplay { true };
    bool m_needsLayout { true };

    std::array<std::optional<PropertyAnimation>, static_cast<int>(AnimatedProperty::Count)> m_animations;
    std::unique_ptr<LayerAnimationSet> m_layerAnimations;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
};

} // namespace rodozidi
