/*
 * Acts as the single host of the tip carousel, the hint bubbles, the usage screen, the explanation
 * pop-ups and the art screen, answering them from the controller's state at the time of the call.
 * A request for a part of the main screen that does not exist is dropped. Controls are named by
 * HelpControl: viewsOf finds the views that stand for one, and controlFrame turns those a user can
 * see into one rectangle. Opening the art or the usage screen first removes the intro's texts.
 * Touches come in through controllerTouched, which asks the usage screen's state what to close.
 */
#include "app/MainHelp.h"

#include "app/MainCommands.h"
#include "app/MainExport.h"
#include "app/IntroSequence.h"
#include "app/MainToolColumn.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/SideBoxes.h"
#include "app/WidgetMakers.h"
#include "export/OutsideLinks.h"
#include "help/HintSchedule.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "help/SamplerPlateTable.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/core/Log.h"
#include "pen/pages/PenColourPanel.h"

#include <functional>

namespace rodozidi {

// The device flags are handed on here once, so the controller must have them set by now. m_usage
// is declared before m_art and so exists when the art screen takes a reference to it; keep that
// order in the class. The action handler captures this object and must not be called after its
// end.
MainHelp::MainHelp(RodozidiViewController& controller)
    : m_c(controller)
    , m_carousel(std::make_unique<TipCarousel>(
          *this, TipDevice { controller.iPad, controller.iPhone, controller.iPhone5, controller.iPhoneX }))
    , m_usage(std::make_unique<UsageScreen>(*this, controller.iPhone))
    , m_explain(std::make_unique<ExplanationPopups>(*this, ExplainDevice { controller.iPhone, controller.zoll11 }))
    , m_art(std::make_unique<ArtScreen>(*this, *m_usage, controller.iPhone))
{
    // The sampler's Home button sends this up the responder chain.
    controller.setActionHandler("hideArt", [this](Control*) { hideArt(); });
}

MainHelp::~MainHelp() = default;

HintBubbles& MainHelp::hints()
{
    // The bubbles receive zrq and zorbit as they are at the first call, so a call made too early
    // would give them the wrong switches. checkForHints, by contrast, reads both afresh each time.
    if (!m_hints)
        m_hints = std::make_unique<HintBubbles>(*this, HintDevice { m_c.iPad, m_c.zrq, m_c.zorbit });
    return *m_hints;
}

void MainHelp::checkForHints()
{
    HintSchedule::State state;
    state.iPad = m_c.iPad;
    state.strokes = numbStrokes();
    state.proActive = m_c.proActive;
    state.zrq = m_c.zrq;
    state.zorbit = m_c.zorbit;
    // Calling hints() here makes the bubbles if they do not exist yet, even when the schedule then
    // finds nothing to show.
    HintSchedule::checkForHints(state, hints());
}

// The carousel learns whether a stroke is under way; without commands the answer is no.
void MainHelp::showTip(View* sender) { m_carousel->showTip(sender, m_c.commands && m_c.commands->inStroke()); }

View* MainHelp::rootView() { return m_c.view().get(); }

// The temporary shared pointer ends with this statement, so the result is valid only while another
// owner keeps the view. It is null once the outlet has expired.
View* MainHelp::noRotateWrapper() { return m_c.noRotateWrapper.lock().get(); }

void MainHelp::setTipButtonSelected(bool selected)
{
    // Both the tablet's and the phone's button are tried; an outlet that is not filled is skipped.
    for (const auto* outlet : { &m_c.tipButton, &m_c.tipBut })
        if (auto button = outlet->lock()) {
            // The lamp lights while the tips are open, as the glow button does while glow is on.
            button->setImage(Image::named("TipB.png"), ControlState::Selected);
            button->setSelected(selected);
        }
}

bool MainHelp::blockTipMove() const { return m_c.blockTipMove; }

void MainHelp::setBlockTipMove(bool block) { m_c.blockTipMove = block; }

bool MainHelp::portrait() const { return m_c.portrait; }

bool MainHelp::proActive() const { return m_c.proActive; }

bool MainHelp::proButtonSelected() const
{
    const auto pro = m_c.proButton.lock();
    // A missing button counts as not selected.
    return pro && pro->isSelected();
}

void MainHelp::showProMenu()
{
    if (m_c.toolColumn)
        m_c.toolColumn->showProMenu(true);
}

void MainHelp::hideiPhoneUIs()
{
    if (m_c.sideBoxes)
        m_c.sideBoxes->hideiPhoneUIs();
}

View* MainHelp::myControls() { return m_c.controlsPanel.lock().get(); }

void MainHelp::hideHint()
{
    // Tests the pointer and does not call hints(), which would make the bubbles just to hide
    // nothing.
    if (m_hints)
        m_hints->hideHint();
}

int MainHelp::numbStrokes() const { return m_c.store ? m_c.store->strokeCount() : 0; }

void MainHelp::showPro()
{
    // The button goes along as the sender and is null when its outlet has expired.
    if (m_c.toolColumn)
        m_c.toolColumn->showPro(m_c.proButton.lock().get());
}

void MainHelp::glow()
{
    if (m_c.commands)
        m_c.commands->glow(m_c.glowButton.lock().get());
}

void MainHelp::gotoVers2Tips() { m_carousel->gotoVers2Tips(); }

void MainHelp::gotoWebZorbit()
{
    // The links belong to the export parts, and the other link methods below take the same route.
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebZorbit();
}

std::shared_ptr<Button> MainHelp::createButton(const std::string& title, const Rect& at, View& parent)
{
    return WidgetFactory::createButton(title, at, &parent);
}

void MainHelp::gotoWeb()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWeb();
}

