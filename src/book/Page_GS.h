// The tablet page of the symmetries that survive a squeeze or a shear: the
// demo's five icons beside the text and six buttons that deform them all.
#pragma once

#include "book/Page.h"

#include <vector>

namespace rodozidi {

class Button;
class SqueezeShear;

class Page_GS : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_7"; }
    void buildView() override;

    void selectSqueeze(Button* sender);

    std::shared_ptr<SqueezeShear> img;
    std::vector<std::shared_ptr<Button>> squeezeButtons;
};

} // namespace rodozidi
