/*
 * Hosts a view tree in a native window: it fits the canvas to the window's size, turns Qt events
 * into touches, keys and wheel steps, and repaints what changed. One transform, set by
 * layoutRoot(), serves drawing as it is and input inverted, so the two agree. Moves wait in
 * m_pending until a frame, or an input that is not a mere move, delivers them. Each frame hands
 * over these moves first, then collects the changed region for the surface to paint, and pauses
 * itself when nothing is left to do.
 */
#include "platform/Window.h"

#include "platform/Animation.h"
#include "platform/core/Clock.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/PencilInteraction.h"
#include "platform/PresentationOverlay.h"
#include "platform/QtConvert.h"
#include "platform/ScrollView.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/ViewRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QResizeEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {
DeviceOrientation gOrientation = DeviceOrientation::LandscapeLeft;
// The windows that draw frames (main thread).
std::vector<rodozidi::Window*> gFramed;

// Front first: the subviews from the top down, then the view itself.
template<class F>
bool visitFrontFirst(View& view, const F& visit)
{
    // A hidden view shuts out its whole subtree; otherwise the walk ends at the first visit that
    // returns true.
    if (view.isHidden())
        return false;
    // Held by value, as a visit may run a key command that adds or removes subviews.
    const auto subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (visitFrontFirst(**it, visit))
            return true;
    return visit(view);
}

bool inTree(Responder* responder, const View* root)
{
    if (auto* view = dynamic_cast<View*>(responder))
        return view->isDescendantOf(root);
    // The view is asked for only once it is loaded, so a mere test of where the keys go does not
    // call view() on an unloaded controller.
    if (auto* controller = dynamic_cast<ViewController*>(responder))
        return controller->isViewLoaded() && controller->view()->isDescendantOf(root);
    return false;
}

WheelPhase wheelPhase(Qt::ScrollPhase phase)
{
    switch (phase) {
    case Qt::ScrollBegin:
        return WheelPhase::Began;
    case Qt::ScrollUpdate:
        return WheelPhase::Changed;
    case Qt::ScrollEnd:
        return WheelPhase::Ended;
    case Qt::ScrollMomentum:
        return WheelPhase::Momentum;
    // A plain mouse wheel reports no phase and ends up here; handleWheel() then looks for the
    // target anew at each step.
    default:
        return WheelPhase::None;
    }
}
} // namespace

// Passes Qt's calls on to the Window that owns it. Events reach handleEvent() first; what it
// declines goes on to QRasterWindow, which calls the paint and resize handlers from there.
class WindowSurface final : public QRasterWindow {
public:
    explicit WindowSurface(rodozidi::Window& window) : m_window(window) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The backing store keeps what lies outside the region.
        QPainter painter(this);
        m_window.paintRegion(painter, event->region());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        m_window.resize(event->size().width(), event->size().height());
        QRasterWindow::resizeEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (m_window.handleEvent(*event)) {
            // What the event changed is drawn by the next frame.
            event->accept();
            return true;
        }
        return QRasterWindow::event(event);
    }

private:
    rodozidi::Window& m_window;
};

Window::Window(Size canvas, bool followsOrientation)
    : m_canvas(canvas)
    , m_followsOrientation(followsOrientation)
    , m_size(canvas)
{
    // A plain black root stands in until a controller is set, so that layout, input and drawing
    // have a tree from the start.
    m_root = std::make_shared<View>(Rect { { 0, 0 }, canvas });
    m_root->setBackgroundColor(Color::black());
    m_dispatcher.setRootView(m_root);
    m_gestures.setRootView(m_root);
    m_wasPortrait = isPortrait();
    layoutRoot();
}

Window::~Window()
{
    // The frame callback and gFramed both hold a bare pointer to this window, so both must let go
    // of it here.
    if (m_frames)
        m_frames->invalidate();
    std::erase(gFramed, this);
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller)
{
    if (controller == m_controller)
        return;
    m_dispatcher.cancelAll(); // touches on the old tree end here
    if (auto old = m_controller) {
        old->viewWillDisappear(false);
        old->viewDidDisappear(false);
    }
    m_controller = controller;
    if (!controller)
        return;
    // The dispatcher and the gestures are each told of the new root, and it gets its size before
    // the controller hears that it appears.
    m_root = controller->view();
    m_dispatcher.setRootView(m_root);
    m_gestures.setRootView(m_root);
    layoutRoot();
    controller->viewWillAppear(false);
    controller->viewDidAppear(false);
}

DeviceOrientation Window::orientation() { return gOrientation; }

