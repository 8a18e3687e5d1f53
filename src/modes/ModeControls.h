// The main screen's drawing-mode controls: the 17 group buttons with their
// lattice filters, the four colour-variant buttons, the rosette switch and
// panel, the design-mode commands and the hyperbolic disc button. One object
// owns every widget and flag of these controls; a command that addresses a
// widget that was never made does nothing. It talks to the engine through
// ModeEngine and to the main screen through ModeHost, and answers the
// symmetry engine's callbacks (SymmetryModeControls).
//
// User actions check the engine's block (fullBlock or inStroke) and do
// nothing while it holds; the operations that apply a loaded drawing do not.
// Main thread only; the engine's callbacks from its queue are handed over.
#pragma once

#include "modes/ColorVariationTable.h"
#include "modes/GroupAvailability.h"
#include "paint/document/DocumentReaderPort.h"
#include "platform/core/Geometry.h"
#include "symmetry/GroupSwitchPorts.h"

#include <array>
#include <functional>
#include <memory>

namespace rodozidi {

class Button;
class GeometryButtons;
class Label;
class LocalSymmetryPanel;
class PenToolCommands;
class SphereMode;
class ModeEngine;
class ModeHost;
class Slider;
class View;

class ModeControls final : public SymmetryModeControls {
public:
    ModeControls(ModeEngine& engine, ModeHost& host);
    ~ModeControls() override;
    ModeControls(const ModeControls&) = delete;
    ModeControls& operator=(const ModeControls&) = delete;

    // ------------------------------------------------ building, once per run
    // The 17 group buttons and the rosette switch, in the host's group view.
    void buildGroupButtons();
    // The rosette panel's widgets (order 7, mirrors, round), then rosN.
    void buildRosettePanel();
    // The tool column's variant buttons var0 to var3 and the hyperbolic
    // button, in parent at the frames given; then adjustColorVariations: with
    // the engine's group and enableHyperbolic, as the tool column does.
    void buildToolButtons(View* parent, const std::array<Rect, 4>& variantFrames, const Rect& hyperbolicFrame);
    // The start: hideButtons, then P4g selected silently.
    void start();
    // adjustUI's part: the rosette panel shown while the switch is on, the
    // group buttons' view hidden meanwhile (tablet).
    void adjustModePanels();

    // ------------------------------------------------ group selection
    // The action of the button at a position of GroupSwitchArray.
    void switchToGroupAt(int position);
    void selGroupNr(int group, Button* sender, bool silent = false);
    // Re-applies a group without touching the buttons (leaving a rosette).
    void selGroupNr(int group) override;
    void hideButtons();
    // Lattice filters (design lock 0 to 5) and the hyperbolic pair.
    void showAllGroups() override;
    void hideNonSquareGroups() override;
    void hideNonTriangleGroups() override;
    void hideNonSqueezablePGroups() override;
    void hideNonShearableGroups() override;
    void hideNonSqueezableCGroups() override;
    void designGroupFilter(long designGrid);
    void hideNonHyperbolicGroups();
    void showNonHyperbolicGroups();
    void adjustAlphaForiPhone();
    // The inputs the buttons follow now.
    GroupAvailability currentAvailability() const;

    // ------------------------------------------------ colour variants
    // The user's variant buttons var0 to var3.
    void var(int variant);
    // The same without the block: what loading a drawing uses.
    void applyVariant(int variant);
    void adjustColorVariations(int group);
    void hyperbolicVariations(int group);
    void hideColorVariations() { var(0); }
    void showColorVariations() { var(0); }
    // The selected variant button, -1 when none is.
    int selectedVariant() const;

    // ------------------------------------------------ rosette
    void switchRosette();
    void coldSwitchRosette(bool on);
    void rosN();
    void submit();
    void rosMirror();
    void rosRotate();
    void rosMirrorCold();
    void rosRotateCold();
    void rosPlus();
    void rosMinus();
    void rosSquare();
    void rosRound();
    // The order the slider stands for.
    int rosetteOrder() const;
    bool rosetteOn() const;

    // ------------------------------------------------ design mode
    bool designMode() const { return m_designMode; }
    void switchToDesignMode();
    void switchFromDesignMode();
    void likeADaisy();
    void enableDesignMode() override;
    void disableDesignMode() override;

    // ------------------------------------------------ hyperbolic mode
    void hyperbolic();
    void showHyperbolicView();
    void coldShowHyperbolicView();
    void enableHyperbolic();
    void disableHyperbolic();
    // Whether the hyperbolic button may be used.
    static bool hyperbolicAvailable(bool selected, bool designDefault, bool plainVariant, int penGroup, bool rosetteOn);

