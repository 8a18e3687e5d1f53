// Decides whether a finished stroke is a straight line, a closed shape
// (triangle, square, circle or closed freestyle curve) or a long open
// freestyle curve. Pure functions of the stroke record; the screen enters
// only through the mapping of document positions to view positions, since
// the length thresholds are in points on the screen.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "paint/geometry/GeoShapeType.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace rodozidi {

// What the closed-shape test found: corners (strict minima of the smoothed
// radius profile) and the smallest over the largest smoothed radius.
struct ClosedShapeFit {
    int vertexCount { 0 };
    float discrepancy { 0 };
};

class ShapeRecognition {
public:
    using ToView = std::function<Point(Point documentPosition)>;

    // A line must be this long on the screen (points), a closed shape's ends
    // this close, and its largest radius this long.
    static constexpr float kMinLineLength = 20;
    static constexpr float kMaxEndGap = 20;
    static constexpr float kMinRadius = 20;
    // No sample may make the detour S -> P -> E longer than this times |SE|.
    static constexpr float kMaxDetour = 1.01f;
    // An open freestyle needs more fields than this (at least 26 samples).
    static constexpr std::size_t kMinFreestyleFields = 120;

    // The samples' document positions (stored values / 100); empty for a
    // stroke in the legacy layout, which carries no samples to fit.
    static std::vector<Point> documentPoints(const StrokeRecord& stroke);

    static bool checkForLine(const StrokeRecord& stroke, const ToView& toView);
    static std::optional<ClosedShapeFit> checkForCircle(const StrokeRecord& stroke, const ToView& toView);
    // Least-squares circle centre in document positions; none when the
    // samples lie on one straight line (or there are fewer than three).
    static std::optional<Point> calccirclecenter(const StrokeRecord& stroke);
    static bool checkForFreestlye(const StrokeRecord& stroke);

    // The shape a closed stroke becomes.
    static GeoShapeType classifyClosed(const ClosedShapeFit& fit, bool penFlag);
};

} // namespace rodozidi
