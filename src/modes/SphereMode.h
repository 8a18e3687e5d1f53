// The sphere button with its panel of eight solids, and the egg button with
// its density button: switching the solid and the egg view on and off, the
// choice of a solid with its wallpaper group, a loaded drawing's solid, and
// the phone's layout for both. The flags (sphereActive, reallyEgg, the egg's
// density) are what the engine reads to build and draw the mesh.
//
// The state changes at the tap on both devices; the phone's black fade only
// covers the change. User commands check the engine's block first and do
// nothing while it holds; the cold forms that apply a drawing do not.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <memory>
#include <string>

namespace rodozidi {

class Button;
class ModeControls;
class ModeEngine;
class ModeHost;
class View;

class SphereMode {
public:
    SphereMode(ModeControls& controls, ModeEngine& engine, ModeHost& host);
    ~SphereMode();
    SphereMode(const SphereMode&) = delete;
    SphereMode& operator=(const SphereMode&) = delete;

    // One row of the sphere panel: the solid and the group it is shown in.
    struct SolidRow {
        const char* image;
        int sphereType;
        int group;
    };
    static const std::array<SolidRow, 8> kRows;
    // The row the sphere opens on for the engine's group; matched NO for a
    // group without a solid of its own (then row 5, the cube in P4m).
    struct Choice {
        int row;
        bool matched;
    };
    static Choice choiceForGroup(int group);
    // The row a loaded (group, solid) pair highlights; -1 for none.
    static int rowForGroupAndType(int group, int sphereType);

    // ------------------------------------------------ building
    // The tool column's buttons; the egg buttons exist only with the dated
    // egg feature (the grid button on tablets only): null otherwise.
    std::shared_ptr<Button> makeSphereButton(View* parent, const Rect& frame,
                                             const std::string& image = "Sphere.png",
                                             const std::string& selectedImage = "SphereB.png");
    std::shared_ptr<Button> makeEggButton(View* parent, const Rect& frame);
    std::shared_ptr<Button> makeEggGridButton(View* parent, const Rect& frame);
    // SphereGroupButtons, invisible, in sphereButtons (tablet) or switchBox (phone).
    void buildSphereGroupButtons(View* container);
    // EggChoiceButtons: the egg twins of the row (nine on tablets, the ninth
    // a second eighth; eight on phones), made beside the row and kept out of
    // the view, as no command makes the egg list the shown one.
    void buildEggChoiceButtons(View* container);
    int eggChoiceCount() const;
    std::shared_ptr<Button> eggChoiceButton(int index) const;
    // Buttons the tool column made itself, whose actions reach sphere, egg
    // and eggGrid through the column's host (null: not made on this device).
    void adoptColumnButtons(std::shared_ptr<Button> sphere, std::shared_ptr<Button> egg,
                            std::shared_ptr<Button> eggGrid);
    // The commands act on their own buttons once the sphere button is made.
    bool built() const { return m_sphereButton != nullptr; }

    // ------------------------------------------------ state the engine reads
    bool sphereActive() const { return m_sphereActive; }
    bool reallyEgg() const { return m_reallyEgg; }
    bool eggActive() const { return m_eggActive; }
    // The density lives in the engine, which builds the mesh and writes the group file.
    int eggRodureN() const;
    bool eggDoubleDense() const;
    // A loaded drawing's values (the group file's "RodureN" and "EggDD").
    void setEggRodureN(int n);
    void setEggDoubleDense(bool dense);
    // The main screen keeps its own copy, which the engine reads to draw.
    void setReallyEgg(bool egg);
    bool sphereSelected() const;
    bool eggSelected() const;
    // The density button's cycle 4, 5, ... 12, 4; another value goes to 9.
    static int nextEggDensity(int n);

    // ------------------------------------------------ sphere
    void sphere();
    void showSphereView();
    void showSphereViewiPhone();
    void setSphere2() { panelCommand(0); }
    void setSphere4() { panelCommand(1); }
    void setSphere5() { panelCommand(2); }
    void setSphere6() { panelCommand(3); }
    void setSphere7() { panelCommand(4); }
    void setSphere8() { panelCommand(5); }
    void setSphere9() { panelCommand(6); }
    void setSphere10() { panelCommand(7); }
    // The egg twins highlight no panel button.
    void setEgg2() { eggTwin(0); }
    void setEgg4() { eggTwin(1); }
    void setEgg5() { eggTwin(2); }
    void setEgg6() { eggTwin(3); }
    void setEgg7() { eggTwin(4); }
    void setEgg8() { eggTwin(5); }
    void setEgg9() { eggTwin(6); }
    void setEgg10() { eggTwin(7); }
    void setEgg11() { eggTwin(7); }
    // The panel command of a row (0 to 7).
    void panelCommand(int row);
    void setSphereWithType(int type, int group, Button* button, Button* groupSwitch);
    void setSphereWithTypeCold(int type, int group);
    void sphereOn(int row);
    void sphereOff();
    void weakSphereOff();
    void turnOffSphere();
    void weakTurnOffSphere();
    // A loaded drawing's solid or egg: no guard, no animation.
    void showSphereView(int type, int group);
    void activateSpheres();
    // lower: the placement a loaded drawing opens a solid with.
    void prepareiPhoneForSphere(bool lower = false);
    void prepareiPhoneForSphereOff();
    void disableSphere();
    void enableSphere();
    // The host's part of a loaded drawing: the buttons and egg flags cleared.
    void clearViewModes();
    // The tablet's rosette panel covers the egg buttons while it is shown.
    void rosetteCoversEggButtons(bool covered);

    // ------------------------------------------------ egg
    void egg();
    void eggGrid();
    void prepareiPhoneForEggs();
    void activateEggs() {}

    // ------------------------------------------------ widgets (null until made)
    std::shared_ptr<Button> sphereButton() const { return m_sphereButton; }
    std::shared_ptr<Button> eggButton() const { return m_eggButton; }
    std::shared_ptr<Button> eggGridButton() const { return m_eggGridButton; }
    std::shared_ptr<Button> sphereGroupButton(int row) const;

    static constexpr double kPanelDuration = 0.5;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kBoxShift = 150;

private:
    bool blocked() const;
    bool phone() const;
    void eggTwin(int row);
    void clearEggSelection();
    // The black view over the phone's screen fades in and out again.
    void phoneFade();
    void phoneSphereOn();
    void phoneSphereOff();
    std::shared_ptr<Button> groupSwitchFor(int group) const;
    void setRowAlphas(double alpha);
    // Every row unselected at half alpha.
    void resetRows();
    void panelOff(bool relayoutAfter);
    void leaveSolid();

    ModeControls& m_controls;
    ModeEngine& m_engine;
    ModeHost& m_host;

    std::shared_ptr<Button> m_sphereButton, m_eggButton, m_eggGridButton;
    std::array<std::shared_ptr<Button>, 8> m_rows;
    std::array<std::shared_ptr<Button>, 9> m_eggChoices;
    std::weak_ptr<View> m_rowContainer;

    bool m_sphereActive { false };
    bool m_reallyEgg { false };
    bool m_eggActive { false };
    // switchBox has given its top to the sphere panel (phone).
    bool m_boxShrunk { false };
    // Animation completions find the controls gone when they outlived them.
    std::shared_ptr<SphereMode*> m_alive;
};

} // namespace rodozidi
