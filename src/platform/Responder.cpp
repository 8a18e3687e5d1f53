/*
 * Passes named actions and key presses along nextResponder() until one responder answers, and
 * keeps the one first responder of the process in a global.
 */
#include "platform/Responder.h"

#include "platform/core/Log.h"

namespace rodozidi {

namespace {
Responder* gFirstResponder = nullptr;
// A chain longer than this has a loop in it.
constexpr int kMaxChain = 10000;
}

Responder::~Responder()
{
    // Otherwise the global would point at a destroyed object.
    if (gFirstResponder == this)
        gFirstResponder = nullptr;
}

void Responder::setActionHandler(const std::string& action, ActionHandler handler)
{
    if (handler)
        m_actions[action] = std::move(handler);
    else
        m_actions.erase(action);
}

bool Responder::performAction(const std::string& action, Control* sender)
{
    const auto it = m_actions.find(action);
    if (it == m_actions.end())
        return false;
    auto handler = it->second; // the handler may replace itself
    handler(sender);
    return true;
}

bool Responder::sendAction(const std::string& action, Control* sender)
{
    // Counted so that a looped chain ends in false instead of running forever.
    int steps = 0;
    for (Responder* r = this; r && steps < kMaxChain; r = r->nextResponder(), ++steps)
        if (r->performAction(action, sender))
            return true;
    logDebug("No responder answers %s\n", action.c_str());
    return false;
}

// Being first already counts as success. Willingness is tested before the present holder resigns,
// so a refusal leaves that holder in place.
bool Responder::becomeFirstResponder()
{
    if (gFirstResponder == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (gFirstResponder && !gFirstResponder->resignFirstResponder())
        return false;
    gFirstResponder = this;
    return true;
}

// Also true when this was not the first responder, so callers need not ask beforehand.
bool Responder::resignFirstResponder()
{
    if (gFirstResponder == this)
        gFirstResponder = nullptr;
    return true;
}

Responder* Responder::firstResponder() { return gFirstResponder; }

bool Responder::sendKey(const KeyPress& key)
{
    int steps = 0;
    for (Responder* r = this; r && steps < kMaxChain; r = r->nextResponder(), ++steps)
        if (r->keyPressed(key))
            return true;
    return false;
}

} // namespace rodozidi
