// The samples of the ideal shapes, built from two handle points: a line, a
// circle, a regular polygon, and the recognised stroke itself carried onto
// the handles (freestyle). Each appends to a record whose samples are empty.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

// What the uniform shapes give every sample besides its position.
struct UniformPen {
    float force { 0.5f };
    float angle { 0.5f };
    float manual { 0 };
};

// The recognised stroke and the two points of it that follow the handles.
struct FreestyleSource {
    const StrokeRecord* stroke { nullptr };
    Point oldpt1;
    Point oldpt2;
    // Smoothing passes, (int)(smoothness x 10).
    int passes { 0 };
};

class ShapeGeneration {
public:
    static constexpr int kLineSteps = 50;
    static constexpr int kCircleSteps = 50;
    static constexpr int kSideSteps = 20;
    // The start point is stored this often before the shape, the end point
    // this often after it, so the brush settles at both ends.
    static constexpr int kLeadIn = 3;
    static constexpr int kLeadOut = 5;

    static void addLineToStroke(StrokeRecord& stroke, Point from, Point to, const UniformPen& pen);
    static void addCircleToStroke(StrokeRecord& stroke, Point centre, Point rim, const UniformPen& pen);
    static void addPolygonToStroke(StrokeRecord& stroke, Point centre, Point vertex, int n, const UniformPen& pen);
    // With the source's own force, angle and manual value per sample.
    static void addFreeStyleToStroke(StrokeRecord& stroke, Point from, Point to, const FreestyleSource& source);
    static void addFreeStyleToStrokeUni(StrokeRecord& stroke, Point from, Point to, const FreestyleSource& source,
        const UniformPen& pen);

    // The similarity (no reflection) carrying p1 to q1 and the direction of
    // p2 - p1 onto that of q2 - q1. Coinciding p1 and p2 give the translation
    // p1 -> q1: no scale can be read from them.
    static AffineTransform mapPoints(Point p1, Point p2, Point q1, Point q2);
    // Passes of (p[j-1] + 2 p[j] + p[j+1]) / 4 over the inner points, in
    // single precision; the ends never move.
    static std::vector<Point> smoothed(const std::vector<Point>& points, int passes);
};

} // namespace rodozidi
