// The tablet page of deformations: a wallpaper of one prototile that the
// reader stretches and squeezes by dragging across it, and six buttons that
// choose the prototile (each choice starts again from half size).
#pragma once

#include "book/Page.h"

#include <array>
#include <vector>

namespace rodozidi {

class Button;
class QilaSqueeze;

class Page_Deform : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    struct Prototile {
        const char* button;
        const char* tile;
    };
    static const std::array<Prototile, 6>& PrototileTable();

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_8"; }
    void buildView() override;

    void selectBut(Button* sender);

    std::shared_ptr<QilaSqueeze> img;
    std::vector<std::shared_ptr<Button>> buttonssqueeze;

private:
    std::shared_ptr<QilaSqueeze> makeDemo(int index) const;
};

} // namespace rodozidi
