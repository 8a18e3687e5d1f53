// The collection of periodic pictures: sample buttons beside the text, and
// the chosen sample in a shift view whose copy the reader drags over it.
#pragma once

#include "book/Page.h"
#include "book/WallpaperSamples.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class Button;
class ShiftView;

class Page_1_Collection : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_1"; }
    Rect contentPosition() const override { return { 20, 80, 525, 620 }; }
    void buildView() override;
    void buildViewiPhone() override;

    void selectBut(Button* sender);
    void selectButiPhone(Button* sender);

    std::shared_ptr<ShiftView> img;
    std::vector<std::shared_ptr<Button>> buttons;

private:
    std::shared_ptr<ShiftView> makeSample(int tag, const Rect& frame) const;
    void showSample(Button* sender, const Rect& frame, View& container);
};

} // namespace rodozidi
