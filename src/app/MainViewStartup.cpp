/*
 * Builds the main screen once and puts its parts to work. viewDidLoad leads the way:
 * buildFromLayout makes the controller's command objects, the pen pages and the mode controls,
 * loads the layout around them and wires its actions, and the later steps fill in pen state, menu,
 * preview, tools and orientation. The results are stored in the controller, where the parts find
 * each other, so the order of the steps matters: several use without a check what an earlier step
 * has made. Without a paint view there are no mode controls, and the steps that need them are
 * skipped.
 */
#include "app/MainViewStartup.h"

#include "app/AlternativeInterface.h"
#include "app/IntroSequence.h"
#include "app/MainBook.h"
#include "app/MainCommands.h"
#include "app/MainExport.h"
#include "app/MainHelp.h"
#include "app/MainMenuPages.h"
#include "app/MainViewMasters.h"
#include "app/MainModeHost.h"
#include "app/OrientationLayout.h"
#include "app/PenSliders.h"
#include "app/QuickAccess.h"
#include "app/RodozidiViewController.h"
#include "app/SideBoxes.h"
#include "app/MainToolColumn.h"
#include "app/WidgetMakers.h"
#include "modes/GeometryButtons.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "modes/PaintViewModeEngine.h"
#include "menus/MyMenuContainer.h"
#include "paint/gallery/GalleryController.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PhoneColourBar.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <numbers>

