// The page of folding the Platonic solids: the folding net of the cube or
// the icosahedron beside the text, six picture buttons that choose the solid
// and its picture, and a slider that folds the net from flat to closed.
#pragma once

#include "book/Page.h"

#include <vector>

namespace rodozidi {

class Button;
class PlatonicView;
class Slider;

class Page_Platonic : public Page {
public:
    // A spin slows to a stop by itself within seconds: nothing to hold while
    // the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    struct Choice {
        const char* image;
        int solid;
    };
    // The picture buttons by tag: three cube pictures, three icosahedron pictures.
    static const std::vector<Choice>& choices();

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P6"; }
    void buildView() override;
    void buildViewiPhone() override;
    void cleanup() override;

    void selectBut(Button* button);
    // The slider's -1 .. 1 folds the net from flat to closed.
    void pos();

    std::vector<std::shared_ptr<Button>> buttons;
    std::shared_ptr<PlatonicView> platView;
    std::shared_ptr<Slider> sli;

private:
    void buildDemo(View& container, const Rect& holderFrame, double side);
    void addButtons(View& container, const int (&x)[6], int y);
    void addSlider(View& container, const Rect& frame);
    void showFirstSolid();
};

} // namespace rodozidi
