/*
 * Checks the tile pattern from its arithmetic up to the page. arrangementCode gives each cell of a
 * 6 by 6 grid an orientation from 0 to 7, and orientationTransform turns that code into a
 * transform. On a type change TileComposer turns the changed cells column by column; the tests
 * follow such a wave by moving time on with advance() and reading counters, layers and animations.
 * The page tests press buttons on Page_Tiles and check that page and composer agree on the type
 * and that a tile's turns are remembered. The composer's grids are indexed column first, as
 * cells[column][row].
 */
#include "BookTestKit.h"

#include "book/Page_Tiles.h"
#include "book/TileComposer.h"
#include "platform/BasicAnimation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ViewRenderer.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

TEST(TileArrangements, TablesOfTheFourteenTypes)
{
    // Rows from the top, columns left to right, of the first two rows and
    // where the type differs, the next two.
    struct Case {
        int type;
        std::array<std::array<int, 6>, 4> rows;
    };
    const Case cases[] = {
        { 0, { { { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 } } } },
        { 1, { { { 0, 2, 0, 2, 0, 2 }, { 0, 2, 0, 2, 0, 2 }, { 0, 2, 0, 2, 0, 2 }, { 0, 2, 0, 2, 0, 2 } } } },
        { 2, { { { 0, 2, 0, 2, 0, 2 }, { 2, 0, 2, 0, 2, 0 }, { 0, 2, 0, 2, 0, 2 }, { 2, 0, 2, 0, 2, 0 } } } },
        { 3, { { { 0, 6, 0, 6, 0, 6 }, { 0, 6, 0, 6, 0, 6 }, { 0, 6, 0, 6, 0, 6 }, { 0, 6, 0, 6, 0, 6 } } } },
        { 4, { { { 0, 0, 0, 0, 0, 0 }, { 6, 6, 6, 6, 6, 6 }, { 0, 0, 0, 0, 0, 0 }, { 6, 6, 6, 6, 6, 6 } } } },
        { 5, { { { 0, 5, 0, 5, 0, 5 }, { 5, 0, 5, 0, 5, 0 }, { 0, 5, 0, 5, 0, 5 }, { 5, 0, 5, 0, 5, 0 } } } },
        { 6, { { { 0, 4, 0, 4, 0, 4 }, { 4, 0, 4, 0, 4, 0 }, { 0, 4, 0, 4, 0, 4 }, { 4, 0, 4, 0, 4, 0 } } } },
        { 7, { { { 0, 6, 0, 6, 0, 6 }, { 4, 2, 4, 2, 4, 2 }, { 0, 6, 0, 6, 0, 6 }, { 4, 2, 4, 2, 4, 2 } } } },
        { 8, { { { 0, 6, 0, 6, 0, 6 }, { 2, 4, 2, 4, 2, 4 }, { 0, 6, 0, 6, 0, 6 }, { 2, 4, 2, 4, 2, 4 } } } },
        { 9, { { { 0, 2, 4, 6, 0, 2 }, { 0, 2, 4, 6, 0, 2 }, { 0, 2, 4, 6, 0, 2 }, { 0, 2, 4, 6, 0, 2 } } } },
        { 10, { { { 0, 4, 0, 4, 0, 4 }, { 2, 6, 2, 6, 2, 6 }, { 0, 4, 0, 4, 0, 4 }, { 2, 6, 2, 6, 2, 6 } } } },
        { 11, { { { 0, 2, 4, 6, 0, 2 }, { 4, 6, 0, 2, 4, 6 }, { 0, 2, 4, 6, 0, 2 }, { 4, 6, 0, 2, 4, 6 } } } },
        { 12, { { { 0, 1, 0, 1, 0, 1 }, { 3, 2, 3, 2, 3, 2 }, { 0, 1, 0, 1, 0, 1 }, { 3, 2, 3, 2, 3, 2 } } } },
        { 13, { { { 0, 1, 5, 6, 0, 1 }, { 3, 2, 4, 7, 3, 2 }, { 5, 6, 0, 1, 5, 6 }, { 4, 7, 3, 2, 4, 7 } } } },
    };
    // The table holds four rows, so r % 4 compares rows 4 and 5 with rows 0 and 1. Six columns are
    // enough to show the period of four in types 9, 11 and 13, whose columns 4 and 5 repeat
    // columns 0 and 1.
    for (const Case& c : cases)
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 6; ++col)
                EXPECT_EQ(arrangementCode(c.type, col, r), c.rows[r % 4][col]) << "type " << c.type << " at " << col << "," << r;
}

