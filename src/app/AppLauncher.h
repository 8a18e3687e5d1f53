// The running program before the application shell exists: one window with
// the paint view of the start mode, the pen, stroke input on the canvas and
// the document store with its journal in the documents folder. A drawing
// the journal still holds at start is offered back (the recovery offer).
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <string>

namespace rodozidi {

class DocumentJournal;
class DynamicPen;
class PaintDocumentStore;
class MyControls;
class PaintTouchView;
class PaintViewEngine;
class PaintViewInputEngine;
class StrokeInput;
class Window;

class AppLauncher {
public:
    enum class Layout { Tablet, Phone };
    static Size canvasFor(Layout layout);

    // Builds the window and everything it shows; the caller shows it.
    explicit AppLauncher(Layout layout = Layout::Tablet);
    ~AppLauncher();
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    Window& window() { return *m_window; }
    PaintViewEngine& paintView() { return *m_view; }
    DocumentJournal& journal();
    PaintDocumentStore& store() { return *m_store; }
    MyControls& controls() { return *m_controls; }
    StrokeInput& input() { return *m_input; }

private:
    class Links;

    std::unique_ptr<Window> m_window;
    std::unique_ptr<MyControls> m_controls;
    std::unique_ptr<DynamicPen> m_pen;
    std::shared_ptr<PaintViewEngine> m_view;
    std::unique_ptr<Links> m_links;
    std::unique_ptr<PaintDocumentStore> m_store;
    std::unique_ptr<PaintViewInputEngine> m_inputEngine;
    std::unique_ptr<StrokeInput> m_input;
    std::shared_ptr<PaintTouchView> m_touchView;
};

} // namespace rodozidi
