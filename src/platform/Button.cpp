/*
 * Keeps a button's looks in one map per attribute, keyed by control state, and draws and measures
 * with what those maps give for the current state. Setters store a value and ask for a redraw;
 * getters, drawing and measuring go through the same lookup, so they agree on the fallbacks.
 * Drawing runs from back to front: background, then picture and title centred as one group, then
 * the touch glow.
 */
#include "platform/Button.h"

#include "platform/QtConvert.h"
#include "platform/TextDrawing.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace rodozidi {

Button::Button(const Rect& frame, ButtonType type)
    : Control(frame)
    , m_type(type)
{
    opaque = false;
}

template<class T>
const T* Button::lookup(const std::map<ControlStates, T>& values, ControlStates state)
{
    // States are sets of flags and must match exactly first. For Selected and Highlighted
    // together, a value stored for Highlighted alone is not used; the selected one is tried, then
    // the normal one.
    if (auto it = values.find(state); it != values.end())
        return &it->second;
    if (state & ControlState::Selected)
        if (auto it = values.find(ControlState::Selected); it != values.end())
            return &it->second;
    if (auto it = values.find(ControlState::Normal); it != values.end())
        return &it->second;
    return nullptr;
}

void Button::setImage(const Image& image, ControlStates state)
{
    m_images[state] = image;
    setNeedsDisplay();
}

Image Button::image(ControlStates state) const
{
    const Image* found = lookup(m_images, state);
    return found ? *found : Image {};
}

void Button::setBackgroundImage(const Image& image, ControlStates state)
{
    m_backgrounds[state] = image;
    setNeedsDisplay();
}

Image Button::backgroundImage(ControlStates state) const
{
    const Image* found = lookup(m_backgrounds, state);
    return found ? *found : Image {};
}

void Button::setTitle(const std::string& title, ControlStates state)
{
    m_titles[state] = title;
    setNeedsDisplay();
}

std::string Button::title(ControlStates state) const
{
    const std::string* found = lookup(m_titles, state);
    return found ? *found : std::string {};
}

void Button::setTitleColor(Color color, ControlStates state)
{
    m_titleColors[state] = color;
    setNeedsDisplay();
}

Color Button::titleColor(ControlStates state) const
{
    if (const Color* found = lookup(m_titleColors, state))
        return *found;
    // Reached only when neither this state nor its fallbacks have a colour, so a colour set for
    // Normal also replaces the grey of a disabled system button.
    if (m_type == ButtonType::System)
        return (state & ControlState::Disabled) ? Color::grey(0.6f) : m_tintColor;
    return Color::white();
}

void Button::setTintColor(Color color)
{
    m_tintColor = color;
    setNeedsDisplay();
}

void Button::setTitleFont(const Font& font)
{
    m_titleFont = font;
    setNeedsDisplay();
}

void Button::drawRect(QPainter& painter, const Rect& rect)
{
    const ControlStates s = state();
    if (const Image background = backgroundImage(s))
        background.drawInRect(painter, rect);

    const Image picture = image(s);
    const std::string text = title(s);
    const Size textSize = text.empty() ? Size {} : m_titleFont.sizeOfText(text);
    Size imageSize = picture ? picture.size() : Size {};
    // An image larger than the button shrinks to fit, keeping its shape.
    if (imageSize.width > rect.width() || imageSize.height > rect.height()) {
        // The smaller ratio makes both sides fit: a 100 x 50 image in a 50 x 50 button gets k =
        // 0.5 and is drawn 50 x 25.
        const double k = std::min(rect.width() / imageSize.width, rect.height() / imageSize.height);
        imageSize = { imageSize.width * k, imageSize.height * k };
    }
    // The title counts for no more than the room beside the image. In a button 100 wide with an
    // image of 30, a title of 90 counts as 70, so the group starts at the left edge.
    const double total = imageSize.width + std::min(textSize.width, rect.width() - imageSize.width);
    double x = rect.midX() - total / 2;
    if (picture) {
        const Rect place { x, rect.midY() - imageSize.height / 2, imageSize.width, imageSize.height };
        // Counting the exact state, not the lookup, tells a picture set for this state from one
        // that came by fallback; only the latter is darkened.
        if (isHighlighted() && adjustsImageWhenHighlighted && m_images.count(s) == 0) {
            // Darken the image's own pixels, not what lies beneath it.
            QImage dark = picture.displayed().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter shade(&dark);
            // SourceAtop keeps the picture's own alpha, so its transparent parts stay clear under
            // the roughly 30% black.
            shade.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            shade.fillRect(dark.rect(), QColor(0, 0, 0, 77));
            // The painter must let go of the image before it is drawn elsewhere.
            shade.end();
            painter.drawImage(toQRectF(place), dark);
        } else {
            picture.drawInRect(painter, place);
        }
        x += imageSize.width;
    }
    if (!text.empty()) {
        Color color = titleColor(s);
        // As with the picture, a title colour set for exactly this state is used as it is; a
        // fallback colour fades to 30% of its alpha.
        if (m_type == ButtonType::System && isHighlighted() && !m_titleColors.count(s))
            color.a *= 0.3f;
        // Alone, the title is centred in the button; after an image it follows it.
        const Rect place = picture ? Rect { x, rect.minY(), rect.maxX() - x, rect.height() } : rect;
        drawText(painter, place, text, m_titleFont, color, picture ? TextAlignment::Left : TextAlignment::Center, 1,
                 VerticalPlacement::Center);
    }
    if (showsTouchWhenHighlighted && isHighlighted()) {
        const double radius = 20;
        QRadialGradient glow(toQPointF(rect.center()), radius);
        glow.setColorAt(0, QColor(255, 255, 255, 230));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(toQPointF(rect.center()), radius, radius);
    }
}

// The offered size is ignored. Image and title stand side by side and the background sets a
// minimum: a 30 x 30 image, a 50 x 18 title and a 60 x 44 background give 80 x 44.
Size Button::sizeThatFits(Size) const
{
    const ControlStates s = state();
    const Image picture = image(s);
    const Image background = backgroundImage(s);
    const std::string text = title(s);
    const Size textSize = text.empty() ? Size {} : m_titleFont.sizeOfText(text);
    Size size { picture.size().width + textSize.width, std::max(picture.size().height, textSize.height) };
    size.width = std::max(size.width, background.size().width);
    size.height = std::max(size.height, background.size().height);
    return size;
}

} // namespace rodozidi
