/*
 * Turns a row of tiles into the sum of their tags' costs, keeps that sum for drawRect to write
 * out, and reports at once to the master whether it is two.
 */
#include "book/OrbAnnotate.h"

#include "platform/TextDrawing.h"

#include <QPainter>

namespace rodozidi {

OrbAnnotate::OrbAnnotate(const Rect& frame, OrbAnnotateMaster* master)
    : View(frame)
    , m_master(master)
    , m_wholeFont(Font::named("Arial", 30))
    , m_fractionFont(Font::named("Arial", 24))
{
    opaque = false;
}

void OrbAnnotate::setSymbol(std::vector<std::shared_ptr<View>> row)
{
    m_symbol = std::move(row);
    std::vector<OrbSymbolTag> tags;
    // Null tiles are skipped, so the sum may cover fewer entries than the row.
    for (const auto& tile : m_symbol) {
        if (tile)
            tags.push_back(tile->tag);
    }
    m_sum = orbSum(tags);
    setNeedsDisplay();
    if (!m_sum || !m_master)
        return;
    if (m_sum->isTwo)
        m_master->notifyResult();
    else
        m_master->notifyFail();
}

void OrbAnnotate::drawRect(QPainter& painter, const Rect& rect)
{
    View::drawRect(painter, rect);
    if (!m_sum)
        return;
    for (const OrbText& text : m_sum->texts) {
        // Texts of size 30 or more use the larger font, smaller ones the other.
        const Font& font = text.fontSize >= 30 ? m_wholeFont : m_fractionFont;
        drawText(painter, text.rect, text.text, font, text.color, TextAlignment::Center, 0, VerticalPlacement::Center);
    }
}

} // namespace rodozidi
