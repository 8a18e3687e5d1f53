// Keys a desktop user presses for gestures a desktop cannot make: the
// three-finger swipes of the paint view (undo, redo) and the pencil's double
// tap (also the pen's side button). Give them to the recognisers'
// keyEquivalents.
#pragma once

#include <QKeyCombination>

#include <vector>

namespace rodozidi::KeyStandIns {

inline const std::vector<QKeyCombination> undo { QKeyCombination(Qt::ControlModifier, Qt::Key_Z) };
inline const std::vector<QKeyCombination> redo { QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z),
                                                 QKeyCombination(Qt::ControlModifier, Qt::Key_Y) };
inline const std::vector<QKeyCombination> pencilDoubleTap { QKeyCombination(Qt::ControlModifier, Qt::Key_G) };

} // namespace rodozidi::KeyStandIns
