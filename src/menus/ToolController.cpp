/*
 * Builds a page of sliders, switches and buttons in setup and routes their events onward. The
 * lattice sliders change pending values in the master, which the preview reads back; applyGeometry
 * hands them to the paint view. An overlay button reads the paint view's flags, lets overlayStep
 * choose the next display, writes it with setOverlay and redraws with filming switched off. The
 * film and design switches also save their position in the defaults, from which setup and update
 * set them again. Until setup has run, update finds no controls to refresh.
 */
#include "menus/ToolController.h"

#include "menus/MenuPagesPaintPort.h"
#include "menus/ToolControllerMakers.h"
#include "menus/PreviewFundamental.h"
#include "pen/MyControls.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"

namespace rodozidi {

using namespace ToolControllerMakers;

// Each button toggles its own display and replaces the other's. From off, Full gives full; Faint
// then gives faint, and Faint again gives off. The result also says which button is to look
// selected, so at most one of the two is.
OverlayStep overlayStep(OverlayState read, OverlayPress press)
{
    constexpr OverlayState off { false, false };
    constexpr OverlayState faint { true, true };
    constexpr OverlayState full { true, false };
    // The state goes back as it came with changed false, so pressOverlay skips setOverlay but
    // still redraws.
    if (read == OverlayState { false, true })
        return { read, false, false, false };
    if (press == OverlayPress::Faint) {
        if (read == faint)
            return { off, false, false, true };
        return { faint, true, false, true };
    }
    if (read == full)
        return { off, false, false, true };
    return { full, false, true, true };
}

float snapLatticeValue(float value)
{
    // Squaring covers both signs: 0.05 and -0.05 give 0.0025 and become 0, while 0.2 gives 0.04
    // and stays.
    return value * value < 0.01f ? 0.0f : value;
}

// Only stores its arguments; the controls come with setup. The defaults are held by reference and
// the paint view by plain pointer, so both must outlive the page.
ToolController::ToolController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults)
    : View(frame)
    , m_paintView(paintView)
    , m_defaults(defaults)
{
}

ToolController::~ToolController() = default;

View* ToolController::preview() const { return m_preview.get(); }

// Selection swaps the greys: light text on dark becomes dark text on a light face, which is how
// setOverlay shows the current display.
std::shared_ptr<Button> ToolController::overlayButton(const std::string& title, const Rect& frame)
{
    auto button = std::make_shared<Button>(frame, ButtonType::System);
    button->setTitle(localized(title), ControlState::Normal);
    button->setTitleFont(Font::systemFont(12));
    button->setTintColor(Color::grey(2.0f / 3.0f));
    // A tinted system button shows its selection as a tint-filled face.
    button->setBackgroundImage(Image::fromColor(Color::grey(2.0f / 3.0f)), ControlState::Selected);
    button->setTitleColor(Color::grey(0.1f), ControlState::Selected);
    button->setBackgroundColor(Color::grey(0.1f));
    button->opaque = true;
    button->setBorderWidth(1);
    button->setBorderColor(Color::grey(0.6f));
    button->exclusiveTouch = true;
    button->setClipsToBounds(true);
    addSubview(button);
    return button;
}

std::shared_ptr<Button> ToolController::textButton(const std::string& title, const Rect& frame, double border,
                                                   double radius)
{
    auto button = std::make_shared<Button>(frame, ButtonType::System);
    button->setTitle(localized(title), ControlState::Normal);
    // A longer translation is set smaller rather than touch the border.
    const double room = frame.size.width - 2 * (border + 4);
    // Steps down one point at a time until the title fits or the size is 9 or less. For "apply",
    // 80 wide with border 2, the room is 80 - 2 * 6 = 68. The local font and the button's font
    // shrink by the same step, so the next test measures what the button shows.
    for (Font font = button->titleFont(); font.pointSize() > 9 && font.widthOfText(button->currentTitle()) > room;
         font = font.withSize(font.pointSize() - 1))
        button->setTitleFont(font.withSize(font.pointSize() - 1));
    button->setTintColor(Color::grey(2.0f / 3.0f));
    button->setBackgroundColor(Color::grey(0.1f));
    button->opaque = true;
    button->setBorderWidth(border);
    button->setBorderColor(Color::white());
    button->setCornerRadius(radius);
    button->exclusiveTouch = true;
    button->setClipsToBounds(true);
    addSubview(button);
    return button;
}

