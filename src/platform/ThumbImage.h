// The round thumbs of sliders and switches (shadow, rim, face), drawn once
// per colour and pixel scale and then reused: translucent antialiased discs
// are slow to fill in Qt's raster engine, images are fast to draw.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

class QPainter;

namespace rodozidi {

// Draws a thumb of `diameter` points filling `rect`'s middle, in `face` colour.
void drawThumb(QPainter& painter, const Rect& rect, const Color& face);

} // namespace rodozidi
