/*
 * Lets the reader drag symbols from a palette into a row and has the row's cost judged after each
 * drop. touchesBegan takes a tile in hand, touchesMoved finds the slot under it and opens a gap
 * there, and drop settles it in the row or sends it home. While a tile is in hand it is not in
 * m_row. After a drop the sorted row goes to the annotation strip, which calls back notifyResult
 * or notifyFail, and these pass the outcome to the presenter.
 */
#include "book/OrbContr.h"

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/core/Log.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

// The position is used as the tile's translation; its frame itself starts at the origin.
struct PaletteEntry {
    OrbSymbolTag tag;
    int x, y;
};

const PaletteEntry kPalette[10] = { { -2, 0, 400 },  { -1, 80, 400 }, { 0, 160, 400 }, { 2, 240, 400 },
                                    { 3, 320, 400 }, { 4, 0, 480 },   { 5, 80, 480 },  { 6, 160, 480 },
                                    { 7, 240, 480 }, { 8, 320, 480 } };

} // namespace

OrbContr::OrbContr(const Rect& frame, bool phone)
    : View(frame)
{
    opaque = false;
    for (const PaletteEntry& p : kPalette)
        placeDigit(imageForTag(p.tag), p.x, p.y, p.tag);
    annotate = View::make<OrbAnnotate>(Rect(0, 240, 490, 60), this);
    addSubview(annotate);
    presenter = View::make<OrbPresenter>(Rect(0, 0, 490, 240), phone);
    addSubview(presenter);
}

// Tags without a case of their own become the number in the name, so 5 gives "digit5.png".
std::string OrbContr::imageForTag(OrbSymbolTag tag)
{
    switch (tag) {
    case kOrbHandle:
        return "digitO.png";
    case kOrbCrossCap:
        return "digitX.png";
    case kOrbMirror:
        return "digitR.png";
    default:
        return "digit" + std::to_string(tag) + ".png";
    }
}

void OrbContr::placeDigit(const std::string& image, int x, int y, int tag)
{
    auto tile = View::make<ImageView>(Rect(0, 0, 70, 70));
    tile->setImage(Image::named(image));
    tile->setContentMode(ContentMode::ScaleToFill);
    tile->setTransform(AffineTransform::makeTranslation(x, y));
    tile->tag = tag;
    // The control handles the drags itself.
    tile->userInteractionEnabled = false;
    addSubview(tile);
    m_palette.push_back(tile);
}

Point OrbContr::translationOf(const View& tile) { return { tile.transform().tx, tile.transform().ty }; }

// Gives the slot nearest to a tile's left edge, or -1 when it is outside the row's area or the row
// is full. The tile in hand is not counted, so one lifted from a full row can return to it. With
// three tiles in the row the result is at most 3, the place after the last.
int OrbContr::wannabeX(double x, double y) const
{
    const int n = int(m_row.size());
    if (y >= 320 || y <= 20 || x <= -40 || n >= kRowMax)
        return -1;
    const int s = int(std::lround(x / kSlot));
    return std::clamp(s, 0, n);
}

// Lays the row out from the left with one slot left free. For three tiles and slot 1 they go to 0,
// 2 and 3 times kSlot. A slot of -1 matches no tile and closes the gap.
void OrbContr::moveaway(int slot)
{
    animate(0.3, [this, slot] {
        double x = 0;
        for (size_t i = 0; i < m_row.size(); ++i) {
            if (int(i) == slot)
                x += kSlot;
            m_row[i]->setTransform(AffineTransform::makeTranslation(x, kRowY));
            x += kSlot;
        }
    });
}

void OrbContr::sortAgain()
{
    // The left edges decide the order, so a tile that drop appended at the end moves to its place;
    // tiles with equal edges keep their order.
    std::stable_sort(m_row.begin(), m_row.end(),
                     [](const auto& a, const auto& b) { return a->frame().origin.x < b->frame().origin.x; });
    std::string line;
    for (const auto& tile : m_row)
        line += std::to_string(tile->tag) + " ";
    logDebug("%s", line.c_str());
}

std::vector<OrbSymbolTag> OrbContr::rowTags() const
{
    std::vector<OrbSymbolTag> tags;
    for (const auto& tile : m_row)
        tags.push_back(tile->tag);
    return tags;
}

void OrbContr::annotOff()
{
    animate(0.6, [this] { annotate->setAlpha(0); });
}

void OrbContr::annotOn()
{
    animate(0.6, [this] { annotate->setAlpha(1); });
}

// Called from inside setSymbol, so m_row must already be in its final order for the key to fit
// what is shown.
void OrbContr::notifyResult() { presenter->notifyResult(orbGroupKey(rowTags())); }

void OrbContr::notifyFail() { presenter->notifyFail(); }