void ToolController::setup(ToolControllerMaster* master)
{
    m_master = master;
    // Has to be known before the builders run, because pick chooses between the tablet and phone
    // frames by it. A null master gives the tablet layout.
    m_iPhone = master && master->iPhone();
    buildLatticeColumn();
    buildOverlayColumn();
    buildLowerRows();
}

void ToolController::buildLatticeColumn()
{
    // Without a master both lattice sliders start at 0, the undistorted cell.
    m_slider1 = createSliderAt({ 100, 50, 180, 10 }, this);
    m_slider1->setValue(static_cast<float>(m_master ? m_master->squeeze() : 0));
    m_slider1->addTarget(this, &ToolController::sliderSqueezeAction, ControlEvent::ValueChanged);
    createLabel(localized("Pop_Conf1"), { 20, 50, 80, 20 }, this);
    m_slider2 = createSliderAt({ 100, 90, 180, 10 }, this);
    m_slider2->setValue(static_cast<float>(m_master ? m_master->shear() : 0));
    m_slider2->addTarget(this, &ToolController::sliderShearAction, ControlEvent::ValueChanged);
    createLabel(localized("Pop_Conf2"), { 20, 90, 80, 20 }, this);

    // The cells are centred at y 70 in here, y 190 on the page. At squeeze -1 they are tallest, 50
    // above and below that, so they end at y 240, clear of the captions at 250.
    m_preview = View::make<PreviewFundamental>(Rect { 0, 120, 280, 200 });
    m_preview->setBackgroundColor(std::nullopt);
    m_preview->opaque = false;
    // The frame reaches down to y 320 and so lies across the apply button's place at y 275; the
    // preview itself takes no touches.
    m_preview->userInteractionEnabled = false;
    m_preview->setMaster(m_master);
    addSubview(m_preview);
    createTinyLabel(localized("Pop_Conf3"), { 20, 250, 120, 20 }, this);
    createTinyLabel(localized("Pop_Conf4"), { 150, 250, 130, 20 }, this);
    createTinyLabel(localized("Pop_Conf5"), { 150, 270, 140, 20 }, this);

    auto apply = textButton("apply", { 20, 275, 80, 30 }, 2, 5);
    apply->addTarget(this, &ToolController::applyGeometry, ControlEvent::TouchUpInside);
}

void ToolController::buildOverlayColumn()
{
    auto line = [this](const Rect& r) {
        auto v = View::make(r);
        v->setBackgroundColor(Color::grey(0.5f));
        v->userInteractionEnabled = false;
        addSubview(v);
    };
    // On the phone the design row moves into the right column, so the vertical line runs on to y
    // 380 and there is no horizontal one. On the tablet that row lies below the line at y 330.
    if (m_iPhone) {
        line({ 300, 20, 1, 360 });
    } else {
        line({ 10, 330, 430, 1 });
        line({ 300, 20, 1, 310 });
    }

    createTinyLabel(localized("Pop_Conf6"), { 310, 40, 210, 20 }, this);
    m_sym1 = overlayButton("faint", { 310, 70, 60, 30 });
    m_sym1->addTarget(this, &ToolController::showSym1, ControlEvent::TouchUpInside);
    // Starts at x 369 while the faint button ends at 370, so the two one-point borders fall on
    // each other and look like a single line. The fundamental pair below does the same.
    m_sym2 = overlayButton("full", { 369, 70, 60, 30 });
    m_sym2->addTarget(this, &ToolController::showSym2, ControlEvent::TouchUpInside);

    // The phone frames sit 10 higher here and 20 higher in the names row, which makes room for the
    // design row at y 290.
    createTinyLabel(localized("Pop_Conf7"), pick({ 310, 140, 210, 20 }, { 310, 130, 210, 20 }), this);
    m_fund1 = overlayButton("faint", pick({ 310, 170, 60, 30 }, { 310, 160, 60, 30 }));
    m_fund1->addTarget(this, &ToolController::showFund1, ControlEvent::TouchUpInside);
    m_fund2 = overlayButton("full", pick({ 369, 170, 60, 30 }, { 369, 160, 60, 30 }));
    m_fund2->addTarget(this, &ToolController::showFund2, ControlEvent::TouchUpInside);

    createTinyLabel(localized("Pop_Conf8"), pick({ 310, 240, 210, 20 }, { 310, 220, 210, 20 }), this);
    m_namesSwitch = createSwitchAt(pick({ 310, 270, 80, 20 }, { 310, 250, 80, 20 }), this);
    m_namesSwitch->addTarget(this, &ToolController::swiAction5, ControlEvent::ValueChanged);
}

