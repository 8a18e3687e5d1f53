/*
 * Keeps a tree of views with their geometry, look, animations, gesture recognizers and touch
 * routing, and records what must be redrawn. Animatable setters call willChange before storing a
 * value, so a new animation can start from what is on screen. The fields then hold the target at
 * once, and the presented getters work out the current look from the start value and the clock.
 * Redraws are tracked for the whole process, as one flag for the tree or a list of changed parts.
 * Subviews are held by shared pointers; the link up to the superview is a plain pointer.
 */
#include "platform/View.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayerAnimationSet.h"
#include "platform/ViewController.h"

#include <algorithm>
#include <atomic>

namespace rodozidi {

namespace {
// Starts true, so a change is reported before anything was marked, and the hook stays quiet until
// the flag is first cleared.
std::atomic<bool> gTreeChanged { true };
// Main thread only, like the partial contents that fill it. Never
// destroyed: views that outlive the statics still take theirs away.
std::vector<View::ContentChange>& contentChanges()
{
    static auto* changes = new std::vector<View::ContentChange>;
    return *changes;
}
// More parts than this are not worth clipping to: the whole tree is drawn.
constexpr size_t kMaxContentChanges = 512;
}

bool View::treeChanged() { return gTreeChanged.load(); }
void View::clearTreeChanged() { gTreeChanged = false; }
namespace {
std::atomic<void (*)()> gChangeHook { nullptr };
void changeArrived()
{
    // The pointer is loaded once, so the test and the call use the same hook even if it is swapped
    // in between.
    if (auto* hook = gChangeHook.load())
        hook();
}
}

void View::markChanged()
{
    // Only the step from false to true calls the hook: three marks in a row after clearTreeChanged
    // call it once.
    if (!gTreeChanged.exchange(true))
        changeArrived();
}
void View::setChangeHook(void (*hook)()) { gChangeHook = hook; }

// Runs a change and records this view's bounds in place of a redraw of the whole tree. The change
// must therefore affect nothing outside those bounds.
void View::changeInPlace(const std::function<void()>& change)
{
    // Read before the change, whose setters may raise the flag themselves. A full redraw that was
    // already due must not be cancelled below.
    const bool wasChanged = gTreeChanged.load();
    change();
    if (wasChanged || contentChanges().size() >= kMaxContentChanges)
        return;
    // Takes back the mark the change itself made; the recorded bounds stand in for it.
    gTreeChanged = false;
    if (contentChanges().empty())
        changeArrived();
    contentChanges().push_back({ this, presentedBounds() });
}

View::View(const Rect& frame)
{
    m_bounds = { 0, 0, frame.width(), frame.height() };
    // A frame at (10, 20) sized 100 by 40 gives a center of (60, 40).
    m_center = { frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2 };
}

View::~View()
{
    // Subviews can outlive this view through other owners, so their plain pointer to it has to be
    // cleared.
    for (auto& view : m_subviews)
        view->m_superview = nullptr;
    if (m_layerAnimations)
        m_layerAnimations->removeAll();
    for (auto& recognizer : m_recognizers)
        recognizer->attach(nullptr);
    // Recorded changes name their view by plain pointer, so this view's entries must go before it
    // does.
    if (!contentChanges().empty())
        std::erase_if(contentChanges(), [this](const ContentChange& change) { return change.view == this; });
}

// --- geometry ----------------------------------------------------------------

AffineTransform View::transformToSuperview() const
{
    // The anchor is taken in bounds coordinates, origin included, moved to zero, transformed
    // around and then placed on the center. With bounds 100 by 50 at origin (0, 30), a middle
    // anchor and center (50, 25), the anchor is (50, 55) and a point at y 50 lands at y 20.
    const Point anchor { m_bounds.origin.x + m_anchorPoint.x * m_bounds.size.width,
                         m_bounds.origin.y + m_anchorPoint.y * m_bounds.size.height };
    return AffineTransform::makeTranslation(-anchor.x, -anchor.y)
        .concat(m_transform)
        .concat(AffineTransform::makeTranslation(m_center.x, m_center.y));
}

AffineTransform View::presentedTransformToSuperview() const
{
    // The same steps as transformToSuperview, with the values that show at this moment instead of
    // the targets.
    const Rect b = presentedBounds();
    const Point c = presentedCenter();
    const Point anchor { b.origin.x + m_anchorPoint.x * b.size.width, b.origin.y + m_anchorPoint.y * b.size.height };
    return AffineTransform::makeTranslation(-anchor.x, -anchor.y)
        .concat(presentedTransform())
        .concat(AffineTransform::makeTranslation(c.x, c.y));
}

Rect View::frame() const
{
    // The bounds origin is left out, so scrolling the content doesn't move the frame. Bounds of
    // 100 by 50 with a middle anchor, scaled by 2 around center (100, 100), give a frame at (0,
    // 50) sized 200 by 100.
    const AffineTransform local = AffineTransform::makeTranslation(-m_anchorPoint.x * m_bounds.size.width,
                                                                   -m_anchorPoint.y * m_bounds.size.height)
                                      .concat(m_transform)
                                      .concat(AffineTransform::makeTranslation(m_center.x, m_center.y));
    return local.apply(Rect { 0, 0, m_bounds.size.width, m_bounds.size.height });
}

Rect View::presentedFrame() const
{
    const Rect b = presentedBounds();
    const Point c = presentedCenter();
    const AffineTransform local = AffineTransform::makeTranslation(-m_anchorPoint.x * b.size.width,
                                                                   -m_anchorPoint.y * b.size.height)
                                      .concat(presentedTransform())
                                      .concat(AffineTransform::makeTranslation(c.x, c.y));
    return local.apply(Rect { 0, 0, b.size.width, b.size.height });
}

void View::setFrame(const Rect& frame)
{
    // The frame as if untransformed: its size becomes the bounds size and the
    // anchor point lands on the matching point of the rectangle.
    const Rect r { frame.minX(), frame.minY(), frame.width(), frame.height() };
    // The old bounds origin is kept, so a scrolled view stays scrolled. Both setters go through
    // willChange, so a frame set inside a transaction animates as bounds and center.
    setBounds({ m_bounds.origin, r.size });
    setCenter({ r.origin.x + m_anchorPoint.x * r.size.width, r.origin.y + m_anchorPoint.y * r.size.height });
}

void View::setBounds(const Rect& bounds)
{
    const Rect b { bounds.origin, Size { bounds.width(), bounds.height() } };
    const Size oldSize = m_bounds.size;
    if (b.size != oldSize)
        setNeedsLayout();
    willChange(AnimatedProperty::Bounds);
    m_bounds = b;
    // Runs after the store, because resizeSubviews reads the new size from m_bounds.
    if (b.size != oldSize)
        resizeSubviews(oldSize);
}

namespace {
// Shares `delta` among the flexible parts in proportion to their sizes
// (equally when they are all zero); returns the new (lead, size).
std::pair<double, double> resizeAxis(double lead, double size, double trail, double delta, bool flexLead,
                                     bool flexSize, bool flexTrail)
{
    const int count = int(flexLead) + int(flexSize) + int(flexTrail);
    if (count == 0 || delta == 0)
        return { lead, size };
    // With lead 10, size 80, trail 10 and a delta of 50, all flexible, the total is 100 and the
    // result is lead 15 and size 120, which leaves 15 for the trail.
    const double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    const auto share = [&](bool flexible, double part) {
        if (!flexible)
            return 0.0;
        return total > 0 ? delta * part / total : delta / count;
    };
    // Shrinking stops at zero: a size of 80 that alone takes a delta of -100 becomes 0, not -20.
    return { lead + share(flexLead, lead), std::max(0.0, size + share(flexSize, size)) };
}
} // namespace

void View::resizeSubviews(Size oldSize)
{
    const Size now = m_bounds.size;
    for (auto& view : m_subviews) {
        const AutoresizingMask m = view->autoresizingMask;
        if (m == Autoresizing::None)
            continue;
        // The trailing margin below is measured against the old size. When the parent grows from
        // 200 to 300 and a subview spans 50 to 150 with only its width flexible, the width becomes
        // 200 and both margins stay 50.
        const Rect f = view->frame();
        const auto [x, w] = resizeAxis(f.minX(), f.width(), oldSize.width - f.maxX(), now.width - oldSize.width,
                                       m & Autoresizing::FlexibleLeftMargin, m & Autoresizing::FlexibleWidth,
                                       m & Autoresizing::FlexibleRightMargin);
        const auto [y, h] = resizeAxis(f.minY(), f.height(), oldSize.height - f.maxY(),
                                       now.height - oldSize.height, m & Autoresizing::FlexibleTopMargin,
                                       m & Autoresizing::FlexibleHeight, m & Autoresizing::FlexibleBottomMargin);
        view->setFrame({ x, y, w, h });
    }
}

void View::setCenter(Point center)
{
    willChange(AnimatedProperty::Center);
    m_center = center;
}

void View::setTransform(const AffineTransform& transform)
{
    willChange(AnimatedProperty::Transform);
    m_transform = transform;
    // Keeps the layer's transform in step; any depth set earlier through setLayerTransform is
    // replaced by the flat one.
    m_layerTransform = Transform3D::makeAffine(transform);
}

void View::setLayerTransform(const Transform3D& transform)
{
    // Must come first, since setTransform overwrites m_layerTransform with the flattened form. The
    // next line then puts the full transform back.
    setTransform(transform.affine());
    m_layerTransform = transform;
}

void View::setAnchorPoint(Point anchor)
{
    // The center isn't adjusted, so a view of nonzero size moves within its superview when the
    // anchor changes.
    m_anchorPoint = anchor;
    markChanged();
}

// Scrolling is a move of the bounds origin. The size stays the same, so it asks for no layout and
// resizes no subviews, yet it can animate like other bounds changes.
void View::setContentOffset(Point offset) { setBounds({ offset, m_bounds.size }); }

// --- look --------------------------------------------------------------------

void View::setAlpha(double alpha)
{
    willChange(AnimatedProperty::Alpha);
    m_alpha = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    markChanged();
}

void View::setBackgroundColor(std::optional<Color> color)
{
    willChange(AnimatedProperty::BackgroundColor);
    m_backgroundColor = color;
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    markChanged();
}

void View::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    markChanged();
}

