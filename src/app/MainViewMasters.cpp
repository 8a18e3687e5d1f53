/*
 * Answers the engine, the stroke input, the document store, the pen pages and the application
 * delegate from one object, by passing their calls to the controller's parts. It keeps hardly any
 * state of its own: the parts are looked up through the controller at each call, because startup
 * creates them one after another and calls can come before they exist. A missing part turns a
 * command into nothing and a question into a fixed default. Failure reports are the exception in
 * their path, as they may start on another thread and are posted to the main run loop.
 */
#include "app/MainViewMasters.h"

#include "app/MainCommands.h"
#include "app/MainHelp.h"
#include "app/MainMenuPages.h"
#include "app/MainModeHost.h"
#include "app/PenSliders.h"
#include "app/RodozidiViewController.h"
#include "app/SideBoxes.h"
#include "app/WidgetMakers.h"
#include "menus/BackgroundController.h"
#include "modes/ModeControls.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "modes/ModeEngine.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/preview/StrokePreview.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/LocalizedStrings.h"
#include "platform/VisualEffectView.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

namespace {

// The paint view as the pen pages and the stroke preview read it.
class PaintViewForPen final : public PenPaintView {
public:
    // Holds the controller and not the paint view, so each call sees the canvas the controller has
    // at that time.
    explicit PaintViewForPen(RodozidiViewController& c) : m_c(c) {}
    int numberOfColors() const override { return m_c.myPaintView ? m_c.myPaintView->symmetry().numberOfColors() : 1; }
    int brushType() const override { return m_c.myPaintView ? m_c.myPaintView->properties().brushType : 0; }
    float kalialpha() const override { return m_c.myPaintView ? m_c.myPaintView->properties().kalialpha : 0; }
    void setKalialpha(float a) override
    {
        // Without a canvas the value is dropped, and the getter goes on answering 0.
        if (m_c.myPaintView)
            m_c.myPaintView->properties().kalialpha = a;
    }
    bool fullBlock() const override { return m_c.myPaintView && m_c.myPaintView->properties().fullBlock; }
    // The default of 1 for both scales is neutral: a size multiplied by it stays the same.
    double rodozidiScale() const override { return m_c.myPaintView ? m_c.myPaintView->symmetry().rodozidiScale : 1; }
    double scalefactor() const override { return m_c.myPaintView ? m_c.myPaintView->symmetry().scalefactor : 1; }

private:
    RodozidiViewController& m_c;
};

} // namespace

MainViewMasters::MainViewMasters(RodozidiViewController& controller, DynamicPen& pen)
    : m_c(controller), m_pen(pen), m_penPaintView(std::make_unique<PaintViewForPen>(controller)),
      m_alive(std::make_shared<bool>(true))
{
}

// Blocks still waiting in the main run loop share this flag and outlive the object. Clearing it
// tells them that their this pointer may no longer be used.
MainViewMasters::~MainViewMasters() { *m_alive = false; }

bool MainViewMasters::isPortrait() const { return m_c.portrait; }
bool MainViewMasters::sphereActive() const { return m_c.sphereActive; }
bool MainViewMasters::reallyEgg() const { return m_c.reallyEgg(); }

// The egg's setters keep nothing here. Sent before the mode controls exist, a value is lost, and
// the getters go on returning their defaults.
void MainViewMasters::setReallyEgg(bool egg)
{
    if (m_c.modeControls)
        m_c.modeControls->sphereMode().setReallyEgg(egg);
}

void MainViewMasters::setEggRodureN(int n)
{
    if (m_c.modeControls)
        m_c.modeControls->sphereMode().setEggRodureN(n);
}

void MainViewMasters::setEggDoubleDense(bool dense)
{
    if (m_c.modeControls)
        m_c.modeControls->sphereMode().setEggDoubleDense(dense);
}
bool MainViewMasters::eggActive() const { return m_c.eggActive; }
bool MainViewMasters::iPhone() const { return m_c.iPhone; }
bool MainViewMasters::proActive() const { return m_c.proActive; }
bool MainViewMasters::presetViewShowing() const { return m_c.presetViewShowing; }
// The pen-tool commands own the nib; the brush page asks while they change it.
int MainViewMasters::nibType() const { return m_c.modeControls ? m_c.modeControls->penTools().nibType() : m_c.nibType; }
MyControls* MainViewMasters::myControls() { return m_c.myControls; }

// The brush page's choice and the stroke's layer go through the tool column's commands.
void MainViewMasters::setBrushType(int brush)
{
    // The nib is read back after the brush has changed, because the pen tools decide it. The
    // controller's copy is what MainToolColumn::nibType returns, so it would be out of date
    // without this step.
    if (PenToolCommands* pen = columnPenTools(m_c)) {
        pen->setBrushType(brush);
        m_c.nibType = pen->nibType();
    }
}

