// The main view controller as the engine, the stroke input, the document
// store, the pen pages, the application delegate and the picture snapshot
// see it. The parts' interfaces share names with different results, so one
// adapter answers them all from the controller and its commands.
#pragma once

#include "app/RodozidiAppDelegate.h"
#include "paint/document/DocumentFailureReporter.h"
#include "paint/input/StrokeInputPorts.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/RenderPorts.h"
#include "paint/replay/DocumentMaster.h"
#include "pen/pages/PenPagesMaster.h"

#include <memory>

namespace rodozidi {

class DynamicPen;
class RodozidiViewController;
class Window;

class MainViewMasters final : public RenderMaster,
                              public StrokeInputMaster,
                              public DocumentMaster,
                              public PenPagesMaster,
                              public AppDelegateRoot,
                              public SnapshotHost,
                              public DocumentFailureReporter {
public:
    MainViewMasters(RodozidiViewController& controller, DynamicPen& pen);
    ~MainViewMasters() override;

    // --- shared by several
    DynamicPen* dynamicPen() override { return &m_pen; }
    bool isPortrait() const override;
    bool sphereActive() const override;
    bool reallyEgg() const override;
    void emptyTrashSymbol() override;
    void communicateLayer() override;
    // The background page holds the page colour and paper once it exists.
    std::optional<Color> backPageColor() const override;
    void setBackPageColor(float red, float green, float blue) override;
    void setBackPagePattern(int code) override;

    // --- RenderMaster (and the egg's density for DocumentMaster)
    // The egg's density as the egg buttons (or a loaded drawing) set it.
    int eggRodureN() const override;
    bool eggDoubleDense() const override;
    void updateInfoForLocalSym() override;

    // --- StrokeInputMaster
    MyControls* myControls() override;
    bool callbackForPullOver() override;
    // The hint bubbles of the main screen's help.
    bool hasHint() const override;
    void hideHint() override;
    void checkForHints() override;

    // --- DocumentMaster (the mode commands go to the mode controls)
    void likeADaisy() override;
    void turnOffLocalSym() override;
    void showDocumentSymmetry(const GroupHandOff& handOff) override;
    void switchToDesignMode() override;
    void switchFromDesignMode() override;
    void designGroupFilter(int designGrid) override;
    void enableDesignMode() override;
    void disableDesignMode() override;
    void setShear(double shear) override;
    void setSqueeze(double squeeze) override;
    void setReallyEgg(bool egg) override;
    // A loaded drawing's egg density goes to the egg buttons' state.
    void setEggRodureN(int n) override;
    void setEggDoubleDense(bool dense) override;
    std::shared_ptr<View> rootView() override;
    void prepareSlider(Slider& slider) override;
    void configure() override;
    void selGroupNr(int group) override;
    // Geometry mode ends its own editing through the store's leaveShapeEditing.
    void exitGeoMode() override {}
    void toolUpdate() override;
    void adaptToData() override;
    void updateGravityAnimation() override;

    // --- PenPagesMaster
    bool eraseMode() const override;
    bool iPhone() const override;
    bool eggActive() const override;
    void eraseModeOff() override;
    void colorChanged() override;
    bool inStroke() const override;
    bool proActive() const override;
    bool geoModeOn() const override;
    bool presetViewShowing() const override;
    void activateSizeBars() override;
    void adjustSliderBarHighlight(int property) override;
    void adjustDynButtons() override;
    void switchToColor() override;
    int nibType() const override;
    void setBrushType(int brush) override;
    bool reduceTransparency() const override;
    PenPaintView* penPaintView() override { return m_penPaintView.get(); }
    std::shared_ptr<View> sliderGroup() override;
    std::shared_ptr<View> noRotateWrapper() override;
    std::shared_ptr<View> menuContainer() override;

    // --- AppDelegateRoot
    void createThmb() override;
    void recoverPaintViewFromSleep() override;
    void recoverStrokePreviewFromSleep() override;

    // --- SnapshotHost: the picture flash and the failure alert
    void flash() override;
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override;

    // --- DocumentFailureReporter: an alert with the localised texts
    void documentFailed(const DocumentFailure& failure) override;

private:
    RodozidiViewController& m_c;
    DynamicPen& m_pen;
    std::unique_ptr<PenPaintView> m_penPaintView;
    std::shared_ptr<bool> m_alive;
};

} // namespace rodozidi
