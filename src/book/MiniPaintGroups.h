// The small paint canvas's own set-up of the 17 plane groups: one fixed
// lattice and one ordered list of affine maps per group, the lattice cells
// near the view and near the pattern texture, and the fold of a point into
// the base cell with its copies over those cells. All in pattern space:
// one unit is one texel of the pattern, y points up.
#pragma once

#include "platform/core/Geometry.h"

#include <vector>

namespace rodozidi {

struct PatternPoint {
    float x { 0 };
    float y { 0 };
    bool operator==(const PatternPoint&) const = default;
};

class MiniPaintGroups {
public:
    static constexpr int kGroupCount = 17;
    static constexpr double kSide = 150;

    // Builds the set-up of `group`; a value outside 0..16 keeps everything.
    void initGroup();
    void personalInit() { personalInitP1(); }
    void personalInitP1();
    void personalInitP2();
    void personalInitPM();
    void personalInitPG();
    void personalInitCM();
    void personalInitPMG();
    void personalInitPMM();
    void personalInitPGG();
    void personalInitCMM();
    void personalInitP4();
    void personalInitP4M();
    void personalInitP4G();
    void personalInitP3();
    void personalInitP3M1();
    void personalInitP31M();
    void personalInitP6();
    void personalInitP6M();

    void addTrafo(const AffineTransform& t) { transformations.push_back(t); }
    // The map that sends a2, b2, c2 onto a, b, c.
    static AffineTransform transFrom(Point a, Point b, Point c, Point a2, Point b2, Point c2);
    // The lattice determinant and the two cell sets, after the basis, the
    // view transform or the frame changed.
    void calculateGridData();
    // Folds (px, py) into the base cell and appends one copy per texture cell.
    void symRender(float px, float py, std::vector<PatternPoint>& buffer) const;

    int group { 0 };
    Point bas1, bas2;
    float gitterdet { 0 };
    std::vector<AffineTransform> transformations;
    std::vector<Point> shiftpoints;
    std::vector<Point> shiftpoints2;

    // Read by calculateGridData; the canvas keeps them up to date.
    AffineTransform globalTrafo;
    Size frameSize { 450, 450 };
    float backsize { 256 };

private:
    void setBasis(Point b1, Point b2);
    void hexagonal(bool p3);
};

} // namespace rodozidi
