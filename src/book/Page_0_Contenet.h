// The first part's contents page: what the book is about, beside the rosette
// wallpaper that the reader drags.
#pragma once

#include "book/ContentsPage.h"

namespace rodozidi {

class Page_0_Contenet : public ContentsPage {
public:
    using ContentsPage::ContentsPage;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_0"; }

protected:
    std::shared_ptr<ShiftIntro> makeDemo(const Rect& frame) const override;
    std::string captionKey() const override { return "Math_0_T1"; }
};

} // namespace rodozidi
