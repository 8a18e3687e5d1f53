#include "app/AppLauncher.h"

#include "app/AppSettings.h"
#include "app/ApplicationStateRelay.h"
#include "app/DeviceInputReader.h"
#include "app/MainViewMasters.h"
#include "app/IncomingDocuments.h"
#include "app/MainExport.h"
#include "app/MainToolColumn.h"
#include "app/MainViewStartup.h"
#include "platform/RatingPrompt.h"
#include "platform/UrlOpener.h"
#include "app/RodozidiAppDelegate.h"
#include "app/RodozidiViewController.h"
#include "app/StartupSettings.h"
#include "app/WallClock.h"
#include "app/WidgetMakers.h"
#include "modes/PaintViewModeEngine.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/SlotStore.h"
#include "paint/gallery/GalleryController.h"
#include "paint/geometry/GeometryMode.h"
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/PaintViewFactory.h"
#include "paint/render/RenderPorts.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/MyControlsIPhone.h"
#include "pen/pages/PenPages.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "platform/core/NotificationCenter.h"
#include "symmetry/SymmetryEngine.h"

#include <QGuiApplication>
#include <QInputDevice>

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

    // The drawing-only shell has no panels, buttons, pages or hints: what
    // the engine, the input and the store tell them has nowhere to go.
    bool sphereActive() const override { return false; }
    // A loaded egg drawing's density, kept for the engine and the next save.
    int eggRodureN() const override { return m_eggRodureN; }
    bool eggDoubleDense() const override { return m_eggDoubleDense; }
    void setEggRodureN(int n) override { m_eggRodureN = n; }
    void setEggDoubleDense(bool dense) override { m_eggDoubleDense = dense; }
    std::optional<Color> backPageColor() const override { return std::nullopt; }
    void setBackPageColor(float, float, float) override {}
    void setBackPagePattern(int) override {}
    void updateInfoForLocalSym() override {}
    void communicateLayer() override {}
    void emptyTrashSymbol() override {}
    bool hasHint() const override { return false; }
    void hideHint() override {}
    void checkForHints() override {}
    bool callbackForPullOver() override { return false; }
    void exitGeoMode() override {}
    void likeADaisy() override {}
    void turnOffLocalSym() override {}
    void showDocumentSymmetry(const GroupHandOff&) override {}
    void setShear(double) override {}
    void setSqueeze(double) override {}
    void switchToDesignMode() override {}
    void switchFromDesignMode() override {}
    void toolUpdate() override {}
    void adaptToData() override {}
    void updateGravityAnimation() override {}
    // Without group buttons the engine takes a loaded drawing's group itself.
    void selGroupNr(int group) override
    {
        if (m_view)
            m_view->symmetry().setGroup(group);
    }
    void setView(PaintViewEngine* view) { m_view = view; }
    void designGroupFilter(int) override {}
    void enableDesignMode() override {}
    void disableDesignMode() override {}
    void configure() override {}

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
    Window& m_window;
    PaintViewEngine* m_view { nullptr };
    bool m_reallyEgg { false };
    int m_eggRodureN { 10 };
    bool m_eggDoubleDense { false };
};

AppLauncher::CommandLine AppLauncher::readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a.empty())
            continue;
        if (a[0] != '-')
            line.documents.push_back(a);
        else if (a == "--version")
            line.version = true;
        else if (a == "--phone")
            line.phone = true;
        else
            logWarning("Unknown option %s; left out", a.c_str());
    }
    return line;
}

Size AppLauncher::canvasFor(Layout layout)
{
    return layout == Layout::Phone ? Size { 320, 667 } : Size { 1024, 768 };
}

namespace {

// The prompt counts in the program's settings and rates at the bundle's address.
std::unique_ptr<RatingPrompt> makeRatingPrompt(UserDefaults& defaults, const AppSettings& settings)
{
    auto prompt = std::make_unique<RatingPrompt>(defaults, UrlOpener::shared(), RODOZIDI_VERSION);
    RatingPromptSettings rating;
    rating.reviewURL = settings.reviewURL;
    prompt->configure(rating);
    return prompt;
}

// A pen tablet among the input devices: pressure comes from the pen.
bool tabletPresent()
{
    for (const QInputDevice* device : QInputDevice::devices()) {
        const auto type = device->type();
        if (type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush
            || type == QInputDevice::DeviceType::Puck)
            return true;
    }
    return false;
}

} // namespace

