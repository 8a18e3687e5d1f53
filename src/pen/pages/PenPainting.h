// Small drawing helpers the self-drawn pen pages share.
#pragma once

#include "platform/Font.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <QColor>
#include <QPen>

#include <string>

class QPainter;

namespace rodozidi {

QColor toQColor(const Color& c);
// A pen with round caps and joins.
QPen roundPen(const Color& c, double width);
// A filled circle with the pages' outline: black 6 wide, then grey 3 wide.
void outlinedDot(QPainter& painter, Point centre, double diameter, const Color& fill, float outlineGrey,
                 double outerWidth = 6, double innerWidth = 3);
// One line of text at the top left of `rect`.
void drawPlainText(QPainter& painter, const Rect& rect, const std::string& text, const Font& font, const Color& colour);

} // namespace rodozidi
