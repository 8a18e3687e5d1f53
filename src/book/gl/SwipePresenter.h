// The transparent overlay of the book's tile demos: the finger's trail as a
// tapering blue stroke while the finger is down, and the symmetry element
// the demo found: a rotation centre as a soft white dot, a mirror as a soft
// white line, a glide axis as a soft dashed one. The demo that owns it feeds
// it, asks for redraws and fades it; it takes no touches.
#pragma once

#include "platform/View.h"

#include <deque>
#include <memory>

namespace rodozidi {

class SwipePresenter : public View {
public:
    static constexpr size_t kTrailLength = 10;
    // The trail is one list for the whole program, newest point first; a new
    // presenter starts it empty.
    using Trail = std::deque<Point>;

    explicit SwipePresenter(const Rect& frame);

    void addPoint(Point p);
    void addCenter(Point p);
    void addLineFrom(Point a, Point b);
    void addGlideFrom(Point a, Point b);
    void makeEmpty();
    // Fade in to 0.7 / out to 0 in half a second.
    void show();
    void dim();

    void drawRect(QPainter& painter, const Rect& rect) override;

    static const Trail& trail();

    bool center { false };
    bool reflection { false };
    bool glide { false };
    double x { 0 }, y { 0 };
    double x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 };
};

} // namespace rodozidi