AppLauncher::AppLauncher(Layout layout, Shell shell, Size windowSize)
{
    if (shell == Shell::MainScreen) {
        launchMainScreen(layout, windowSize);
        return;
    }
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
    m_links->setView(m_view.get());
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

void AppLauncher::launchMainScreen(Layout layout, Size windowSize)
{
    const bool phone = layout == Layout::Phone;
    const Size canvas = canvasFor(layout);
    UserDefaults& defaults = UserDefaults::standard();
    // Tablets turn their layout themselves when the window stands upright.
    m_window = std::make_unique<Window>(canvas, !phone);
    const Size size = windowSize.width > 0 && windowSize.height > 0 ? windowSize : canvas;
    m_window->resize(static_cast<int>(size.width), static_cast<int>(size.height));

    // The application delegate's launch: banner, device profile, rating prompt, crash marker.
    const AppSettings settings = AppSettings::fromBundle();
    DeviceInputs device = DeviceInputReader().read(phone);
    // The layout the program was started in decides the device class.
    if ((device.modelName == "iPad") == phone) {
        const DeviceInputs standIn = DeviceInputReader::defaults(phone);
        logWarning("The device \"%s\" does not fit the %s layout; counted as \"%s\"", device.identifier.c_str(),
                   phone ? "phone" : "tablet", standIn.identifier.c_str());
        device.identifier = standIn.identifier;
        device.modelName = standIn.modelName;
    }
    m_rating = makeRatingPrompt(defaults, settings);
    m_delegate = std::make_unique<RodozidiAppDelegate>(defaults, device, *m_rating, settings.appIdentifier,
                                                       RODOZIDI_VERSION);
    m_delegate->didFinishLaunching();
    if (tabletPresent())
        defaults.setBool("pressurePen", true);

    m_controller = std::make_shared<RodozidiViewController>();
    RodozidiViewController& c = *m_controller;
    c.applyStartupFlags(StartupSettings(defaults, WallClock {}).run(settings.specialAccessNames));
    const DeviceProfile& profile = m_delegate->deviceProfile();

    const StartupDeviceFlags deviceFlags = StartupDeviceFlags::from(device.modelName, device.screenHeight, profile.faceID);
    if (phone)
        m_controls = std::make_unique<MyControlsIPhone>(profile.faceID, deviceFlags.iPhone5);
    else
        m_controls = std::make_unique<MyControls>();
    PenPages::startup(*m_controls);
    m_pen = std::make_unique<DynamicPen>();
    PaintViewOptions options;
    options.frame = { { 0, 0 }, canvas };
    // The engine reads the layout's flags when it is made: the solids, the
    // disc and the rosette are centred for the phone or the tablet.
    deviceFlags.write(defaults);
    m_view = makePaintView(static_cast<int>(defaults.integerForKey("startMode")), profile.legacy, options);
    m_view->setFrame(options.frame);
    c.applyDeviceFlags(deviceFlags, profile);
    PaintViewProperties& props = m_view->properties();
    props.iPad = c.iPad;
    props.iPhone = c.iPhone;
    props.iPhone5 = c.iPhone5;
    props.iPhoneX = c.iPhoneX;
    props.createFilm = defaults.boolForKey("createFilm");
    if (phone) {
        props.noWakeup = true;
        m_view->explicitInit();
    }
    m_masters = std::make_unique<MainViewMasters>(c, *m_pen);
    linkEngine(options.frame);
    c.myPaintView = m_view;
    c.myControls = m_controls.get();
    c.store = m_store.get();
    m_window->setRootViewController(m_controller);
    m_startup = std::make_unique<MainViewStartup>(
        MainViewStartup::Parts { c, *m_window, *m_controls, *m_pen, *m_masters, m_touchView });
    m_startup->geometry().attach(m_geometry.get());
    m_startup->viewDidLoad();
    // Geometry mode's end deselects the column's geometry button.
    if (auto* modes = dynamic_cast<PaintViewModeEngine*>(c.modeEngine.get()))
        modes->attachGeometryMode(m_geometry.get());
    if (m_geometry && c.toolColumn)
        m_geometry->setMaster(c.toolColumn.get());
    m_slots = std::make_unique<SlotStore>(defaults, std::string {}, SlotStoreOptions { phone, device.screenScale });
    m_gallery = std::make_unique<GalleryController>(m_window->rootView(), *m_store, *m_slots, nullptr,
                                                    GalleryOptions { phone, c.iPhoneX, c.zoll11, c.iPadNewAir });
    c.gallery = m_gallery.get();
    c.exportParts = std::make_unique<MainExport>(c, m_rating.get(),
                                                 CompanionOptions { profile.iPadPro, phone, device.screenScale });
    m_incoming = std::make_unique<IncomingDocuments>(*m_slots, *m_gallery, m_window->rootView());
    m_rating->setPresentingView(m_controller->view());
    m_delegate->setRoot(m_masters.get());
    m_view->relayout();
}

void AppLauncher::linkEngine(const Rect& frame)
{
    // The main view controller's side of the engine, the store and the input.
    m_view->setControls(m_controls.get());
    m_view->setMaster(m_masters.get());
    PaintDocumentOptions documentOptions;
    documentOptions.reporter = m_masters.get();
    m_store = std::make_unique<PaintDocumentStore>(*m_view, m_masters.get(), documentOptions);
    m_view->layoutSubviews();
    m_view->grabbing().host = m_masters.get();

    m_inputEngine = std::make_unique<PaintViewInputEngine>(*m_view);
    m_input = std::make_unique<StrokeInput>(*m_inputEngine);
    m_input->setMaster(m_masters.get());
    m_input->setDocument(m_store.get());
    m_store->setPinchProbe([input = m_input.get()] { return input->inPinch; });
    m_touchView = View::make<PaintTouchView>(frame);
    m_touchView->setInput(m_input.get());
    m_store->installSwipes(*m_touchView);
    // The shape chooser sits above the view that takes the canvas's touches;
    // the pen's side button and Ctrl+G stand for the pencil's double tap.
    m_geometry = std::make_unique<GeometryMode>(*m_view, *m_store, *m_input);
    m_geometry->setPanelParent(m_touchView.get());
    m_geometry->installPencilInteraction(*m_touchView);
}

void AppLauncher::connectLifecycle()
{
    if (!m_delegate || !qApp || m_relay)
        return;
    m_relay = std::make_unique<ApplicationStateRelay>(*m_delegate);
    ApplicationStateRelay::connect(*qApp, *m_relay);
    // Closing the window saves the drawing as going to the background does.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [this] { windowClosed(); });
}

void AppLauncher::windowClosed()
{
    if (m_delegate)
        m_delegate->applicationDidEnterBackground();
}

AppLauncher::~AppLauncher()
{
    if (m_controller)
        NotificationCenter::defaultCenter().removeObserver(m_controller.get());
    if (m_delegate)
        m_delegate->setRoot(nullptr);
    // The store goes first: a replay still on its queue uses the engine. The
    // mode controls' engine writes through the store, so they go before it.
    if (m_controller) {
        m_controller->releaseModeControls();
        m_controller->store = nullptr;
    }
    if (m_startup)
        m_startup->geometry().attach(nullptr);
    if (m_geometry)
        m_geometry->setMaster(nullptr);
    if (m_controller) {
        m_controller->gallery = nullptr;
        m_controller->exportParts.reset();
    }
    m_incoming.reset();
    m_gallery.reset();
    m_geometry.reset();
    m_store.reset();
}

DocumentJournal& AppLauncher::journal() { return m_store->journal(); }

} // namespace rodozidi