void View::setBorderWidth(double width)
{
    m_borderWidth = std::max(0.0, width);
    markChanged();
}

void View::setBorderColor(Color color)
{
    m_borderColor = color;
    markChanged();
}

void View::setContents(const QImage& image)
{
    m_contents = image;
    // A new image replaces everything, so the parts gathered so far no longer matter.
    m_scaled.whole = true;
    m_scaled.changed.clear();
    markChanged();
}

void View::setContents(const QImage& image, const std::vector<Rect>& changed)
{
    m_contents = image;
    // Two records are kept: m_scaled gathers parts for this view's own scaled copy, and
    // contentChanges gathers them for drawing. Once the copy is marked whole, single parts add
    // nothing to it.
    if (keepsScaledContents && !m_scaled.whole) {
        if (m_scaled.changed.size() + changed.size() > kMaxContentChanges) {
            m_scaled.whole = true;
            m_scaled.changed.clear();
        } else {
            m_scaled.changed.insert(m_scaled.changed.end(), changed.begin(), changed.end());
        }
    }
    // The limit covers all views together. Past it the tree is marked instead: with 500 parts
    // recorded, 13 more would make 513 and cause a full redraw.
    if (contentChanges().size() + changed.size() > kMaxContentChanges) {
        markChanged();
        return;
    }
    // A full redraw is already due and covers these parts.
    if (gTreeChanged)
        return;
    // The contents are stretched over the bounds and filtered: a changed
    // pixel reaches one pixel further.
    const double dx = image.width() > 0 ? m_bounds.width() / image.width() : 0;
    // Bounds 200 high over an image 100 high give 2, so each part grows by 2 above and below. An
    // image without height gives 0.
    const double dy = image.height() > 0 ? m_bounds.height() / image.height() : 0;
    // Only the first part in an empty list calls the hook, as markChanged does for the flag.
    if (contentChanges().empty() && !changed.empty())
        changeArrived();
    for (const Rect& r : changed)
        contentChanges().push_back({ this, r.insetBy(-dx, -dy) });
}

