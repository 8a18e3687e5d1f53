// What the mode controls need of the main screen: where their widgets go,
// the device, the pen state and the commands of the parts that are not theirs
// (sphere and egg, the tools page's design switch, the local-symmetry panel,
// the tool column, explanations). Every command has a harmless default.
#pragma once

namespace rodozidi {

class MyControls;
class Slider;
class View;

class ModeHost {
public:
    virtual ~ModeHost() = default;

    // --- device and places
    virtual bool isPhone() const = 0;
    // The dated egg feature (DatedFeatureSwitches `eggs`).
    virtual bool eggFeature() const { return false; }
    // The group buttons' and the rosette switch's view (SymmetryButtons on
    // tablets, switchBox on phones); null: they are made but not shown.
    virtual View* groupButtonView() = 0;
    // The view that holds the rosette panel: the pen-state panel on tablets
    // (the panel is its own view, rosetteButtons), switchBox on phones.
    virtual View* rosettePanelParent() = 0;

    // --- the pen state and its panel
    virtual MyControls* penState() = 0;
    virtual void penStateNeedsDisplay() {}
    // The phone's pen-state panel is hidden in hyperbolic mode.
    virtual void setPenPanelAlpha(double /*alpha*/) {}
    virtual Slider* sizeSlider() { return nullptr; }
    // myControls brings the rosette switch to its front.
    virtual void bringRosetteSwitchToFront() {}
    // The main screen's layout for the current modes (adjustUI).
    virtual void adjustUI() {}

    // --- sphere and egg mode
    virtual bool sphereActive() const { return false; }
    virtual bool sphereSelected() const { return false; }
    virtual bool eggSelected() const { return false; }
    // The sphere and egg buttons' actions (each switches its view off when on).
    virtual void sphere() {}
    virtual void egg() {}
    virtual void enableSphere() {}
    virtual void disableSphere() {}
    // Inside the rosette panel animation (tablet, egg feature): the egg button
    // and its grid button give way to the rosette panel, or come back.
    virtual void rosetteCoversEggButtons(bool /*covered*/) {}

    // --- the tools page's design switch
    virtual void setDesignSwitchOn(bool /*on*/) {}
    virtual void toolEnableDesignMode() {}
    virtual void toolDisableDesignMode() {}

    // --- local symmetry: the panel leaves the screen and the button is unselected
    virtual void removeLocalSymmetryPanel() {}

    // --- explanations
    virtual void triggerHypExplanation() {}

    // --- applying a loaded document's view
    virtual bool proActive() const { return true; }
    // Shows the tool column as showPro: does (phones: addProButtons), proButton selected.
    virtual void showToolColumnForDocument() {}
    // Sphere and egg buttons unselected, eggActive NO, the egg grid button hidden.
    virtual void clearViewModes() {}
    virtual void setReallyEgg(bool /*egg*/) {}
    // A solid or the egg (sphere code below 100): the phone's sphere placement
    // and showSphereView:group:; with on NO, the phone's plane placement.
    virtual void showDocumentSphere(bool /*on*/, int /*sphereType*/, int /*group*/) {}
};

} // namespace rodozidi