// Each code moves the cell's points as its name says (screen, y down), and
// its inverse undoes it.
TEST(TileArrangements, OrientationTransformsMoveTheCell)
{
    // Each pair holds where the unit vectors (1, 0) and (0, 1) go, which fixes a linear map
    // completely. With y pointing down, code 1 sends right to down, a clockwise quarter turn.
    const std::array<std::pair<Point, Point>, 8> images { {
        { { 1, 0 }, { 0, 1 } },   // 0: unchanged
        { { 0, 1 }, { -1, 0 } },  // 1: (x, y) -> (-y, x)
        { { -1, 0 }, { 0, -1 } }, // 2
        { { 0, -1 }, { 1, 0 } },  // 3: (x, y) -> (y, -x)
        { { 1, 0 }, { 0, -1 } },  // 4: top to bottom
        { { 0, 1 }, { 1, 0 } },   // 5: (x, y) -> (y, x)
        { { -1, 0 }, { 0, 1 } },  // 6: left to right
        { { 0, -1 }, { -1, 0 } }, // 7: (x, y) -> (-y, -x)
    } };
    for (int code = 0; code < 8; ++code) {
        const AffineTransform t = orientationTransform(code).affine();
        const Point ex = t.apply(Point { 1, 0 }), ey = t.apply(Point { 0, 1 });
        EXPECT_NEAR(ex.x, images[code].first.x, 1e-9) << code;
        EXPECT_NEAR(ex.y, images[code].first.y, 1e-9) << code;
        EXPECT_NEAR(ey.x, images[code].second.x, 1e-9) << code;
        EXPECT_NEAR(ey.y, images[code].second.y, 1e-9) << code;
        // Only codes 1 and 3 undo each other; the others undo themselves, so this check can tell a
        // code from its inverse at just those two.
        const AffineTransform back = t.concat(orientationTransform(inverseOrientation(code)).affine());
        EXPECT_NEAR(back.a, 1, 1e-9) << code;
        EXPECT_NEAR(back.b, 0, 1e-9) << code;
        EXPECT_NEAR(back.d, 1, 1e-9) << code;
    }
}

class TileComposerTest : public BookTest {
protected:
    std::shared_ptr<TileComposer> composer() { return View::make<TileComposer>(Rect { 0, 0, 450, 450 }); }
};

