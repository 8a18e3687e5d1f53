// The demo of the deformation page: a square filled with a wallpaper made by
// repeating one prototile picture. Dragging stretches or squeezes the
// repeated tile, across with sideways movement and up and down with
// vertical movement: 200 points of drag multiply a side by e.
#pragma once

#include "platform/Image.h"
#include "platform/View.h"

namespace rodozidi {

class PureImage;

class QilaSqueeze : public View {
public:
    explicit QilaSqueeze(const Rect& frame);
    static std::shared_ptr<QilaSqueeze> initWithFrame(const Rect& frame);

    void setIm(const Image& image);
    const Image& image() const { return m_image; }
    void setImage(const Image& image) { m_image = image; }
    // Repaints the wallpaper from the accumulated drag.
    void show();

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    Point shift;
    double scx { 0.5 };
    double scy { 0.5 };
    std::shared_ptr<PureImage> patternView;

private:
    Image m_image;
};

} // namespace rodozidi
