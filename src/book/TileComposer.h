// One square tile laid on a 6 by 6 grid, every cell in one of the eight
// orientations of the square. An arrangement type fills the grid with a
// pattern of orientations; changing it turns and flips the cells to their
// new orientations column by column. A faint mask over each cell keeps its
// screen orientation while the tile under it turns.
#pragma once

#include "platform/Image.h"
#include "platform/LayerAnimation.h"
#include "platform/View.h"
#include "platform/core/Transform3D.h"

#include <array>
#include <memory>

namespace rodozidi {

class ImageView;

constexpr int kTileGrid = 6;
constexpr int kArrangementTypes = 14;

// The orientation code (0 to 7, a symmetry of the square) of cell (c, r)
// under an arrangement type; c is the column, r the row.
int arrangementCode(int type, int c, int r);

// The cell's 3-D layer transform for an orientation code, about its centre.
Transform3D orientationTransform(int code);
// The code that undoes `code`.
int inverseOrientation(int code);

class TileComposerMaster {
public:
    virtual ~TileComposerMaster() = default;
    // A tap on the composer stepped to `type`.
    virtual void callback(int type) = 0;
};

class TileComposer : public View, public LayerAnimationDelegate {
public:
    explicit TileComposer(const Rect& frame);

    // The fourteen fills of the orientation codes; none starts an animation.
    void setPattern(int type);
    void setPattern0() { setPattern(0); }
    void setPattern1() { setPattern(1); }
    void setPattern1a() { setPattern(2); }
    void setPattern2() { setPattern(3); }
    void setPattern3() { setPattern(4); }
    void setPattern3a() { setPattern(5); }
    void setPattern4() { setPattern(6); }
    void setPattern5() { setPattern(7); }
    void setPattern6() { setPattern(8); }
    void setPattern6a() { setPattern(9); }
    void setPattern7() { setPattern(10); }
    void setPattern8() { setPattern(11); }
    void setPattern9() { setPattern(12); }
    void setPattern10() { setPattern(13); }

    // The next arrangement type, animated.
    void doSomething();
    // Shows type n (animated).
    void changeType(int n);
    int currentType() const { return arrangementType; }
    // Animates column c to its codes, then the columns after it.
    void animateRow(int c);
    // A new tile picture, turned by q quarter turns, in every cell.
    void changeIm(const Image& image, int q);
    // The current picture of every cell turned to q quarter turns.
    void changeRot(int q);

    void setMaster(std::weak_ptr<TileComposerMaster> master) { m_master = std::move(master); }
    std::shared_ptr<TileComposerMaster> master() const { return m_master.lock(); }

    void touchesBegan(const TouchSet& touches, const Event& event) override;

    // The cells take their turns from what they show; the callbacks change nothing.
    void animationDidStart(const LayerAnimation&) override {}
    void animationDidStop(const LayerAnimation&, bool) override {}

    using Grid = std::array<std::array<int, kTileGrid>, kTileGrid>; // [column][row]
    using Views = std::array<std::array<std::shared_ptr<View>, kTileGrid>, kTileGrid>;
    using ImageViews = std::array<std::array<std::shared_ptr<ImageView>, kTileGrid>, kTileGrid>;

    int cellSize { 53 };
    Views cells;
    ImageViews restMask;
    ImageViews turnMask;
    Grid orientationCodes {};
    Grid shownCodes {};
    int arrangementType { 0 };
    // Columns whose turn was started, in order (what a reader sees move).
    int turnsStarted { 0 };

private:
    void replacePictures(const std::function<Image(View& cell)>& pictureOf, int q);
    std::weak_ptr<TileComposerMaster> m_master;
};

} // namespace rodozidi
