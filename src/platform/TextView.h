// A block of wrapped text set from the top, with the platform's insets.
// Editing is not offered; with user interaction off it passes touches through.
#pragma once

#include "platform/Font.h"
#include "platform/TextDrawing.h"
#include "platform/View.h"

namespace rodozidi {

class TextView : public View {
public:
    static constexpr double kInsetTop = 8, kInsetSide = 5;

    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // Kept for callers; the text is never edited here.
    bool editable { false };
    bool selectable { true };

    void drawRect(QPainter& painter, const Rect& rect) override;
    // While interactive, touches stop here (the text view scrolls on the platform).
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}

private:
    std::string m_text;
    Font m_font { Font::systemFont(12) };
    Color m_textColor { Color::black() };
    TextAlignment m_alignment { TextAlignment::Left };
};

} // namespace rodozidi
