// Bases for test masters that answer every question of the main view
// controller as a program without its panels would: nothing is shown, no
// solid, egg, hint or background page exists. A test's master derives from
// one and overrides what it records or steers.
#pragma once

#include "paint/input/StrokeInputPorts.h"
#include "paint/render/RenderPorts.h"
#include "paint/replay/DocumentMaster.h"

#include <memory>
#include <optional>

namespace rodozidi::test {

// Gives tests do-nothing implementations of three interfaces through which paint code talks to its
// master. Queries return fixed answers (false, null, no value or 10) and commands have empty
// bodies, so nothing passed in is kept: after setReallyEgg(true), reallyEgg() still returns false.
// The classes hold no data and share nothing, so a test that needs a change to be visible later
// overrides both the command and the query that reads it.
class QuietRenderMaster : public RenderMaster {
public:
    bool isPortrait() const override { return false; }
    bool sphereActive() const override { return false; }
    bool reallyEgg() const override { return false; }
    // QuietDocumentMaster returns the same 10, so a test that uses both masters gets one
    // consistent answer; a test that needs another number overrides it in both.
    int eggRodureN() const override { return 10; }
    bool eggDoubleDense() const override { return false; }
    std::optional<Color> backPageColor() const override { return std::nullopt; }
    void setBackPageColor(float, float, float) override {}
    void setBackPagePattern(int) override {}
    void updateInfoForLocalSym() override {}
    void communicateLayer() override {}
};

class QuietStrokeInputMaster : public StrokeInputMaster {
public:
    bool isPortrait() const override { return false; }
    void emptyTrashSymbol() override {}
    bool hasHint() const override { return false; }
    void hideHint() override {}
    void communicateLayer() override {}
    void checkForHints() override {}
    bool callbackForPullOver() override { return false; }
};

class QuietDocumentMaster : public DocumentMaster {
public:
    // Code under test gets null here unless the derived master supplies a pen; QuietRenderMaster
    // leaves dynamicPen() unanswered, so its derived classes deal with that themselves.
    DynamicPen* dynamicPen() override { return nullptr; }
    void emptyTrashSymbol() override {}
    void exitGeoMode() override {}
    void likeADaisy() override {}
    void turnOffLocalSym() override {}
    void showDocumentSymmetry(const GroupHandOff&) override {}
    void setShear(double) override {}
    void setSqueeze(double) override {}
    void switchToDesignMode() override {}
    void switchFromDesignMode() override {}
    void toolUpdate() override {}
    void adaptToData() override {}
    void updateGravityAnimation() override {}
    bool reallyEgg() const override { return false; }
    void setReallyEgg(bool) override {}
    int eggRodureN() const override { return 10; }
    bool eggDoubleDense() const override { return false; }
    void setEggRodureN(int) override {}
    void setEggDoubleDense(bool) override {}
    void selGroupNr(int) override {}
    void designGroupFilter(int) override {}
    void enableDesignMode() override {}
    void disableDesignMode() override {}
    std::shared_ptr<View> rootView() override { return nullptr; }
    void prepareSlider(Slider&) override {}
    void configure() override {}
};

} // namespace rodozidi::test
