// What the hint bubbles need of the main screen: where they go, the
// orientation, the tool column, the stroke count, the buttons the overlay's
// hot spots press, the version-2 tips and the promotion bubbles' links.
#pragma once

#include "help/HelpControl.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace rodozidi {

class Button;
class View;

class HintHost {
public:
    virtual ~HintHost() = default;
    // The main screen's root view: bubbles and their overlay go on top of it.
    virtual View* rootView() = 0;
    virtual bool portrait() const = 0;
    // The tool column is shown.
    virtual bool proActive() const = 0;
    // The strokes of the current drawing, the one just finished included.
    virtual int numbStrokes() const = 0;
    // The tool column button's and the glow button's actions, with the button as sender.
    virtual void showPro() = 0;
    virtual void glow() = 0;
    // Where a control of the main screen is in the running layout, in window
    // points; nothing when the screen does not show it.
    virtual std::optional<Rect> controlFrame(HelpControl control) = 0;
    // The phone's version-2 bubble's button: the tips at the version-2 pages.
    virtual void gotoVers2Tips() = 0;
    // The promotion bubbles' link buttons.
    virtual void gotoZRQ() = 0;
    virtual void gotoWebZorbit() = 0;
    virtual void gotoWebInsta() = 0;
    // The widget makers' grey titled button, added to `parent`.
    virtual std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View& parent) = 0;
};

// What the bubbles read of the device and the day, fixed at start.
struct HintDevice {
    bool iPad { true };
    // The promotion switches of the day (the 24th; the campaign's window).
    bool zrq { false };
    bool zorbit { false };
};

} // namespace rodozidi