std::vector<View::ContentChange> View::takeContentChanges()
{
    std::vector<ContentChange> out;
    // The swap leaves the shared list empty, so the next recorded part calls the hook again.
    out.swap(contentChanges());
    return out;
}

// --- animation ---------------------------------------------------------------

AnimatedValue View::modelValue(AnimatedProperty property) const
{
    switch (property) {
    case AnimatedProperty::Alpha:
        return m_alpha;
    case AnimatedProperty::Center:
        return m_center;
    case AnimatedProperty::Bounds:
        return m_bounds;
    case AnimatedProperty::Transform:
        return m_transform;
    case AnimatedProperty::BackgroundColor:
    case AnimatedProperty::Count:
        break;
    }
    // No color reads as clear, so a fade to or from none has two colors to blend.
    return m_backgroundColor.value_or(Color::clear());
}

// A slot stores only where its animation started; the end is the model value itself. Alpha going
// from 0 to 1 shows 0.25 when the curve gives 0.25.
AnimatedValue View::presentedValue(AnimatedProperty property) const
{
    const auto& slot = m_animations[static_cast<int>(property)];
    const AnimatedValue model = modelValue(property);
    if (!slot)
        return model;
    const double progress = slot->progress(Clock::current().now());
    // A finished animation may still sit in its slot, and from then on the model value shows.
    if (progress >= 1)
        return model;
    return interpolate(slot->from, model, animationCurveValue(slot->curve, progress));
}

