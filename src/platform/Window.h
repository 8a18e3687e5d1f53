// The screen: a QRasterWindow showing a root view laid out for one canvas
// and scaled to the window by one root transform. Qt input goes through the
// touch translator to the views. A window taller than wide is portrait, and
// a change posts the orientation notification.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/TouchDispatcher.h"
#include "platform/TouchTranslator.h"

#include <QImage>

#include <memory>
#include <vector>

class QEvent;
class QWindow;

namespace rodozidi {

class View;
class ViewController;
class WindowSurface;

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class Window {
public:
    // `canvas` is the root view's size in points. With `followsOrientation`
    // the root view turns portrait (width and height swapped) when the
    // window is taller than wide; otherwise it keeps the canvas.
    explicit Window(Size canvas, bool followsOrientation = true);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    const std::shared_ptr<ViewController>& rootViewController() const { return m_controller; }
    const std::shared_ptr<View>& rootView() const { return m_root; }

    // Window size in Qt's logical pixels; lays the root view out again.
    void resize(int width, int height);
    Size size() const { return m_size; }
    bool isPortrait() const { return m_size.height > m_size.width; }
    static DeviceOrientation orientation();

    // Root view coordinates to window pixels: uniform fit, centred.
    AffineTransform rootTransform() const { return m_rootTransform; }

    // Mouse, touch and tablet events: translated and delivered. True when used.
    bool handleEvent(const QEvent& event);
    // With coalescing, moves wait for the next frame and arrive in one event,
    // the earlier samples as coalesced touches. On for a shown window.
    void setCoalescesMoves(bool coalesce);
    void flushPendingMoves();
    TouchDispatcher& dispatcher() { return m_dispatcher; }

    // What the window shows, drawn headless at its size.
    QImage renderFrame(double devicePixelRatio = 1);

    // Opens the on-screen window and starts drawing frames.
    void show();
    QWindow* qwindow();

private:
    friend class WindowSurface;
    void layoutRoot();
    void paint(QPainter& painter);
    void frameTick();
    void startFrames();

    Size m_canvas;
    bool m_followsOrientation;
    Size m_size;
    AffineTransform m_rootTransform;
    std::shared_ptr<ViewController> m_controller;
    std::shared_ptr<View> m_root;
    TouchTranslator m_translator;
    TouchDispatcher m_dispatcher;
    std::unique_ptr<WindowSurface> m_surface;
    std::shared_ptr<class DisplayLink> m_frames;
    bool m_wasPortrait { false };
    bool m_coalesce { false };
    std::vector<std::vector<TouchInput>> m_pending;
};

} // namespace rodozidi
