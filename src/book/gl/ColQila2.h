// The colour symmetry demo: a coloured wallpaper of one repeated picture
// whose image type says its lattice. A tap near a rotation centre of the
// shapes turns a copy about it by one step (60, 90, 120 or 180 degrees);
// the copy comes to rest on shapes of the same form in other colours, which
// shows how the turn exchanges the colours, and then fades out. Swipes only
// draw their trail.
#pragma once

#include "book/gl/TileView.h"

#include <optional>

namespace rodozidi {

class ColQila2 : public TileView {
public:
    explicit ColQila2(const Rect& frame, Environment environment = {});

    void setIm(const std::string& name, int type);
    void setType(int type, const std::string& name);
    const std::string& picture() const { return m_picture; }
    int imtype { 0 };

    // The scale from tile units to picture units of an image type; none for
    // the types that keep the scale they had.
    static std::optional<AffineTransform> tileScale(int type);

    // The centre search of an image type: the last candidate tried, its
    // order, and whether the tap was near enough to it.
    struct Search {
        Point at;
        int order { 0 };
        bool found { false };
    };
    static Search searchCentre(int type, Point tap);

    void rotateAction(Point tap);
    void startRotAnimation();
    // `steps` steps of the turn and the fade, then one frame drawn.
    void anim(int steps = 1);

    AffineTransform ts { 0, 0, 0, 0, 0, 0 };
    AffineTransform globalTrafoB { 0, 0, 0, 0, 0, 0 };
    double shift { 150 }, shifty { 260 };
    double sx { 150 }, sy { 260 };
    // The copy's opacity now, and while it turns.
    double copyAlpha { 0 };
    double tralpha { 0.8 };
    int count2 { 0 };

protected:
    void drawFrame() override;
    void tapped(Point at) override { rotateAction(at); }
    void swiped(Point, Point) override
    {
        // Swipes only draw their trail here.
    }

private:
    std::string m_picture;
};

} // namespace rodozidi
