// What the tip carousel and its arrow need of the main screen: where they
// go, the tip button, the shared "pages may not move" flag, the tool
// column, the phone's pen panel, and the outside links of the link bands.
#pragma once

#include "help/HelpControl.h"

#include <optional>

namespace rodozidi {

class View;

class TipHost {
public:
    virtual ~TipHost() = default;
    // The main screen's root view: the panel goes on top of it.
    virtual View* rootView() = 0;
    // The view the arrow's container goes into (it does not turn with the screen).
    virtual View* noRotateWrapper() = 0;
    // The tip buttons (tablet and phone) shown selected while the carousel is open.
    virtual void setTipButtonSelected(bool selected) = 0;
    // The main screen's flag: the tool column's slides clear it as well.
    virtual bool blockTipMove() const = 0;
    virtual void setBlockTipMove(bool block) = 0;
    virtual bool portrait() const = 0;
    // The tool column is shown.
    virtual bool proActive() const = 0;
    virtual bool proButtonSelected() const = 0;
    // Selects the tool column's button and shows the column.
    virtual void showProMenu() = 0;
    // Phones: closes the side boxes before the panel fades in.
    virtual void hideiPhoneUIs() = 0;
    // Phones: the pen panel, faded out while the carousel is open (null when none).
    virtual View* myControls() = 0;
    // Takes a hint bubble away (the version-2 hint's button opens the tips).
    virtual void hideHint() = 0;
    // Where a control of the main screen is in the running layout, in window
    // points; nothing when the screen does not show it.
    virtual std::optional<Rect> controlFrame(HelpControl control) = 0;
    // The outside links of the link bands.
    virtual void gotoWeb() = 0;
    virtual void gotoWebQWE() = 0;
    virtual void gotoWebInsta() = 0;
    virtual void gotoWebAppStore() = 0;
    virtual void gotoZRQ() = 0;
};

// The device class, fixed at start.
struct TipDevice {
    bool iPad { true };
    bool iPhone { false };
    // Tall phone screen, and a phone with a notch.
    bool iPhone5 { false };
    bool iPhoneX { false };
};

} // namespace rodozidi