    // ------------------------------------------------ local symmetry
    // The user's close: refused while blocked.
    void turnOffLocalSym();
    // The same without the block: what loading a drawing uses.
    void applyTurnOffLocalSym();

    // ------------------------------------------------ a loaded drawing
    // The controls follow a drawing whose symmetry the engine already took.
    void showDocumentSymmetry(const GroupHandOff& handOff);
    // The engine takes the symmetry, then the controls follow.
    void setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                             bool squareRosettes, int texture) override;
    bool designModeOn() const override;

    // ------------------------------------------------ the sphere, egg, local
    // symmetry, geometry and pen-tool commands. Until their buttons are made
    // the host's sphere, egg and local-symmetry commands stand in for them.
    SphereMode& sphereMode() { return *m_sphere; }
    LocalSymmetryPanel& localSymmetry() { return *m_local; }
    GeometryButtons& geometryButtons() { return *m_geometry; }
    PenToolCommands& penTools() { return *m_penTools; }
    bool sphereActive() const;
    bool reallyEgg() const;
    // updateInfoForLocalSym, which the engine sends after a group change.
    void updateInfoForLocalSym();

    // ------------------------------------------------ widgets (null until made)
    std::shared_ptr<Button> groupButton(int position) const;
    std::shared_ptr<Button> rosetteSwitch() const { return m_rosetteSwitch; }
    std::shared_ptr<Button> variantButton(int variant) const;
    std::shared_ptr<Button> hyperbolicButton() const { return m_hyperbolicButton; }
    std::shared_ptr<View> rosetteButtons() const { return m_rosetteButtons; }
    std::shared_ptr<Slider> rosetteOrderSlider() const { return m_rosSlider; }
    std::shared_ptr<Label> rosetteOrderLabel() const { return m_rosLabel; }
    std::shared_ptr<Button> rosetteMirrorButton() const { return m_rosMirror; }
    std::shared_ptr<Button> rosetteRotateButton() const { return m_rosRotate; }
    std::shared_ptr<Button> rosetteSquareButton() const { return m_rosSquare; }
    std::shared_ptr<Button> rosetteRoundButton() const { return m_rosRound; }
    std::shared_ptr<Button> rosettePlusButton() const { return m_rosPlus; }
    std::shared_ptr<Button> rosetteMinusButton() const { return m_rosMinus; }

    static constexpr double kRosetteSwapDuration = 0.5;

private:
    bool blocked() const;
    bool phone() const;
    int penGroup() const;
    void applyAvailability();
    void selectVariantButton(int variant);
    // The panel animation of the rosette switch: group buttons and panel
    // widgets to the rosette state, the pen size slider to size.
    void rosettePanelAnimation(bool on, float size, bool cold);
    void buildRosettePairs(View* parent);
    void showDocumentRosette(const GroupHandOff& handOff);
    void showDocumentVariant(int group, int color, int sphere);
    void selectRosettePair(const std::shared_ptr<Button>& on, const std::shared_ptr<Button>& off);
    void setRosetteDesignDefault();
    bool hyperbolicOn() const;
    // SymmetryModeControls callbacks may come from the engine's queue: run
    // at once on the main thread, else posted there.
    void onMain(std::function<void(ModeControls&)> command);
    void filterOnMain(long designGrid);
    void reapplyGroup(int group);
    // The sphere and egg part, or the host standing in for it.
    bool sphereSelected() const;
    bool eggSelected() const;
    void callSphere();
    void callEgg();
    void enableSphereButtons();
    void disableSphereButtons();
    void coverEggButtons(bool covered);

    ModeEngine& m_engine;
    ModeHost& m_host;
    std::shared_ptr<ModeControls*> m_alive;
    std::unique_ptr<SphereMode> m_sphere;
    std::unique_ptr<LocalSymmetryPanel> m_local;
    std::unique_ptr<GeometryButtons> m_geometry;
    std::unique_ptr<PenToolCommands> m_penTools;

    std::array<std::shared_ptr<Button>, kGroupButtonCount> m_groupButtons;
    std::shared_ptr<Button> m_rosetteSwitch;
    std::array<std::shared_ptr<Button>, 4> m_variantButtons;
    std::shared_ptr<Button> m_hyperbolicButton;

    std::shared_ptr<View> m_rosetteButtons; // tablet
    std::array<std::shared_ptr<View>, 2> m_rosBackdrops; // phone
    std::shared_ptr<Slider> m_rosSlider;
    std::shared_ptr<Label> m_rosLabel;
    std::shared_ptr<Button> m_rosMirror, m_rosRotate, m_rosSquare, m_rosRound, m_rosPlus, m_rosMinus;

    bool m_designMode { false };
    long m_filterGrid { 0 };
    bool m_hyperbolicFilter { false };
};

} // namespace rodozidi