// Between types 0 and 1 only columns 1, 3 and 5 change, from code 0 to 2. turnsStarted counts
// columns and not cells, and an unchanged column costs no waiting time, so the three turns start
// at about 0, 0.7 and 1.4 s.
TEST_F(TileComposerTest, WaveTurnsChangedColumnsOneAfterAnother)
{
    auto tiles = composer();
    EXPECT_EQ(tiles->cellSize, 75);
    tiles->changeType(0);
    EXPECT_EQ(tiles->turnsStarted, 0) << "nothing to turn";
    tiles->changeType(1);
    EXPECT_EQ(tiles->currentType(), 1);
    EXPECT_EQ(tiles->turnsStarted, 1) << "column 0 skipped, column 1 turns at once";
    EXPECT_FALSE(tiles->cells[0][0]->animationForKey("transform"));
    const auto* turn = dynamic_cast<const BasicAnimation*>(tiles->cells[1][3]->animationForKey("transform"));
    ASSERT_TRUE(turn);
    EXPECT_EQ(std::get<Transform3D>(*turn->fromValue), orientationTransform(0));
    EXPECT_EQ(std::get<Transform3D>(*turn->toValue), orientationTransform(2));
    // 0.7f widened to double is about 0.69999999, too far from 0.7 for EXPECT_DOUBLE_EQ, so the
    // expected value takes the same route.
    EXPECT_DOUBLE_EQ(turn->duration, double(0.7f));
    EXPECT_EQ(turn->timingFunction, AnimationCurve::EaseInOut);
    // A finished turn stays on the layer and holds its end value; without this pair of settings
    // the cell would fall back to the layer's own transform.
    EXPECT_FALSE(turn->removedOnCompletion);
    EXPECT_EQ(turn->fillMode, FillMode::Forwards);
    EXPECT_EQ(tiles->turnsStarted, 1);
    advance(0.75);
    EXPECT_EQ(tiles->turnsStarted, 2) << "column 3, 0.7 s later";
    EXPECT_TRUE(tiles->cells[3][0]->animationForKey("transform"));
    EXPECT_FALSE(tiles->cells[2][0]->animationForKey("transform"));
    advance(0.75);
    EXPECT_EQ(tiles->turnsStarted, 3) << "column 5";
    advance(2);
    EXPECT_EQ(tiles->turnsStarted, 3);
    // After its turn a cell shows the resting mask at 0.2 and the turning mask not at all. Code 2
    // is its own inverse, so the mask's counter-turn carries the same code as the cell.
    EXPECT_DOUBLE_EQ(tiles->restMask[5][2]->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(tiles->turnMask[5][2]->alpha(), 0);
    EXPECT_EQ(tiles->restMask[5][2]->layerTransform(), orientationTransform(2)) << "the mask counter-turned";
    tiles->changeType(1);
    advance(1);
    EXPECT_EQ(tiles->turnsStarted, 3) << "the same type again turns nothing";
}

TEST_F(TileComposerTest, TapDuringAWaveStartsAnotherFromTheShownOrientation)
{
    auto tiles = composer();
    tiles->changeType(1);
    advance(0.3);
    tiles->changeType(2); // column 0 now changes in its odd rows, column 1 in its odd rows back to 0
    const auto* first = dynamic_cast<const BasicAnimation*>(tiles->cells[0][1]->animationForKey("transform"));
    ASSERT_TRUE(first) << "the second wave starts at column 0 at once";
    EXPECT_EQ(std::get<Transform3D>(*first->toValue), orientationTransform(2));
    advance(0.75);
    const auto* back = dynamic_cast<const BasicAnimation*>(tiles->cells[1][1]->animationForKey("transform"));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<Transform3D>(*back->fromValue), orientationTransform(2)) << "from where the first wave turned it";
    EXPECT_EQ(std::get<Transform3D>(*back->toValue), orientationTransform(0));
    // A wave through six columns takes 6 * 0.7 = 4.2 s, so both waves are over and the later type
    // must have won in every cell, whatever the first one still had pending.
    advance(5);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(tiles->shownCodes[c][r], arrangementCode(2, c, r)) << c << "," << r;
}

TEST_F(TileComposerTest, TapsStepTheTypeAndWrapAround)
{
    auto tiles = composer();
    tiles->changeType(13);
    // The touch is only begun, never lifted: the step happens on touch down. It counts from the
    // type set last, although the wave towards type 13 has had no time to run.
    ViewTouches::begin(*tiles, { 10, 10 });
    EXPECT_EQ(tiles->currentType(), 0) << "after type 13 comes type 0";
    ViewTouches::begin(*tiles, { 10, 10 });
    EXPECT_EQ(tiles->currentType(), 1);
}

TEST_F(TileComposerTest, NewPicturesCrossFadeWithTheirTurns)
{
    auto tiles = composer();
    const Image tile = Image::named("Tile5.png");
    ASSERT_TRUE(tile);
    tiles->changeIm(tile, 1);
    EXPECT_EQ(tiles->cells[2][2]->subviews().size(), 4u);
    advance(1.1);
    const auto& views = tiles->cells[2][2]->subviews();
    ASSERT_EQ(views.size(), 3u) << "the old picture is gone";
    const auto picture = std::dynamic_pointer_cast<ImageView>(views.front());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().qimage(), tile.qimage());
    // a and b are the image of (1, 0), that is the cosine and sine of the turn: one quarter turn
    // gives b = 1, and the two further down give a = -1.
    EXPECT_NEAR(picture->transform().b, 1, 1e-9) << "a quarter turn";
    tiles->changeRot(2);
    advance(1.1);
    const auto turned = std::dynamic_pointer_cast<ImageView>(tiles->cells[0][5]->subviews().front());
    EXPECT_EQ(turned->image().qimage(), tile.qimage()) << "the same picture, turned on";
    EXPECT_NEAR(turned->transform().a, -1, 1e-9);
}

