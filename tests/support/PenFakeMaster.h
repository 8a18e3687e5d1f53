// Recording fakes for the pen state's links: the main view controller, the
// views that redraw pen state, the dynamic pen's manual slider, and the
// main view controller and paint view as the pen pages see them.
#pragma once

#include "pen/DynamicPenManualSlider.h"
#include "pen/PenMaster.h"
#include "pen/PenPaintView.h"
#include "pen/PenRedrawTarget.h"
#include "pen/pages/PenPagesMaster.h"

#include <memory>

#include <vector>

namespace rodozidi::test {

// Takes the place of the objects that the pen state and the pen pages question and notify.
// Questions are answered from public fields the test sets, and notifications are kept as counts or
// lists. Some calls also change later answers: switching erase mode off, choosing a brush type or
// setting the nib angle shows in the next query. The pages' master holds its paint view as a
// member, so a brush type set on the master is read back through that view.
class PenFakeMaster : public PenMaster {
public:
    bool eraser { false };
    bool phone { false };
    bool sphere { false };
    bool egg { false };
    // Mutable because the queries are const and still count themselves. The counts tell a test how
    // often the code asked.
    mutable int eraseModeQueries { 0 };
    mutable int iPhoneQueries { 0 };

    bool eraseMode() const override
    {
        ++eraseModeQueries;
        return eraser;
    }
    bool iPhone() const override
    {
        ++iPhoneQueries;
        return phone;
    }
    bool sphereActive() const override { return sphere; }
    bool eggActive() const override { return egg; }
};

class PenFakeRedrawTarget : public ColourMenuTarget {
public:
    bool isActive { true };
    int fullRedraws { 0 };
    std::vector<Rect> rectRedraws;

    // -1 until a slot is set.
    int currentCol { -1 };

    bool active() const override { return isActive; }
    void setCurrentCol(int slot) override { currentCol = slot; }
    void setNeedsDisplay() override { ++fullRedraws; }
    void setNeedsDisplayInRect(const Rect& rect) override { rectRedraws.push_back(rect); }
    // Forgets the redraws alone; the active flag and the current slot stay, so a test can check
    // one step after another on the same target.
    void clear()
    {
        fullRedraws = 0;
        rectRedraws.clear();
    }
};

class PenFakeManualSlider : public DynamicPenManualSlider {
public:
    float value { 0 };
    mutable int reads { 0 };
    float manualSliderValue() const override
    {
        ++reads;
        return value;
    }
};

class PagesFakePaintView : public PenPaintView {
public:
    int colors { 1 };
    int brush { 0 };
    float nibAngle { 0 };
    bool blocked { false };
    double scale { 1 };
    double zoom { 1 };
    // Each angle set, in order and with repeats, while nibAngle keeps just the last one.
    std::vector<float> nibAngles;

    int numberOfColors() const override { return colors; }
    int brushType() const override { return brush; }
    float kalialpha() const override { return nibAngle; }
    void setKalialpha(float a) override
    {
        nibAngle = a;
        nibAngles.push_back(a);
    }
    bool fullBlock() const override { return blocked; }
    double rodozidiScale() const override { return scale; }
    double scalefactor() const override { return zoom; }
};

class PagesFakeMaster : public PenPagesMaster {
public:
    bool eraser { false }, phone { false }, sphere { false }, egg { false };
    bool stroke { false }, portrait { false }, pro { false }, geo { false }, presets { false };
    bool plainBackdrops { false };
    int nib { 1 };
    int eraseModeOffs { 0 }, colorChanges { 0 }, colourTabSwitches { 0 }, dynButtonAdjusts { 0 };
    int sizeBarActivations { 0 };
    std::vector<int> brushTypes;
    std::vector<int> sliderBars;
    PagesFakePaintView paintView;
    std::shared_ptr<View> container;

    bool eraseMode() const override { return eraser; }
    bool iPhone() const override { return phone; }
    bool sphereActive() const override { return sphere; }
    bool eggActive() const override { return egg; }
    // Counts the call even when erase mode was already off, and clears the flag so that
    // eraseMode() answers false straight afterwards.
    void eraseModeOff() override
    {
        ++eraseModeOffs;
        eraser = false;
    }
    void colorChanged() override { ++colorChanges; }
    bool inStroke() const override { return stroke; }
    bool isPortrait() const override { return portrait; }
    bool proActive() const override { return pro; }
    bool geoModeOn() const override { return geo; }
    bool presetViewShowing() const override { return presets; }
    void activateSizeBars() override { ++sizeBarActivations; }
    void adjustSliderBarHighlight(int property) override { sliderBars.push_back(property); }
    void adjustDynButtons() override { ++dynButtonAdjusts; }
    void switchToColor() override { ++colourTabSwitches; }
    void setBrushType(int n) override
    {
        brushTypes.push_back(n);
        // Keeps the view in step with the master, so brushType() there gives the new type at once.
        paintView.brush = n;
        // Types 3 to 10 select nibs 1 to 8: type 3 gives 1 and type 10 gives 8. Another type
        // leaves the nib alone, so nibType() goes on reporting the last one chosen.
        if (n >= 3 && n <= 10)
            nib = n - 2;
    }
    int nibType() const override { return nib; }
    bool reduceTransparency() const override { return plainBackdrops; }
    // Points into this object and is valid only as long as the master lives.
    PenPaintView* penPaintView() override { return &paintView; }
    // Null: the pages place their indicators in the main view given at set-up.
    std::shared_ptr<View> sliderGroup() override { return group; }
    std::shared_ptr<View> noRotateWrapper() override { return wrapper; }
    // Null until the test sets a container.
    std::shared_ptr<View> menuContainer() override { return container; }
    std::shared_ptr<View> group, wrapper;
};

} // namespace rodozidi::test
