// The kind of shape being edited in geometry mode; the numbers are the ones
// the engine has always kept in `geotype`.
#pragma once

namespace rodozidi {

enum class GeoShapeType : int {
    None = 0,
    Line = 1,
    Circle = 2,
    Triangle = 3,
    Square = 4,
    Freestyle = 5,
    // Freestyle with uniform force and angle (a stroke without force data).
    FreestyleUni = 6,
};

} // namespace rodozidi