// Pixel test: a mark near the top right of the tile lies bottom left in a
// cell of code 5, seen through the layer transform as drawn.
TEST_F(TileComposerTest, DiagonalMirrorMovesTheCornerMarkOnScreen)
{
    auto tiles = composer();
    tiles->changeType(5); // code 5 where c + r is odd
    advance(6);
    // With their alpha of 0.2 the resting masks would mix into the sampled colours, so the two
    // cells read below are bared.
    tiles->restMask[1][0]->setHidden(true);
    tiles->restMask[0][0]->setHidden(true);
    const QImage shot = renderToImage(*tiles);
    // Tile3's dot sits at (0.72, 0.25) of the tile, in its second colour.
    auto dotAt = [&](int cx, int cy, double fx, double fy) {
        const QColor c = shot.pixelColor(int(cx * 75 + fx * 75), int(cy * 75 + fy * 75));
        return c.blue() > 120 && c.red() < 100;
    };
    EXPECT_TRUE(dotAt(0, 0, 0.72, 0.25)) << "unchanged cell";
    EXPECT_TRUE(dotAt(1, 0, 0.25, 0.72)) << "mirrored in the main diagonal";
    EXPECT_FALSE(dotAt(1, 0, 0.72, 0.25));
}

class TilesPageTest : public BookTest {};

TEST_F(TilesPageTest, RotateRemembersTurnsPerTile)
{
    auto page = Page::make<Page_Tiles>(Rect { 0, 0, 1024, 768 });
    ASSERT_EQ(page->tileButtons.size(), 11u);
    ASSERT_EQ(page->typeButtons.size(), 14u);
    EXPECT_EQ(page->typeButtons[13]->frame(), (Rect { 605, 665, 50, 50 }));
    EXPECT_EQ(page->tileButton(10)->frame(), (Rect { 895, 665, 50, 50 }));
    // The four calls come with no time between them, and the count wraps to 0 instead of reaching
    // 4.
    for (int k = 0; k < 4; ++k)
        page->rotate(page->rotateButton.get());
    advance(1.1);
    EXPECT_EQ(page->quarterTurns, 0) << "four turns bring the tile back";
    EXPECT_NEAR(page->tileButton(0)->transform().a, 1, 1e-9);
    // quarterTurns belongs to the selected tile: tile 2 gets two turns, tile 4 starts with none,
    // and returning to tile 2 brings its 2 back.
    page->tileButton(2)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    page->rotateButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    page->rotateButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    page->tileButton(4)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(page->quarterTurns, 0);
    page->tileButton(2)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(1.1);
    EXPECT_EQ(page->quarterTurns, 2);
    EXPECT_NEAR(page->tileButton(2)->transform().a, -1, 1e-9) << "its button still shows the turns";
    EXPECT_TRUE(page->tileButton(2)->isSelected());
    EXPECT_FALSE(page->tileButton(4)->isSelected());
}

TEST_F(TilesPageTest, TabletTapSelectsTheTypeButtonPhoneArrowsWrap)
{
    auto tablet = Page::make<Page_Tiles>(Rect { 0, 0, 1024, 768 });
    tablet->typeButtons[12]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(tablet->composer->currentType(), 12);
    // The tap goes to the composer, not to a button, so the page has to follow the composer's
    // change and move the selection from 12 to 13.
    ViewTouches::begin(*tablet->composer, { 40, 40 });
    EXPECT_EQ(tablet->composer->currentType(), 13);
    EXPECT_TRUE(tablet->typeButtons[13]->isSelected());
    EXPECT_FALSE(tablet->typeButtons[12]->isSelected());

    useDevice({ .phone = true });
    auto phone = Page::make<Page_Tiles>(Rect { 0, 0, 320, 568 });
    EXPECT_EQ(phone->composer->cellSize, 53);
    std::vector<int> tags;
    for (const auto& b : phone->tileButtons)
        tags.push_back(b->tag);
    // The phone's fifth button carries tag 11, so a button's place in the list is not its tag.
    EXPECT_EQ(tags, (std::vector<int> { 0, 1, 2, 3, 11, 4, 5 }));
    phone->leftArrow->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(phone->composer->currentType(), 13);
    phone->rightArrow->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(phone->composer->currentType(), 0);
    ViewTouches::begin(*phone->composer, { 40, 40 });
    EXPECT_EQ(phone->composer->currentType(), 1) << "a tap steps forward";
}

} // namespace
} // namespace rodozidi::test
