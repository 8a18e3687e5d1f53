// The running program: one window with the paint view of the start mode, the
// pen, stroke input on the canvas and the document store with its journal in
// the documents folder. With the main screen (the program as a person starts
// it) the application delegate launches, the start-up settings run and the
// main view controller builds its screen and plays the intro, which opens
// the drawing; the bare canvas (tests of the drawing path) opens it at once.
// A drawing the journal still holds at start is offered back.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class DocumentJournal;
class DynamicPen;
class GalleryController;
class IncomingDocuments;
class GeometryMode;
class SlotStore;
class PaintDocumentStore;
class MyControls;
class PaintTouchView;
class PaintViewEngine;
class PaintViewInputEngine;
class StrokeInput;
class MainViewMasters;
class MainViewStartup;
class RatingPrompt;
class RodozidiAppDelegate;
class RodozidiViewController;
class ApplicationStateRelay;
class Window;

class AppLauncher {
public:
    enum class Layout { Tablet, Phone };
    enum class Shell { Canvas, MainScreen };
    static Size canvasFor(Layout layout);

    // The program's own options and the documents to open. Read after the
    // QGuiApplication is made: it takes its own options (-platform NAME,
    // -qwindowgeometry GEOMETRY, ...) out of the arguments, so that their
    // values are not taken for documents. `arguments` starts with the program.
    struct CommandLine {
        bool phone { false };
        bool version { false };
        std::vector<std::string> documents;
    };
    static CommandLine readCommandLine(const std::vector<std::string>& arguments);

    // Builds the window and everything it shows; the caller shows it. The
    // main screen reads the window's size for its start orientation and
    // scale: `windowSize` (empty: the canvas).
    explicit AppLauncher(Layout layout = Layout::Tablet, Shell shell = Shell::Canvas, Size windowSize = {});
    ~AppLauncher();
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    Window& window() { return *m_window; }
    PaintViewEngine& paintView() { return *m_view; }
    DocumentJournal& journal();
    PaintDocumentStore& store() { return *m_store; }
    MyControls& controls() { return *m_controls; }
    StrokeInput& input() { return *m_input; }
    // The main screen's parts; null with the bare canvas.
    RodozidiViewController* controller() { return m_controller.get(); }
    RodozidiAppDelegate* appDelegate() { return m_delegate.get(); }
    MainViewStartup* startup() { return m_startup.get(); }
    // Documents from other programs; null with the bare canvas.
    IncomingDocuments* incoming() { return m_incoming.get(); }
    // The delegate follows the application's states (background saves).
    void connectLifecycle();
    // The window was closed: saved like going to the background.
    void windowClosed();

private:
    class Links;
    void launchMainScreen(Layout layout, Size windowSize);
    void linkEngine(const Rect& frame);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<MyControls> m_controls;
    std::unique_ptr<DynamicPen> m_pen;
    std::shared_ptr<PaintViewEngine> m_view;
    std::unique_ptr<Links> m_links;
    std::unique_ptr<PaintDocumentStore> m_store;
    std::unique_ptr<PaintViewInputEngine> m_inputEngine;
    std::unique_ptr<StrokeInput> m_input;
    std::shared_ptr<PaintTouchView> m_touchView;
    // Made after the store and the input; goes before them.
    std::unique_ptr<GeometryMode> m_geometry;
    // The main screen.
    std::unique_ptr<RatingPrompt> m_rating;
    std::unique_ptr<RodozidiAppDelegate> m_delegate;
    std::shared_ptr<RodozidiViewController> m_controller;
    std::unique_ptr<MainViewMasters> m_masters;
    std::unique_ptr<MainViewStartup> m_startup;
    std::unique_ptr<SlotStore> m_slots;
    std::unique_ptr<GalleryController> m_gallery;
    std::unique_ptr<IncomingDocuments> m_incoming;
    std::unique_ptr<ApplicationStateRelay> m_relay;
};

} // namespace rodozidi
