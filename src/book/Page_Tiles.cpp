/*
 * Lays out the page for tablet or phone and turns button presses into calls on the composer, which
 * holds the arrangement type. The page itself remembers the chosen tile and a count of quarter
 * turns for each tile tag: choosing a tile sends its picture together with its own count, and
 * rotating updates the count, the button and the composer. A layout function must run before the
 * handlers, since they use the composer without a null check. Arrangement changes reach the
 * tablet's highlighted button through callback().
 */
#include "book/Page_Tiles.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"
#include "platform/core/Log.h"

#include <numbers>

namespace rodozidi {

// The position is the button tag, so reordering the list changes what each tag lays. The tablet
// uses tags 0 to 10, the phone 0 to 5 and 11.
const std::array<const char*, 12> kTileImageTable = {
    "Tile3.png", "Tile5.png", "Tile6.png", "Tile7.png", "Tile12.png", "Tile1.png",
    "Tile8.png", "Tile9.png", "Tile14.png", "Tile10.png", "Tile2.png", "Tile13.png",
};

const std::array<const char*, kArrangementTypes> kTypeImageTable = {
    "Type1.png", "Type2.png", "Type3.png",  "Type4.png",  "Type5.png",  "Type6.png",  "Type7.png",
    "Type8.png", "Type9.png", "Type10.png", "Type11.png", "Type12.png", "Type13.png", "Type14.png",
};

std::string Page_Tiles::headLine() const { return localized("Math_5_Head"); }

// Both layouts append to the button lists, so these are emptied first; otherwise a second build
// would leave old buttons that tileButton() finds ahead of the new ones. The counts return to zero
// to match the new, unturned buttons.
void Page_Tiles::resetState()
{
    tileButtons.clear();
    typeButtons.clear();
    currentTile = 0;
    quarterTurns = 0;
    tileQuarterTurns.fill(0);
}

std::shared_ptr<Button> Page_Tiles::plainButton(const Rect& frame, const char* picture, View& container)
{
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(frame);
    button->opaque = true;
    button->setImage(Image::named(picture), ControlState::Normal);
    button->showsTouchWhenHighlighted = true;
    container.addSubview(button);
    return button;
}

void Page_Tiles::buildView()
{
    Page::buildView();
    resetState();
    const int dx = zoll11 ? 45 : 0;
    auto holder = View::make<View>(Rect { 550.0 + dx, 30, 450, 450 });
    holder->setBackgroundColor(Color::grey(0.5f));
    holder->setClipsToBounds(false);
    composer = View::make<TileComposer>(Rect { 0, 0, 450, 450 });
    // shared_from_this() needs a page already owned by a shared_ptr, so this layout cannot run
    // from a constructor.
    composer->setMaster(std::static_pointer_cast<Page_Tiles>(shared_from_this()));
    composer->multipleTouchEnabled = true;
    holder->addSubview(composer);
    addSubview(holder);

    butsize = 50;
    // Three columns, 55 points apart: tag 10 lands in column 1 of row 3, at (895, 665) before dx.
    // That leaves column 2 of the row, at x 950, free for the rotate button.
    for (int tag = 0; tag < 11; ++tag) {
        auto button = qilaButton(*this, 840 + 55 * (tag % 3) + dx, 500 + 55 * (tag / 3), kTileImageTable[tag], tag);
        button->addTarget(this, &Page_Tiles::selectBut, ControlEvent::TouchUpInside);
        tileButtons.push_back(button);
    }
    rotateButton = plainButton({ 950.0 + dx, 665, 50, 50 }, "Rotate.png", *this);
    rotateButton->addTarget(this, &Page_Tiles::rotate, ControlEvent::TouchUpInside);
    for (int tag = 0; tag < kArrangementTypes; ++tag) {
        auto button = qilaButton(*this, 550 + 55 * (tag % 4) + dx, 500 + 55 * (tag / 4), kTypeImageTable[tag], tag);
        button->addTarget(this, &Page_Tiles::selectType, ControlEvent::TouchUpInside);
        typeButtons.push_back(button);
    }
    tileButtons.front()->setSelected(true);
    typeButtons.front()->setSelected(true);
    addText(localized("Math_5_T1"), { 540.0 + dx, 720 });
    addText(localized("Math_5_T2"), { 830.0 + dx, 720 });
}

void Page_Tiles::buildViewiPhone()
{
    Page::buildViewiPhone();
    resetState();
    const double yoff = iPhone5 ? 50 : 0;
    action->setBackgroundColor(Color::black());
    auto holder = View::make<View>(Rect { 0, yoff, 320, 320 });
    holder->setBackgroundColor(Color::grey(0.5f));
    holder->setClipsToBounds(false);
    composer = View::make<TileComposer>(Rect { 0, 0, 320, 320 });
    composer->multipleTouchEnabled = true;
    holder->addSubview(composer);
    action->addSubview(holder);

    butsize = 40;
    const int y1 = static_cast<int>(328 + spread + yoff);
    const int y2 = y1 + 44;
    // The list is not in tag order: tag 11 comes fifth. A phone button must therefore be looked up
    // by tag, not by its position in tileButtons.
    const struct {
        int tag, x, y;
    } places[] = { { 0, 0, y1 }, { 1, 44, y1 }, { 2, 88, y1 }, { 3, 132, y1 }, { 11, 0, y2 }, { 4, 44, y2 }, { 5, 88, y2 } };
    for (const auto& place : places) {
        auto button = qilaButton(*action, place.x, place.y, kTileImageTable[place.tag], place.tag);
        button->addTarget(this, &Page_Tiles::selectBut, ControlEvent::TouchUpInside);
        tileButtons.push_back(button);
    }
    rotateButton = plainButton({ 132, double(y2), 40, 40 }, "Rotate.png", *action);
    rotateButton->addTarget(this, &Page_Tiles::rotate, ControlEvent::TouchUpInside);
    tileButtons.front()->setSelected(true);
    addText(localized("Math_5_iPhone_T2"), { 180, spread + yoff + 315 }, 14, *action);
    leftArrow = plainButton({ 0, 0, 30, 30 }, "LeftArr.png", *action);
    leftArrow->setAlpha(0.7);
    leftArrow->addTarget(this, &Page_Tiles::decrease, ControlEvent::TouchUpInside);
    rightArrow = plainButton({ 290, 0, 30, 30 }, "RightArr.png", *action);
    rightArrow->setAlpha(0.7);
    rightArrow->addTarget(this, &Page_Tiles::increase, ControlEvent::TouchUpInside);
}

std::shared_ptr<Button> Page_Tiles::tileButton(int tag) const
{
    for (const auto& button : tileButtons)
        if (button->tag == tag)
            return button;
    return nullptr;
}

void Page_Tiles::selectBut(Button* sender)
{
    if (!sender)
        return;
    for (const auto& button : tileButtons)
        button->setSelected(false);
    sender->setSelected(true);
    const int t = sender->tag;
    currentTile = t;
    // at() throws for a tag outside 0 to 11. The tile comes back with the turns it had when last
    // used, in step with its button, which keeps its own rotation.
    quarterTurns = tileQuarterTurns.at(static_cast<size_t>(t));
    composer->changeIm(Image::named(kTileImageTable.at(static_cast<size_t>(t))), quarterTurns);
}

void Page_Tiles::selectType(Button* sender)
{
    if (!sender)
        return;
    for (const auto& button : typeButtons)
        button->setSelected(false);
    sender->setSelected(true);
    composer->changeType(sender->tag);
}

void Page_Tiles::rotate(Button*)
{
    // The count wraps after a full turn, so 3 becomes 0. It is stored under the tile's tag for
    // selectBut() to restore later.
    quarterTurns = (quarterTurns + 1) % 4;
    tileQuarterTurns.at(static_cast<size_t>(currentTile)) = quarterTurns;
    if (auto button = tileButton(currentTile)) {
        const double angle = quarterTurns * std::numbers::pi / 2;
        animate(0.3, [button, angle] { button->setTransform(AffineTransform::makeRotation(angle)); });
    }
    composer->changeRot(quarterTurns);
}

void Page_Tiles::increase()
{
    const int t = composer->currentType();
    // The last type is followed by type 0, so the arrow does not step out of the range.
    composer->changeType(t == kArrangementTypes - 1 ? 0 : t + 1);
}

void Page_Tiles::decrease()
{
    const int t = composer->currentType();
    composer->changeType(t == 0 ? kArrangementTypes - 1 : t - 1);
}

void Page_Tiles::callback(int type)
{
    logDebug("CALLBACK");
    // The phone layout makes no arrangement buttons, so there is nothing to highlight there.
    if (!iPad)
        return;
    for (const auto& button : typeButtons)
        button->setSelected(button->tag == type);
}

} // namespace rodozidi
