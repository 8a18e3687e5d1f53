// The main screen as the mode controls see it: where their widgets go, the
// pen state and its panel, and the sphere, egg and tool-column parts that
// belong to the screen.
#pragma once

#include "modes/ModeHost.h"
#include "modes/ToolColumnHost.h"

namespace rodozidi {

class PenToolCommands;
class RodozidiViewController;

class MainModeHost final : public ModeHost {
public:
    explicit MainModeHost(RodozidiViewController& controller) : m_c(controller) {}

    bool isPhone() const override;
    bool eggFeature() const override;
    View* groupButtonView() override;
    View* rosettePanelParent() override;

    MyControls* penState() override;
    void penStateNeedsDisplay() override;
    void setPenPanelAlpha(double alpha) override;
    Slider* sizeSlider() override;
    void bringRosetteSwitchToFront() override;
    void adjustUI() override;

    bool sphereActive() const override;
    bool sphereSelected() const override;
    bool eggSelected() const override;
    // Before the sphere mode holds the column's buttons: it takes them over and answers.
    void sphere() override;
    void egg() override;
    void enableSphere() override;
    void disableSphere() override;
    void rosetteCoversEggButtons(bool covered) override;

    // The tools page's design switch and its design-mode controls.
    void setDesignSwitchOn(bool on) override;
    void toolEnableDesignMode() override;
    void toolDisableDesignMode() override;

    void removeLocalSymmetryPanel() override;
    bool explanationsBuilt() const override;
    void triggerHypExplanation() override;

    bool proActive() const override;
    void showToolColumnForDocument() override;
    void clearViewModes() override;
    void setReallyEgg(bool egg) override;
    void showDocumentSphere(bool on, int sphereType, int group) override;
    // Turns of the screen (MainModeHostTurns.cpp).
    bool isPortrait() const override;
    void registerPLView(const std::shared_ptr<View>& view, Point landscape, Point portrait) override;
    void unregisterPLView(View* view) override;
    bool eggViewAvailable() const override;
    void viewModesChanged() override;

    bool noHomeButton() const override;
    bool iPhoneX() const override;
    bool iPhone5() const override;
    bool specialAccess() const override;

    View* rootView() override;
    View* mainView() override;
    View* paintView() override;
    void sendPaintViewToBack() override;
    void setPenPanelTransform(const AffineTransform& transform) override;
    AffineTransform phoneSphereTransform(bool lower) const override;
    void showAlert(const std::string& title, const std::string& message) override;
    void showRotateHint() override;
    void perhapsExplainEgg() override;
    void explainLocal() override;
    void presetViewToFront() override;
    // The grid button's overlay goes through the tools page, whose own
    // fundamental-region buttons follow.
    void gridOn() override;
    void gridOff() override;
    void brushMenuUpdate() override;
    void brushMenuNeedsDisplay() override;
    void presetsBrush(int slot) override;
    void presetsLayer(int layer) override;
    void presetsEraser(bool on) override;

private:
    RodozidiViewController& m_c;
    // The document asked for the egg, which this engine cannot show.
    bool m_eggWithoutView { false };
};

// The mode controls' pen-tool commands, with the tool column's brush, nib,
// eraser, layer and grid buttons as the buttons they keep in step (taken
// over once the column has made them); null without mode controls.
PenToolCommands* columnPenTools(RodozidiViewController& c);
// A phase of the nib button's drag, the touch in the root view's points.
void columnNibDrag(RodozidiViewController& c, NibDrag phase, Point location);

} // namespace rodozidi
