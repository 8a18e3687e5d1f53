// A line (or lines) of text. Takes no touches; clear background.
#pragma once

#include "platform/Font.h"
#include "platform/TextDrawing.h"
#include "platform/View.h"

namespace rodozidi {

class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 1 by default; 0 wraps into as many lines as the height allows.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);

    void drawRect(QPainter& painter, const Rect& rect) override;
    Size sizeThatFits(Size size) const override;

private:
    std::string m_text;
    Font m_font { Font::systemFont(17) };
    Color m_textColor { Color::black() };
    TextAlignment m_alignment { TextAlignment::Left };
    int m_lines { 1 };
};

} // namespace rodozidi