// Has to be called before the caller stores the new value, because the start of an animation is
// read from the old one. Outside a transaction it ends a running animation; inside one it fills
// the slot with a new animation.
void View::willChange(AnimatedProperty property)
{
    markChanged();
    auto& slot = animationSlot(property);
    AnimationTransaction* transaction = AnimationTransaction::current();
    if (!transaction) {
        // Set without animation: what is shown jumps to the new value.
        if (slot) {
            // This copy keeps the transaction alive after the slot lets go of it. The slot is
            // already empty when the transaction is told.
            auto interrupted = slot->transaction;
            slot.reset();
            interrupted->animationInterrupted();
        }
        return;
    }
    if (slot && slot->transaction.get() == transaction)
        return; // set twice in one block: still from the first start
    PropertyAnimation animation;
    // Read while the old slot is still in place, so an interrupted animation continues from what
    // shows. Alpha halfway from 0 to 1 on a linear curve, now set back to 0, starts at 0.5.
    animation.from = presentedValue(property);
    animation.begin = transaction->begin();
    animation.duration = transaction->duration();
    animation.curve = transaction->curve();
    animation.transaction = transaction->shared_from_this();
    std::shared_ptr<AnimationTransaction> interrupted = slot ? slot->transaction : nullptr;
    slot = std::move(animation);
    transaction->addAnimation(*this, property);
    // Told last, when the slot already holds the new animation and the new transaction knows of
    // it.
    if (interrupted)
        interrupted->animationInterrupted();
}

double View::presentedAlpha() const
{
    const double alpha = std::get<double>(presentedValue(AnimatedProperty::Alpha));
    if (!m_layerAnimations)
        return alpha;
    // Layer animations are applied on top of the view animation, and their result is brought back
    // into 0 to 1.
    return std::clamp(m_layerAnimations->applyOpacity(alpha, Clock::current().now()), 0.0, 1.0);
}

Point View::presentedCenter() const
{
    const Point center = std::get<Point>(presentedValue(AnimatedProperty::Center));
    if (!m_layerAnimations)
        return center;
    return m_layerAnimations->applyPosition(center, Clock::current().now());
}

Rect View::presentedBounds() const { return std::get<Rect>(presentedValue(AnimatedProperty::Bounds)); }

AffineTransform View::presentedTransform() const
{
    if (!m_layerAnimations)
        return std::get<AffineTransform>(presentedValue(AnimatedProperty::Transform));
    // Layer animations work on the 3D transform, so the flat one is derived from their result.
    return presentedLayerTransform().affine();
}

Transform3D View::presentedLayerTransform() const
{
    // A running view animation shows its flat transform; else the layer's own.
    const Transform3D base = m_animations[static_cast<int>(AnimatedProperty::Transform)]
        ? Transform3D::makeAffine(std::get<AffineTransform>(presentedValue(AnimatedProperty::Transform)))
        : m_layerTransform;
    if (!m_layerAnimations)
        return base;
    return m_layerAnimations->applyTransform(base, Clock::current().now());
}
std::optional<Color> View::presentedBackgroundColor() const
{
    // Without an animation the optional itself is returned, so no color stays distinct from clear.
    if (!m_animations[static_cast<int>(AnimatedProperty::BackgroundColor)])
        return m_backgroundColor;
    return std::get<Color>(presentedValue(AnimatedProperty::BackgroundColor));
}

bool View::isAnimating() const
{
    const double now = Clock::current().now();
    if (m_layerAnimations && m_layerAnimations->isRunning(now))
        return true;
    // Slots can outlast their animation, so a filled slot counts only while its progress is below
    // 1.
    return std::any_of(m_animations.begin(), m_animations.end(),
                       [now](const auto& slot) { return slot && slot->progress(now) < 1; });
}

void View::addAnimation(const LayerAnimation& animation, const std::string& key)
{
    if (!m_layerAnimations)
        m_layerAnimations = std::make_unique<LayerAnimationSet>();
    m_layerAnimations->add(*this, animation, key);
}