void ToolController::buildLowerRows()
{
    createLabel(localized("Pop_Conf14"), pick({ 20, 350, 210, 20 }, { 310, 290, 210, 20 }), this);
    auto design = createSwitchAt(pick({ 170, 345, 80, 20 }, { 310, 320, 80, 20 }), this);
    design->setOn(m_defaults.boolForKey("design"));
    design->addTarget(this, &ToolController::swiAction7, ControlEvent::ValueChanged);
    // Held weakly, unlike the other controls: users go through designswitch() and must check the
    // result for null.
    m_designswitch = design;

    createLabel(localized("Pop_Conf9"), { 20, 410, 210, 20 }, this);
    m_filmSwitch = createSwitchAt({ 170, 405, 80, 20 }, this);
    m_filmSwitch->setOn(m_defaults.boolForKey("createFilm"));
    m_filmSwitch->addTarget(this, &ToolController::swiAction6, ControlEvent::ValueChanged);

    m_slider3 = createSliderAt({ 100, 460, 200, 10 }, this);
    // Film speed has no negative side, unlike the lattice values, which run from -1 to 1.
    m_slider3->setMinimumValue(0);
    m_slider3->setValue(static_cast<float>(m_defaults.doubleForKey("filmSpeed")));
    m_slider3->addTarget(this, &ToolController::sliderSpeedAction, ControlEvent::ValueChanged);
    createLabel(localized("Pop_Conf10"), { 20, 460, 80, 20 }, this);

    // Stands just right of the design switch in either layout: x 240 beside 170 on the tablet, 380
    // beside 310 on the phone.
    m_helpButton = std::make_shared<Button>(pick({ 240, 340, 40, 40 }, { 380, 315, 40, 40 }), ButtonType::Custom);
    m_helpButton->setImage(Image::named("QuestionSm.png"), ControlState::Normal);
    m_helpButton->setAlpha(0.7);
    m_helpButton->addTarget(this, &ToolController::showDesignExplanation, ControlEvent::TouchUpInside);
    addSubview(m_helpButton);

    auto replayButton = textButton("replay", { 230, 407, 60, 30 }, 1, 2);
    replayButton->addTarget(this, &ToolController::replay, ControlEvent::TouchUpInside);
}

// Each control is tested first, so a call before setup does nothing. The lattice sliders show the
// master's pending values, not what the paint view last received.
void ToolController::update()
{
    if (m_slider1)
        m_slider1->setValue(static_cast<float>(m_master ? m_master->squeeze() : 0));
    if (m_slider2)
        m_slider2->setValue(static_cast<float>(m_master ? m_master->shear() : 0));
    if (m_slider3)
        m_slider3->setValue(static_cast<float>(m_defaults.doubleForKey("filmSpeed")));
    if (auto design = designswitch())
        design->setOn(m_defaults.boolForKey("design"));
    // A loaded document may bring another lattice, and the first launch
    // writes the film default after the page was built: show both.
    if (m_filmSwitch)
        m_filmSwitch->setOn(m_defaults.boolForKey("createFilm"));
    if (m_preview)
        m_preview->setNeedsDisplay();
}

// Shared by both lattice sliders; store is the master's setter for the one that moved. The paint
// view is not touched here, so the drawing keeps its lattice until applyGeometry.
void ToolController::latticeMoved(Slider* sender, void (ToolControllerMaster::*store)(double))
{
    if (!sender)
        return;
    const float v = snapLatticeValue(sender->value());
    // The knob is moved only if snapping changed the value, so it visibly rests on 0 when 0 is
    // what gets stored.
    if (v != sender->value())
        sender->setValue(v);
    // Must come before the redraw, since the preview reads its values from the master and would
    // otherwise draw the previous ones.
    if (m_master)
        (m_master->*store)(v);
    if (m_preview)
        m_preview->setNeedsDisplay();
}

