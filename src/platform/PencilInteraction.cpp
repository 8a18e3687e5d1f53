/*
 * Turns a pen button press into one Ended state, provided the interaction is enabled, has a view
 * and is still in Possible.
 */
#include "platform/PencilInteraction.h"

#include "platform/KeyStandIns.h"

namespace rodozidi {

PencilInteraction::PencilInteraction(Action action)
    : GestureRecognizer(std::move(action))
{
    keyEquivalents = KeyStandIns::pencilDoubleTap;
}

bool PencilInteraction::penButtonPressed()
{
    if (!isEnabled() || !view() || state() != GestureState::Possible)
        return false;
    setState(GestureState::Ended);
    return true;
}

} // namespace rodozidi
