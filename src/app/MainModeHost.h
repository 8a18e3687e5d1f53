// The main screen as the mode controls see it: where their widgets go, the
// pen state and its panel, and the sphere, egg and tool-column parts that
// belong to the screen.
#pragma once

#include "modes/ModeHost.h"

namespace rodozidi {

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
    void rosetteCoversEggButtons(bool covered) override;

    void removeLocalSymmetryPanel() override;

    bool proActive() const override;
    void showToolColumnForDocument() override;
    void clearViewModes() override;
    void setReallyEgg(bool egg) override;
    void showDocumentSphere(bool on, int sphereType, int group) override;
    // Turns of the screen (MainModeHostTurns.cpp).
    bool isPortrait() const override;
    void registerPLView(const std::shared_ptr<View>& view, Point landscape, Point portrait) override;
    void unregisterPLView(View* view) override;

private:
    RodozidiViewController& m_c;
    // The document asked for the egg, which this engine cannot show.
    bool m_eggWithoutView { false };
};

} // namespace rodozidi
