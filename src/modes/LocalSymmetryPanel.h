// The local-symmetry button and its panel over the paint view: the order
// and (with special access) inner-order sliders, mirrors or rotations, the
// edit, snapping and radius toggles, help and close, and the line that
// counts the copies each stroke will make. The engine keeps the figure
// between activations; each activation turns editing, faint markers and
// snapping on and the radius off.
#pragma once

#include "modes/ModeEngine.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class Label;
class ModeControls;
class ModeHost;
class Slider;
class View;

class LocalSymmetryPanel {
public:
    LocalSymmetryPanel(ModeControls& controls, ModeEngine& engine, ModeHost& host);
    ~LocalSymmetryPanel();
    LocalSymmetryPanel(const LocalSymmetryPanel&) = delete;
    LocalSymmetryPanel& operator=(const LocalSymmetryPanel&) = delete;

    // Copies per stroke: order x inner order x 2 with mirrors x the group's.
    static int repetitionCount(int order, int innerOrder, bool mirrors, int transformations);
    // More than this many copies draw slowly.
    static constexpr int kSlowRepetitions = 400;
    static std::string repetitionText(int count);

    // LocalSymmetryButton: the tool column's on tablets, the start-up's on phones.
    std::shared_ptr<Button> makeLocalSymmetryButton(View* parent, const Rect& frame);
    bool built() const { return m_button != nullptr; }
    // The panel's frame on this device.
    Rect panelFrame() const;

    // ------------------------------------------------ commands
    void activateLocalSym();
    void activateLocalSymiP();
    // The user's close: refused while the engine is blocked.
    void turnOffLocalSym();
    // The same without the block (loading a drawing).
    void closeCold();
    void localN();
    void localSubN();
    void localNSubmit() {}
    void localSubNSubmit() {}
    void localMir();
    void localRot();
    void localEdit();
    void localFaint();
    void localMagnet();
    void localRad();
    void updateInfoForLocalSym();

    bool isOn() const;
    // What the panel last gave the engine.
    const LocalSymmetrySettings& settings() const { return m_settings; }

    // ------------------------------------------------ widgets (null while no panel)
    std::shared_ptr<Button> localSymmetryButton() const { return m_button; }
    std::shared_ptr<View> localSymView() const { return m_view; }
    std::shared_ptr<Slider> localSymSlider() const { return m_slider.lock(); }
    std::shared_ptr<Label> localSymLab() const { return m_label.lock(); }
    std::shared_ptr<Slider> localSymSubSlider() const { return m_subSlider.lock(); }
    std::shared_ptr<Label> localSymWarning() const { return m_warning.lock(); }
    std::shared_ptr<Button> localSymMir() const { return m_mir.lock(); }
    std::shared_ptr<Button> localSymRot() const { return m_rot.lock(); }
    std::shared_ptr<Button> localEditBut() const { return m_edit.lock(); }
    std::shared_ptr<Button> localMagnetBut() const { return m_magnet.lock(); }
    std::shared_ptr<Button> localSymRad() const { return m_rad.lock(); }

private:
    void toggle(bool on);
    void buildPanel();
    void buildSliders(View& panel, double t);
    void buildButtons(View& panel, double t);
    void closePanel();
    void sliderMoved(Slider* slider, Label* label, int LocalSymmetrySettings::*field);
    void pushSettings();
    void chooseMirrors(bool mirrors);
    // Toggles a button and its engine flag; answers the new state.
    bool flip(const std::weak_ptr<Button>& button, double on, double off);

    ModeControls& m_controls;
    ModeEngine& m_engine;
    ModeHost& m_host;
    std::shared_ptr<Button> m_button;
    std::shared_ptr<View> m_view;
    std::weak_ptr<Slider> m_slider, m_subSlider;
    std::weak_ptr<Label> m_label, m_subLabel, m_warning;
    std::weak_ptr<Button> m_rad, m_mir, m_rot, m_edit, m_faint, m_magnet;
    LocalSymmetrySettings m_settings;
};

} // namespace rodozidi