void MainHelp::gotoWebQWE()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebQWE();
}

void MainHelp::gotoWebInsta()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebInsta();
}

void MainHelp::gotoWebAppStore()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebAppStore();
}

void MainHelp::gotoZRQ()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoZRQ();
}

// The pointers do not own their views and are meant for use at once. A missing control gives an
// empty list, from which controlFrame returns no frame.
std::vector<View*> MainHelp::viewsOf(HelpControl control) const
{
    // The tablet's outlet, else the phone's.
    const auto either = [](const auto& tablet, const auto& phone) -> std::vector<View*> {
        if (auto view = tablet.lock())
            return { view.get() };
        if (auto view = phone.lock())
            return { view.get() };
        return {};
    };
    const auto one = [](const auto& outlet) -> std::vector<View*> {
        if (auto view = outlet.lock())
            return { view.get() };
        return {};
    };
    // For views held by an owning pointer, which is tested directly where the weak outlets above
    // must be locked.
    const auto made = [](const auto& view) -> std::vector<View*> {
        if (view)
            return { view.get() };
        return {};
    };
    // Null until the tool column exists, so each case that uses it tests it first.
    ToolButtons* tools = m_c.toolColumn ? &m_c.toolColumn->buttons() : nullptr;
    switch (control) {
    case HelpControl::None: return {};
    case HelpControl::Palette: return one(m_c.controlsPanel);
    case HelpControl::GroupButtons: return one(m_c.SymmetryButtons);
    case HelpControl::PenSliders: return one(m_c.SliderGroup);
    case HelpControl::SizeSlider: return one(m_c.sizeSlider);
    case HelpControl::SaturationSlider: return one(m_c.satSlider);
    case HelpControl::DarknessSlider: return one(m_c.darkSlider);
    case HelpControl::OpacitySlider: return one(m_c.alphaSLider);
    case HelpControl::BlurSlider: return one(m_c.blurSlider);
    case HelpControl::DynamicButton: return one(m_c.DynSizeButton);
    case HelpControl::ColourButton: return either(m_c.colorSwitch, m_c.colorBut);
    case HelpControl::RosetteSwitch: return one(m_c.rosetteSwitch);
    case HelpControl::ToolsButton: return either(m_c.proButton, m_c.bulbBut);
    case HelpControl::TipButton: return either(m_c.tipButton, m_c.tipBut);
    case HelpControl::UndoButton: return either(m_c.UndoButton, m_c.undoBut);
    case HelpControl::RedoButton: return either(m_c.RedoButton, m_c.redoBut);
    case HelpControl::TrashButton: return either(m_c.TrashButton, m_c.trashBut);
    case HelpControl::GlowButton: return one(m_c.glowButton);
    case HelpControl::SymmetriesButton: return one(m_c.symmetriesButton);
    case HelpControl::GearButton: return either(m_c.GearButton, m_c.controlsBut);
    case HelpControl::HomeButton: return one(m_c.HomeButton);
    case HelpControl::GalleryButton: return one(m_c.saveLoadDeleteButton);
    case HelpControl::ExportButton: return one(m_c.ExportButton);
    case HelpControl::HelpButton: return one(m_c.questionmark);
    case HelpControl::Brushes:
        if (!tools)
            return {};
        // The list may hold null entries when a brush button has not been made; controlFrame skips
        // them.
        return { tools->brushes[0].get(), tools->brushes[1].get(), tools->brushes[2].get() };
    case HelpControl::Eraser: return tools ? made(tools->eraser) : std::vector<View*> {};
    // The third brush button, so the area given for Brushes includes this one too.
    case HelpControl::Nib: return tools ? made(tools->brushes[2]) : std::vector<View*> {};
    case HelpControl::LayerButton: return made(m_c.layerButton);
    case HelpControl::Sphere: return tools ? made(tools->sphere) : std::vector<View*> {};
    case HelpControl::FundamentalRegion: return tools ? made(tools->grid) : std::vector<View*> {};
    case HelpControl::VariantButtons: {
        std::vector<View*> shown;
        if (tools)
            for (const auto& variant : tools->variants)
                if (variant)
                    shown.push_back(variant.get());
        return shown;
    }
    case HelpControl::PresetButton: return made(m_c.presetViewButton);
    case HelpControl::GeometryButton: return made(m_c.geo);
    }
    // Reached only by a value outside the enumeration. With no default in the switch, a compiler
    // can warn when a new HelpControl has no case.
    return {};
}

