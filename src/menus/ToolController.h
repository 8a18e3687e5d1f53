// The tools page of the tool menu: lattice squeeze and shear with a preview
// and "apply", the symmetry-element and fundamental-region overlays (off,
// faint, full), the group-name switch, design mode with its help page, and
// the film switch, film speed and replay. It holds no drawing state: every
// control writes into the master, the paint view or the user defaults.
#pragma once

#include "menus/PreviewFundamental.h"
#include "platform/View.h"
#include "platform/WebView.h"

#include <memory>

namespace rodozidi {

class Button;
class MenuPagesPaintPort;
class MyControls;
class Slider;
class Switch;
class PreviewFundamental;
class UserDefaults;

// What the tools page asks of the main view controller.
class ToolControllerMaster : public LatticePreviewSource {
public:
    virtual ~ToolControllerMaster() = default;
    virtual bool iPhone() const = 0;
    // The pending lattice values the sliders and the preview show (shear()
    // and squeeze() come from LatticePreviewSource).
    virtual void setShear(double shear) = 0;
    virtual void setSqueeze(double squeeze) = 0;
    virtual MyControls* myControls() = 0;
    // The film of the drawing is played again.
    virtual void replay() = 0;
    virtual void switchToDesignMode() = 0;
    virtual void switchFromDesignMode() = 0;
};

// An overlay's two flags give three displays; (show NO, dim YES) is left alone.
struct OverlayState {
    bool show { false };
    bool dim { false };
    bool operator==(const OverlayState&) const = default;
};
enum class OverlayPress { Faint, Full };
struct OverlayStep {
    OverlayState state;
    bool faintSelected { false };
    bool fullSelected { false };
    bool changed { false }; // false: flags and buttons stay as they were
};
OverlayStep overlayStep(OverlayState read, OverlayPress press);

// Lattice slider values closer than 0.1 to the middle snap to it.
float snapLatticeValue(float value);

class ToolController : public View, public WebViewNavigationDelegate {
public:
    // The paint view port may be null (nothing reaches an engine then).
    ToolController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults);
    ~ToolController() override;

    // Builds the page; the view argument of the original is not needed.
    void setup(ToolControllerMaster* master);
    // Reloads sliders and switches from their homes (tab shown, document loaded).
    void update();

    // Actions.
    void sliderShearAction(Slider* sender);
    void sliderSqueezeAction(Slider* sender);
    void showSym1(Button* sender);
    void showSym2(Button* sender);
    void showFund1(Button* sender);
    void showFund2(Button* sender);
    void gridOn();
    void gridOff();
    void swiAction5(Switch* sender); // group names
    void swiAction6(Switch* sender); // film
    void swiAction7(Switch* sender); // design mode
    void sliderSpeedAction(Slider* sender);
    void showDesignExplanation(Button* sender);
    void applyGeometry();
    void disableDesignMode();
    void enableDesignMode();
    void replay();
    void webViewDidFinishNavigation(WebView& web) override;

    ToolControllerMaster* master() const { return m_master; }
    std::shared_ptr<Switch> designswitch() const { return m_designswitch.lock(); }
    // The controls, for the container and tests.
    Slider* slider1() const { return m_slider1.get(); }
    Slider* slider2() const { return m_slider2.get(); }
    Slider* slider3() const { return m_slider3.get(); }
    Button* sym1() const { return m_sym1.get(); }
    Button* sym2() const { return m_sym2.get(); }
    Button* fund1() const { return m_fund1.get(); }
    Button* fund2() const { return m_fund2.get(); }
    Switch* namesSwitch() const { return m_namesSwitch.get(); }
    Switch* filmSwitch() const { return m_filmSwitch.get(); }
    Button* helpButton() const { return m_helpButton.get(); }
    View* preview() const;
    View* designText() const { return m_designText.get(); }
    bool showingDesign() const { return m_showingDesign; }

private:
    enum class Overlay { Symmetries, Fundamental };
    // Snaps, stores the pending value through `store`, redraws the preview.
    void latticeMoved(Slider* sender, void (ToolControllerMaster::*store)(double));
    void pressOverlay(Overlay overlay, OverlayPress press);
    void setOverlay(Overlay overlay, OverlayState state, bool faintSelected, bool fullSelected);
    void redrawOverlaysWithoutFilm();
    std::shared_ptr<Button> overlayButton(const std::string& title, const Rect& frame);
    std::shared_ptr<Button> textButton(const std::string& title, const Rect& frame, double border, double radius);
    // The set-up's three parts: lattice and preview, overlays and names,
    // design, film and replay.
    Rect pick(const Rect& tablet, const Rect& phone) const { return m_iPhone ? phone : tablet; }
    void buildLatticeColumn();
    void buildOverlayColumn();
    void buildLowerRows();
    void buildDesignText();

    MenuPagesPaintPort* m_paintView;
    UserDefaults& m_defaults;
    ToolControllerMaster* m_master { nullptr };
    bool m_iPhone { false };
    std::shared_ptr<PreviewFundamental> m_preview;
    std::shared_ptr<Slider> m_slider1;
    std::shared_ptr<Slider> m_slider2;
    std::shared_ptr<Slider> m_slider3;
    std::shared_ptr<Button> m_sym1;
    std::shared_ptr<Button> m_sym2;
    std::shared_ptr<Button> m_fund1;
    std::shared_ptr<Button> m_fund2;
    std::shared_ptr<Switch> m_namesSwitch;
    std::shared_ptr<Switch> m_filmSwitch;
    std::shared_ptr<Button> m_helpButton;
    std::weak_ptr<Switch> m_designswitch;
    std::shared_ptr<View> m_designText;
    bool m_showingDesign { false };
};

} // namespace rodozidi
