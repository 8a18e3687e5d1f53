// The small paint canvas of the seventeen-groups page. One finger draws red
// brush strokes; every sample is repeated by the selected group's maps and
// lattice into one 256 by 256 pattern, which the view shows as a tile at
// every lattice vector near the visible area. Two fingers move, turn and
// zoom the pattern. Strokes are kept as pattern-space points, so a group
// switch or a new layout draws them all again.
//
// The stamping runs on the CPU into a small image: no GL context is opened
// for this view.
#pragma once

#include "book/MiniPaintGroups.h"
#include "platform/View.h"

#include <QImage>

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class Touch;

class MiniPaint : public View, public MiniPaintGroups {
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 2.0;
    static constexpr int kBacksize = 256;
    // The pixel size of the brush's core and halo pictures.
    static constexpr int kBrushPicture = 64;

    explicit MiniPaint(const Rect& frame);

    // Brush, pattern and view transform; true (the canvas needs no context).
    bool explicitInit();
    void setGroup(int value);
    void erase();
    void emptyBuffer() { strokes.clear(); }
    void relayout();
    void redraw();
    void renderLineFromPoint(Point p0, Point p1);
    void renderLineFromPointNR(Point p0, Point p1);
    void createBrushSize(double size, double blur);
    void createBrush() { createBrushSize(0.2, 0.3); }
    void setBrushColorWithRed(double r, double g, double b) { setBrushColorWithRed(r, g, b, 1); }
    void setBrushColorWithRed(double r, double g, double b, double a);
    void clearBack();
    void handlePinch();
    void endPinch() { oldglobalTrafo = globalTrafo; }

    // Samples of a segment from p0 to p1 with the current brush.
    int samplesFor(Point p0, Point p1) const;
    // Pattern space from a position in this view (y down).
    Point patternPoint(Point view) const;

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const Rect& rect) override;
    void willMoveToSuperview(View* newSuperview) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // The pattern, row 0 at pattern y = 0, premultiplied.
    const QImage& pattern() const { return m_pattern; }
    // Whether the view shows the tiles (false after an erase until the next relayout).
    bool showsPattern() const { return m_showsPattern; }
    int occupiedSlots() const;

    double mysize { 0.2 };
    double myblur { 0.3 };
    int mypointsize { 8 };
    AffineTransform iglobalTrafo, oldglobalTrafo;
    double minscale { kMinScale };
    double maxscale { kMaxScale };
    std::vector<std::vector<Point>> strokes;
    std::vector<Point> tmpstroke;
    Point location, previousLocation;
    Point firstPosStart, secondPosStart, firstPosAct, secondPosAct;
    bool inPinch { false };
    bool needsErase { false };
    bool iPad { true };
    bool iPhone { false };

private:
    void segmentInto(Point p0, Point p1, std::vector<PatternPoint>& buffer) const;
    void flushToBackBuffer(const std::vector<PatternPoint>& points);
    int slotOf(const Touch* touch) const;
    int claimSlot(const std::shared_ptr<Touch>& touch);
    void setViewTransform(const AffineTransform& t);
    void storeStroke();

    QImage m_pattern;
    // The brush's alpha as the sprite samples it, w by w.
    std::vector<float> m_brush;
    int m_brushSide { 0 };
    std::array<float, 4> m_colour { 1, 0, 0, 1 };
    bool m_showsPattern { false };
    std::array<std::shared_ptr<Touch>, 3> m_slots;
    std::vector<PatternPoint> m_live, m_replay;
};

} // namespace rodozidi
