// The four elementary symmetries of a plane pattern, each with its touch
// demo: translation, glide reflection, reflection and rotation.
#pragma once

#include "book/Page.h"

#include <memory>

namespace rodozidi {

class SymmetryExplain;

class Page_ElemSymmetry : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_2"; }
    void buildView() override;
    void buildViewiPhone() override;

    std::shared_ptr<SymmetryExplain> translation, glide, reflection, rotation;
};

} // namespace rodozidi
