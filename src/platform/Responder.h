// The responder chain: views and view controllers pass what they do not
// answer to the next responder (a view's controller, else its superview; a
// controller's view's superview). Two things travel it: actions sent without
// a target (by name, from a control), and key presses from the first
// responder. Main thread only.
#pragma once

#include <QKeyCombination>
#include <QString>

#include <functional>
#include <map>
#include <string>

namespace rodozidi {

class Control;

struct KeyPress {
    QKeyCombination combination;
    QString text;
    bool autoRepeat { false };

    Qt::Key key() const { return combination.key(); }
    Qt::KeyboardModifiers modifiers() const { return combination.keyboardModifiers(); }
};

class Responder {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const = 0;

    // --- actions by name -------------------------------------------------------
    using ActionHandler = std::function<void(Control* sender)>;
    // This responder answers `action` with `handler` (an empty handler removes it).
    void setActionHandler(const std::string& action, ActionHandler handler);
    // Runs the handler when there is one; override to answer in code.
    virtual bool performAction(const std::string& action, Control* sender);
    // From this responder up the chain to the first that answers; false when none did.
    bool sendAction(const std::string& action, Control* sender);

    // --- keys ------------------------------------------------------------------
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return firstResponder() == this; }
    static Responder* firstResponder();
    // True when handled; the window passes unhandled keys up the chain.
    virtual bool keyPressed(const KeyPress&) { return false; }
    // From this responder up the chain.
    bool sendKey(const KeyPress& key);

private:
    std::map<std::string, ActionHandler> m_actions;
};

} // namespace rodozidi
