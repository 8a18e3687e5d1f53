#include "app/AppLauncher.h"

#include "paint/document/DocumentJournal.h"
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewFactory.h"
#include "paint/render/RenderPorts.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "symmetry/SymmetryEngine.h"

#include <utility>

namespace rodozidi {

// The engine's neighbours as far as drawing and the journal need them: the
// stroke list, the pen and the journal's view of the engine.
class AppLauncher::Links final : public RenderMaster,
                                 public RenderDocumentStore,
                                 public StrokeInputMaster,
                                 public StrokeInputDocument,
                                 public DocumentJournalHost {
public:
    Links(MyControls& controls, DynamicPen& pen, Window& window)
        : m_controls(controls), m_pen(pen), m_window(window) {}

    void attach(PaintViewEngine* view, DocumentJournal* journal)
    {
        m_view = view;
        m_journal = journal;
    }

    // Both masters.
    DynamicPen* dynamicPen() override { return &m_pen; }
    bool isPortrait() const override { return m_window.isPortrait(); }
    MyControls* myControls() override { return &m_controls; }

    // Both document ports.
    int strokeCount() const override { return static_cast<int>(m_strokes.size()); }
    void resetFile() override
    {
        m_strokes.clear();
        m_journal->resetFile();
    }
    void emptyBuffer() override { m_strokes.clear(); }
    void writeGroup() override { m_journal->writeGroup(); }
    void addStroke(const StrokeRecord& record) override { m_strokes.push_back(record); }
    void writeStrokeData() override { m_journal->writeStrokeData(); }
    void createThmb() override { m_journal->createThmb(); }

    // The journal's view of the engine.
    GroupSettings groupSettings() override
    {
        const SymmetryEngine& sym = m_view->symmetry();
        const PaintViewProperties& p = m_view->properties();
        GroupSettings s;
        s.group = sym.group;
        s.colorVar = sym.colorVar;
        s.rosetteN = sym.rosetteN;
        s.rosetteMir = sym.rosetteMir;
        s.document.storageVersion = kCurrentStorageVersion;
        s.document.compatibilityFactor = m_view->compatibilityFactor;
        s.document.bred = m_view->bred;
        s.document.bgreen = m_view->bgreen;
        s.document.bblue = m_view->bblue;
        s.document.backtexturenumb = m_view->backtexturenumb;
        s.document.shear = sym.shear;
        s.document.squeeze = sym.squeeze;
        s.document.emboss = p.emboss;
        s.document.embossPhong = p.embossPhong;
        s.document.embossSensivity = p.embossSensivity;
        s.document.embossDepth = p.embossDepth;
        s.document.embossSource = p.embossSource;
        s.document.embossX = p.embossX;
        s.document.embossY = p.embossY;
        s.document.embossGravity = p.embossGravity;
        return s;
    }
    bool designDefault() override { return UserDefaults::standard().boolForKey("design"); }
    void whoAmI(bool) override {}
    const std::vector<StrokeRecord>& strokes() override { return m_strokes; }
    bool redrawInProcess() override { return m_view->redrawInProcess; }
    bool showSphere() override { return false; }
    bool animating() override { return false; }
    QImage thumbnailPicture() override
    {
        const GrabResult grab = m_view->glToUIImageThumb();
        if (!grab.ok())
            return {};
        const QImage wrapped(grab.image.pixels.data(), grab.image.width, grab.image.height, grab.image.width * 4,
            QImage::Format_RGBA8888_Premultiplied);
        return wrapped.copy();
    }
    void relayout() override { m_view->relayout(); }
    // There is no recovery offer yet: the earlier drawing is kept aside
    // (keepEarlierDrawing) instead of being written over.
    void requestForRecover() override { m_recoverPending = true; }
    bool takeRecoverRequest() { return std::exchange(m_recoverPending, false); }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
    Window& m_window;
    PaintViewEngine* m_view { nullptr };
    DocumentJournal* m_journal { nullptr };
    std::vector<StrokeRecord> m_strokes;
    bool m_recoverPending { false };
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
    m_journal = std::make_unique<DocumentJournal>(*m_links);
    m_links->attach(m_view.get(), m_journal.get());
    m_view->setFrame(frame);
    m_view->properties().iPad = layout == Layout::Tablet;
    m_view->properties().iPhone = layout == Layout::Phone;
    if (layout == Layout::Phone) {
        // Set up once more, now with the phone flags in place.
        m_view->properties().noWakeup = true;
        m_view->explicitInit();
    }
    m_view->setControls(m_controls.get());
    m_view->setMaster(m_links.get());
    m_view->setDocumentStore(m_links.get());
    m_view->layoutSubviews();

    m_inputEngine = std::make_unique<PaintViewInputEngine>(*m_view);
    m_input = std::make_unique<StrokeInput>(*m_inputEngine);
    m_input->setMaster(m_links.get());
    m_input->setDocument(m_links.get());
    m_touchView = View::make<PaintTouchView>(frame);
    m_touchView->setInput(m_input.get());

    m_window->rootView()->addSubview(m_view);
    m_window->rootView()->addSubview(m_touchView);

    // Until the recovery offer exists, a drawing found at start is kept
    // aside and a new one started; one that cannot be kept stays untouched.
    if (!m_journal->initStorageFile() && m_links->takeRecoverRequest() && m_journal->keepEarlierDrawing())
        m_journal->resetFile();
    m_view->relayout();
}

AppLauncher::~AppLauncher() = default;

} // namespace rodozidi
