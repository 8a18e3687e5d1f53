// The pencil's double tap. A desktop pen has no such gesture: its side
// button, or a key (KeyStandIns::pencilDoubleTap unless set otherwise),
// stands in for it. The
// window offers both to the interactions of the views it shows, front first.
// The action runs once per double tap, with the state Ended.
#pragma once

#include "platform/GestureRecognizer.h"

namespace rodozidi {

class PencilInteraction : public GestureRecognizer {
public:
    explicit PencilInteraction(Action action = {});

    bool receivesTouches() const override { return false; }
    // The pen's side button was pressed; true when this interaction took it.
    bool penButtonPressed();
};

} // namespace rodozidi
