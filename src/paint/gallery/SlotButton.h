// A gallery slot: a bordered button whose thumbnail is read from the slot's
// picture file only while it is in or near view (the gallery's thumbnail
// queue decodes it on a worker), so a gallery of many slots opens at once
// and keeps only the pictures it shows. Until its picture comes the slot
// shows a grey placeholder; a picture that is missing or does not decode
// leaves it empty.
#pragma once

#include "paint/gallery/SlotGrid.h"
#include "platform/Button.h"

#include <QImage>

#include <memory>

namespace rodozidi {

class ImageView;

class SlotButton final : public Button {
public:
    SlotButton(int slot, const SlotGrid& grid);

    // The picture was asked for (and is on its way or shown).
    void thumbnailRequested();
    // The decoded picture arrives (null: none to show).
    void showThumbnail(const QImage& picture);
    // Out of view: the picture goes, to be asked for again when it comes back.
    void dropThumbnail();
    bool thumbnailLoaded() const { return m_loaded; }
    bool thumbnailArrived() const { return m_arrived; }
    // The pixel size a picture is decoded to for the slot: two pixels a point.
    static QSize decodeSize(QSize picture, bool phone);
    // Loaded, and the file gave a picture.
    bool hasPicture() const;
    const std::shared_ptr<ImageView>& thumbnailView() const { return m_thumbnail; }

    // Where the picture stands in the button: the tablet keeps its aspect at
    // full height (centred, the button clips the sides), the phone stretches
    // it over the square. `pictureSize` is in pixels.
    static Rect thumbnailFrame(Size pictureSize, bool phone);

private:
    bool m_phone;
    bool m_loaded { false };
    bool m_arrived { false };
    std::shared_ptr<ImageView> m_thumbnail;
};

} // namespace rodozidi
