/*
 * Keeps two grids of orientation codes, the wanted ones and the ones on show, and turns the cells
 * from the second to the first one column at a time. A tap or changeType steps the arrangement,
 * setPattern fills the wanted codes, and animateRow starts the first column that differs; the end
 * of its mask fade starts the following one. Swapping the pictures is a separate path that leaves
 * codes and masks alone.
 */
#include "book/TileComposer.h"

#include "book/PageDevice.h"
#include "platform/Animation.h"
#include "platform/BasicAnimation.h"
#include "platform/ImageView.h"

#include <numbers>
#include <vector>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = static_cast<float>(0.7);
constexpr double kMaskAlpha = 0.2;

} // namespace

int arrangementCode(int type, int c, int r)
{
    const int c2 = c % 2, r2 = r % 2, c4 = c % 4;
    // Index into the 2 by 2 blocks below: cell (3, 2) has c2 = 1 and r2 = 0, so pair 1, which type
    // 7 maps to 6.
    const int pair = c2 + 2 * r2; // (0,0) (1,0) (0,1) (1,1)
    switch (type) {
    case 1: return c2 ? 2 : 0;
    case 2: return (c + r) % 2 ? 2 : 0;
    case 3: return c2 ? 6 : 0;
    case 4: return r2 ? 6 : 0;
    case 5: return (c + r) % 2 ? 5 : 0;
    case 6: return (c + r) % 2 ? 4 : 0;
    case 7: return std::array { 0, 6, 4, 2 }[pair];
    case 8: return std::array { 0, 6, 2, 4 }[pair];
    case 9: return std::array { 0, 2, 4, 6 }[c4];
    case 10: return std::array { 0, 4, 2, 6 }[pair];
    case 11: return r2 ? std::array { 4, 6, 0, 2 }[c4] : std::array { 0, 2, 4, 6 }[c4];
    case 12: return std::array { 0, 1, 3, 2 }[pair];
    case 13: {
        constexpr int rows[4][4] = { { 0, 1, 5, 6 }, { 3, 2, 4, 7 }, { 5, 6, 0, 1 }, { 4, 7, 3, 2 } };
        return rows[r % 4][c4];
    }
    default: return 0;
    }
}

// Codes 1 to 3 turn the tile in its plane. Codes 4 to 7 are half turns about an axis lying in that
// plane, which show the tile mirrored; h gives the diagonal axes length 1.
Transform3D orientationTransform(int code)
{
    const double h = std::numbers::sqrt2 / 2;
    switch (code) {
    case 1: return Transform3D::makeRotation(kPi / 2, 0, 0, 1);
    case 2: return Transform3D::makeRotation(kPi, 0, 0, 1);
    case 3: return Transform3D::makeRotation(-kPi / 2, 0, 0, 1);
    case 4: return Transform3D::makeRotation(kPi, 1, 0, 0);
    case 5: return Transform3D::makeRotation(kPi, h, h, 0);
    case 6: return Transform3D::makeRotation(kPi, 0, 1, 0);
    case 7: return Transform3D::makeRotation(kPi, h, -h, 0);
    default: return Transform3D::identity();
    }
}

// Only the quarter turns 1 and 3 need swapping; the identity and the half turns undo themselves.
int inverseOrientation(int code) { return code == 1 ? 3 : code == 3 ? 1 : code; }

TileComposer::TileComposer(const Rect& frame) : View(frame)
{
    cellSize = PageDevice::current().iPad ? 75 : 53;
    setBackgroundColor(Color::black());
    const double s = cellSize;
    const Image tile = Image::named("Tile3.png");
    const Image mask = Image::named("KachelMaske.png");
    for (int c = 0; c < kTileGrid; ++c)
        for (int r = 0; r < kTileGrid; ++r) {
            auto cell = View::make<View>(Rect { c * s, r * s, s, s });
            auto picture = View::make<ImageView>(Rect { 0, 0, s, s });
            picture->setImage(tile);
            // The picture goes in first because replacePictures takes the cell's front() subview,
            // the lowest one, for it.
            cell->addSubview(picture);
            auto rest = View::make<ImageView>(Rect { 0, 0, s, s });
            rest->setImage(mask);
            rest->opaque = false;
            rest->setAlpha(kMaskAlpha);
            cell->addSubview(rest);
            auto turn = View::make<ImageView>(Rect { 0, 0, s, s });
            turn->setImage(mask);
            turn->opaque = false;
            turn->setAlpha(0);
            cell->addSubview(turn);
            // Taps land on the composer, not on the cells.
            cell->userInteractionEnabled = false;
            addSubview(cell);
            cells[c][r] = cell;
            restMask[c][r] = rest;
            turnMask[c][r] = turn;
        }
}

void TileComposer::setPattern(int type)
{
    for (int c = 0; c < kTileGrid; ++c)
        for (int r = 0; r < kTileGrid; ++r)
            orientationCodes[c][r] = arrangementCode(type, c, r);
}

