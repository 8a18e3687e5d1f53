/*
 * Feeds the paint view's relief properties from three sources: the sliders and switches, a finger
 * on the wheel, and accelerometer samples. Finger and tilt both end in the light point m_x, m_y,
 * held in wheel points around the centre, which engineLight turns into the direction stored as
 * embossX and embossY. A finger move re-renders at once, while a tilt sample only changes the
 * properties and leaves the drawing to the display link. The link is started by a kick and ends
 * itself once kStopAfter has passed without another. setup has to run first, since it fixes the
 * wheel geometry and builds the controls.
 */
#include "menus/EffectsController.h"

#include "menus/MenuPagesPaintPort.h"
#include "menus/ToolControllerMakers.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Clock.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Log.h"
#include "platform/MotionManager.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <cmath>
#include <exception>

namespace rodozidi {

using namespace ToolControllerMakers;

namespace {

// Length of (x, y), in single precision as the wheel measures it.
float lengthOf(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

} // namespace

// The result lies within `rw` of the centre, as the direction is normalised first. In portrait
// with a = (0, -1, 0) and the lamp at the centre, X is 1 and Y is 0, so with rw 80 the light goes
// to (0, -80), the top of the wheel. A lamp at (40, 0) makes Y -0.5 and n about 1.118, which moves
// the target to about (35.8, -71.6).
std::optional<Point> tiltTarget(LightOrientation orientation, const Acceleration& a, double lampx, double lampy,
                                double rw)
{
    double X = 0;
    double Y = 0;
    switch (orientation) {
    case LightOrientation::LandscapeRight:
        X = -a.x;
        Y = -a.y;
        break;
    case LightOrientation::LandscapeLeft:
        X = a.x;
        Y = a.y;
        break;
    case LightOrientation::Portrait:
        X = -a.y;
        Y = a.x;
        break;
    case LightOrientation::PortraitUpsideDown:
        X = a.y;
        Y = -a.x;
        break;
    }
    // The weak Z decides how soon the light leaves the centre. Lying flat, a.z = -1 alone gives
    // the centre; a sideways part of just 0.08 equals Z in size and already sends the light 0.71
    // of the radius out. With the full a.z the light would hardly move for small tilts.
    const double Z = 0.08 * a.z;
    // The lamp's vertical offset goes with X and its horizontal one with Y.
    X -= lampy / rw;
    Y -= lampx / rw;
    // The test below is written as !(n > 0) so that it catches NaN as well as zero.
    const double n = std::sqrt(X * X + Y * Y + Z * Z);
    // No direction (or a broken sample): no target, rather than NaN.
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    const Point target { -(Y / n) * rw, -(X / n) * rw };
    if (!finite(target.x, target.y))
        return std::nullopt;
    return target;
}

// A null `motion` selects the platform's default source; passing one in lets a caller supply the
// samples.
EffectsController::EffectsController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults,
                                     Clock& clock, std::shared_ptr<MotionSource> motion)
    : MenuPage(frame)
    , m_paintView(paintView)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_motionManager(std::make_unique<MotionManager>(motion ? std::move(motion) : MotionManager::defaultSource()))
{
}

EffectsController::~EffectsController()
{
    // The handler and the frames call back into this page.
    m_motionManager->stopAccelerometerUpdates();
    if (m_displayLink)
        m_displayLink->invalidate();
}

// Picks the frame by m_iPhone, so setup must have read that flag already. The value is set before
// the action is attached; the start values reach the paint view through the block at the end of
// setup instead.
std::shared_ptr<Slider> EffectsController::reliefSlider(const Rect& tablet, const Rect& phone, float value,
                                                        void (EffectsController::*action)(Slider*),
                                                        const char* caption, const Rect& captionFrame)
{
    auto slider = createSliderAt(m_iPhone ? phone : tablet, this);
    slider->setValue(value);
    slider->addTarget(this, action, ControlEvent::ValueChanged);
    // Below the reach of the thumb, which stands on the caption at either end.
    constexpr double kBelowThumb = 8;
    createTinyLabel(localized(caption), captionFrame.offsetBy(0, kBelowThumb), this);
    return slider;
}

void EffectsController::setup(EffectsControllerMaster* master)
{
    m_master = master;
    // Read before any geometry, because the wheel centre and the control frames below depend on
    // it.
    m_iPhone = m_defaults.boolForKey("iPhone");
    m_motionManager->accelerometerUpdateInterval = 1.0 / 30;
    m_motionManager->gyroUpdateInterval = 1.0 / 30;
    m_ox = m_iPhone ? 340 : 150;
    m_oy = m_iPhone ? 140 : 400;
    m_rw = 80;

    m_black = View::make(Rect { m_ox - m_rw, m_oy - m_rw, 2 * m_rw, 2 * m_rw });
    m_black->setBackgroundColor(Color::black());
    // Equal to m_rw, which makes the square of 160 points a disc; the two have to change together.
    m_black->setCornerRadius(80);
    m_black->setBorderWidth(1);
    m_black->setBorderColor(Color::grey(0.4f));
    // The disc takes no touches itself, so they reach the page, whose touchesMoved picks the
    // light.
    m_black->userInteractionEnabled = false;
    addSubview(m_black);

    // The light starts on the rim at the upper left: -0.7071 * 80 is about -56.6 in both
    // directions.
    m_x = m_y = static_cast<float>(-std::sqrt(0.5) * m_rw);
    m_dot = createMarker({ m_ox + m_x - 4, m_oy + m_y - 4, 8, 8 }, this);

    m_dotlamp = View::make(Rect { 0, 0, 10, 10 });
    m_dotlamp->setBackgroundColor(Color { 1, 0.9f, 0, 0.5f });
    m_dotlamp->setBorderWidth(2);
    m_dotlamp->setBorderColor(Color { 1, 0.9f, 0, 1 });
    m_dotlamp->setCornerRadius(5);
    // Hidden until tilt is on; updateUIToSettings switches it.
    m_dotlamp->setAlpha(0);
    m_dotlamp->userInteractionEnabled = false;
    addSubview(m_dotlamp);

    // The lamp is kept as a fraction of the radius, so 0.5 becomes 40 points here. A value that is
    // not finite puts the lamp at the centre on that axis.
    const auto stored = [this](const char* key) {
        const double v = m_defaults.doubleForKey(key);
        return std::isfinite(v) ? static_cast<float>(v * m_rw) : 0.0f;
    };
    m_lampx = stored("lampX");
    m_lampy = stored("lampY");
    updateLampPos();

    const bool phone = m_iPhone;
    auto pick = [phone](Rect tablet, Rect onPhone) { return phone ? onPhone : tablet; };
    createTinyLabel(localized("light position"), pick({ 200, 470, 80, 15 }, { 270, 235, 80, 15 }), this);
    createLabel(localized("emboss"), pick({ 80, 60, 80, 15 }, { 80, 45, 80, 15 }), this);
    m_embossSw = createSwitchAt(pick({ 150, 50, 80, 30 }, { 150, 35, 80, 30 }), this);
    m_embossSw->addTarget(this, &EffectsController::emboss, ControlEvent::ValueChanged);
    m_embossSensitivitySL = reliefSlider({ 80, 100, 300, 20 }, { 80, 100, 150, 20 }, 0.5f,
                                         &EffectsController::embosssensivity, "strength", { 80, 118, 80, 15 });
    m_embossDepthSL = reliefSlider({ 80, 150, 300, 20 }, { 80, 150, 150, 20 }, 0.0f, &EffectsController::embossdepth,
                                   "sparkle", { 80, 168, 80, 15 });
    m_embossSourceSL = reliefSlider({ 80, 200, 300, 20 }, { 80, 200, 150, 20 }, 1.0f,
                                    &EffectsController::embosssource, "source", { 80, 218, 80, 15 });
    m_embossPhongSL = reliefSlider({ 80, 250, 300, 20 }, { 80, 250, 150, 20 }, 0.2f, &EffectsController::embossphong,
                                   "phong", { 80, 268, 80, 15 });
    auto gravity1
        = createTinyLabel(localized("change light with"), pick({ 310, 415, 130, 15 }, { 270, 315, 130, 15 }), this);
    auto gravity2
        = createTinyLabel(localized("iPad orientation"), pick({ 310, 435, 130, 15 }, { 270, 335, 130, 15 }), this);
    m_embossGravitySw = createSwitchAt(pick({ 310, 380, 100, 30 }, { 270, 280, 100, 30 }), this);
    m_embossGravitySw->addTarget(this, &EffectsController::gravity, ControlEvent::ValueChanged);
    // Without a motion sensor the light cannot follow the device.
    if (!m_motionManager->isAccelerometerAvailable())
        for (View* v : { static_cast<View*>(gravity1.get()), static_cast<View*>(gravity2.get()),
                         static_cast<View*>(m_embossGravitySw.get()) })
            v->setHidden(true);

    // Makes the engine agree with the controls just built. The relief switch itself is not sent,
    // and the sensor is not started here; that is left to gravity.
    if (m_paintView) {
        PaintViewProperties& p = m_paintView->properties();
        p.embossSensivity = m_embossSensitivitySL->value();
        p.embossDepth = m_embossDepthSL->value();
        p.embossPhong = m_embossPhongSL->value();
        p.embossSource = m_embossSourceSL->value();
        p.embossGravity = m_embossGravitySw->isOn();
    }
    update();
}

// Only the relayout is skipped under fullBlock; the properties written before the call stay
// changed.
void EffectsController::rerender()
{
    if (m_paintView && !m_paintView->properties().fullBlock)
        m_paintView->relayout();
}

void EffectsController::emboss(Switch* sender)
{
    if (!sender)
        return;
    if (m_paintView)
        m_paintView->properties().emboss = sender->isOn();
    rerender();
    if (m_master)
        m_master->resettheme();
}

// The member pointer names the property, so the four slider actions share one path. A null sender
// writes nothing but still asks for a render.
void EffectsController::setRelief(double PaintViewProperties::*property, Slider* sender)
{
    if (sender && m_paintView)
        m_paintView->properties().*property = sender->value();
    rerender();
}

void EffectsController::embosssensivity(Slider* sender) { setRelief(&PaintViewProperties::embossSensivity, sender); }
void EffectsController::embossdepth(Slider* sender) { setRelief(&PaintViewProperties::embossDepth, sender); }
void EffectsController::embosssource(Slider* sender) { setRelief(&PaintViewProperties::embossSource, sender); }
void EffectsController::embossphong(Slider* sender) { setRelief(&PaintViewProperties::embossPhong, sender); }

// The finger counts up to 100 points beyond the rim, and there it is pulled back onto the rim
// along its own direction. With radius 80, an offset of (0, 150) is scaled by 80 / 150 to (0, 80),
// while one of 180 or more is ignored. The division by r is reached only when r exceeds the
// radius, so a touch on the centre is harmless.
void EffectsController::touchesMoved(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    float dx = static_cast<float>(p.x - m_ox);
    float dy = static_cast<float>(p.y - m_oy);
    const float r = lengthOf(dx, dy);
    const float rw = static_cast<float>(m_rw);
    if (r >= rw + 100)
        return;
    if (r > rw) {
        dx *= rw / r;
        dy *= rw / r;
    }
    // With tilt on, the sensor owns the light and the finger moves the lamp instead. Nothing is
    // rendered here: the new lamp takes effect with the next sample, through tiltTarget.
    if (m_embossGravitySw && m_embossGravitySw->isOn()) {
        m_lampx = dx;
        m_lampy = dy;
        m_defaults.setDouble("lampX", static_cast<double>(m_lampx / rw));
        m_defaults.setDouble("lampY", static_cast<double>(m_lampy / rw));
        updateLampPos();
        return;
    }
    m_x = dx;
    m_y = dy;
    update();
}

void EffectsController::updateLampPos()
{
    updateOrientation();
    if (m_dotlamp)
        m_dotlamp->setFrame({ m_ox + m_lampx - 5, m_oy + m_lampy - 5, 10, 10 });
}

// A code outside 1 to 4 keeps the last known orientation, and without a master the initial
// LandscapeRight stays.
void EffectsController::updateOrientation()
{
    if (!m_master)
        return;
    switch (m_master->interfaceOrientation()) {
    case 3:
        m_orientation = LightOrientation::LandscapeRight;
        break;
    case 4:
        m_orientation = LightOrientation::LandscapeLeft;
        break;
    case 1:
        m_orientation = LightOrientation::Portrait;
        break;
    case 2:
        m_orientation = LightOrientation::PortraitUpsideDown;
        break;
    default:
        break;
    }
}

void EffectsController::placeLightMarker()
{
    if (m_dot)
        m_dot->setFrame({ m_ox + m_x - 4, m_oy + m_y - 4, 8, 8 });
}

// The light direction is written in this one place, both components or neither.
void EffectsController::setEngineLight(double ex, double ey)
{
    // A non-finite direction would be stored with the drawing.
    if (!m_paintView || !finite(ex, ey))
        return;
    PaintViewProperties& p = m_paintView->properties();
    p.embossX = ex;
    p.embossY = ey;
}

namespace {

// The engine direction of a light point: a tablet in portrait turns it.
Point engineLight(float x, float y, double rw, bool phone, LightOrientation o)
{
    // Wheel y points down and is negated for the engine, so the top of the wheel, (0, -80) at
    // radius 80, becomes (0, 1). On a tablet in portrait the axes are swapped without a sign
    // change, and the same point becomes (-1, 0). A phone uses the first form in every
    // orientation.
    const bool portrait = o == LightOrientation::Portrait || o == LightOrientation::PortraitUpsideDown;
    if (!phone && portrait)
        return { y / rw, x / rw };
    return { x / rw, -y / rw };
}

} // namespace

// The orientation is refreshed first because engineLight depends on it.
void EffectsController::update()
{
    updateOrientation();
    placeLightMarker();
    const Point e = engineLight(m_x, m_y, m_rw, m_iPhone, m_orientation);
    setEngineLight(e.x, e.y);
    rerender();
}

// Smooths the tilt by going half of the remaining way per sample: from y = 0 towards -80 the light
// passes -40, -60 and -70. A NaN must be refused here, since the average would carry it into every
// later sample. Rendering is left to the display link.
void EffectsController::weakUpdate(float a, float b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    m_x = 0.5f * m_x + 0.5f * a;
    m_y = 0.5f * m_y + 0.5f * b;
    placeLightMarker();
    const Point e = engineLight(m_x, m_y, m_rw, m_iPhone, m_orientation);
    setEngineLight(e.x, e.y);
}

// A sample arriving while another is being handled is dropped. The orientation comes first, as
// both tiltTarget and weakUpdate use it, and the kick comes last, as it compares the direction
// weakUpdate has just stored.
void EffectsController::outputAccelertionData(const Acceleration& a)
{
    if (m_sampleBusy)
        return;
    updateOrientation();
    m_sampleBusy = true;
    if (const auto target = tiltTarget(m_orientation, a, m_lampx, m_lampy, m_rw))
        weakUpdate(static_cast<float>(target->x), static_cast<float>(target->y));
    else
        logDebug("Tilt sample without direction skipped");
    perhapsKickstart();
    m_sampleBusy = false;
}

// A null sender counts as off. Switching on renders at once and for the following two seconds;
// after that, frames run only when perhapsKickstart sees the light move.
void EffectsController::gravity(Switch* sender)
{
    const bool on = sender ? sender->isOn() : false;
    if (m_paintView && m_embossGravitySw)
        m_paintView->properties().embossGravity = m_embossGravitySw->isOn();
    updateUIToSettings();
    if (on) {
        m_motionManager->startAccelerometerUpdates([this](const Acceleration& a) { outputAccelertionData(a); });
        kickstartAnimation();
    } else {
        m_motionManager->stopAccelerometerUpdates();
        stopAnimation();
    }
}

void EffectsController::perhapsKickstart()
{
    if (!m_paintView)
        return;
    const PaintViewProperties& p = m_paintView->properties();
    const double dx = m_lastx - p.embossX;
    const double dy = m_lasty - p.embossY;
    if (dx * dx + dy * dy > kKickThreshold)
        kickstartAnimation();
}

// On a running animation this only renews the start time, which extends it.
void EffectsController::kickstartAnimation()
{
    startAnimation();
    m_starttime = m_clock.wallTime();
}

void EffectsController::startAnimation()
{
    animationFrameInterval = 1;
    if (m_animating)
        return;
    // Drawn before m_animating is set. m_starttime may still be that of an old kick, and the stop
    // check in drawFrame would then end the animation at its first frame; with the flag still
    // false, stopAnimation does nothing.
    drawFrame();
    m_displayLink = DisplayLink::create([this](DisplayLink&) { drawFrame(); });
    m_displayLink->setFrameInterval(animationFrameInterval);
    m_displayLink->addToRunLoop();
    m_animating = true;
}

void EffectsController::stopAnimation()
{
    if (!m_animating)
        return;
    if (m_displayLink)
        m_displayLink->invalidate();
    m_displayLink.reset();
    m_animating = false;
}

// Nested calls are refused by m_frameBusy. Both handlers have to clear it, or every later frame
// would return at once.
void EffectsController::drawFrame()
{
    if (m_frameBusy)
        return;
    m_frameBusy = true;
    try {
        drawFrameInner();
    } catch (const std::exception& e) {
        logWarning("Relief frame failed: %s", e.what());
        m_frameBusy = false;
        return;
    } catch (...) {
        logWarning("Relief frame failed");
        m_frameBusy = false;
        return;
    }
    m_frameBusy = false;
    // With the last kick at 10.0, a frame at 11.9 leaves the link running and one at 12.1 stops
    // it.
    if (m_clock.wallTime() - m_starttime > kStopAfter)
        stopAnimation();
}

void EffectsController::drawFrameInner()
{
    if (m_paintView) {
        // Noted before the relayout, as the reference perhapsKickstart measures the next moves
        // from.
        m_lastx = static_cast<float>(m_paintView->properties().embossX);
        m_lasty = static_cast<float>(m_paintView->properties().embossY);
    }
    rerender();
}

// Runs opposite to the actions: the properties are the source and the controls follow. The gravity
// switch has to be set before restartGravity, which starts or stops the sensor by its state.
void EffectsController::adaptToData()
{
    if (!m_paintView)
        return;
    const PaintViewProperties& p = m_paintView->properties();
    if (m_embossSw)
        m_embossSw->setOn(p.emboss);
    if (m_embossGravitySw)
        m_embossGravitySw->setOn(p.embossGravity);
    // One test stands for all four sliders, because setup creates them together.
    if (m_embossSensitivitySL) {
        m_embossSensitivitySL->setValue(static_cast<float>(p.embossSensivity));
        m_embossPhongSL->setValue(static_cast<float>(p.embossPhong));
        m_embossDepthSL->setValue(static_cast<float>(p.embossDepth));
        m_embossSourceSL->setValue(static_cast<float>(p.embossSource));
    }
    // A document from before the mend may carry a broken direction.
    if (finite(p.embossX, p.embossY)) {
        m_x = static_cast<float>(p.embossX * m_rw);
        m_y = static_cast<float>(-p.embossY * m_rw);
    }
    placeLightMarker();
    restartGravity();
    updateUIToSettings();
}

// Stopping the frames first makes the kick in gravity draw immediately, instead of merely
// extending a running animation.
void EffectsController::restartGravity()
{
    m_motionManager->stopAccelerometerUpdates();
    stopAnimation();
    gravity(m_embossGravitySw.get());
}

// Unlike restartGravity, does not stop the sensor beforehand; gravity still does so when the
// switch is off.
void EffectsController::updateGravityAnimation()
{
    stopAnimation();
    gravity(m_embossGravitySw.get());
}

// Shows what the finger moves: with tilt on the lamp appears and the disc and light marker are
// dimmed, otherwise the lamp is hidden.
void EffectsController::updateUIToSettings()
{
    const bool tilt = m_embossGravitySw && m_embossGravitySw->isOn();
    if (m_black)
        m_black->setAlpha(tilt ? 0.5 : 1.0);
    if (m_dot)
        m_dot->setAlpha(tilt ? 0.3 : 1.0);
    if (m_dotlamp)
        m_dotlamp->setAlpha(tilt ? 1.0 : 0.0);
}

} // namespace rodozidi
