// Recording fakes for the pen state's links: the main view controller, the
// views that redraw pen state, and the dynamic pen's manual slider.
#pragma once

#include "pen/DynamicPenManualSlider.h"
#include "pen/PenMaster.h"
#include "pen/PenRedrawTarget.h"

#include <vector>

namespace rodozidi::test {

class PenFakeMaster : public PenMaster {
public:
    bool eraser { false };
    bool phone { false };
    bool sphere { false };
    bool egg { false };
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

class PenFakeRedrawTarget : public PenRedrawTarget {
public:
    bool isActive { true };
    int fullRedraws { 0 };
    std::vector<Rect> rectRedraws;

    bool active() const override { return isActive; }
    void setNeedsDisplay() override { ++fullRedraws; }
    void setNeedsDisplayInRect(const Rect& rect) override { rectRedraws.push_back(rect); }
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

} // namespace rodozidi::test