void ToolController::sliderShearAction(Slider* sender) { latticeMoved(sender, &ToolControllerMaster::setShear); }
void ToolController::sliderSqueezeAction(Slider* sender) { latticeMoved(sender, &ToolControllerMaster::setSqueeze); }

void ToolController::applyGeometry()
{
    if (!m_paintView || !m_slider1 || !m_slider2)
        return;
    // Both values are in place before geometryChanged is called, so one call covers the pair. They
    // come from the sliders, which latticeMoved has already snapped.
    m_paintView->setShear(m_slider2->value());
    m_paintView->setSqueeze(m_slider1->value());
    m_paintView->geometryChanged();
}

// Writes the flags into the paint view's own properties, by reference, and sets both buttons of
// the pair. It does not redraw; the callers follow it with redrawOverlaysWithoutFilm.
void ToolController::setOverlay(Overlay overlay, OverlayState state, bool faintSelected, bool fullSelected)
{
    if (m_paintView) {
        PaintViewProperties& p = m_paintView->properties();
        if (overlay == Overlay::Symmetries) {
            p.showSymmetries = state.show;
            p.dimSymmetries = state.dim;
        } else {
            p.showFunddamental = state.show;
            p.dimFunddamental = state.dim;
        }
    }
    Button* faint = overlay == Overlay::Symmetries ? m_sym1.get() : m_fund1.get();
    Button* full = overlay == Overlay::Symmetries ? m_sym2.get() : m_fund2.get();
    if (faint)
        faint->setSelected(faintSelected);
    if (full)
        full->setSelected(fullSelected);
}

void ToolController::pressOverlay(Overlay overlay, OverlayPress press)
{
    // Starts as off. Without a paint view it stays so, and a press then just selects its own
    // button and clears the other.
    OverlayState read;
    if (m_paintView) {
        const PaintViewProperties& p = m_paintView->properties();
        read = overlay == Overlay::Symmetries ? OverlayState { p.showSymmetries, p.dimSymmetries }
                                              : OverlayState { p.showFunddamental, p.dimFunddamental };
    }
    const OverlayStep step = overlayStep(read, press);
    if (step.changed)
        setOverlay(overlay, step.state, step.faintSelected, step.fullSelected);
    redrawOverlaysWithoutFilm();
}

// Clears createFilm for the length of the redraw, so redrawAnnotations runs with filming off. The
// earlier value is put back, not simply true, so a film that was off stays off.
void ToolController::redrawOverlaysWithoutFilm()
{
    if (!m_paintView)
        return;
    PaintViewProperties& p = m_paintView->properties();
    const bool film = p.createFilm;
    p.createFilm = false;
    m_paintView->redrawAnnotations();
    p.createFilm = film;
}

void ToolController::showSym1(Button*) { pressOverlay(Overlay::Symmetries, OverlayPress::Faint); }
void ToolController::showSym2(Button*) { pressOverlay(Overlay::Symmetries, OverlayPress::Full); }
void ToolController::showFund1(Button*) { pressOverlay(Overlay::Fundamental, OverlayPress::Faint); }
void ToolController::showFund2(Button*) { pressOverlay(Overlay::Fundamental, OverlayPress::Full); }

// Sets the faint display outright instead of going through overlayStep, so calling it twice leaves
// the region shown where a second press would hide it. It also replaces the flag pair that presses
// leave alone.
void ToolController::gridOn()
{
    setOverlay(Overlay::Fundamental, { true, true }, true, false);
    redrawOverlaysWithoutFilm();
}

void ToolController::gridOff()
{
    setOverlay(Overlay::Fundamental, { false, false }, false, false);
    redrawOverlaysWithoutFilm();
}

void ToolController::swiAction5(Switch* sender)
{
    if (!sender || !m_master)
        return;
    // The master may have no controls to give; the switch then changes nothing.
    if (MyControls* controls = m_master->myControls()) {
        controls->showNames = sender->isOn();
        controls->triggerRedraw();
    }
}

