// The page of the rotation axes of the Platonic solids: the axes demo
// beside the text, five picture buttons that choose the solid, three that
// choose the family of axes (through faces, edges or vertices), and a button
// that turns the solid about the shown axis until it rests on itself.
#pragma once

#include "book/Page.h"

#include <vector>

namespace rodozidi {

class AxesDemo;
class Button;

class Page_Axes : public Page {
public:
    // A spin slows to a stop by itself within seconds: nothing to hold while
    // the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    struct Choice {
        const char* image;
        int value; // the solid, or the family of axes
        int tabletX;
        int phoneX;
    };
    // Solid buttons by tag: tetrahedron, cube, octahedron, icosahedron, dodecahedron.
    static const std::vector<Choice>& solidChoices();
    // Family buttons left to right: faces, edges, vertices (tags 2, 1, 0).
    static const std::vector<Choice>& familyChoices();

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P5"; }
    void buildView() override;
    void buildViewiPhone() override;
    void cleanup() override;

    void selectBut(Button* button);
    void selectBut2(Button* button);
    void triggerRotation();
    void pos();

    std::vector<std::shared_ptr<Button>> buttons;
    std::vector<std::shared_ptr<Button>> buttons2;
    std::shared_ptr<Button> rotateButton;
    std::shared_ptr<AxesDemo> platView;

private:
    void build(View& container, const Rect& holderFrame, double side, bool phone, int off);
};

} // namespace rodozidi
