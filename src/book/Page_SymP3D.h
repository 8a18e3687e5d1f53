// The page of the five Platonic solids: the five-solid view beside the
// text, five picture buttons that choose the solid, and one slider that
// folds the net shut and then shades the closed solid.
#pragma once

#include "book/Page.h"

#include <vector>

namespace rodozidi {

class Button;
class Slider;
class Sym3D;

class Page_SymP3D : public Page {
public:
    // A spin slows to a stop by itself within seconds: nothing to hold while
    // the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    struct Choice {
        const char* image;
        int type; // the solid the view takes
        int tabletX;
        int phoneX;
    };
    // The solid buttons by tag: tetrahedron, cube, octahedron, icosahedron, dodecahedron.
    static const std::vector<Choice>& choices();

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P4"; }
    void buildView() override;
    void buildViewiPhone() override;
    void cleanup() override;

    void selectBut(Button* button);
    // The slider's -1 .. 1 is the view's fold value 0 .. 1.
    void pos();

    std::vector<std::shared_ptr<Button>> buttons;
    std::shared_ptr<Sym3D> platView;
    std::shared_ptr<Slider> sli;

private:
    void build(View& container, const Rect& holderFrame, double side, bool phone, int off);
};

} // namespace rodozidi
