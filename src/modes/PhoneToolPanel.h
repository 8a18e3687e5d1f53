// The phone's form of the tool column: the same buttons, made once, popped
// into the two slide-in boxes (uiBox: eraser, brushes, nib, layer; switchBox:
// colour variants, sphere, egg or hyperbolic, local symmetry) when the panel
// shows, and taken out again when it hides. Reached through ToolColumn.
#pragma once

#include "modes/ToolColumnHost.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class PhoneToolPanel {
public:
    static constexpr double kBoxDuration = 0.5;
    static constexpr double kShrinkDuration = 0.3;
    static constexpr double kPoppedScale = 0.1;
    // Each box's row of buttons: under its pen sliders or group buttons,
    // inside the room the box's raised form adds.
    static constexpr double kToolRowY = 212;
    static constexpr double kModeRowY = 160;
    // Hyperbolic or egg, sphere, local symmetry: right of the variants.
    static constexpr Rect kModeFrames[3] = { { 172, kModeRowY, 40, 40 }, { 216, kModeRowY, 40, 40 },
                                             { 262, kModeRowY, 40, 40 } };

    PhoneToolPanel(ToolColumnHost& host, const ToolColumnDevice& device, ToolButtons& buttons);
    ~PhoneToolPanel();
    PhoneToolPanel(const PhoneToolPanel&) = delete;
    PhoneToolPanel& operator=(const PhoneToolPanel&) = delete;

    // The bulb flashes that go with a show and a hide.
    void setFlashes(std::function<void()> on, std::function<void()> off);

    // Slides the boxes in, then addProButtons; nothing while the buttons are in.
    void showProiPhone(bool flash);
    // Makes the buttons on the first call, then pops them into the boxes.
    void addProButtons();
    // Shrinks the buttons away, takes them out of the boxes, slides the boxes.
    void hideProiPhone();
    // YES while the buttons are in the boxes.
    bool buttonsAdded() const { return m_added; }

    // Every button of the panel that exists (variants, hyperbolic, sphere,
    // egg, eraser, layers, brushes, local symmetry).
    std::vector<std::shared_ptr<Button>> panelButtons() const;

    // A button's touch-up sends the action to the host.
    static void connect(Button& button, ToolColumnHost& host, ToolAction action);
    // The nib button's drag actions, each with the touch in the host's root view.
    static void connectNib(NibButton& nib, ToolColumnHost& host, bool phone);
    // Brush slots 1 and 2 and the nib button (selected for a nib brush).
    static void makeBrushButtons(ToolButtons& buttons, ToolColumnHost& host, const std::array<Rect, 3>& frames,
                                 View* parent, bool phone);
    // Adds the variant buttons to the controller's list, each once.
    static void appendVariants(ToolButtons& buttons);

private:
    void makeButtons();
    void placeButtons();

    ToolColumnHost& m_host;
    ToolColumnDevice m_device;
    ToolButtons& m_buttons;
    std::function<void()> m_flashOn, m_flashOff;
    bool m_added { false };
    std::shared_ptr<bool> m_alive;
};

} // namespace rodozidi
