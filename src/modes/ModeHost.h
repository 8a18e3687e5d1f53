// What the mode controls need of the main screen: where their widgets go,
// the device, the pen state and the commands of the parts that are not theirs
// (sphere and egg, the tools page's design switch, the local-symmetry panel,
// the tool column, explanations). Every command has a harmless default.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <string>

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
    // The OpenGL ES engine has no egg view.
    virtual bool eggViewAvailable() const { return true; }
    // A loaded document's view is in place: the screen's own flags follow.
    virtual void viewModesChanged() {}

    // ------------------------------------------------ what the sphere, egg,
    // local-symmetry, geometry and pen-tool commands need of the main screen
    // --- device
    virtual bool noHomeButton() const { return false; }
    virtual bool iPhoneX() const { return false; }
    virtual bool iPhone5() const { return true; }
    virtual bool specialAccess() const { return false; }
    virtual bool isPortrait() const { return false; }
    // --- places
    // The controller's root view: nib drags are measured in it.
    virtual View* rootView() { return nullptr; }
    // The view over everything (the phone's fades cover it).
    virtual View* mainView() { return rootView(); }
    virtual View* paintView() { return nullptr; }
    // The pen-state panel, then the paint view, sent to the back of their
    // container: the paint view lies behind everything.
    virtual void sendPaintViewToBack() {}
    virtual void setPenPanelTransform(const AffineTransform& /*transform*/) {}
    // The phone's sphere-mode transform of the pen-state panel; the lower one
    // when a loaded document opens a solid.
    virtual AffineTransform phoneSphereTransform(bool /*lower*/) const { return AffineTransform::makeTranslation(-275, 290); }
    // registerPLView:xl:yl:xp:yp: and unregisterPLView:.
    virtual void registerPLView(const std::shared_ptr<View>& /*view*/, Point /*landscape*/, Point /*portrait*/) {}
    virtual void unregisterPLView(View* /*view*/) {}
    // --- messages, hints and explanations
    virtual void showAlert(const std::string& /*title*/, const std::string& /*message*/) {}
    virtual void showRotateHint() {}
    virtual void perhapsExplainEgg() {}
    virtual void explainLocal() {}
    // --- menus and panels
    virtual void presetViewToFront() {}
    virtual void gridOn() {}
    virtual void gridOff() {}
    // The brush page's update and redisplay.
    virtual void brushMenuUpdate() {}
    virtual void brushMenuNeedsDisplay() {}
    // The presets panel's mirrors: the brush slot (0 none, 1 to 4), the
    // layer (1 to 3) and the eraser.
    virtual void presetsBrush(int /*slot*/) {}
    virtual void presetsLayer(int /*layer*/) {}
    virtual void presetsEraser(bool /*on*/) {}
};

} // namespace rodozidi
