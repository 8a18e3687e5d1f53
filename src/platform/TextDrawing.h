// Text set in a rectangle, shared by labels, buttons and text views.
#pragma once

#include "platform/core/Color.h"
#include "platform/Font.h"
#include "platform/core/Geometry.h"

#include <string>

class QPainter;

namespace rodozidi {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class VerticalPlacement { Top, Center };

// maxLines 0 means as many as fit; 1 is a single unwrapped line.
void drawText(QPainter& painter, const Rect& rect, const std::string& text, const Font& font, const Color& color,
              TextAlignment alignment, int maxLines, VerticalPlacement vertical);
// Size of the text wrapped to `width` (unwrapped when maxLines is 1).
Size measureText(const std::string& text, const Font& font, double width, int maxLines);

} // namespace rodozidi
