#include "paint/gallery/SlotButton.h"

#include "paint/document/SlotStore.h"
#include "platform/ImageView.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

SlotButton::SlotButton(int slot, const SlotGrid& grid)
    : Button(Rect { Point {}, grid.slotSize() }, ButtonType::Custom)
    , m_phone(grid.phone())
{
    tag = slot;
    setBorderWidth(1);
    setBorderColor(Color::grey(0.4f));
    setCornerRadius(4);
    setClipsToBounds(true);
    showsTouchWhenHighlighted = true;
    setBackgroundColor(Color::black());
}

Rect SlotButton::thumbnailFrame(Size pictureSize, bool phone)
{
    const Size slot = phone ? SlotGrid::kSlotSizePhone : SlotGrid::kSlotSizeTablet;
    if (phone || pictureSize.width <= 0 || pictureSize.height <= 0)
        return { Point {}, slot };
    // Scaled by twice the larger factor, the picture covers the slot at 2x.
    const double factor = 2 * std::max(slot.width / pictureSize.width, slot.height / pictureSize.height);
    const long scaledWidth = std::lround(pictureSize.width * factor);
    const long scaledHeight = std::max(1L, std::lround(pictureSize.height * factor));
    const long h = static_cast<long>(slot.height);
    // Bounded whatever the picture's shape: a sliver of 13000 x 1 pixels
    // shows its middle at four slot widths, not a bitmap of gigabytes.
    const long widest = 4 * static_cast<long>(slot.width);
    const long width = std::clamp(scaledWidth * h / scaledHeight, 1L, widest);
    return { static_cast<double>((static_cast<long>(slot.width) - width) / 2), 0, static_cast<double>(width),
        slot.height };
}

void SlotButton::loadThumbnail(const SlotStore& slots)
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QImage picture = slots.imageFromSlot(tag);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const Rect frame = thumbnailFrame(Size { double(picture.width()), double(picture.height()) }, m_phone);
    // Two pixels per point, so the slot stays sharp on a fine screen.
    const Image scaled = Image(picture).scaledTo(frame.size, 2);
    m_thumbnail = View::make<ImageView>(frame);
    m_thumbnail->setImage(scaled);
    insertSubview(m_thumbnail, 0);
}

bool SlotButton::hasPicture() const { return m_thumbnail && !m_thumbnail->image().isNull(); }

} // namespace rodozidi
