// What the pen pages (pen panel, colour menu, dynamic pen panel, brush page,
// stroke preview) ask of the main view controller and the paint view. The
// application implements both; every operation has a harmless default so a
// page works, and tests run, with only the links they need.
#pragma once

#include "pen/PenMaster.h"
#include "pen/PenPaintView.h"

#include <memory>

namespace rodozidi {

class View;

class PenPagesMaster : public PenMaster {
public:
    bool eraseMode() const override { return false; }
    bool iPhone() const override { return false; }
    bool sphereActive() const override { return false; }
    bool eggActive() const override { return false; }

    virtual void eraseModeOff() {}
    // The pen colour changed (slot picked on the panel).
    virtual void colorChanged() {}
    virtual bool inStroke() const { return false; }
    virtual bool isPortrait() const { return false; }
    // The extra tool column is shown: the slid-in panel sits 40 points left.
    virtual bool proActive() const { return false; }
    // Geometry mode is on (its button is selected): the panel shows numbers.
    virtual bool geoModeOn() const { return false; }
    virtual bool presetViewShowing() const { return false; }
    // The pen tab was shown.
    virtual void activateSizeBars() {}
    // The range bars beside pen slider `property` (1 size .. 4 opacity); the
    // controller reads their lengths from the dynamic pen's ranges.
    virtual void adjustSliderBarHighlight(int /*property*/) {}
    // The presets page re-highlights its size-dynamics buttons.
    virtual void adjustDynButtons() {}
    // The tool menu container makes the colour tab current.
    virtual void switchToColor() {}
    // The brush commands (0 none, 1 and 2 the brushes, 3..10 the nibs, 11 the gem).
    virtual void setBrushType(int /*n*/) {}
    virtual int nibType() const { return 1; }
    // The platform asks for less transparency.
    virtual bool reduceTransparency() const { return false; }

    virtual PenPaintView* penPaintView() { return nullptr; }
    // Views of the main screen that hold the pages' indicators; null places
    // them in the main view given at set-up.
    virtual std::shared_ptr<View> sliderGroup() { return nullptr; }
    virtual std::shared_ptr<View> noRotateWrapper() { return nullptr; }
    // The tool menu container, which slides with the pen panel.
    virtual std::shared_ptr<View> menuContainer() { return nullptr; }
};

} // namespace rodozidi