void View::removeAnimation(const std::string& key)
{
    if (m_layerAnimations)
        m_layerAnimations->remove(key);
}

const LayerAnimation* View::animationForKey(const std::string& key) const
{
    return m_layerAnimations ? m_layerAnimations->find(key) : nullptr;
}

std::vector<std::string> View::animationKeys() const
{
    return m_layerAnimations ? m_layerAnimations->keys() : std::vector<std::string> {};
}

void View::removeAllAnimations()
{
    if (m_layerAnimations)
        m_layerAnimations->removeAll();
    // Emptying the slots makes the model values show at once. Each transaction is copied first, so
    // it is still alive when told.
    for (auto& slot : m_animations) {
        if (slot) {
            auto interrupted = slot->transaction;
            slot.reset();
            interrupted->animationInterrupted();
        }
    }
    markChanged();
}

// --- hit testing and touches -------------------------------------------------

bool View::pointInside(Point point, const Event*) const { return m_bounds.contains(point); }

std::shared_ptr<View> View::hitTest(Point point, const Event* event)
{
    // Hit testing uses the target values, not the presented ones: a view fading in from 0 to 1
    // takes touches from the start.
    if (m_hidden || !userInteractionEnabled || m_alpha < 0.01)
        return nullptr;
    // Subviews are not asked once the point lies outside this view, even where they reach beyond
    // its bounds.
    if (!pointInside(point, event))
        return nullptr;
    const auto subviews = m_subviews; // a hit test may rearrange the tree
    // Later subviews lie in front, as bringSubviewToFront moves a view to the end, so the search
    // runs backwards and the first hit wins.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const AffineTransform toSub = (*it)->transformToSuperview();
        // A transform without an inverse, such as a scale of 0, leaves no point to map into the
        // subview.
        if (toSub.determinant() == 0)
            continue;
        if (auto hit = (*it)->hitTest(toSub.inverted().apply(point), event))
            return hit;
    }
    return weak_from_this().lock();
}

// By default a touch goes to this view's controller if it has one, else up to the superview. At
// the top of the tree without a controller it is dropped. The other three touch methods take the
// same route.
void View::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (m_viewController)
        m_viewController->touchesBegan(touches, event);
    else if (m_superview)
        m_superview->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (m_viewController)
        m_viewController->touchesMoved(touches, event);
    else if (m_superview)
        m_superview->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (m_viewController)
        m_viewController->touchesEnded(touches, event);
    else if (m_superview)
        m_superview->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (m_viewController)
        m_viewController->touchesCancelled(touches, event);
    else if (m_superview)
        m_superview->touchesCancelled(touches, event);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer || std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end())
        return;
    // A recognizer belongs to one view at a time. The old view lets go first, because its removal
    // ends with attach(nullptr) and would otherwise undo the new link.
    if (auto old = recognizer->view())
        old->removeGestureRecognizer(recognizer);
    m_recognizers.push_back(recognizer);
    recognizer->attach(this);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    const auto it = std::find(m_recognizers.begin(), m_recognizers.end(), recognizer);
    if (it == m_recognizers.end())
        return;
    // The argument may be a reference into m_recognizers itself, so a copy keeps the recognizer
    // alive past the erase.
    auto keep = recognizer;
    m_recognizers.erase(it);
    keep->attach(nullptr);
}

bool View::performKeyCommand(const KeyPress& key)
{
    const auto recognizers = m_recognizers; // an action may change the list
    for (const auto& recognizer : recognizers)
        if (recognizer->answerKey(key))
            return true;
    return false;
}

