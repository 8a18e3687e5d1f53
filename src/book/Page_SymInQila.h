// The page on symmetries in decorative patterns: beside its text the
// symmetry finder on a p4g wallpaper, and five tile buttons that switch the
// finder to another p4g tile with a short cross-fade.
#pragma once

#include "book/Page.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class Button;
class SymInQila2;

class Page_SymInQila : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    static constexpr std::array<const char*, 5> kTiles { "P4GKachel.png", "P4GKachel2.png", "P4GKachel3.png",
                                                         "P4GKachel4.png", "P4GKachel7.png" };

    using Page::Page;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_3"; }
    void buildView() override;
    void buildViewiPhone() override;

    void selectBut(Button* button);
    void selectButiPhone(Button* button);

    // The demo shown now: the finder on tablets; on phones its clipping box.
    std::shared_ptr<View> img;
    // The finder inside img.
    std::shared_ptr<SymInQila2> demo() const;
    std::vector<std::shared_ptr<Button>> buttons2;

private:
    void makeButtons(View& container, const std::array<int, 5>& xs, int y, bool phone);
    void crossFadeTo(const std::shared_ptr<View>& next);
    double offset() const { return zoll11 ? 45 : 0; }
};

} // namespace rodozidi
