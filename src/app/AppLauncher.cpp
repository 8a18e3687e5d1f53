#include "app/AppLauncher.h"

#include "app/WidgetMakers.h"
#include "paint/document/DocumentJournal.h"
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/PaintViewFactory.h"
#include "paint/render/RenderPorts.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

// The engine's neighbours as far as drawing needs them: the pen, the
// controls and the window; the document lives in the store.
class AppLauncher::Links final : public RenderMaster, public StrokeInputMaster, public DocumentMaster {
public:
    Links(MyControls& controls, DynamicPen& pen, Window& window)
        : m_controls(controls), m_pen(pen), m_window(window) {}

    // All three masters.
    DynamicPen* dynamicPen() override { return &m_pen; }
    bool isPortrait() const override { return m_window.isPortrait(); }
    MyControls* myControls() override { return &m_controls; }
    bool reallyEgg() const override { return m_reallyEgg; }
    void setReallyEgg(bool egg) override { m_reallyEgg = egg; }
    std::shared_ptr<View> rootView() override { return m_window.rootView(); }
    void prepareSlider(Slider& slider) override { WidgetMakers::prepareSlider(slider); }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
    Window& m_window;
    bool m_reallyEgg { false };
};

Size AppLauncher::canvasFor(Layout layout)
{
    return layout == Layout::Phone ? Size { 320, 667 } : Size { 1024, 768 };
}

AppLauncher::AppLauncher(Layout layout)
{
    const Size canvas = canvasFor(layout);
    const Rect frame { { 0, 0 }, canvas };
    m_window = std::make_unique<Window>(canvas, false);
    m_controls = std::make_unique<MyControls>();
    // The pen panel's start values: slot 10 at full colour, a middle size.
    m_controls->initialize();
    m_controls->setSelectedCol(10);
    m_controls->changeDark(1);
    m_controls->changeSat(1);
    m_controls->changeSize(0.5f);
    m_controls->changeBlur(0.1f);
    m_controls->changeAlpha(1);
    m_pen = std::make_unique<DynamicPen>();
    m_links = std::make_unique<Links>(*m_controls, *m_pen, *m_window);

    PaintViewOptions options;
    options.frame = frame;
    // No device of this platform is counted as legacy: OpenGL ES only when asked for.
    const int startMode = static_cast<int>(UserDefaults::standard().integerForKey("startMode"));
    m_view = makePaintView(startMode, false, options);
    m_view->setFrame(frame);
    m_view->properties().iPad = layout == Layout::Tablet;
    m_view->properties().iPhone = layout == Layout::Phone;
    m_view->properties().createFilm = UserDefaults::standard().boolForKey("createFilm");
    if (layout == Layout::Phone) {
        // Set up once more, now with the phone flags in place.
        m_view->properties().noWakeup = true;
        m_view->explicitInit();
    }
    m_view->setControls(m_controls.get());
    m_view->setMaster(m_links.get());
    m_store = std::make_unique<PaintDocumentStore>(*m_view, m_links.get());
    m_view->layoutSubviews();

    m_inputEngine = std::make_unique<PaintViewInputEngine>(*m_view);
    m_input = std::make_unique<StrokeInput>(*m_inputEngine);
    m_input->setMaster(m_links.get());
    m_input->setDocument(m_store.get());
    m_store->setPinchProbe([input = m_input.get()] { return input->inPinch; });
    m_touchView = View::make<PaintTouchView>(frame);
    m_touchView->setInput(m_input.get());
    m_store->installSwipes(*m_touchView);

    m_window->rootView()->addSubview(m_view);
    m_window->rootView()->addSubview(m_touchView);

    // A drawing found at start is offered back; its files stay as they are
    // until the offer is answered.
    m_store->initStorageFile();
    m_view->relayout();
}

AppLauncher::~AppLauncher()
{
    // The store goes first: a replay still on its queue uses the engine.
    m_store.reset();
}

DocumentJournal& AppLauncher::journal() { return m_store->journal(); }

} // namespace rodozidi