std::optional<Rect> MainHelp::controlFrame(HelpControl control)
{
    View* root = m_c.view().get();
    if (!root)
        return std::nullopt;
    // Screen and controls are both converted with a null target, which puts them in the same
    // coordinates for the test and the union below.
    const Rect screen = root->convertRect(root->bounds(), nullptr);
    std::optional<Rect> united;
    for (View* view : viewsOf(control)) {
        // A view that no one sees is not there to point at.
        bool seen = view && view->isDescendantOf(root);
        // One hidden or nearly transparent ancestor is enough to rule a view out, and the walk
        // goes on above root. Each alpha is tested alone and not multiplied: a view at 0.05 in a
        // parent at 0.05 still counts as seen.
        for (const View* v = view; seen && v; v = v->superview())
            seen = !v->isHidden() && v->alpha() >= 0.01;
        if (!seen)
            continue;
        Rect frame = view->convertRect(view->bounds(), nullptr);
        // The colour dots are drawn at the top of the pen panel: their ring is the control.
        if (auto* pen = dynamic_cast<PenColourPanel*>(view); pen && control == HelpControl::Palette) {
            // A dot centred at (50, 30) adds the square from (36, 16) that is 28 wide and 28 high,
            // in the panel's own coordinates.
            constexpr double kDotRadius = 14;
            Rect dots;
            for (const Point& p : pen->colsPos())
                dots = dots.united({ p.x - kDotRadius, p.y - kDotRadius, 2 * kDotRadius, 2 * kDotRadius });
            // Replaces the whole panel's frame, and only for Palette; another control shown by the
            // same view would keep its full frame.
            frame = view->convertRect(dots, nullptr);
        }
        // Drops a view moved wholly off the screen. One that is partly on it counts with its full
        // frame, not clipped.
        if (!frame.intersects(screen))
            continue;
        // Two buttons at { 10, 100, 40, 40 } and { 10, 150, 40, 40 } give { 10, 100, 40, 90 }.
        // With no visible view the result stays empty.
        united = united ? united->united(frame) : frame;
    }
    return united;
}

void MainHelp::hideArt()
{
    // From here on sampler() returns null. Both the sampler's Home button and a tap beside the art
    // screen's own targets end up in this method.
    m_sampler.reset();
    m_art->hideArt();
}

void MainHelp::showArt()
{
    endWelcome();
    m_art->showArt();
}

void MainHelp::endWelcome()
{
    if (!m_c.intro)
        return;
    // The intro holds its texts weakly here, so those already released are passed over.
    for (const auto& weak : m_c.intro->welcome())
        if (auto text = weak.lock())
            text->removeFromSuperview();
}