// On the phone the pointer is set to null on purpose, which skips the command without a separate
// branch.
void MainViewMasters::communicateLayer()
{
    // The phone's layer button cycles the engine's layer itself.
    if (PenToolCommands* pen = m_c.iPhone ? nullptr : columnPenTools(m_c))
        pen->communicateLayer();
}

// An empty result means that the background page does not exist yet, which a caller can tell apart
// from a page that happens to be black.
std::optional<Color> MainViewMasters::backPageColor() const
{
    if (!m_c.backControl)
        return std::nullopt;
    return m_c.backControl->color();
}

void MainViewMasters::setBackPageColor(float red, float green, float blue)
{
    if (m_c.backControl)
        m_c.backControl->setRed(red, green, blue);
}

void MainViewMasters::setBackPagePattern(int code)
{
    if (m_c.backControl)
        m_c.backControl->setPattern(code);
}

void MainViewMasters::emptyTrashSymbol()
{
    if (m_c.commands)
        m_c.commands->emptyTrashSymbol();
}

int MainViewMasters::eggRodureN() const
{
    // Before the mode controls exist the answer is 10 and not doubled, so the caller gets a usable
    // density in any case.
    return m_c.modeControls ? m_c.modeControls->sphereMode().eggRodureN() : 10;
}

bool MainViewMasters::eggDoubleDense() const
{
    return m_c.modeControls && m_c.modeControls->sphereMode().eggDoubleDense();
}

void MainViewMasters::updateInfoForLocalSym()
{
    if (m_c.modeControls)
        m_c.modeControls->updateInfoForLocalSym();
}

void MainViewMasters::toolUpdate()
{
    // Two links can be missing, the menu pages and the tools page in them. Either one leaves the
    // pointer null and the update is skipped. The effects calls below work the same way.
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        tools->update();
}

void MainViewMasters::adaptToData()
{
    if (EffectsController* effects = m_c.menuPages ? m_c.menuPages->effects() : nullptr)
        effects->adaptToData();
}

void MainViewMasters::updateGravityAnimation()
{
    if (EffectsController* effects = m_c.menuPages ? m_c.menuPages->effects() : nullptr)
        effects->updateGravityAnimation();
}

bool MainViewMasters::callbackForPullOver() { return m_c.sideBoxes && m_c.sideBoxes->callbackForPullOver(); }

bool MainViewMasters::hasHint() const { return m_c.help && m_c.help->hasHint(); }

void MainViewMasters::hideHint()
{
    if (m_c.help)
        m_c.help->hideHint();
}

void MainViewMasters::checkForHints()
{
    if (m_c.help)
        m_c.help->checkForHints();
}

void MainViewMasters::likeADaisy()
{
    if (m_c.modeControls)
        m_c.modeControls->likeADaisy();
}

// Loading closes the panel while it blocks input, so the unguarded form.
void MainViewMasters::turnOffLocalSym()
{
    if (m_c.modeControls)
        m_c.modeControls->applyTurnOffLocalSym();
}

void MainViewMasters::showDocumentSymmetry(const GroupHandOff& handOff)
{
    if (m_c.modeControls)
        m_c.modeControls->showDocumentSymmetry(handOff);
}

void MainViewMasters::switchToDesignMode()
{
    if (m_c.modeControls)
        m_c.modeControls->switchToDesignMode();
}

void MainViewMasters::switchFromDesignMode()
{
    if (m_c.modeControls)
        m_c.modeControls->switchFromDesignMode();
}

void MainViewMasters::designGroupFilter(int designGrid)
{
    if (m_c.modeControls)
        m_c.modeControls->designGroupFilter(designGrid);
}

void MainViewMasters::enableDesignMode()
{
    if (m_c.modeControls)
        m_c.modeControls->enableDesignMode();
}

void MainViewMasters::disableDesignMode()
{
    if (m_c.modeControls)
        m_c.modeControls->disableDesignMode();
}

// The current and the old value are set together, so no difference from an earlier drawing remains
// between them. The squeeze is treated alike.
void MainViewMasters::setShear(double shear) { m_c.shear = m_c.oldshear = shear; }
void MainViewMasters::setSqueeze(double squeeze) { m_c.squeeze = m_c.oldsqueeze = squeeze; }
std::shared_ptr<View> MainViewMasters::rootView() { return m_c.view(); }
void MainViewMasters::prepareSlider(Slider& slider) { WidgetMakers::prepareSlider(slider); }

// This is the same command that the layout's configure button sends. Here it goes out only while
// the tools tab is the current one, so with another tab, or without a menu, nothing happens.
void MainViewMasters::configure()
{
    // The replay frees the canvas of the tools tab; it never opens the menu.
    if (m_c.commands && m_c.menuContainer && m_c.menuContainer->currentActive == MenuTabTools)
        m_c.commands->configure();
}

void MainViewMasters::selGroupNr(int group)
{
    // The mode controls take the group when they exist. Only without them does it go straight to
    // the symmetry engine, so that the choice is not lost.
    if (m_c.modeControls)
        m_c.modeControls->selGroupNr(group);
    else if (m_c.myPaintView)
        m_c.myPaintView->symmetry().setGroup(group);
}

