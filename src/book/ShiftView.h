// A picture with a half-transparent copy of its periodic continuation on
// top, which the reader drags. The copy's displacement is kept reduced into
// one lattice cell, so it never leaves the picture, and it matches the
// picture whenever the drag is a translation of the pattern.
#pragma once

#include "platform/Image.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

class ImageView;

class ShiftView : public View {
public:
    explicit ShiftView(const Rect& frame);

    // Both basis vectors are set before the picture.
    void setBas1(Point b) { bas1 = b; }
    void setBas2(Point b) { bas2 = b; }
    void setImage(const Image& picture) { image = picture; }
    // Builds the picture's view and the tiled copy above it; once per view.
    void setIm(const Image& picture);
    // Moves the copy by the drag, reduced into the cell below the origin.
    void shiftIt();

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    Point shift;
    Point bas1, bas2;
    Image image;
    Image shiftImg;
    std::shared_ptr<ImageView> img2;
    std::shared_ptr<ImageView> img;
};

} // namespace rodozidi
