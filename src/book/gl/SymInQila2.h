// The symmetry finder: a p4g wallpaper of one repeated square tile (three
// tiles across the view) with a translucent copy over it. A tap near a
// rotation centre turns the copy about it by a quarter or a half turn until
// it lies on the wallpaper again; a swipe along a mirror folds the copy over
// it; a swipe along a glide axis slides the copy and then folds it back. A
// guess that is no symmetry leaves the copy where it is.
#pragma once

#include "book/gl/TileView.h"

#include <optional>

namespace rodozidi {

class SymInQila2 : public TileView {
public:
    explicit SymInQila2(const Rect& frame, Environment environment = {});

    // The picture of the tile; the caller renders afterwards.
    void setIm(const std::string& name);
    void setType(int type, const std::string& name);
    const std::string& picture() const { return m_picture; }

    // The snapped centre of a tap and its order (4 where the grid indices add
    // up odd, else 2); none when the tap is 20 points or more from it.
    struct Centre {
        Point at;
        int order;
    };
    static Centre snapCentre(Point tap);
    static bool near(Point tap, const Centre& centre);

    // The axis a swipe from `from` to `to` runs along, with its two far
    // points and its glide; none when the swipe meets no axis.
    struct Axis {
        Point p1, p2;
        bool glide;
        double shift;
    };
    static std::optional<Axis> findAxis(Point from, Point to);

    void rotateAction(Point tap);
    void axesAction(Point from, Point to);
    void startRotAnimation();
    void startRefAnimation();
    void startGlideAnimation();
    // `steps` steps of each animation (the timer's or the frame clock's
    // work), then one frame drawn.
    void anim(int steps = 1);
    void animref(int steps = 1);
    void animglide(int steps = 1);
    // Glide steps taken per frame of the display.
    static constexpr int kGlideStepsPerFrame = 3;

    double shiftp { 75 };
    Point p1, p2;

protected:
    void drawFrame() override;
    void tapped(Point at) override { rotateAction(at); }
    void swiped(Point from, Point to) override { axesAction(from, to); }

private:
    AffineTransform foldTransform() const;
    std::string m_picture;
};

} // namespace rodozidi
