// The contents pages' demos: an endless wallpaper that the reader drags and
// that glides on after release. The offset is kept reduced modulo the
// wallpaper's lattice, so the picture never runs out.
#pragma once

#include "platform/View.h"

#include <memory>
#include <optional>

namespace rodozidi {

class ImageView;
class Timer;

// The translation that shows `shift` with the wallpaper moved at most one
// lattice cell up and left of its home: shift − k·bas1 − l·bas2 whose
// coefficients lie in [−1, 0). None when the basis spans no area.
std::optional<Point> latticeReducedOffset(Point shift, Point bas1, Point bas2);

class ShiftIntro : public View {
public:
    // The rosette wallpaper on its oblique lattice.
    explicit ShiftIntro(const Rect& frame);

    void moveMe(double dx, double dy);
    void tick();
    void startAnimation();
    void stopAnimation();
    // The book is hidden: a running glide holds still until it is shown again.
    void setPaused(bool paused);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    Point shift;
    Point bas1, bas2;
    Point dir;
    double speed { 1 };
    std::shared_ptr<ImageView> img;
    std::shared_ptr<Timer> animationTimer;
    bool gliding() const { return animationTimer != nullptr; }

protected:
    struct Tag {};
    ShiftIntro(const Rect& frame, Tag);
    void addMask();

private:
    bool m_dragged { false };
    bool m_paused { false };
    bool m_resumeGlide { false };
};

// The coloured tile repeated on a rectangular lattice.
class ShiftIntro2 : public ShiftIntro {
public:
    explicit ShiftIntro2(const Rect& frame);
};

} // namespace rodozidi