namespace rodozidi {

namespace {

using C = RodozidiViewController;

// Outlets by the names the layout file gives them.
const std::map<std::string, std::weak_ptr<Button> C::*> kButtonOutlets = {
    { "p1Switch", &C::p1Switch }, { "p2Switch", &C::p2Switch }, { "pmSwitch", &C::pmSwitch }, { "pgSwitch", &C::pgSwitch },
    { "cmSwitch", &C::cmSwitch }, { "cmmSwitch", &C::cmmSwitch }, { "pmmSwitch", &C::pmmSwitch },
    { "pmgSwitch", &C::pmgSwitch }, { "pggSwitch", &C::pggSwitch }, { "p4Switch", &C::p4Switch },
    { "p4mSwitch", &C::p4mSwitch }, { "p4gSwitch", &C::p4gSwitch }, { "p3Switch", &C::p3Switch },
    { "p3m1Switch", &C::p3m1Switch }, { "p31mSwitch", &C::p31mSwitch }, { "p6Switch", &C::p6Switch },
    { "p6mSwitch", &C::p6mSwitch }, { "rosetteSwitch", &C::rosetteSwitch }, { "colorSwitch", &C::colorSwitch },
    { "HomeButton", &C::HomeButton }, { "GearButton", &C::GearButton }, { "UndoButton", &C::UndoButton },
    { "RedoButton", &C::RedoButton }, { "ExportButton", &C::ExportButton }, { "TrashButton", &C::TrashButton },
    { "tipButton", &C::tipButton }, { "questionmark", &C::questionmark },
    { "saveLoadDeleteButton", &C::saveLoadDeleteButton }, { "uiBoxButton", &C::uiBoxButton },
    { "switchBoxButton", &C::switchBoxButton }, { "iPhoneUndo", &C::iPhoneUndo }, { "iPhoneRedo", &C::iPhoneRedo },
    { "iPhoneTrash", &C::iPhoneTrash }, { "undoBut", &C::undoBut }, { "redoBut", &C::redoBut },
    { "trashBut", &C::trashBut }, { "controlsBut", &C::controlsBut }, { "symBut", &C::symBut }, { "tipBut", &C::tipBut },
    { "colorBut", &C::colorBut }, { "bulbBut", &C::bulbBut }, { "glowButton", &C::glowButton },
    { "proButton", &C::proButton }, { "DynSizeButton", &C::DynSizeButton }, { "DynSatButton", &C::DynSatButton },
    { "DynDarkButton", &C::DynDarkButton }, { "DynAlphaButton", &C::DynAlphaButton },
    { "symmetriesButton", &C::symmetriesButton },
};
// The keys are the names in the layout and need not equal the member: myControls fills
// controlsPanel.
const std::map<std::string, std::weak_ptr<View> C::*> kViewOutlets = {
    { "SymmetryButtons", &C::SymmetryButtons }, { "noRotateWrapper", &C::noRotateWrapper }, { "uiBox", &C::uiBox },
    { "switchBox", &C::switchBox }, { "iPhoneToolbar", &C::iPhoneToolbar }, { "SliderGroup", &C::SliderGroup },
    { "SSizePic", &C::SSizePic }, { "SSatPic", &C::SSatPic }, { "SDarkPic", &C::SDarkPic },
    { "SAlphaPic", &C::SAlphaPic }, { "SBlurPic", &C::SBlurPic }, { "myControls", &C::controlsPanel },
};
// Names are matched letter by letter, so the unusual capitals in alphaSLider have to stay as they
// are in the key.
const std::map<std::string, std::weak_ptr<Slider> C::*> kSliderOutlets = {
    { "sizeSlider", &C::sizeSlider }, { "satSlider", &C::satSlider }, { "darkSlider", &C::darkSlider },
    { "alphaSLider", &C::alphaSLider }, { "blurSlider", &C::blurSlider },
};

} // namespace

MainViewStartup::MainViewStartup(const Parts& parts) : m_p(parts) {}

MainViewStartup::~MainViewStartup() = default;

double MainViewStartup::rootScaleFor(Size window, bool phone)
{
    if (phone)
        return window.width / 320;
    return std::max(window.width, window.height) / 1024;
}

// Each entry pairs a name with a pointer to a controller member, so a new outlet needs only a new
// table row. The group switches pass through here as well, since buildModeControls has entered
// them under their outlet names. The members are weak: they do not keep the views alive.
void MainViewStartup::connectOutlets()
{
    C& c = m_p.controller;
    for (const auto& [name, member] : kButtonOutlets)
        c.*member = m_layout.as<Button>(name);
    for (const auto& [name, member] : kViewOutlets)
        c.*member = m_layout.view(name);
    for (const auto& [name, member] : kSliderOutlets)
        c.*member = m_layout.as<Slider>(name);
}

// Builds a table from action names to functions and connects the controls listed in the layout's
// wiring to it. The functions capture the controller and not this object, and addAction is given
// the function itself, so the local table may end with the method. Many of them use penSliders,
// commands and sideBoxes unchecked at the time of the tap, which is why those are made before this
// call.
void MainViewStartup::wireActions()
{
    C& c = m_p.controller;
    using Action = std::function<void(Control&)>;
    // The cast gives null when the sending control is of another kind, and the null is passed on
    // to the command.
    const auto slider = [](Control& s) { return dynamic_cast<Slider*>(&s); };
    const auto button = [](Control& b) { return dynamic_cast<Button*>(&b); };
    const std::map<std::string, Action> actions = {
        { "sizeChanged", [&c, slider](Control& s) { c.penSliders->sizeChanged(slider(s)); } },
        { "satChanged", [&c, slider](Control& s) { c.penSliders->satChanged(slider(s)); } },
        { "darkChanged", [&c, slider](Control& s) { c.penSliders->darkChanged(slider(s)); } },
        { "alphaChanged", [&c, slider](Control& s) { c.penSliders->alphaChanged(slider(s)); } },
        { "blurChanged", [&c, slider](Control& s) { c.penSliders->blurChanged(slider(s)); } },
        { "sliderDown", [&c](Control&) { c.penSliders->sliderDown(); } },
        { "sliderUp", [&c](Control&) { c.penSliders->sliderUp(); } },
        { "controlDynSize", [&c](Control&) { c.penSliders->controlDyn(1); } },
        { "controlDynSat", [&c](Control&) { c.penSliders->controlDyn(2); } },
        { "controlDynDark", [&c](Control&) { c.penSliders->controlDyn(3); } },
        { "controlDynAlpha", [&c](Control&) { c.penSliders->controlDyn(4); } },
        { "home", [&c](Control&) {
              if (c.book)
                  c.book->showMath();
              if (c.help)
                  c.help->usage().setState(HelpScreenState::Passed);
          } },
        { "help", [&c](Control&) {
              if (c.help)
                  c.help->showUsage();
          } },
        { "undo", [&c](Control&) { c.commands->undo(); } },
        { "redo", [&c](Control&) { c.commands->redo(); } },
        { "clear", [&c](Control&) { c.commands->clear(); } },
        { "glow", [&c, button](Control& b) { c.commands->glow(button(b)); } },
        { "symmetriesOnOff", [&c, button](Control& b) { c.commands->symmetriesOnOff(button(b)); } },
        { "configure", [&c](Control&) { c.commands->configure(); } },
        { "colors", [&c](Control&) { c.commands->colors(); } },
        { "gallery", [&c](Control&) {
              if (c.gallery)
                  c.gallery->takePicture6();
          } },
        { "tips", [&c](Control& b) {
              if (c.help)
                  c.help->showTip(&b);
          } },
        { "exportMenu", [&c](Control&) {
              if (c.exportParts)
                  c.exportParts->takePicture(c.ExportButton.lock());
          } },
        { "showGroupSwitches", [&c, button](Control& b) { c.sideBoxes->showGroupSwitches(button(b)); } },
        { "showUISwitches", [&c, button](Control& b) { c.sideBoxes->showUISwitches(button(b)); } },
        { "proButton", [&c, button](Control& b) {
              Button* pro = button(b);
              // While a stroke is running, neither the column nor the layout around it moves.
              if (!c.toolColumn || !pro || c.commands->inStroke())
                  return;
              c.toolColumn->showPro(pro);
              // The phone's panel has one layout; its boxes place themselves.
              if (c.iPhone)
                  return;
              // The column has already switched. The rest layout for the current orientation and
              // the menu container then move together in one animation.
              animate(0.3, [&c] {
                  if (c.portrait)
                      c.orientationLayout->setRestPortrait();
                  else
                      c.orientationLayout->setRestLandscape();
                  c.orientationLayout->adaptMenuContainer();
              });
          } },
    };
    for (const MainScreenLayout::Wiring& w : m_layout.wiring()) {
        auto control = m_layout.as<Control>(w.name);
        // The wiring may name a control that this form of the layout does not provide as a
        // Control; its row is passed over.
        if (!control)
            continue;
        const auto connect = [&](const std::string& name, ControlEvents events) {
            // An empty name means that the control sends nothing for this event. A row may thus
            // use one, two or all three of action, down and up.
            if (name.empty())
                return;
            const auto it = actions.find(name);
            if (it == actions.end()) {
                // A layout action is answered here or the wiring is wrong;
                // the screens' tests fail on this line.
                logError("Main screen: %s sends %s, which nothing answers", w.name.c_str(), name.c_str());
                return;
            }
            control->addAction(it->second, events);
        };
        // A slider reports while it is dragged, any other control when the finger lifts inside it.
        // A size slider wired with sizeChanged, sliderDown and sliderUp gets all three
        // connections, each for its own event.
        const bool isSlider = dynamic_cast<Slider*>(control.get()) != nullptr;
        connect(w.action, isSlider ? ControlEvent::ValueChanged : ControlEvent::TouchUpInside);
        connect(w.down, ControlEvent::TouchDown);
        // The outside case counts too: a finger often drifts off a slider while dragging, and
        // sliderUp would otherwise be missed and leave its sliderDown without an end.
        connect(w.up, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    }
}

void MainViewStartup::buildPenParts()
{
    C& c = m_p.controller;
    MyControls& pen = m_p.controls;
    // The pen state from the sliders' start values, then the range bars.
    for (const auto* outlet : { &c.darkSlider, &c.satSlider, &c.sizeSlider, &c.blurSlider, &c.alphaSLider })
        if (auto s = outlet->lock())
            WidgetMakers::prepareSlider(*s);
    // Reads a slider or, when the outlet is empty, takes the given number, so the pen has a
    // defined state even without that slider.
    const auto value = [](const std::weak_ptr<Slider>& s, float otherwise) {
        const auto slider = s.lock();
        return slider ? slider->value() : otherwise;
    };
    pen.changeDark(value(c.darkSlider, 1));
    pen.changeSat(value(c.satSlider, 1));
    pen.changeSize(value(c.sizeSlider, 0.5f));
    pen.changeBlur(value(c.blurSlider, 0.1f));
    pen.changeAlpha(value(c.alphaSLider, 1));
    if (auto group = c.SliderGroup.lock())
        c.penSliders->makeRangeBars(*group, c.iPhone);
    // The paint view gets a pointer to the pen state and no ownership, so the controls must stay
    // alive as long as the canvas uses them.
    if (c.myPaintView)
        c.myPaintView->setControls(&pen);
    // Has to happen before buildPreviewBox, which puts this preview into its box.
    c.strokePreview = m_pages.preview;
    if (c.strokePreview) {
        auto caption = WidgetMakers::addText("", { 10, 180, 200, 30 }, "Arial-BoldMT", 14, 0.6, c.strokePreview.get());
        c.previewStrokeText = caption;
        c.strokePreview->setBorderColor(Color::grey(0.3f));
        c.strokePreview->setBorderWidth(1);
        c.strokePreview->setCornerRadius(4);
        // The preview's picture is a square in the middle: the rest of its
        // box is the same black, not the drawing behind.
        c.strokePreview->setBackgroundColor(Color::black());
    }
    c.dynamicPenControl = m_pages.dynamicPen;
}

void MainViewStartup::buildMenu()
{
    C& c = m_p.controller;
    // The tool menu stays out of the view tree until a tab is opened; then
    // it lies on top of the main view.
    // The phone's menu is as tall as the tablet's, scaled: every page's
    // lowest controls (the colour page's speed slider) stay on it.
    auto menu = View::make<MyMenuContainer>(Rect { 267, c.iPhoneX ? 50.0 : 5.0, 450, 550 });
    // Stored in the controller before the pages are built, so parts that look the menu up there
    // find it.
    c.menuContainer = menu;
    menu->setMasterView(c.view());
    if (auto brush = menu->brush())
        brush->setAlpha(0.8);
    menu->setColorMenu(m_pages.colorMenu);
    menu->setPenMenu(m_pages.dynamicPen);
    menu->setBrushMenu(m_pages.brushMenu);
    // The colour, pen and brush pages are set above and the MainMenuPages installed here. The loop
    // that follows asks the menu for its page under each tab, so both have to come before it.
    c.menuPages = std::make_unique<MainMenuPages>(c, m_p.masters);
    c.menuPages->install(*menu);
    for (int tab : { MenuTabColor, MenuTabPen, MenuTabBack, MenuTabEffects, MenuTabTools, MenuTabBrush })
        menu->installPage(tab, menu->page(tab));
    if (m_pages.dynamicPen && m_pages.dynamicPen->dynArrow())
        m_pages.dynamicPen->dynArrow()->setAlpha(0);
    // The menu starts invisible, as does the pen page's arrow above.
    menu->setAlpha(0);
    // Scaling works about the centre. The 450 x 550 menu at (267, 5) has its centre at (492, 280);
    // the shift moves that to (183.5, 166), and the scaled size is about 267 x 327. It therefore
    // reaches from about x = 50 to x = 317, just right of the colour bar, which ends at 48, and
    // inside the 320 wide canvas.
    if (c.iPhone)
        // Scaled to the phone, right of the colour bar.
        menu->setTransform(AffineTransform::makeScale(0.594, 0.594).concat(AffineTransform::makeTranslation(-308.5, -114)));
    // The sliders' start values win for size, blur and opacity.
    for (const auto& [outlet, v] : { std::pair { &c.sizeSlider, 0.5f }, { &c.blurSlider, 0.1f }, { &c.alphaSLider, 1.0f } })
        if (auto s = outlet->lock())
            s->setValue(v);
    m_p.controls.setSelectedCol(10);
    // The same numbers that the sliders have just been given. Slider and pen state are set
    // separately and must agree, or the knob would show another value than the pen draws with
    // until it is next moved.
    m_p.controls.changeSize(0.5f);
    m_p.controls.changeBlur(0.1f);
    m_p.controls.changeAlpha(1.0f);
}

void MainViewStartup::buildPreviewBox()
{
    C& c = m_p.controller;
    // The box leaves a margin of 3 around the preview. On the phone 3 + 250 + 3 makes 256, on the
    // tablet 3 + 230 + 3 makes 236, and the height is 3 + 210 + 3 = 216 on both. A change to one
    // size needs the matching change to the other.
    c.previewBox = View::make<View>(c.iPhone ? Rect { 7, 5, 256, 216 } : Rect { 477, 207, 236, 216 });
    if (c.iPhone && c.strokePreview) {
        c.strokePreview->setBorderColor(Color::grey(0.7f));
        c.strokePreview->setBorderWidth(3);
        c.strokePreview->setCornerRadius(5);
        c.strokePreview->setFrame({ 3, 3, 250, 210 });
    }
    c.previewBox->setBackgroundColor(Color::grey(0, 0.5f));
    c.previewBox->setCornerRadius(7);
    // Starts invisible. Since it also takes no touches, the box does not block the canvas when it
    // is shown later.
    c.previewBox->setAlpha(0);
    c.previewBox->userInteractionEnabled = false;
    if (c.strokePreview)
        c.previewBox->addSubview(c.strokePreview);
    if (auto wrapper = c.noRotateWrapper.lock())
        wrapper->addSubview(c.previewBox);
}

void MainViewStartup::buildModeControls(MainScreenLayout::Provided& provided)
{
    C& c = m_p.controller;
    // Leaves modeControls empty, which is why the other parts test it before use.
    if (!c.myPaintView)
        return;
    // The engine and the host come first because the mode controls are built on references to
    // them; both have to outlive the controls.
    c.modeEngine = std::make_unique<PaintViewModeEngine>(*c.myPaintView, c.store);
    c.modeHost = std::make_unique<MainModeHost>(c);
    c.modeControls = std::make_unique<ModeControls>(*c.modeEngine, *c.modeHost);
    // Made before the layout, which gives each its frame and parent by outlet name.
    c.modeControls->buildGroupButtons();
    for (int p = 0; p < kGroupButtonCount; ++p) {
        std::string outlet = groupButtonTitle(p); // "P4g" is the outlet p4gSwitch
        // Only the first letter is lowered. The cast to unsigned char is needed because tolower is
        // undefined for negative values, which a plain char may hold.
        outlet[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(outlet[0])));
        // The key must be spelled exactly like the outlet, or the layout would not find the button
        // made here.
        provided[outlet + "Switch"] = c.modeControls->groupButton(p);
    }
    // The rosette switch is not one of the numbered group buttons, so the loop does not cover it.
    provided["rosetteSwitch"] = c.modeControls->rosetteSwitch();
}

void MainViewStartup::startModeControls()
{
    C& c = m_p.controller;
    // Mode controls exist only when there is a paint view, so this one test also covers the use of
    // myPaintView below.
    if (!c.modeControls)
        return;
    // The rosette panel is built before its buttons are fetched for the controller, and both
    // before start.
    c.modeControls->buildRosettePanel();
    c.rosetteButtons = c.modeControls->rosetteButtons();
    c.modeControls->start();
    // After the store, which took the port when it was made.
    c.myPaintView->modeControlsPort().attach(c.modeControls.get());
}

void MainViewStartup::tabletTools()
{
    C& c = m_p.controller;
    auto panel = c.controlsPanel.lock();
    auto wrapper = c.noRotateWrapper.lock();
    // Without the panel or the container none of the tablet's tools are placed, and quickAccess
    // and layerButton stay empty.
    if (!panel || !wrapper)
        return;
    // Builds the column first; the view and the eraser used below come from it.
    c.toolColumn->prepareTablet();
    View* column = c.toolColumn->columnView();
    // The locked pointer keeps the home button alive between the two parents, since the outlet
    // itself is weak. The new frame counts from the column's corner and no longer from the old
    // parent's.
    if (auto home = c.HomeButton.lock(); home && column) {
        home->removeFromSuperview();
        home->setFrame({ 5, 15, 40, 40 });
        column->addSubview(home);
    }
    if (column && c.help)
        c.help->addArtEntry(*column);
    // The eraser stays on the panel, reachable with the column closed.
    if (const auto& eraser = c.toolColumn->buttons().eraser) {
        // The eraser changes parent in the same way, so its frame is now given in the panel's
        // coordinates.
        eraser->removeFromSuperview();
        eraser->setFrame({ 28, 656, 45, 45 });
        panel->addSubview(eraser);
    }
    // The help button keeps its place on the panel, beside the eraser.
    if (auto b = c.proButton.lock())
        b->setFrame({ 227, 650, 45, 45 });
    if (auto b = c.rosetteSwitch.lock())
        b->setFrame({ 225, 590, 45, 45 });
    if (auto b = c.tipButton.lock())
        b->setFrame({ 178, 650, 45, 45 });
    c.quickAccess = std::make_unique<QuickAccess>(c);
    c.quickAccess->build(*panel);
    c.layerButton = Button::create();
    c.layerButton->setFrame({ 130, 652, 43, 43 });
    c.layerButton->setImage(Image::named("Layer1B.png"), ControlState::Normal);
    // One button stands for all the layers: each tap moves on to the next and, after the last,
    // back to the first. rotateLayerChoice also changes this button's picture.
    c.layerButton->addAction([&c](Control&) { c.toolColumn->rotateLayerChoice(); }, ControlEvent::TouchUpInside);
    panel->addSubview(c.layerButton);
    panel->bringSubviewToFront(c.layerButton);
    // The geometry button must already have been made, which viewDidLoad does before it calls this
    // method. The frame set here replaces the one it was made with.
    if (c.geo && column) {
        c.geo->setFrame({ 5, 340, 40, 40 });
        column->addSubview(c.geo);
    }
}

void MainViewStartup::initialOrientation()
{
    C& c = m_p.controller;
    const Size size = m_p.window.size();
    // A square window does not count as portrait.
    const bool portraitWindow = size.height > size.width;
    // 2 marks a tablet that starts upright, and viewDidLoad tests for it at its end. A phone gets
    // 0 whatever its window's shape.
    c.initialOrientation = portraitWindow && !c.iPhone ? 2 : 0;
    // The screen is first built in its landscape form, even in an upright window. gotoPortrait
    // changes it once everything stands.
    c.portrait = false;
    c.rootScale = rootScaleFor(size, c.iPhone);
}

void MainViewStartup::observeOrientation()
{
    C& c = m_p.controller;
    // The phone has one fixed layout and does not listen for turns.
    if (c.iPhone)
        return;
    // The block refers to the controller and not to this object, so it may run after startup has
    // ended, but the registration must not outlast the controller.
    NotificationCenter::defaultCenter().addObserver(&c, kOrientationDidChangeNotification, [&c](const std::any& object) {
        // The pointer form of any_cast returns null for another content type and does not throw,
        // so an unexpected notification is ignored.
        const auto* orientation = std::any_cast<DeviceOrientation>(&object);
        if (!orientation)
            return;
        // A turn while a hint bubble is up only closes the bubble.
        if (c.help && c.help->hasHint()) {
            c.help->hideHint();
            return;
        }
        // The container stays centred in the root view, whichever way it stands.
        if (auto wrapper = c.noRotateWrapper.lock(); wrapper && c.view())
            performWithoutAnimation([&] { wrapper->setCenter(c.view()->bounds().center()); });
        // Comes after the container has been centred, so the layout starts from the container's
        // new place.
        c.orientationLayout->orientationChanged(*orientation);
    });
}

// Makes the parts in the order of their needs and returns the pen panel and the container. The
// command objects come first, then the pen pages and mode controls whose views the layout takes
// in, then the layout itself, its outlets and finally its actions.
std::pair<std::shared_ptr<View>, std::shared_ptr<View>> MainViewStartup::buildFromLayout()
{
    C& c = m_p.controller;
    const bool phone = c.iPhone;
    std::shared_ptr<View> root = c.view();
    // The column copies the device flags when it is made, so they must be final by now.
    c.toolColumn = std::make_unique<MainToolColumn>(c);
    c.commands = std::make_unique<MainCommands>(c, m_geometry);
    c.penSliders = std::make_unique<PenSliders>(c, m_p.pen, m_geometry);
    c.orientationLayout = std::make_unique<OrientationLayout>(c);
    // Takes the orientation layout by reference, which is why that is made just before.
    c.sideBoxes = std::make_unique<SideBoxes>(c, *c.orientationLayout);
    c.help = std::make_unique<MainHelp>(c);

    // The pen pages first: the layout puts the pen panel where it says.
    PenPages::Links links;
    links.mainView = root;
    links.controls = &m_p.controls;
    links.pen = &m_p.pen;
    links.master = &m_p.masters;
    // The phone's frame is a narrow bar on the left. The tablet's frame starts at 724 and is 600
    // wide, so on a canvas 1024 wide its left 300 are on screen and the rest lies beyond the edge.
    links.panelFrame = phone ? Rect { 2, 40, 46, 570 } : Rect { 724, 0, 600, 768 };
    links.previewFrame = { 3, 3, 230, 210 };
    m_pages = PenPages::build(links);
    // When there is no pen panel, the colour bar takes its place. The rest of the startup treats
    // both as the same view.
    std::shared_ptr<View> panel = m_pages.panel ? std::static_pointer_cast<View>(m_pages.panel)
                                                : std::static_pointer_cast<View>(m_pages.bar);
    MainScreenLayout::Provided provided { { "myControls", panel } };
    buildModeControls(provided);
    m_layout = MainScreenLayout::fromBundle(phone ? MainScreenLayout::Form::Phone : MainScreenLayout::Form::Tablet,
                                            provided);
    // Before the container is looked up below, because that goes through an outlet.
    connectOutlets();
    for (const auto& top : m_layout.roots())
        root->addSubview(top);
    std::shared_ptr<View> wrapper = c.noRotateWrapper.lock();
    // The root view stands in, so the callers get a container to work with even if the layout has
    // none.
    if (!wrapper) {
        logError("The main screen's layout has no noRotateWrapper; the canvas stands alone");
        wrapper = root;
    }
    // The canvas under every control.
    if (c.myPaintView) {
        // Index 0 is the bottom of the container. The touch view goes directly above the canvas
        // and below the controls, so a button gets its touch before the drawing does.
        wrapper->insertSubview(c.myPaintView, 0);
        if (m_p.touchView)
            wrapper->insertSubviewAbove(m_p.touchView, c.myPaintView);
    }
    wireActions();
    return { panel, wrapper };
}

// Runs the building steps in their required order. Layout and outlets come before the pen parts,
// the pen parts before the menu and the preview box, and the mode controls are started before the
// geometry button and the tablet's tools. Only when all of it stands do the turn observer, the
// intro and the upright layout follow.
void MainViewStartup::viewDidLoad()
{
    C& c = m_p.controller;
    const bool phone = c.iPhone;
    std::shared_ptr<View> root = c.view();
    c.canvas = phone ? Size { 320, 667 } : Size { 1024, 768 };
    const auto [panel, wrapper] = buildFromLayout();

    buildPenParts();
    c.sideBoxes->prepare();
    buildMenu();
    buildPreviewBox();
    m_p.controls.selectedGroup = 11;
    c.shear = c.squeeze = 0;
    logDebug("\n DID LOAD\n");

    m_modePanels = std::make_unique<ModeButtonPanels>(c);
    if (panel)
        m_modePanels->build(*panel, c.switchBox.lock().get());
    startModeControls();
    // The geometry commands own the button, so its taps and long press reach them.
    if (c.modeControls) {
        const auto q = c.questionmark.lock();
        // The geometry button takes the question mark's frame, or an empty one if there is no
        // question mark. On the tablet tabletTools then moves it into the column.
        c.geo = c.modeControls->geometryButtons().makeGeoButton(q ? q->frame() : Rect {});
    }
    if (c.myPaintView)
        c.myPaintView->properties().fullBlock = true;
    c.sphereActive = false;

    // The phone's colours stand as a grid under the solid, clear of the
    // group box above the tool bar, whether the box is open or not: the bar
    // is at the screen's left edge already.
    c.controlsOpenBox = c.controlsClosedBox = AffineTransform::makeTranslation(0, 420);
    c.nibType = 1;
    initialOrientation();
    // The tablet's group buttons turn about their top left corner; the
    // phone's stay where the group box holds them.
    if (auto groups = c.SymmetryButtons.lock(); groups && !phone) {
        // The centre is set after the anchor because it places the anchor point and not the middle
        // of the view. After both lines the anchor lies at (50, 460) and stays there when the
        // buttons turn.
        groups->setAnchorPoint({ 3.0 / 26, 1.0 / 7 });
        groups->setCenter({ 50, 460 });
    }
    if (auto sliders = c.SliderGroup.lock(); sliders && !phone) {
        // With the anchor at (0, 0) the group's top left corner is what lands on (20, 220).
        sliders->setAnchorPoint({ 0, 0 });
        sliders->setCenter({ 20, 220 });
    }
    // The book after the device flags, before the intro.
    c.book = std::make_unique<MainBook>(c);
    if (phone && wrapper)
        c.book->addPhoneEntry(*wrapper);
    if (phone && wrapper && c.help)
        c.help->addPhoneEntries(*wrapper);
    if (!phone)
        tabletTools();
    else {
        // Before the panel is shown, so that the local-symmetry button is already there for it.
        c.toolColumn->preparePhonePanel();
        // The phone starts with its tool panel shown, without the bulb's flash.
        c.toolColumn->showProMenu(false);
    }
    // The phone's side boxes open over its colour bar.
    if (panel && c.previewBox && !phone)
        wrapper->bringSubviewToFront(panel);
    // Raised after the panel, so the preview box ends up above it.
    if (c.previewBox)
        wrapper->bringSubviewToFront(c.previewBox);
    logDebug("***************** END INITIALIZATION **********************\n");
    c.iPhoneXShift = c.iPhoneX ? -20 : -120;
    // Registered this late because the block uses the orientation layout and the help, and a turn
    // could arrive as soon as it is registered.
    observeOrientation();
    // The second function reports whether the storage file is ready. Without a store it answers
    // true, so a missing store does not count as a failure.
    c.intro = std::make_unique<IntroSequence>(
        c, [&c] { c.orientationLayout->adjustUI(); }, [&c] { return !c.store || c.store->initStorageFile(); });
    c.intro->introSequence();
    c.sideBoxes->placeBoxes();
    // Only tabletTools makes quickAccess, so this is skipped on the phone.
    if (c.quickAccess)
        c.quickAccess->startIfDue();
    // A window taller than wide at start: the portrait layout at once.
    if (c.initialOrientation == 2)
        performWithoutAnimation([&] {
            // The container was laid out for landscape. It is centred in the upright root first
            // and then rearranged, both without animation, so the user does not see the landscape
            // form turn.
            wrapper->setCenter(root->bounds().center());
            c.orientationLayout->gotoPortrait();
        });
    // Built on the root last, when the views made above are in place.
    c.alternative = std::make_shared<AlternativeInterface>();
    c.alternative->build(*root, &c);
}

} // namespace rodozidi