void OrbContr::drawRect(QPainter& painter, const Rect& rect)
{
    View::drawRect(painter, rect);
    QPen pen(QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Separates the row's area above from the palette, whose tiles start at y = 400.
    painter.drawLine(QPointF(0, 380), QPointF(bounds().size.width, 380));
}

void OrbContr::touchesBegan(const TouchSet& touches, const Event&)
{
    if (!m_dragsEnabled || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    m_dragged = nullptr;
    for (const auto& tile : m_palette) {
        if (tile->frame().contains(p)) {
            // A copy is dragged, so the palette tile stays available and its transform still marks
            // the way home.
            auto copy = View::make<ImageView>(Rect(0, 0, 70, 70));
            copy->setImage(tile->image());
            copy->setContentMode(ContentMode::ScaleToFill);
            copy->setTransform(tile->transform());
            copy->tag = tile->tag;
            copy->userInteractionEnabled = false;
            addSubview(copy);
            m_dragged = copy;
            break;
        }
    }
    if (!m_dragged) {
        for (auto it = m_row.begin(); it != m_row.end(); ++it) {
            if ((*it)->frame().contains(p)) {
                m_dragged = *it;
                bringSubviewToFront(m_dragged);
                // m_dragged already shares ownership, so the tile outlives its removal. The loop
                // has to end here, as erase invalidates the iterator.
                m_row.erase(it);
                break;
            }
        }
    }
    if (!m_dragged)
        return;
    // Keeping the finger's offset stops the tile from jumping: a finger at (100, 420) on a tile at
    // (80, 400) gives (20, 20), and moving to (120, 150) puts the tile at (100, 130).
    m_grip = p - translationOf(*m_dragged);
    const Point origin = m_dragged->frame().origin;
    // Both start equal, so a tile lifted from the row leaves its own gap open until it reaches
    // another slot. A palette tile starts with -1, being below y = 320.
    m_dropSlot = m_lastDropSlot = wannabeX(origin.x, origin.y);
    annotOff();
}

void OrbContr::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_dragsEnabled || !m_dragged || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this) - m_grip;
    m_dragged->setTransform(AffineTransform::makeTranslation(p.x, p.y));
    const Point origin = m_dragged->frame().origin;
    m_dropSlot = wannabeX(origin.x, origin.y);
    if (m_dropSlot != -1)
        m_dropTarget = Point(kSlot * m_dropSlot, kRowY);
    // The row is rearranged only when the slot changes, not at every finger move; a change to -1
    // closes the gap.
    if (m_dropSlot != m_lastDropSlot) {
        m_lastDropSlot = m_dropSlot;
        moveaway(m_dropSlot);
    }
    setNeedsDisplay();
}

void OrbContr::touchesEnded(const TouchSet& touches, const Event& event) { drop(touches, event, false); }

void OrbContr::touchesCancelled(const TouchSet& touches, const Event& event) { drop(touches, event, true); }

void OrbContr::drop(const TouchSet& touches, const Event& event, bool cancelled)
{
    if (!m_dragsEnabled || !m_dragged)
        return;
    if (cancelled) {
        // Where the finger was last seen is no choice of the reader's.
        if (m_lastDropSlot != -1) {
            // Also steers the branch below, so a cancelled drag sends the tile home even if it
            // came from the row.
            m_lastDropSlot = -1;
            moveaway(-1);
        }
    } else {
        // Takes in the final finger position. This must run while drags are still enabled and
        // m_dragged is set, or touchesMoved returns at once.
        touchesMoved(touches, event);
    }
    annotOn();
    // New drags stay blocked until the settling animation has finished.
    m_dragsEnabled = false;
    // Keeps the tile alive for the animation after m_dragged is cleared.
    const std::shared_ptr<ImageView> tile = m_dragged;
    // The page may be gone before the tile settles.
    const std::weak_ptr<View> weak = weak_from_this();
    if (m_lastDropSlot == -1) {
        std::erase(m_row, tile);
        AffineTransform home;
        for (const auto& p : m_palette) {
            // Each tag occurs once in the palette, so it identifies the tile's home.
            if (p->tag == tile->tag) {
                home = p->transform();
                break;
            }
        }
        animate(0.3, [tile, home] { tile->setTransform(home); },
                [weak, tile](bool) {
                    tile->removeFromSuperview();
                    if (const auto self = std::static_pointer_cast<OrbContr>(weak.lock()))
                        self->m_dragsEnabled = true;
                });
    } else {
        m_row.push_back(tile);
        const Point target = m_dropTarget;
        animate(0.3, [tile, target] { tile->setTransform(AffineTransform::makeTranslation(target.x, target.y)); },
                [weak](bool) {
                    if (const auto self = std::static_pointer_cast<OrbContr>(weak.lock()))
                        self->m_dragsEnabled = true;
                });
    }
    // Sorting has to precede setSymbol, which takes the tiles in row order and reports back before
    // it returns.
    sortAgain();
    annotate->setSymbol(std::vector<std::shared_ptr<View>>(m_row.begin(), m_row.end()));
    annotate->setNeedsDisplay();
    setNeedsDisplay();
    m_dragged = nullptr;
}

} // namespace rodozidi
