// The tablet page that squeezes and shears one motif with two sliders: the
// first stretches it by 2^s across and shrinks it by as much up and down,
// the second shears it sideways. Six buttons choose the motif, each with
// its own size.
#pragma once

#include "book/Page.h"

#include <array>
#include <vector>

namespace rodozidi {

class Button;
class ImageView;
class Slider;

class Page_SqueezeShear : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    struct Motif {
        const char* image;
        double factor;
    };
    static const std::array<Motif, 6>& SqueezeMotifTable();

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_7a"; }
    void buildView() override;

    // Both sliders: snaps a slider near the centre back to 0 and deforms the motif.
    void pos();
    void selectBut(Button* sender);
    // What pos gives the motif `index` for the sliders as they stand: the
    // squeeze keeps the area, so a stretched motif reaches past the square
    // and is cut at its edge.
    AffineTransform motifTransform(int index) const;

    // The demo's square, which clips the motif; the motif views lie in it.
    std::shared_ptr<View> window;
    std::shared_ptr<ImageView> img;
    std::shared_ptr<Slider> slider1;
    std::shared_ptr<Slider> slider2;
    int selector { 0 };
    std::vector<std::shared_ptr<Button>> buttonssqueeze;

private:
    std::shared_ptr<ImageView> makeMotifView(int index) const;
};

} // namespace rodozidi
