// The transparent overlay of the book's tile demos: the finger's trail as a
// tapering blue stroke while the finger is down, and the symmetry element
// the demo found: a rotation centre as a soft white dot, a mirror as a soft
// white line, a glide axis as a soft dashed one. The demo that owns it feeds
// it, asks for redraws and fades it; it takes no touches.
#pragma once

#include "platform/View.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <deque>
#include <memory>
#include <optional>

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

    // Times the marks were drawn afresh (they are kept between paints).
    int marksDrawn() const { return m_marksDrawn; }

    bool center { false };
    bool reflection { false };
    bool glide { false };
    double x { 0 }, y { 0 };
    double x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 };

private:
    // What the kept marks were drawn for: the marks and the view's place on
    // the device. The long mirror and glide lines cost much more to stroke
    // than to copy, and a demo repaints them with every frame of a turn.
    struct MarksKey {
        bool center, reflection, glide;
        double x, y, x1, y1, x2, y2;
        QTransform device;
        QRect pixels;
        bool operator==(const MarksKey&) const = default;
    };
    void drawMarks(QPainter& painter) const;

    std::optional<MarksKey> m_marksKey;
    QImage m_marks;
    int m_marksDrawn { 0 };
};

} // namespace rodozidi