void Window::resize(int width, int height)
{
    // At least 1 by 1, which keeps the scale in layoutRoot() above zero and its transform
    // invertible for input.
    const Size size { static_cast<double>(std::max(1, width)), static_cast<double>(std::max(1, height)) };
    if (size == m_size)
        return;
    m_size = size;
    const bool portrait = isPortrait();
    // The controller hears of the turn before the layout, with the sides of the present root
    // swapped: 1024 by 768 announces 768 by 1024. The notification goes out after the layout, when
    // the root has its new size.
    if (m_controller && m_followsOrientation && portrait != m_wasPortrait)
        m_controller->viewWillTransitionToSize({ m_root->bounds().height(), m_root->bounds().width() });
    layoutRoot();
    if (portrait != m_wasPortrait) {
        m_wasPortrait = portrait;
        gOrientation = portrait ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
        NotificationCenter::defaultCenter().post(kOrientationDidChangeNotification, gOrientation);
    }
}

void Window::layoutRoot()
{
    Size rootSize = m_canvas;
    const bool canvasPortrait = m_canvas.height > m_canvas.width;
    if (m_followsOrientation && isPortrait() != canvasPortrait)
        rootSize = { m_canvas.height, m_canvas.width };
    performWithoutAnimation([&] { m_root->setFrame({ { 0, 0 }, rootSize }); });
    // The smaller ratio makes the whole root fit, and the rest becomes equal margins. A root of
    // 1000 by 500 in a window of 1200 by 800 gets min(1.2, 1.6) = 1.2, fills 1200 by 600 and moves
    // down by 100.
    const double s = std::min(m_size.width / rootSize.width, m_size.height / rootSize.height);
    m_rootTransform = AffineTransform::makeScale(s, s).concat(AffineTransform::makeTranslation(
        (m_size.width - rootSize.width * s) / 2, (m_size.height - rootSize.height * s) / 2));
}

bool Window::handleEvent(const QEvent& event)
{
    if (event.type() == QEvent::FocusOut || event.type() == QEvent::WindowDeactivate) {
        // The releases go to another window now: touches still down end here.
        m_pending.clear();
        m_dispatcher.cancelAll();
        return false;
    }
    if (m_gestures.handleEvent(event, m_rootTransform.inverted()))
        return true;
    switch (event.type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<const QKeyEvent&>(event));
    case QEvent::Wheel:
        return handleWheel(static_cast<const QWheelEvent&>(event));
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        // Only the side button is split off here; other pen presses and releases go on to become
        // touches.
        if (TouchTranslator::isPenSideButton(static_cast<const QTabletEvent&>(event)))
            return handlePenButton(static_cast<const QTabletEvent&>(event));
        break;
    default:
        break;
    }
    const auto inputs = m_translator.translate(event);
    if (inputs.empty())
        return false;
    const bool onlyMoves = std::all_of(inputs.begin(), inputs.end(),
                                       [](const TouchInput& in) { return in.phase == TouchPhase::Moved; });
    if (m_coalesce && onlyMoves) {
        // The frames may be paused, and the moves queued below wait for one to deliver them.
        wakeFrames();
        for (const TouchInput& in : inputs) {
            auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                   [&](const auto& samples) { return samples.front().id == in.id; });
            if (it == m_pending.end())
                m_pending.push_back({ in });
            else
                it->push_back(in);
        }
        return true;
    }
    // A press or release must not overtake the moves that came before it, so these go out first.
    flushPendingMoves();
    m_dispatcher.dispatch(inputs, m_rootTransform.inverted());
    return true;
}

// --- keys, wheel and pen button ----------------------------------------------

bool Window::handleKey(const QKeyEvent& event)
{
    return deliverKey({ event.keyCombination(), event.text(), event.isAutoRepeat() });
}

bool Window::deliverKey(const KeyPress& key)
{
    // A key goes to the frontmost overlay, then to the first responder, then to the key commands
    // of the visible views from front to back, until one takes it. The first responder is not
    // looked up by window, hence the test that it belongs to this tree.
    if (auto overlay = PresentationOverlay::frontmost(*m_root))
        if (overlay->keyPressed(key))
            return true;
    Responder* first = Responder::firstResponder();
    if (first && inTree(first, m_root.get()) && first->sendKey(key))
        return true;
    return visitFrontFirst(*m_root, [&](View& view) { return view.performKeyCommand(key); });
}

std::shared_ptr<View> Window::viewAt(Point qtPosition) const
{
    const Point p = m_rootTransform.inverted().apply(qtPosition);
    const AffineTransform rootMap = m_root->transformToSuperview();
    // A root scaled down to nothing has no inverse, and no point can hit it.
    if (rootMap.determinant() == 0)
        return nullptr;
    return m_root->hitTest(rootMap.inverted().apply(p));
}

