// The tiles page: a tile composer with tile buttons, a rotate button and
// arrangement buttons (tablet) or two arrows (phone); tapping the composer
// steps to the next arrangement.
#pragma once

#include "book/Page.h"
#include "book/TileComposer.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class Button;

// By tile button tag: the button's picture and the tile it lays.
extern const std::array<const char*, 12> kTileImageTable;
// By arrangement type: the arrangement button's picture.
extern const std::array<const char*, kArrangementTypes> kTypeImageTable;

class Page_Tiles : public Page, public TileComposerMaster {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    using Page::Page;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_5"; }
    void buildView() override;
    void buildViewiPhone() override;

    void selectBut(Button* sender);
    void selectType(Button* sender);
    void rotate(Button* sender);
    void increase();
    void decrease();
    void callback(int type) override;

    std::shared_ptr<Button> tileButton(int tag) const;

    std::shared_ptr<TileComposer> composer;
    std::vector<std::shared_ptr<Button>> tileButtons;
    std::vector<std::shared_ptr<Button>> typeButtons;
    std::shared_ptr<Button> rotateButton;
    std::shared_ptr<Button> leftArrow, rightArrow;
    int currentTile { 0 };
    int quarterTurns { 0 };
    std::array<int, 12> tileQuarterTurns {};

private:
    std::shared_ptr<Button> plainButton(const Rect& frame, const char* picture, View& container);
    void resetState();
};

} // namespace rodozidi
