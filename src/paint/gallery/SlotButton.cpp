#include "paint/gallery/SlotButton.h"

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

namespace {

constexpr Color kPlaceholder = Color::grey(0.16f);
// Two pixels per point, so the slot stays sharp on a fine screen.
constexpr double kPixelsPerPoint = 2;

} // namespace

QSize SlotButton::decodeSize(QSize picture, bool phone)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return picture;
    const Rect frame = thumbnailFrame(Size { double(picture.width()), double(picture.height()) }, phone);
    const int w = std::max(1, static_cast<int>(std::lround(frame.width() * kPixelsPerPoint)));
    const int h = std::max(1, static_cast<int>(std::lround(frame.height() * kPixelsPerPoint)));
    // Never larger than the picture: a small one is shown scaled up.
    if (w >= picture.width() && h >= picture.height())
        return picture;
    return { w, h };
}

void SlotButton::thumbnailRequested()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_arrived = false;
    setBackgroundColor(kPlaceholder);
}

void SlotButton::showThumbnail(const QImage& picture)
{
    if (!m_loaded || m_arrived)
        return;
    m_arrived = true;
    setBackgroundColor(Color::black());
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const Rect frame = thumbnailFrame(Size { double(picture.width()), double(picture.height()) }, m_phone);
    const Image scaled = Image(picture).scaledTo(frame.size, kPixelsPerPoint);
    m_thumbnail = View::make<ImageView>(frame);
    m_thumbnail->setImage(scaled);
    insertSubview(m_thumbnail, 0);
}

void SlotButton::dropThumbnail()
{
    if (m_thumbnail)
        m_thumbnail->removeFromSuperview();
    m_thumbnail.reset();
    m_loaded = false;
    m_arrived = false;
    setBackgroundColor(Color::black());
}

bool SlotButton::hasPicture() const { return m_thumbnail && !m_thumbnail->image().isNull(); }

} // namespace rodozidi