void TileComposer::doSomething()
{
    arrangementType = arrangementType >= kArrangementTypes - 1 ? 0 : arrangementType + 1;
    setPattern(arrangementType);
    animateRow(0);
}

void TileComposer::changeType(int n)
{
    // doSomething steps on by one, so the type before n is set: 5 becomes 4 and then 5 again. 0
    // becomes -1 and then 0, and 14 wraps to 0.
    arrangementType = n - 1;
    doSomething();
}

// Works as a chain through the completion below. If only columns 2 and 5 differ, a call with 0
// turns column 2, whose completion calls with 3, and the loop passes 3 and 4 to reach 5.
void TileComposer::animateRow(int c)
{
    for (;;) {
        if (c < 0 || c >= kTileGrid)
            return;
        bool same = true;
        for (int r = 0; r < kTileGrid; ++r)
            same = same && orientationCodes[c][r] == shownCodes[c][r];
        if (!same)
            break;
        ++c; // unchanged columns are skipped without delay
    }
    const auto self = std::static_pointer_cast<TileComposer>(shared_from_this());
    const std::shared_ptr<LayerAnimationDelegate> delegate(self, static_cast<LayerAnimationDelegate*>(this));
    for (int r = 0; r < kTileGrid; ++r) {
        const int code = orientationCodes[c][r];
        // The inverse cancels the cell's coming turn, so this mask ends upright on screen: code 1
        // turns the cell a quarter, code 3 turns the mask back.
        turnMask[c][r]->setLayerTransform(orientationTransform(inverseOrientation(code)));
        BasicAnimation turn("transform");
        turn.fromValue = orientationTransform(shownCodes[c][r]);
        turn.toValue = orientationTransform(code);
        turn.duration = kTurn;
        turn.timingFunction = AnimationCurve::EaseInOut;
        // The cell's own transform is not set here, so the finished animation has to stay in force
        // or the tile would jump back.
        turn.removedOnCompletion = false;
        turn.fillMode = FillMode::Forwards;
        turn.setDelegate(delegate);
        cells[c][r]->addAnimation(turn, "transform");
        shownCodes[c][r] = code;
    }
    ++turnsStarted;
    std::weak_ptr<TileComposer> weak = self;
    animate(
        kTurn,
        [this, c] {
            for (int r = 0; r < kTileGrid; ++r) {
                restMask[c][r]->setAlpha(0);
                turnMask[c][r]->setAlpha(kMaskAlpha);
            }
        },
        [weak, c](bool) {
            auto composer = weak.lock();
            if (!composer)
                return;
            for (int r = 0; r < kTileGrid; ++r) {
                const int code = composer->orientationCodes[c][r];
                // The resting mask has faded out and can take the new inverse unseen; then the two
                // masks swap back, ready for another turn.
                composer->restMask[c][r]->setLayerTransform(orientationTransform(inverseOrientation(code)));
                composer->restMask[c][r]->setAlpha(kMaskAlpha);
                composer->turnMask[c][r]->setAlpha(0);
            }
            if (c < kTileGrid - 1)
                composer->animateRow(c + 1);
        });
}

void TileComposer::replacePictures(const std::function<Image(View& cell)>& pictureOf, int q)
{
    std::vector<std::shared_ptr<View>> outgoing;
    for (int c = 0; c < kTileGrid; ++c)
        for (int r = 0; r < kTileGrid; ++r) {
            View& cell = *cells[c][r];
            const auto old = cell.subviews().front();
            const Image picture = pictureOf(cell);
            auto next = View::make<ImageView>(Rect { 0, 0, double(cellSize), double(cellSize) });
            next->setImage(picture);
            // A fresh view starts unturned, so q is the total turn and is not added to an earlier
            // one: q = 3 gives 270 degrees.
            next->setTransform(AffineTransform::makeRotation(q * kPi / 2));
            cell.addSubview(next);
            // Behind the old picture, the new one appears as the old fades. It also becomes
            // front(), so a second change during the fade works from the newest picture.
            cell.sendSubviewToBack(next);
            outgoing.push_back(old);
        }
    animate(
        1.0,
        [outgoing] {
            for (const auto& view : outgoing)
                view->setAlpha(0);
        },
        [outgoing](bool) {
            for (const auto& view : outgoing)
                view->removeFromSuperview();
        });
}

void TileComposer::changeIm(const Image& image, int q)
{
    replacePictures([&image](View&) { return image; }, q);
}

void TileComposer::changeRot(int q)
{
    replacePictures(
        [](View& cell) {
            const auto picture = std::dynamic_pointer_cast<ImageView>(cell.subviews().front());
            return picture ? picture->image() : Image {};
        },
        q);
}

void TileComposer::touchesBegan(const TouchSet&, const Event&)
{
    // Stepping first makes the master hear the new type.
    doSomething();
    if (auto page = master())
        page->callback(arrangementType);
}

} // namespace rodozidi
