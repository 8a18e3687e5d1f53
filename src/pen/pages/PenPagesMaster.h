// What the pen pages (pen panel, colour menu, dynamic pen panel, brush page,
// stroke preview) ask of the main view controller and the paint view. The
// application implements both.
#pragma once

#include "pen/PenMaster.h"
#include "pen/PenPaintView.h"

#include <memory>

namespace rodozidi {

class View;

class PenPagesMaster : public PenMaster {
public:
    virtual void eraseModeOff() = 0;
    // The pen colour changed (slot picked on the panel).
    virtual void colorChanged() = 0;
    virtual bool inStroke() const = 0;
    virtual bool isPortrait() const = 0;
    // The extra tool column is shown: the slid-in panel sits 40 points left.
    virtual bool proActive() const = 0;
    // Geometry mode is on (its button is selected): the panel shows numbers.
    virtual bool geoModeOn() const = 0;
    virtual bool presetViewShowing() const = 0;
    // The pen tab was shown.
    virtual void activateSizeBars() = 0;
    // The range bars beside pen slider `property` (1 size .. 4 opacity); the
    // controller reads their lengths from the dynamic pen's ranges.
    virtual void adjustSliderBarHighlight(int property) = 0;
    // The presets page re-highlights its size-dynamics buttons.
    virtual void adjustDynButtons() = 0;
    // The tool menu container makes the colour tab current.
    virtual void switchToColor() = 0;
    // The brush commands (0 none, 1 and 2 the brushes, 3..10 the nibs, 11 the gem).
    virtual void setBrushType(int n) = 0;
    virtual int nibType() const = 0;
    // The platform asks for less transparency.
    virtual bool reduceTransparency() const = 0;

    virtual PenPaintView* penPaintView() = 0;
    // Views of the main screen that hold the pages' indicators; null places
    // them in the main view given at set-up.
    virtual std::shared_ptr<View> sliderGroup() = 0;
    virtual std::shared_ptr<View> noRotateWrapper() = 0;
    // The tool menu container, which slides with the pen panel.
    virtual std::shared_ptr<View> menuContainer() = 0;
};

} // namespace rodozidi