Responder* View::nextResponder() const
{
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

// --- hierarchy ---------------------------------------------------------------

void View::attach(const std::shared_ptr<View>& view, int index)
{
    if (!view || view.get() == this)
        return;
    // A cycle would make each walk up the superviews endless.
    if (isDescendantOf(view.get())) {
        logWarning("View: refusing to add a view to its own descendant\n");
        return;
    }
    auto keep = view; // removing from the old parent may drop the last reference
    // Already a child here: only its place in the list changes.
    if (view->m_superview == this) {
        auto& list = m_subviews;
        const auto it = std::find(list.begin(), list.end(), view);
        const int old = static_cast<int>(it - list.begin());
        // The erase shifts later views down by one, so a target past the old place is lowered to
        // match. With A, B, C, moving A to index 3 becomes index 2 and gives B, C, A.
        list.erase(it);
        if (index > old)
            --index;
    } else {
        view->willMoveToSuperview(this);
        if (View* old = view->m_superview) {
            // Straight from the old parent to the new one: one pair of hooks.
            auto& list = old->m_subviews;
            std::erase_if(list, [&](const auto& v) { return v == view; });
            // The old parent lost a child and lays out again as well.
            old->setNeedsLayout();
        }
        view->m_superview = this;
    }
    // An index out of range goes to the nearest end: a negative one to the back, a too large one
    // to the front.
    index = std::clamp(index, 0, static_cast<int>(m_subviews.size()));
    m_subviews.insert(m_subviews.begin() + index, view);
    setNeedsLayout();
    markChanged();
    // Called last, when the list, the superview pointer and the layout flag are already set.
    view->didMoveToSuperview();
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    attach(view, static_cast<int>(m_subviews.size()));
}

void View::insertSubview(const std::shared_ptr<View>& view, int index) { attach(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    const auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // An unknown sibling is no error: the view goes in front of the others.
    if (it == m_subviews.end()) {
        addSubview(view);
        return;
    }
    attach(view, static_cast<int>(it - m_subviews.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    const auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end()) {
        addSubview(view);
        return;
    }
    // One past the sibling's place. If the view already sits before the sibling, attach lowers the
    // index after taking it out, so it still ends up directly above.
    attach(view, static_cast<int>(it - m_subviews.begin()) + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    // Only a direct subview is moved; others are ignored rather than added.
    if (view && view->m_superview == this)
        attach(view, static_cast<int>(m_subviews.size()));
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view)
{
    if (view && view->m_superview == this)
        attach(view, 0);
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    // The parent's list may hold the last reference, and the members and hooks below still need
    // this view.
    auto keep = weak_from_this().lock();
    // Called while the view is still in the tree, so the hook can see the old superview.
    willMoveToSuperview(nullptr);
    auto& list = parent->m_subviews;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& v) { return v.get() == this; }),
               list.end());
    m_superview = nullptr;
    parent->setNeedsLayout();
    markChanged();
    didMoveToSuperview();
}

bool View::isDescendantOf(const View* view) const
{
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->m_superview)
        if (v == view)
            return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int wanted)
{
    // Depth first, starting with this view and then the subviews from back to front; the first
    // match is returned.
    if (tag == wanted)
        return weak_from_this().lock();
    for (auto& view : m_subviews)
        if (auto found = view->viewWithTag(wanted))
            return found;
    return nullptr;
}

// --- coordinates -------------------------------------------------------------

AffineTransform View::transformToWindow() const
{
    AffineTransform m;
    // Joins the steps from this view up to the topmost one, whose own transform is included.
    for (const View* v = this; v; v = v->m_superview)
        m = m.concat(v->transformToSuperview());
    return m;
}

Point View::convertPoint(Point point, const View* to) const
{
    const Point inWindow = transformToWindow().apply(point);
    // Without a target view the point stays in the coordinates above the topmost view.
    return to ? to->transformToWindow().inverted().apply(inWindow) : inWindow;
}

Point View::convertPointFrom(Point point, const View* from) const
{
    const Point inWindow = from ? from->transformToWindow().apply(point) : point;
    return transformToWindow().inverted().apply(inWindow);
}

Rect View::convertRect(const Rect& rect, const View* to) const
{
    AffineTransform m = transformToWindow();
    // Both mappings are joined first, so the rectangle is transformed once instead of twice.
    if (to)
        m = m.concat(to->transformToWindow().inverted());
    return m.apply(rect);
}

// --- drawing and layout ------------------------------------------------------

void View::drawRect(QPainter&, const Rect&) {}

void View::setNeedsDisplay()
{
    m_needsDisplay = true;
    markChanged();
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markChanged();
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before the layout runs, so a setNeedsLayout made during it survives for the next
        // pass.
        m_needsLayout = false;
        if (m_viewController)
            m_viewController->viewWillLayoutSubviews();
        layoutSubviews();
        if (m_viewController)
            m_viewController->viewDidLayoutSubviews();
    }
    // A layout may add or remove subviews, so the loop runs over a copy. It runs even when this
    // view needed no layout, since a deeper one may.
    const auto subviews = m_subviews;
    for (auto& view : subviews)
        view->layoutIfNeeded();
}

// The default is the current size, so sizeToFit leaves the bounds size alone unless a subclass
// overrides this.
Size View::sizeThatFits(Size) const { return m_bounds.size; }

void View::sizeToFit()
{
    const Rect f = frame();
    setFrame({ f.origin, sizeThatFits(m_bounds.size) });
}

} // namespace rodozidi
