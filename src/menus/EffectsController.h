// The effects page of the tool menu: relief on or off, its four parameters,
// the light direction picked on a wheel, and the light following the
// device's tilt. Every change goes straight into the paint view's relief
// properties; while the light moves by tilt a display link re-renders, and
// it stops two seconds after the light last moved.
#pragma once

#include "paint/PaintViewProperties.h"
#include "menus/MenuPage.h"
#include "platform/core/Geometry.h"
#include "platform/MotionSource.h"
#include "platform/View.h"

#include <memory>
#include <optional>

namespace rodozidi {

class Clock;
class DisplayLink;
class MenuPagesPaintPort;
class MotionManager;
class Slider;
class Switch;
class UserDefaults;

// What the effects page asks of the main view controller.
class EffectsControllerMaster {
public:
    virtual ~EffectsControllerMaster() = default;
    virtual bool iPhone() const = 0;
    // The platform's codes: portrait 1, upside down 2, landscape right 3, left 4.
    virtual int interfaceOrientation() const = 0;
    // The presets panel shows no theme as chosen.
    virtual void resettheme() = 0;
};

// The page's orientation codes.
enum class LightOrientation { LandscapeRight = 0, LandscapeLeft = 1, Portrait = 2, PortraitUpsideDown = 3 };

// Where a tilt sample sends the light: the device's acceleration turned by
// the orientation, pulled back by the lamp (both in wheel points, radius
// `rw`). None for a sample without direction, which has no target.
std::optional<Point> tiltTarget(LightOrientation orientation, const Acceleration& a, double lampx, double lampy,
                                double rw);

class EffectsController : public MenuPage {
public:
    static constexpr double kStopAfter = 2.0; // seconds of re-rendering after the last kick
    static constexpr double kKickThreshold = 0.03; // squared move of the light, in wheel radii

    EffectsController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults, Clock& clock,
                      std::shared_ptr<MotionSource> motion);
    ~EffectsController() override;

    // Builds the page and sends the slider values to the paint view.
    void setup(EffectsControllerMaster* master);

    // Actions.
    void emboss(Switch* sender);
    void embosssensivity(Slider* sender);
    void embossdepth(Slider* sender);
    void embosssource(Slider* sender);
    void embossphong(Slider* sender);
    void gravity(Switch* sender);
    void touchesMoved(const TouchSet& touches, const Event& event) override;

    void update();
    void weakUpdate(float a, float b);
    void updateLampPos();
    void updateOrientation();
    void outputAccelertionData(const Acceleration& a);

    void perhapsKickstart();
    void kickstartAnimation();
    void startAnimation();
    void stopAnimation();
    void drawFrame();

    // Shows the paint view's relief values (document loaded, theme applied).
    void adaptToData();
    void restartGravity();
    void updateGravityAnimation();
    void updateUIToSettings();

    bool active { false };
    bool isAnimating() const { return m_animating; }
    int animationFrameInterval { 1 };
    MotionManager& motionManager() { return *m_motionManager; }

    // State, for the container and tests.
    Point lightPoint() const { return { m_x, m_y }; }
    Point lamp() const { return { m_lampx, m_lampy }; }
    Point wheelCentre() const { return { m_ox, m_oy }; }
    double wheelRadius() const { return m_rw; }
    LightOrientation orientation() const { return m_orientation; }
    Switch* embossSwitch() const { return m_embossSw.get(); }
    Switch* gravitySwitch() const { return m_embossGravitySw.get(); }
    Slider* sensitivitySlider() const { return m_embossSensitivitySL.get(); }
    Slider* depthSlider() const { return m_embossDepthSL.get(); }
    Slider* sourceSlider() const { return m_embossSourceSL.get(); }
    Slider* phongSlider() const { return m_embossPhongSL.get(); }
    View* lightMarker() const { return m_dot.get(); }
    View* lampMarker() const { return m_dotlamp.get(); }
    View* wheelDisc() const { return m_black.get(); }

private:
    void rerender();
    void setRelief(double PaintViewProperties::*property, Slider* sender);
    void drawFrameInner();
    void setEngineLight(double ex, double ey);
    void placeLightMarker();
    std::shared_ptr<Slider> reliefSlider(const Rect& tablet, const Rect& phone, float value,
                                         void (EffectsController::*action)(Slider*), const char* caption,
                                         const Rect& captionFrame);

    MenuPagesPaintPort* m_paintView;
    UserDefaults& m_defaults;
    Clock& m_clock;
    EffectsControllerMaster* m_master { nullptr };
    std::unique_ptr<MotionManager> m_motionManager;
    bool m_iPhone { false };

    std::shared_ptr<Slider> m_embossSourceSL, m_embossPhongSL, m_embossDepthSL, m_embossSensitivitySL;
    std::shared_ptr<Switch> m_embossSw, m_embossGravitySw;
    std::shared_ptr<View> m_dot, m_dotlamp, m_black;
    float m_x { 0 }, m_y { 0 };
    float m_lampx { 0 }, m_lampy { 0 };
    float m_lastx { 0 }, m_lasty { 0 };
    double m_ox { 150 }, m_oy { 400 }, m_rw { 80 };
    LightOrientation m_orientation { LightOrientation::LandscapeRight };
    double m_starttime { 0 };
    bool m_animating { false };
    std::shared_ptr<DisplayLink> m_displayLink;
    bool m_sampleBusy { false };
    bool m_frameBusy { false };
};

} // namespace rodozidi
