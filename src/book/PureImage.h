// A view that draws its image at its top-left corner at natural size, over a
// background that may be a pattern: a picture repeated from the view's
// top-left corner (the platform's pattern colour).
#pragma once

#include "platform/Image.h"
#include "platform/View.h"

namespace rodozidi {

class PureImage : public View {
public:
    using View::View;

    Image image;
    // Repeated over the whole view beneath the image; a null pattern draws nothing.
    void setPattern(const Image& pattern);
    const Image& pattern() const { return m_pattern; }

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    Image m_pattern;
};

} // namespace rodozidi
