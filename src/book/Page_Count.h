// The book's page on counting orbifold symbols: the counting control, where
// the reader lays symbol tiles in a row until their costs add up to 2.
#pragma once

#include "book/Page.h"

#include <memory>

namespace rodozidi {

class OrbContr;

class Page_Count : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;

    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_9"; }
    Rect contentPosition() const override { return { 20, 80, 510, 620 }; }
    void buildView() override;
    void buildViewiPhone() override;

    std::shared_ptr<OrbContr> orc;
};

} // namespace rodozidi