void ToolController::swiAction6(Switch* sender)
{
    if (!sender)
        return;
    if (m_paintView)
        m_paintView->properties().createFilm = sender->isOn();
    // Saved even without a paint view. The property acts on the current drawing, the default is
    // what setup and update show in the switch.
    m_defaults.setBool("createFilm", sender->isOn());
}

void ToolController::sliderSpeedAction(Slider* sender)
{
    // Goes to the defaults alone; the paint view is not told of a new speed here.
    if (sender)
        m_defaults.setDouble("filmSpeed", sender->value());
}

void ToolController::swiAction7(Switch* sender)
{
    if (!sender)
        return;
    const bool on = sender->isOn();
    // Stored first, because setDesignMode takes no on or off argument: by the time it and the
    // master's switch calls run, the default already holds the new position.
    m_defaults.setBool("design", on);
    if (m_paintView)
        m_paintView->setDesignMode();
    if (!m_master)
        return;
    if (on)
        m_master->switchToDesignMode();
    else
        m_master->switchFromDesignMode();
}

void ToolController::enableDesignMode()
{
    if (auto design = designswitch()) {
        design->setAlpha(1);
        design->setEnabled(true);
    }
}

// Greys out the switch and blocks it, but leaves its position and the stored default as they are;
// enableDesignMode restores just the look and the touch.
void ToolController::disableDesignMode()
{
    if (auto design = designswitch()) {
        design->setAlpha(0.3);
        design->setEnabled(false);
    }
}

void ToolController::replay()
{
    if (m_master)
        m_master->replay();
}

// Makes a new panel on each call and adds it last. showDesignExplanation calls it only while no
// panel is showing, so two do not pile up.
void ToolController::buildDesignText()
{
    // Right of the film-speed slider's end, which reaches x 300.
    m_designText = View::make(Rect { 310, 340, 130, 150 });
    // Dark behind the text: over the page's controls a clear panel is unreadable.
    m_designText->setBackgroundColor(Color::grey(0.06f, 0.94f));
    m_designText->setCornerRadius(6);
    m_designText->setClipsToBounds(true);
    m_designText->opaque = false;
    Rect webFrame { 5, 0, 120, 150 };
    if (m_iPhone) {
        // Enlarged, it still ends above the phone panel's lower edge and
        // left of the right column's line at x 300, whose labels stay whole.
        m_designText->setFrame({ 65, 100, 170, 195 });
        // Scaling is about the centre, (150, 197.5): 170 by 195 becomes 289 by 331.5, from about x
        // 5 to 295 and y 32 to 363. The frame is set before the transform, so its numbers are the
        // unscaled ones.
        m_designText->setTransform(AffineTransform::makeScale(1.7, 1.7));
        webFrame = { 5, 0, 160, 195 };
    }
    auto web = View::make<WebView>(webFrame);
    // shared_from_this needs the page to be owned by a shared_ptr, so it cannot live on the stack.
    // The delegate is set before loading starts, so that the end of the load reaches
    // webViewDidFinishNavigation.
    web->setNavigationDelegate(std::static_pointer_cast<ToolController>(shared_from_this()));
    web->setBackgroundColor(std::nullopt);
    web->opaque = false;
    // A page that cannot be read leaves the panel empty.
    const std::string path = Bundle::pathForResource(localized("DesignModeText"), "html");
    if (!path.empty())
        web->loadFileURL(path);
    m_designText->addSubview(web);
    addSubview(m_designText);
}

// Compares the loaded text with the web view's own height, 150 on the tablet and 195 on the phone;
// a text that just fits gives no flash.
void ToolController::webViewDidFinishNavigation(WebView& web)
{
    // The text is longer than its box: the scroll bar tells that it goes on.
    if (web.documentSize().height > web.bounds().height())
        web.scrollView()->flashScrollIndicators();
}

// The same button opens and closes the panel, with m_showingDesign telling which is due. Closing
// takes the panel off the page before dropping the pointer, since afterwards there would be no
// handle to remove it by. Each opening loads the text anew.
void ToolController::showDesignExplanation(Button*)
{
    if (m_showingDesign) {
        m_showingDesign = false;
        if (m_designText)
            m_designText->removeFromSuperview();
        m_designText.reset();
        return;
    }
    m_showingDesign = true;
    buildDesignText();
}

} // namespace rodozidi
