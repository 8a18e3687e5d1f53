// The book's page on reflections: a kaleidoscope to play with. Two buttons
// choose whether the fingers move the picture or the mirror triangle, three
// choose the triangle, three the picture, and a slider the size of the
// kaleidoscope's round window.
#pragma once

#include "book/Page.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class Button;
class ReflectionView2;
class Slider;

class Page_Reflection : public Page {
public:
    // A spin slows to a stop by itself within seconds: nothing to hold while
    // the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_6"; }
    void buildView() override;
    void buildViewiPhone() override;
    void cleanup() override;

    // A labelled two-state button in a container of `frame`, added to `in`;
    // the container's alpha shows whether the choice is active.
    std::shared_ptr<Button> createButton(const std::string& title, const Rect& frame, View& in);
    std::shared_ptr<Button> createButtoniP(const std::string& title, const Rect& frame, View& in);

    void movePicture(Button* sender);
    void moveTriangle(Button* sender);
    void rad(Slider* slider);
    void selectTri(Button* sender);
    void selectBack(Button* sender);

    // The page's pictures by the tag of their buttons.
    static const char* pictureForTag(int tag);
    // The radius the view gets for a slider value.
    static float radiusFor(float sliderValue);

    std::shared_ptr<ReflectionView2> img;
    std::shared_ptr<Button> but1;
    std::shared_ptr<Button> but2;
    std::shared_ptr<Slider> sli;
    // The triangle and picture buttons of the page last built.
    static std::vector<std::shared_ptr<Button>>& triangleButtons();
    static std::vector<std::shared_ptr<Button>>& pictureButtons();

private:
    std::shared_ptr<Page_Reflection> self();
    std::shared_ptr<Button> labelledButton(const std::string& title, const Rect& frame, View& in, double labelTop);
    void chooseButtons(View& in, double y, double triangleSize, double pictureSize, bool phone, double off);
    void setMovesTriangle(bool triangle);
};

} // namespace rodozidi