bool Window::handleWheel(const QWheelEvent& event)
{
    const WheelPhase phase = wheelPhase(event.phase());
    auto target = m_wheelTarget.lock();
    // A gesture with phases stays with the scroll view it began on until it ends, even when
    // another comes under the pointer. A new start, a step without a phase or a target that is
    // gone begins a new search.
    if (!target || phase == WheelPhase::None || phase == WheelPhase::Began) {
        target.reset();
        for (auto view = viewAt({ event.position().x(), event.position().y() }); view;
             view = view->superview() ? view->superview()->weak_from_this().lock() : nullptr) {
            auto scroller = std::dynamic_pointer_cast<ScrollView>(view);
            // The search climbs from the view under the pointer, so an inner scroll view that
            // cannot scroll leaves the wheel to one further out.
            if (scroller && scroller->scrollEnabled
                && (scroller->canScrollHorizontally() || scroller->canScrollVertically())) {
                target = scroller;
                break;
            }
        }
        m_wheelTarget = target;
    }
    if (!target)
        return false;
    Point delta;
    if (!event.pixelDelta().isNull()) {
        // A touchpad gives pixels of this window; the content follows the fingers.
        const Point pixels { static_cast<double>(event.pixelDelta().x()), static_cast<double>(event.pixelDelta().y()) };
        // Pixels of the window become points of the root: with a scale of 2, fingers moving 10
        // pixels down change the offset by -5.
        delta = m_rootTransform.inverted().applyToVector(pixels) * -1;
    } else {
        // A wheel gives eighths of a degree, 120 to a notch; turning it away scrolls up.
        delta = Point { event.angleDelta().x() / 120.0, event.angleDelta().y() / 120.0 } * -ScrollView::kWheelStep;
    }
    // Shift turns a vertical wheel sideways. A delta that already has a horizontal part is left
    // alone, so axes swapped by the platform are not swapped again.
    if (event.modifiers() & Qt::ShiftModifier && delta.x == 0)
        delta = { delta.y, 0 };
    target->scrollByWheel(delta, phase);
    if (phase == WheelPhase::Ended)
        m_wheelTarget.reset();
    return true;
}

bool Window::handlePenButton(const QTabletEvent& event)
{
    if (event.type() != QEvent::TabletPress)
        return true; // the release belongs to the press
    // The pen's position plays no part: the visible tree is asked from front to back until a
    // recognizer takes the press.
    return visitFrontFirst(*m_root, [](View& view) {
        for (const auto& r : view.gestureRecognizers())
            if (auto pencil = std::dynamic_pointer_cast<PencilInteraction>(r); pencil && pencil->penButtonPressed())
                return true;
        return false;
    });
}

void Window::setCoalescesMoves(bool coalesce)
{
    // Waiting moves are delivered at once. Turning this off does not stop the frames, which the
    // drawing still needs.
    if (!coalesce)
        flushPendingMoves();
    m_coalesce = coalesce;
    if (coalesce)
        startFrames();
}

void Window::startFrames()
{
    if (m_frames)
        return;
    // Every frame: deliver waiting moves, then draw when something changed.
    m_frames = DisplayLink::create([this](DisplayLink&) { frameTick(); });
    m_frames->addToRunLoop();
    gFramed.push_back(this);
    // The hook is one for all views, so it wakes every window in gFramed and not just this one.
    View::setChangeHook(&Window::wakeAllFrames);
}

void Window::wakeFrames()
{
    if (m_frames && m_frames->paused())
        m_frames->setPaused(false);
}

void Window::wakeAllFrames()
{
    // The list and the frame links are used on the loop's thread alone; a change made on another
    // thread posts this same function there.
    if (!RunLoop::main().isLoopThread()) {
        RunLoop::main().post(&Window::wakeAllFrames);
        return;
    }
    for (Window* window : gFramed)
        window->wakeFrames();
}

void Window::flushPendingMoves()
{
    if (m_pending.empty())
        return;
    std::vector<TouchInput> inputs;
    // Each touch gives one input: samples 1, 2 and 3 become sample 3, with 1 and 2 kept in order
    // as its coalesced ones.
    for (auto& samples : m_pending) {
        TouchInput last = samples.back();
        samples.pop_back();
        last.coalesced = std::move(samples);
        inputs.push_back(std::move(last));
    }
    // Emptied before the dispatch, so that a handler which leads back here does not deliver the
    // same moves twice.
    m_pending.clear();
    // Held on purpose until now: a slow frame must not make them stale.
    m_dispatcher.dispatch(inputs, m_rootTransform.inverted(), Clock::current().now());
}

void Window::paint(QPainter& painter)
{
    // Cleared before the layout, so that a mark set while laying out survives for the next frame.
    View::clearTreeChanged();
    m_root->layoutIfNeeded();
    painter.save();
    renderRoot(painter);
    painter.restore();
}