bool MainViewMasters::eraseMode() const { return m_c.commands && m_c.commands->eraseMode(); }

void MainViewMasters::eraseModeOff()
{
    if (m_c.commands)
        m_c.commands->eraseModeOff();
}

void MainViewMasters::colorChanged()
{
    // A shape being edited in geometry mode takes the new colour at once.
    if (m_c.modeEngine)
        m_c.modeEngine->redrawGeoMode();
    if (m_c.strokePreview)
        m_c.strokePreview->redraw();
}

// The geometry button's selected state is the answer, so whoever changes that selection also
// changes what the pen pages are told.
bool MainViewMasters::geoModeOn() const { return m_c.geo && m_c.geo->isSelected(); }

void MainViewMasters::adjustDynButtons()
{
    if (m_c.presetView)
        m_c.presetView->adjustDynButtons();
}

void MainViewMasters::switchToColor()
{
    if (m_c.menuContainer)
        m_c.menuContainer->switchToColor();
}

bool MainViewMasters::reduceTransparency() const { return VisualEffectView::reduceTransparency(); }

// Asks the commands, whereas MainToolColumn::inStroke reads the paint view's property directly.
bool MainViewMasters::inStroke() const { return m_c.commands && m_c.commands->inStroke(); }

void MainViewMasters::activateSizeBars()
{
    if (m_c.penSliders)
        m_c.penSliders->activateSizeBars();
}

void MainViewMasters::adjustSliderBarHighlight(int property)
{
    if (m_c.penSliders)
        m_c.penSliders->adjustSliderBarHighlight(property);
}

// The locked pointer is handed out as a shared one, so the view stays alive while the caller uses
// it. It is empty if the layout had no such view.
std::shared_ptr<View> MainViewMasters::sliderGroup() { return m_c.SliderGroup.lock(); }
std::shared_ptr<View> MainViewMasters::noRotateWrapper() { return m_c.noRotateWrapper.lock(); }
std::shared_ptr<View> MainViewMasters::menuContainer() { return std::static_pointer_cast<View>(m_c.menuContainer); }

void MainViewMasters::createThmb()
{
    // Going to the background or closing: nothing may still be on its way to disk.
    if (m_c.store)
        m_c.store->createThmbNow();
}

void MainViewMasters::recoverPaintViewFromSleep()
{
    if (m_c.myPaintView)
        m_c.myPaintView->recoverFromSleep();
}

void MainViewMasters::recoverStrokePreviewFromSleep()
{
    if (m_c.strokePreview)
        m_c.strokePreview->recoverFromSleep();
}

void MainViewMasters::flash()
{
    // The local copy keeps the canvas for the whole call.
    auto canvas = m_c.myPaintView;
    if (!canvas || !canvas->superview())
        return;
    // The canvas's frame is given in its superview's coordinates, so the white view fits only when
    // it is added to that same superview. Directly above the canvas, it leaves views that lie
    // higher uncovered.
    auto white = View::make<View>(canvas->frame());
    white->setBackgroundColor(Color::white());
    // Otherwise the fading view would catch touches meant for what is below it.
    white->userInteractionEnabled = false;
    canvas->superview()->insertSubviewAbove(white, canvas);
    // Both blocks hold the white view. It fades from full opacity to 0 in 0.3 seconds and is then
    // removed, so repeated flashes do not pile up views.
    animate(0.3, [white] { white->setAlpha(0); }, [white](bool) { white->removeFromSuperview(); });
}

void MainViewMasters::showAlert(const std::string& title, const std::string& message, const std::string& button)
{
    // An alert needs a view to be presented on; without a root view the message is dropped. The
    // button's action carries an empty handler.
    auto root = m_c.view();
    if (!root)
        return;
    auto alert = AlertController::create(title, message, AlertStyle::Alert);
    alert->addAction({ button, AlertActionStyle::Default, {} });
    alert->present(*root, true);
}

void MainViewMasters::documentFailed(const DocumentFailure& failure)
{
    // Logged at once on the reporting thread, so the entry is written even if this object is gone
    // before the alert's turn comes. The block below copies the keys into strings, because the
    // failure is only a reference and may have ended by then.
    logError("%s: %s (%s)", LocalizedStrings::localized(failure.headKey).c_str(),
             LocalizedStrings::localized(failure.textKey).c_str(), failure.detail.c_str());
    // The store may report from the engine's queue; alerts are shown on the main thread.
    RunLoop::main().post([this, alive = m_alive, head = std::string(failure.headKey), text = std::string(failure.textKey)] {
        // The check and the alert run in one go on the main thread. This holds as long as the
        // object is also destroyed there; otherwise it could disappear between the two.
        if (*alive)
            showAlert(LocalizedStrings::localized(head), LocalizedStrings::localized(text), "OK");
    });
}

} // namespace rodozidi
