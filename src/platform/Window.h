// The screen: a QRasterWindow showing a root view laid out for one canvas
// and scaled to the window by one root transform. Qt input goes through the
// touch translator to the views. Keys go to the front-most presented dialog,
// then up the responder chain from the first responder, then to the key
// stand-ins of the views shown; the wheel and touchpad scroll the scroll view
// under the pointer; over a view that takes two fingers, the wheel, a touchpad
// pinch and a right-button drag are two fingers (DesktopGestures); and the
// pen's side button is the pencil's double tap. A window taller than wide
// is portrait, and a change posts the orientation notification.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/DesktopGestures.h"
#include "platform/TouchDispatcher.h"
#include "platform/TouchTranslator.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QTabletEvent;
class QWheelEvent;
class QWindow;

namespace rodozidi {

class ScrollView;
class View;
class ViewController;
class WindowSurface;
struct KeyPress;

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

    // Mouse, touch, tablet, key, wheel and zoom events: translated and
    // delivered. True when used.
    bool handleEvent(const QEvent& event);
    bool deliverKey(const KeyPress& key);
    // With coalescing, moves wait for the next frame and arrive in one event,
    // the earlier samples as coalesced touches. On for a shown window.
    void setCoalescesMoves(bool coalesce);
    void flushPendingMoves();
    TouchDispatcher& dispatcher() { return m_dispatcher; }

    // What the window shows, drawn headless at its size.
    QImage renderFrame(double devicePixelRatio = 1);
    // What changed on screen since the last take, in the window's logical
    // pixels: all of it after any change to the tree, the parts of contents
    // that changed alone, or nothing. Lays the tree out first.
    QRegion takeChanges();
    // Draws what the window shows inside `region` (window pixels, the
    // painter unscaled but for the device's pixel ratio); the rest of the
    // device stays as it was. This is how the window repaints a frame.
    void paintRegion(QPainter& painter, const QRegion& region);

    // Opens the on-screen window and starts drawing frames.
    void show();
    QWindow* qwindow();

private:
    friend class WindowSurface;
    bool handleKey(const QKeyEvent& event);
    bool handleWheel(const QWheelEvent& event);
    bool handlePenButton(const QTabletEvent& event);
    // The view under a point of Qt's window coordinates, or null.
    std::shared_ptr<View> viewAt(Point qtPosition) const;
    void layoutRoot();
    void paint(QPainter& painter);
    // The view tree with the window's hints and transform.
    void renderRoot(QPainter& painter);
    void frameTick();
    void startFrames();
    // Frames stop when nothing animates; a change to a view or an input
    // starts them again.
    void wakeFrames();
    static void wakeAllFrames();

    Size m_canvas;
    bool m_followsOrientation;
    Size m_size;
    AffineTransform m_rootTransform;
    std::shared_ptr<ViewController> m_controller;
    std::shared_ptr<View> m_root;
    TouchTranslator m_translator;
    TouchDispatcher m_dispatcher;
    DesktopGestures m_gestures { m_dispatcher };
    std::unique_ptr<WindowSurface> m_surface;
    std::shared_ptr<class DisplayLink> m_frames;
    bool m_wasPortrait { false };
    bool m_coalesce { false };
    std::vector<std::vector<TouchInput>> m_pending;
    // A touchpad scroll stays with the view it began on.
    std::weak_ptr<ScrollView> m_wheelTarget;
};

} // namespace rodozidi