void Window::renderRoot(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Combined with the painter's transform, not put in its place: renderFrame() has already
    // scaled it for the device's pixels.
    painter.setTransform(toQTransform(m_rootTransform), true);
    renderView(painter, *m_root);
}

QRegion Window::takeChanges()
{
    // A view that needs laying out marked the tree as changed: without a
    // change there is nothing to lay out, and the walk is skipped.
    if (View::treeChanged())
        m_root->layoutIfNeeded();
    // Taken after the layout, so that what it changed is included. The list is emptied even when
    // the whole window is returned, as that covers every part.
    const std::vector<View::ContentChange> changes = View::takeContentChanges();
    const QRect whole(0, 0, static_cast<int>(std::ceil(m_size.width)), static_cast<int>(std::ceil(m_size.height)));
    if (View::treeChanged() || animationsRunning()) {
        View::clearTreeChanged();
        return whole;
    }
    QRegion region;
    for (const View::ContentChange& change : changes) {
        // A view taken out of the tree changed the tree.
        if (!change.view->isDescendantOf(m_root.get()))
            continue;
        // Built from the view outwards, each step applied after the ones before it, and last the
        // fit into the window.
        AffineTransform toWindow = AffineTransform::identity();
        for (const View* v = change.view; v; v = v->superview())
            toWindow = toWindow.concat(v->presentedTransformToSuperview());
        toWindow = toWindow.concat(m_rootTransform);
        // Contents that Qt scales: whole rows of the view, as Qt's smoothing
        // steps along a row from where it starts, so a row begun elsewhere
        // would come out a little different. One pixel more for the
        // smoothing, the rounding and the antialiased edges.
        Rect part = change.rect;
        if (!change.view->keepsScaledContents) {
            const Rect bounds = change.view->presentedBounds();
            part = { bounds.minX(), part.minY(), bounds.width(), part.height() };
        }
        // An edge pair of 10.2 and 20.4 is rounded outwards to 10 and 21, then widened to 9 and
        // 22, and what falls outside the window is cut off.
        const QRect r = toQTransform(toWindow).mapRect(toQRectF(part)).toAlignedRect().adjusted(-1, -1, 1, 1);
        region += r.intersected(whole);
    }
    return region;
}

void Window::paintRegion(QPainter& painter, const QRegion& region)
{
    if (region.isEmpty())
        return;
    painter.save();
    // The region is in window coordinates, so the clip is set before renderRoot() adds the root's
    // transform.
    painter.setClipRegion(region);
    // This black shows in the margins around the root. The bounding rectangle may be larger than
    // the region, but the clip holds the fill to it.
    painter.fillRect(region.boundingRect(), Qt::black);
    // Laid out at the last take unless the tree changed since.
    if (View::treeChanged())
        m_root->layoutIfNeeded();
    renderRoot(painter);
    painter.restore();
}

QImage Window::renderFrame(double devicePixelRatio)
{
    // Rounded up so that no partial pixel is lost: 333 points at a ratio of 1.5 are 499.5 pixels
    // and give 500.
    const int w = static_cast<int>(std::ceil(m_size.width * devicePixelRatio));
    const int h = static_cast<int>(std::ceil(m_size.height * devicePixelRatio));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(devicePixelRatio, devicePixelRatio);
    paint(painter);
    painter.end();
    return image;
}

void Window::show()
{
    // Made at the first call and kept for later ones. A window never shown has no surface, yet
    // renderFrame() can still draw it.
    if (!m_surface) {
        m_surface = std::make_unique<WindowSurface>(*this);
        m_surface->resize(static_cast<int>(m_size.width), static_cast<int>(m_size.height));
        // The run loop must be driven (RunLoopDriver) for frames to come.
        setCoalescesMoves(true);
    }
    m_surface->show();
}

void Window::frameTick()
{
    // Noted before the flush empties the list: a frame that delivered moves does not pause, so the
    // next moves find the frames running.
    const bool moved = !m_pending.empty();
    flushPendingMoves();
    // Taken after the moves are delivered, so that what they changed is painted with this frame
    // and not the next.
    const QRegion changed = m_surface ? takeChanges() : QRegion();
    if (!changed.isEmpty())
        m_surface->update(changed);
    // At idle the window costs nothing: no frame until something changes
    // (a change wakes the frames) or an input comes. Only a running
    // animation, which changes what shows without telling, needs every frame.
    if (!moved && !animationsRunning())
        m_frames->setPaused(true);
}

// Null until the first show().
QWindow* Window::qwindow() { return m_surface.get(); }

} // namespace rodozidi
