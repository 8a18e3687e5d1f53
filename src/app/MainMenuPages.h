// The main screen as the tool menu's tools, background and effects pages and
// the presets panel see it. Makes the three pages over the paint view and
// hands them to the menu container; answers the presets panel from the pen
// state, the pen sliders and the mode controls' brush commands.
#pragma once

#include "menus/BackgroundController.h"
#include "menus/EffectsController.h"
#include "menus/PresetHost.h"
#include "menus/ToolController.h"

#include <memory>

namespace rodozidi {

class Clock;
class MainViewMasters;
class MenuPagesPaintPort;
class MyMenuContainer;
class RodozidiViewController;

class MainMenuPages final : public ToolControllerMaster,
                            public EffectsControllerMaster,
                            public BackgroundControllerMaster,
                            public PresetHost {
public:
    MainMenuPages(RodozidiViewController& controller, MainViewMasters& masters);
    ~MainMenuPages() override;
    MainMenuPages(const MainMenuPages&) = delete;
    MainMenuPages& operator=(const MainMenuPages&) = delete;

    // Makes the three pages and gives them to the container.
    void install(MyMenuContainer& menu);

    ToolController* tools() const { return m_tools.get(); }
    EffectsController* effects() const { return m_effects.get(); }
    BackgroundController* background() const { return m_back.get(); }

    // --- shared by the pages' masters
    bool iPhone() const override;
    void resettheme() override;

    // --- EffectsControllerMaster
    int interfaceOrientation() const override;

    // --- ToolControllerMaster
    double shear() const override;
    double squeeze() const override;
    void setShear(double shear) override;
    void setSqueeze(double squeeze) override;
    MyControls* myControls() override;
    void replay() override;
    void switchToDesignMode() override;
    void switchFromDesignMode() override;

    // --- BackgroundControllerMaster (setBackTexture is shared with the presets)
    void setBackColor(const Color& colour) override;
    void setBackTexture(int code) override;

    // --- PresetHost
    MyControls* penState() override { return myControls(); }
    DynamicPen* dynamicPen() override;
    Slider* penSlider(PenSliderKind kind) override;
    void movePenSlider(PenSliderKind kind, float value) override { setPenSliderAndPen(*this, kind, value); }
    void penSlidersMoved() override;
    void eraseModeOff() override;
    void colorChanged() override;
    void noBrush() override;
    void hardbrush1() override;
    void hardbrush2() override;
    void hardbrush3() override;
    bool paintViewBlocked() const override;
    PaintViewProperties* paintViewProperties() override;
    void effectsAdaptToData() override;
    void showDynamicProperty(int property) override;
    void pressDynamicProperty(int property) override;
    void refreshColorMenuPenControls() override;

private:
    void penPageShowsPresets();
    RodozidiViewController& m_c;
    MainViewMasters& m_masters;
    std::unique_ptr<MenuPagesPaintPort> m_port;
    std::unique_ptr<Clock> m_clock;
    std::shared_ptr<ToolController> m_tools;
    std::shared_ptr<EffectsController> m_effects;
    std::shared_ptr<BackgroundController> m_back;
};

} // namespace rodozidi
