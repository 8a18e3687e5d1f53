// A gallery slot: a bordered button whose thumbnail is read from the slot's
// picture file only when it is first shown, so a gallery of many slots opens
// at once. A picture that is missing or does not decode leaves it empty.
#pragma once

#include "paint/gallery/SlotGrid.h"
#include "platform/Button.h"

#include <memory>

namespace rodozidi {

class ImageView;
class SlotStore;

class SlotButton final : public Button {
public:
    SlotButton(int slot, const SlotGrid& grid);

    // Reads the thumbnail of the slot the tag names, once.
    void loadThumbnail(const SlotStore& slots);
    bool thumbnailLoaded() const { return m_loaded; }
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
    std::shared_ptr<ImageView> m_thumbnail;
};

} // namespace rodozidi
