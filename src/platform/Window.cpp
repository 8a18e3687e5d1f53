#include "platform/Window.h"

#include "platform/Animation.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/NotificationCenter.h"
#include "platform/QtConvert.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/ViewRenderer.h"

#include <QPainter>
#include <QRasterWindow>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {
DeviceOrientation gOrientation = DeviceOrientation::LandscapeLeft;
}

class WindowSurface final : public QRasterWindow {
public:
    explicit WindowSurface(rodozidi::Window& window) : m_window(window) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        m_window.paint(painter);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        m_window.resize(event->size().width(), event->size().height());
        QRasterWindow::resizeEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (m_window.handleEvent(*event)) {
            event->accept();
            update();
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
    m_root = std::make_shared<View>(Rect { { 0, 0 }, canvas });
    m_root->setBackgroundColor(Color::black());
    m_dispatcher.setRootView(m_root);
    m_wasPortrait = isPortrait();
    layoutRoot();
}

Window::~Window()
{
    if (m_frames)
        m_frames->invalidate();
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
    m_root = controller->view();
    m_dispatcher.setRootView(m_root);
    layoutRoot();
    controller->viewWillAppear(false);
    controller->viewDidAppear(false);
}

DeviceOrientation Window::orientation() { return gOrientation; }

void Window::resize(int width, int height)
{
    const Size size { static_cast<double>(std::max(1, width)), static_cast<double>(std::max(1, height)) };
    if (size == m_size)
        return;
    m_size = size;
    const bool portrait = isPortrait();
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
    const auto inputs = m_translator.translate(event);
    if (inputs.empty())
        return false;
    const bool onlyMoves = std::all_of(inputs.begin(), inputs.end(),
                                       [](const TouchInput& in) { return in.phase == TouchPhase::Moved; });
    if (m_coalesce && onlyMoves) {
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
    flushPendingMoves();
    m_dispatcher.dispatch(inputs, m_rootTransform.inverted());
    return true;
}

void Window::setCoalescesMoves(bool coalesce)
{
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
}

void Window::flushPendingMoves()
{
    if (m_pending.empty())
        return;
    std::vector<TouchInput> inputs;
    for (auto& samples : m_pending) {
        TouchInput last = samples.back();
        samples.pop_back();
        last.coalesced = std::move(samples);
        inputs.push_back(std::move(last));
    }
    m_pending.clear();
    m_dispatcher.dispatch(inputs, m_rootTransform.inverted());
}

void Window::paint(QPainter& painter)
{
    View::clearTreeChanged();
    m_root->layoutIfNeeded();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(toQTransform(m_rootTransform), true);
    renderView(painter, *m_root);
    painter.restore();
}

QImage Window::renderFrame(double devicePixelRatio)
{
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
    flushPendingMoves();
    if (m_surface && (View::treeChanged() || animationsRunning()))
        m_surface->update();
}

QWindow* Window::qwindow() { return m_surface.get(); }

} // namespace rodozidi
