// What the tool column and the phone tool panel need of the main screen:
// the views they place into or move, the flags they read, and the commands
// of the parts that own the buttons' actions. Every view may be null (not
// made on this device or not yet); every method is the implementer's to answer.
#pragma once

#include "modes/NibButton.h"
#include "platform/Button.h"
#include "platform/core/Geometry.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class ModeControls;
class View;

// The device facts the column is built for (fixed for the run).
struct ToolColumnDevice {
    bool phone { false };
    bool noHomeButton { false };
    bool zoll11 { false };
    // The dated egg feature.
    bool eggs { false };
};

// The buttons of the tool column, made once per run and kept; a slot that
// this device never makes stays null.
struct ToolButtons {
    std::shared_ptr<View> column; // tablets only
    std::shared_ptr<Button> hyperbolic, sphere, egg, eggGrid, eraser, localSymmetry, grid;
    // Brush slots 1 and 2, then the nib button.
    std::array<std::shared_ptr<Button>, 3> brushes;
    std::array<std::shared_ptr<Button>, 3> layers;
    std::array<std::shared_ptr<Button>, 4> variants;
    // The controller's list of colour-variant buttons, which the sphere panel
    // animation moves aside; each button appears in it once.
    std::vector<std::shared_ptr<Button>> variantList;
};

// The actions of the column's buttons, answered by the Parts that own them.
enum class ToolAction { Sphere, Egg, EggGrid, Eraser, LocalSymmetry, Grid, Brush1, Brush2, Layer1, Layer2, Layer3 };
enum class NibDrag { Began, Moving, Ended };

class ToolColumnHost {
public:
    virtual ~ToolColumnHost() = default;

    // --- views
    // The main control panel (myControls): the tablet column's parent, slid
    // left while the column shows.
    virtual View* controlsView() = 0;
    // Where the bulb flashes appear.
    virtual View* rootView() = 0;
    virtual View* colorSwitch() = 0;
    virtual View* questionmark() = 0;
    // The tool menu's brush tab button.
    virtual View* menuBrushTab() = 0;
    // The dynamic pen's pointer container and hue mark beside the sliders.
    virtual View* dynArrowContainer() = 0;
    virtual View* hueMark() = 0;
    // The tip carousel's arrow holder, once a tip was shown.
    virtual View* tipArrowHolder() = 0;
    // The phone's two slide-in boxes and their frames for the current state.
    virtual View* uiBox() = 0;
    virtual View* switchBox() = 0;
    virtual Rect uiBoxFrame() = 0;
    virtual Rect switchBoxFrame() = 0;
    // The mode controls that make the colour-variant and hyperbolic buttons.
    virtual ModeControls* modeControls() = 0;

    // --- state
    virtual bool portrait() const = 0;
    virtual bool presetViewShowing() const = 0;
    virtual bool inStroke() const = 0;
    // The paint view's brush (a nib above 2) and the current nib.
    virtual int brushType() const = 0;
    virtual int nibType() const = 0;
    // The paint view's group, which the variant buttons follow.
    virtual int paintViewGroup() const = 0;

    // --- commands of other parts
    virtual void adaptMenuContainer() = 0;
    virtual void addGeometryButton() = 0;
    virtual void removeGeometryButton() = 0;
    virtual void turnOffGeo() = 0;
    virtual void setProOri(const AffineTransform& transform) = 0;
    // The tip carousel may move its pages again.
    virtual void clearBlockTipMove() = 0;
    virtual void enableSphere() = 0;
    virtual void toolAction(ToolAction action) = 0;
    // A phase of the nib button's drag; the touch is in rootView()'s points.
    virtual void nibDrag(NibDrag phase, NibButton& nib, Point location) = 0;
};

} // namespace rodozidi
