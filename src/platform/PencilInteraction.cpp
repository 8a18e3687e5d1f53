#include "platform/PencilInteraction.h"

namespace rodozidi {

PencilInteraction::PencilInteraction(Action action)
    : GestureRecognizer(std::move(action))
{
    keyEquivalents = { QKeyCombination(Qt::ControlModifier, Qt::Key_G) };
}

bool PencilInteraction::penButtonPressed()
{
    if (!isEnabled() || !view() || state() != GestureState::Possible)
        return false;
    setState(GestureState::Ended);
    return true;
}

} // namespace rodozidi
