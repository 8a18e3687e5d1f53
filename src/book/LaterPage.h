// A page of the table that is not built yet: its headline and either its
// text, when its document exists, or one line saying that it comes later.
// On phones the demo side says the same, so neither side is blank.
#pragma once

#include "book/Page.h"

namespace rodozidi {

class LaterPage : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    LaterPage(const Rect& frame, std::string id);
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_" + m_id; }
    void buildView() override;
    void buildViewiPhone() override;

private:
    void explain();
    std::string m_id;
};

} // namespace rodozidi
