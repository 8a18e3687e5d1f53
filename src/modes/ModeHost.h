// What the mode controls need of the main screen: where their widgets go,
// the device, the pen state and the commands of the parts that are not theirs
// (sphere and egg, the tools page's design switch, the local-symmetry panel,
// the tool column, explanations). Every method is answered by the
// implementer; where nothing is right it says why in an empty body.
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
    virtual bool eggFeature() const = 0;
    // The group buttons' and the rosette switch's view (SymmetryButtons on
    // tablets, switchBox on phones); null: they are made but not shown.
    virtual View* groupButtonView() = 0;
    // The view that holds the rosette panel: the pen-state panel on tablets
    // (the panel is its own view, rosetteButtons), switchBox on phones.
    virtual View* rosettePanelParent() = 0;

    // --- the pen state and its panel
    virtual MyControls* penState() = 0;
    virtual void penStateNeedsDisplay() = 0;
    // The phone's pen-state panel is hidden in hyperbolic mode.
    virtual void setPenPanelAlpha(double alpha) = 0;
    virtual Slider* sizeSlider() = 0;
    // myControls brings the rosette switch to its front.
    virtual void bringRosetteSwitchToFront() = 0;
    // The main screen's layout for the current modes (adjustUI).
    virtual void adjustUI() = 0;

    // --- sphere and egg mode
    virtual bool sphereActive() const = 0;
    virtual bool sphereSelected() const = 0;
    virtual bool eggSelected() const = 0;
    // The sphere and egg buttons' actions (each switches its view off when on).
    virtual void sphere() = 0;
    virtual void egg() = 0;
    virtual void enableSphere() = 0;
    virtual void disableSphere() = 0;
    // Inside the rosette panel animation (tablet, egg feature): the egg button
    // and its grid button give way to the rosette panel, or come back.
    virtual void rosetteCoversEggButtons(bool covered) = 0;

    // --- the tools page's design switch
    virtual void setDesignSwitchOn(bool on) = 0;
    virtual void toolEnableDesignMode() = 0;
    virtual void toolDisableDesignMode() = 0;

    // --- local symmetry: the panel leaves the screen and the button is unselected
    virtual void removeLocalSymmetryPanel() = 0;

    // --- explanations
    // Whether the explanation pages exist; until then their buttons show dimmed.
    virtual bool explanationsBuilt() const = 0;
    virtual void triggerHypExplanation() = 0;

    // --- applying a loaded document's view
    virtual bool proActive() const = 0;
    // Shows the tool column as showPro: does (phones: addProButtons), proButton selected.
    virtual void showToolColumnForDocument() = 0;
    // Sphere and egg buttons unselected, eggActive NO, the egg grid button hidden.
    virtual void clearViewModes() = 0;
    virtual void setReallyEgg(bool egg) = 0;
    // A solid or the egg (sphere code below 100): the phone's sphere placement
    // and showSphereView:group:; with on NO, the phone's plane placement.
    virtual void showDocumentSphere(bool on, int sphereType, int group) = 0;
    // The OpenGL ES engine has no egg view.
    virtual bool eggViewAvailable() const = 0;
    // A loaded document's view is in place: the screen's own flags follow.
    virtual void viewModesChanged() = 0;

    // ------------------------------------------------ what the sphere, egg,
    // local-symmetry, geometry and pen-tool commands need of the main screen
    // --- device
    virtual bool noHomeButton() const = 0;
    virtual bool iPhoneX() const = 0;
    virtual bool iPhone5() const = 0;
    virtual bool specialAccess() const = 0;
    virtual bool isPortrait() const = 0;
    // --- places
    // The controller's root view: nib drags are measured in it.
    virtual View* rootView() = 0;
    // The view over everything (the phone's fades cover it).
    virtual View* mainView() = 0;
    // The canvas's top: the view over the one that takes the canvas touches,
    // where the local-symmetry panel goes so that its controls take touches.
    virtual View* paintView() = 0;
    // The pen-state panel, then the paint view, sent to the back of their
    // container: the paint view lies behind everything.
    virtual void sendPaintViewToBack() = 0;
    virtual void setPenPanelTransform(const AffineTransform& transform) = 0;
    // The phone's sphere-mode transform of the pen-state panel; the lower one
    // when a loaded document opens a solid.
    virtual AffineTransform phoneSphereTransform(bool lower) const = 0;
    // registerPLView:xl:yl:xp:yp: and unregisterPLView:.
    virtual void registerPLView(const std::shared_ptr<View>& view, Point landscape, Point portrait) = 0;
    virtual void unregisterPLView(View* view) = 0;
    // --- messages, hints and explanations
    virtual void showAlert(const std::string& title, const std::string& message) = 0;
    virtual void showRotateHint() = 0;
    virtual void perhapsExplainEgg() = 0;
    virtual void explainLocal() = 0;
    // --- menus and panels
    virtual void presetViewToFront() = 0;
    virtual void gridOn() = 0;
    virtual void gridOff() = 0;
    // The brush page's update and redisplay.
    virtual void brushMenuUpdate() = 0;
    virtual void brushMenuNeedsDisplay() = 0;
    // The presets panel's mirrors: the brush slot (0 none, 1 to 4), the
    // layer (1 to 3) and the eraser.
    virtual void presetsBrush(int slot) = 0;
    virtual void presetsLayer(int layer) = 0;
    virtual void presetsEraser(bool on) = 0;
};

} // namespace rodozidi
