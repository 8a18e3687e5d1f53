// Shows an image; takes no touches unless told to.
#pragma once

#include "platform/Image.h"
#include "platform/View.h"

namespace rodozidi {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, TopLeft };

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    // Sized to the image, as the platform's initialiser with an image does.
    explicit ImageView(const Image& image);

    const Image& image() const { return m_image; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);

    void drawRect(QPainter& painter, const Rect& rect) override;
    Size sizeThatFits(Size size) const override;

    // Where an image of `size` goes inside `rect` for a content mode.
    static Rect placement(const Rect& rect, Size size, ContentMode mode);

private:
    Image m_image;
    Image m_highlightedImage;
    bool m_highlighted { false };
    ContentMode m_mode { ContentMode::ScaleToFill };
};

} // namespace rodozidi