namespace {

// The parent keeps the button, so a caller may ignore the result as addArtEntry does. The action
// is moved into the button's handler; the callers' actions capture this MainHelp, which must
// therefore outlive any press.
std::shared_ptr<Button> entryButton(const std::string& image, const Rect& frame, View& parent,
                                    std::function<void()> action)
{
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(frame);
    button->setImage(Image::named(image), ControlState::Normal);
    button->showsTouchWhenHighlighted = true;
    button->addAction([action = std::move(action)](Control&) { action(); }, ControlEvent::TouchUpInside);
    parent.addSubview(button);
    return button;
}

} // namespace

void MainHelp::addArtEntry(View& column)
{
    // The eraser's old place in the column, below Home.
    entryButton("ArtButton.png", { 5, 65, 40, 40 }, column, [this] { showArt(); });
}

void MainHelp::addPhoneEntries(View& wrapper)
{
    // Below the book's button at the right edge, clear of the film's speed panel at the top.
    const double y = m_c.iPhoneX ? 36 : 6;
    // With y at 36 the buttons start at 76 and 116, with y at 6 at 46 and 86. Each is 36 high,
    // which leaves a gap of 4. Both are made and added to the wrapper before the loop's body first
    // runs.
    for (const auto& button : { entryButton("ArtButton.png", { 278, y + 40, 36, 36 }, wrapper, [this] { showArt(); }),
             entryButton("Question.png", { 278, y + 80, 36, 36 }, wrapper, [this] { showUsage(); }) })
        WidgetMakers::aloneOnDrawing(*button);
}

void MainHelp::showUsage()
{
    // Tested before endWelcome, so a refused press leaves the welcome texts on the screen.
    if (m_c.commands && m_c.commands->inStroke())
        return;
    endWelcome();
    m_usage->showUsage();
}

bool MainHelp::helpScreenShown() const
{
    // One state tells of both screens, because the art screen is built over the usage screen; the
    // two are therefore never reported together.
    const HelpScreenState state = m_usage ? m_usage->state() : HelpScreenState::Start;
    return state == HelpScreenState::Usage || state == HelpScreenState::Art;
}

void MainHelp::controllerTouched(const TouchSet& touches)
{
    // Ends any typing, which dismisses a keyboard.
    if (Responder* typing = Responder::firstResponder())
        typing->resignFirstResponder();
    logDebug("TAP\n");
    // The decision rests on the usage screen's state, which also covers the art screen; this
    // method only carries it out.
    switch (controllerTouch(false, m_usage->state())) {
    case ControllerTouch::HideUsage:
        m_usage->hideUsage();
        break;
    case ControllerTouch::HideArt: {
        // Stays at (0, 0) when no touch began in a view inside the art screen. Otherwise the first
        // such touch decides and the rest are ignored.
        Point at {};
        if (View* art = m_art->artView())
            for (const auto& touch : touches)
                if (touch && touch->view() && touch->view()->isDescendantOf(art)) {
                    at = touch->locationInView(art);
                    break;
                }
        // A hit keeps the art screen open; a tap anywhere else closes it.
        if (!m_art->testVantryHit(at))
            hideArt();
        break;
    }
    // Neither result closes anything here.
    case ControllerTouch::HideHint:
    case ControllerTouch::Nothing:
        break;
    }
}

void MainHelp::addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                       View& in)
{
    WidgetMakers::addText(text, at, font, size, gray, &in);
}

std::string MainHelp::headFont() const { return "Helvetica"; }

void MainHelp::showPortraitBlocker()
{
    if (m_c.orientationLayout)
        m_c.orientationLayout->showPortraitBlocker();
}

std::string MainHelp::plateImage(int slot)
{
    // A slot outside the table, such as -1 or the table's own size, gives a single space and reads
    // no entry. The test for a negative slot comes before the cast, which would turn -1 into a
    // huge number.
    return slot >= 0 && static_cast<std::size_t>(slot) < SamplerPlateTable.size() ? SamplerPlateTable[size_t(slot)] : " ";
}

// The art screen's sheet is the pattern book's sampler; its Home closes the
// art screen through hideArt.
std::shared_ptr<View> MainHelp::makeSamplerSheet(const Rect& frame)
{
    // Shared with the art screen, which gets it as a plain view, while the typed pointer kept here
    // serves sampler(). A new sheet replaces the one held before.
    m_sampler = std::make_shared<SamplerButtons>(frame, *this);
    return m_sampler;
}

void MainHelp::pdfToImg(ImageView& view, const std::string& name) { WidgetMakers::pdfToImg(view, name); }

} // namespace rodozidi
