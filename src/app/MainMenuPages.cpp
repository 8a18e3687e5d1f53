/*
 * Builds the background, effects and tools pages, hands them to the menu container and then
 * answers them as their host. Requests are passed to the controller's parts or to the masters, and
 * those for a part that is absent do nothing. A preset reaches the pen through the same object: it
 * gets the sliders and the dynamic pen as raw pointers, and separate calls then bring captions,
 * highlights, icons and the stroke preview into line. The pages exist only after install, which
 * expects the layout to have been made.
 */
#include "app/MainMenuPages.h"

#include "app/MainCommands.h"
#include "paint/replay/PaintDocumentStore.h"
#include "app/MainViewMasters.h"
#include "app/OrientationLayout.h"
#include "app/PenSliders.h"
#include "app/RodozidiViewController.h"
#include "menus/MenuPagesPaintPort.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "modes/ModeControls.h"
#include "modes/PenToolCommands.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/preview/StrokePreview.h"
#include "platform/MotionManager.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/core/Clock.h"

namespace rodozidi {

namespace {

// Reads whichever clock is installed at the time, so a clock swapped in
// after start-up (tests) never leaves the effects page holding a dead one.
class InstalledClock final : public Clock {
public:
    double now() const override { return Clock::current().now(); }
    double wallTime() const override { return Clock::current().wallTime(); }
};

} // namespace

// The clock is made here and kept as a member because install hands it to the effects page by
// reference.
MainMenuPages::MainMenuPages(RodozidiViewController& controller, MainViewMasters& masters)
    : m_c(controller), m_masters(masters), m_clock(std::make_unique<InstalledClock>())
{
}

MainMenuPages::~MainMenuPages() = default;

void MainMenuPages::install(MyMenuContainer& menu)
{
    // Comes first because the three pages take the port as a raw pointer. Without a paint view
    // they get null.
    if (m_c.myPaintView)
        m_port = std::make_unique<PaintViewPagePort>(*m_c.myPaintView);
    UserDefaults& defaults = UserDefaults::standard();
    const Rect frame = MyMenuContainer::kPageFrame;

    m_back = View::make<BackgroundController>(frame, m_port.get(), defaults);
    m_back->setup(this);
    // The controller is given the same page, not a second one.
    m_c.backControl = m_back;
    m_effects = View::make<EffectsController>(frame, m_port.get(), defaults, *m_clock, MotionManager::defaultSource());
    m_effects->setup(this);
    m_tools = View::make<ToolController>(frame, m_port.get(), defaults);
    m_tools->setup(this);

    // The layout has made the slider group and the wrapper by now.
    if (m_c.dynamicPenControl)
        m_c.dynamicPenControl->placeIndicators();

    menu.setBackMenu(m_back);
    menu.setEffectsMenu(m_effects);
    // The callback holds the page weakly, so the menu's copy of it does not prolong the page's
    // life; once the page is gone the callback does nothing.
    std::weak_ptr<ToolController> tools = m_tools;
    menu.setToolMenu(m_tools, [tools] {
        if (auto t = tools.lock())
            t->update();
    });
}

bool MainMenuPages::iPhone() const { return m_c.iPhone; }

int MainMenuPages::interfaceOrientation() const
{
    // The fixed value 3 is the answer until the orientation layout exists.
    return m_c.orientationLayout ? m_c.orientationLayout->interfaceOrientation() : 3;
}

void MainMenuPages::resettheme()
{
    if (m_c.presetView)
        m_c.presetView->resettheme();
}

// ---------------------------------------------------------------- tools page

double MainMenuPages::shear() const { return m_c.shear; }
double MainMenuPages::squeeze() const { return m_c.squeeze; }
// The setters go through the masters, whereas the getters read the controller's fields directly.
// Writing the field here would bypass whatever the masters do with a change.
void MainMenuPages::setShear(double shear) { m_masters.setShear(shear); }
void MainMenuPages::setSqueeze(double squeeze) { m_masters.setSqueeze(squeeze); }
MyControls* MainMenuPages::myControls() { return m_c.myControls; }

void MainMenuPages::replay()
{
    if (m_c.commands)
        m_c.commands->replay();
}
void MainMenuPages::switchToDesignMode() { m_masters.switchToDesignMode(); }
void MainMenuPages::switchFromDesignMode() { m_masters.switchFromDesignMode(); }

// ---------------------------------------------------------------- background page

void MainMenuPages::setBackColor(const Color& colour)
{
    if (m_c.myPaintView)
        m_c.myPaintView->setBackColor(colour);
}

void MainMenuPages::setBackTexture(int code)
{
    if (m_c.myPaintView)
        m_c.myPaintView->setTexture(code);
}

// ---------------------------------------------------------------- presets

DynamicPen* MainMenuPages::dynamicPen() { return m_masters.dynamicPen(); }

Slider* MainMenuPages::penSlider(PenSliderKind kind)
{
    // A pointer to a member lets the switch choose the outlet while the lock is written once, at
    // the end. It stays null for a kind outside the enumeration, and the caller then gets null, as
    // it does for an expired slider.
    std::weak_ptr<Slider> RodozidiViewController::*outlet = nullptr;
    switch (kind) {
    case PenSliderKind::Saturation: outlet = &RodozidiViewController::satSlider; break;
    case PenSliderKind::Darkness: outlet = &RodozidiViewController::darkSlider; break;
    case PenSliderKind::Blur: outlet = &RodozidiViewController::blurSlider; break;
    case PenSliderKind::Alpha: outlet = &RodozidiViewController::alphaSLider; break;
    case PenSliderKind::Size: outlet = &RodozidiViewController::sizeSlider; break;
    }
    // The view tree owns the sliders; the raw pointer lives as long as the screen.
    return outlet ? (m_c.*outlet).lock().get() : nullptr;
}

void MainMenuPages::penSlidersMoved()
{
    // The call does not say which slider moved, so all four codes, 1 to 4, are refreshed.
    if (m_c.penSliders)
        for (int code = 1; code <= 4; ++code)
            m_c.penSliders->adjustSliderBarHighlight(code);
    // The caption needs both the label and the size slider; if either is missing the text stays as
    // it was.
    if (auto label = m_c.previewStrokeText.lock())
        if (Slider* size = penSlider(PenSliderKind::Size))
            label->setText(PenSliders::caption("Prev5", size->value(), true));
    // Last, and independent of the label: the preview is redrawn even when the caption could not
    // be set.
    if (m_c.strokePreview)
        m_c.strokePreview->redraw();
}

void MainMenuPages::eraseModeOff() { m_masters.eraseModeOff(); }
void MainMenuPages::colorChanged() { m_masters.colorChanged(); }

void MainMenuPages::noBrush()
{
    // This and the three brush methods below go through the mode controls' pen tools and do
    // nothing before those controls exist.
    if (m_c.modeControls)
        m_c.modeControls->penTools().noBrush();
}
void MainMenuPages::hardbrush1()
{
    if (m_c.modeControls)
        m_c.modeControls->penTools().hardbrush1();
}
void MainMenuPages::hardbrush2()
{
    if (m_c.modeControls)
        m_c.modeControls->penTools().hardbrush2();
}
void MainMenuPages::hardbrush3()
{
    if (m_c.modeControls)
        m_c.modeControls->penTools().hardbrush3();
}

// Without a paint view the answer is false, so a caller cannot take false as proof that there is
// one.
bool MainMenuPages::paintViewBlocked() const { return m_c.myPaintView && m_c.myPaintView->fullBlock(); }

PaintViewProperties* MainMenuPages::paintViewProperties()
{
    // Points into the paint view, so it must not be kept beyond the view's life; callers have to
    // expect null.
    return m_c.myPaintView ? &m_c.myPaintView->properties() : nullptr;
}

void MainMenuPages::effectsAdaptToData()
{
    // Null until install has run; a preset applied earlier leaves the effects page untouched.
    if (m_effects)
        m_effects->adaptToData();
}

void MainMenuPages::showDynamicProperty(int property)
{
    if (!m_c.dynamicPenControl)
        return;
    // The only difference from pressDynamicProperty, which calls setControllee; both then refresh
    // the pen page in the same way.
    m_c.dynamicPenControl->setControlleeInternal(property);
    penPageShowsPresets();
}

void MainMenuPages::pressDynamicProperty(int property)
{
    if (!m_c.dynamicPenControl)
        return;
    m_c.dynamicPenControl->setControllee(property);
    penPageShowsPresets();
}

// A preset wrote the dynamic pen behind the pen page's back: its small
// icons over the sliders and the manual slider follow.
void MainMenuPages::penPageShowsPresets()
{
    // There is no null test here because both callers have already returned when dynamicPenControl
    // is missing. A new caller must make the same test.
    m_c.dynamicPenControl->checkSmallIcons();
    m_c.dynamicPenControl->checkSliderVisibility();
}

void MainMenuPages::refreshColorMenuPenControls()
{
    // Three things may be missing: the container, the page and its callback. The callback is
    // tested before the call, since a page need not have set one.
    if (m_c.menuContainer)
        if (const auto& page = m_c.menuContainer->page(MenuTabColor); page.setPenControls)
            page.setPenControls();
}

} // namespace rodozidi
