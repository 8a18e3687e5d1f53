// What the two contents pages share: the page skeleton with a draggable
// wallpaper as the demo, beside the text on tablets and on the demo side of
// phones with a caption.
#pragma once

#include "book/Page.h"

namespace rodozidi {

class ShiftIntro;

class ContentsPage : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    using Page::Page;
    void buildView() override;
    void buildViewiPhone() override;
    void setDemoPaused(bool paused) override;

    std::shared_ptr<ShiftIntro> demo;

protected:
    virtual std::shared_ptr<ShiftIntro> makeDemo(const Rect& frame) const = 0;
    // The phone caption under the demo: each page has its own.
    virtual std::string captionKey() const = 0;
};

} // namespace rodozidi
