// The second part's contents page: colour symmetry and space, beside the
// coloured tile wallpaper that the reader drags.
#pragma once

#include "book/ContentsPage.h"

namespace rodozidi {

class Page_ContentPro : public ContentsPage {
public:
    using ContentsPage::ContentsPage;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P0"; }

protected:
    std::shared_ptr<ShiftIntro> makeDemo(const Rect& frame) const override;
    std::string captionKey() const override { return "Math_P0_T1"; }
};

} // namespace rodozidi
