// Snapping of the local-symmetry centre to the special points and lines of
// the current group (rotation centres, mirror and glide lines), and of the
// local rosette's angle to directions aligned with what the centre snapped to.
// Candidates are lattice fractions of the group's unit cell.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class SymmetrySnapper {
public:
    // What the snap reads of the engine.
    bool localSymSnap { false };
    int group { 0 };
    Point bas1;
    Point bas2;
    float gitterdet { 0 };
    AffineTransform globalTrafo;
    int rosetteN { 1 };
    bool rosetteMir { false };
    // What the last snap snapped to: -1 nothing, 0 a point, else a line's angle.
    double localSymLineAng { -1 };

    // p: document position of the centre.
    Point snap(Point p);
    // p: lattice fractions in [0, 1).
    Point snapForGroups(Point p);
    Point pointSnap(Point p, float x, float y);
    Point lineSnap(Point p, float x1, float y1, float x2, float y2);
    // p: relative to the rosette's centre.
    Point snapRosette(Point p);
    double snapAngle(double angle, double n);

    // The snap radius, squared, in lattice fractions.
    float snapRadius() const;

    struct Candidate {
        float x1, y1, x2, y2; // a point uses x1, y1
    };
    // The group's point and line candidates, in the order they are tried.
    static const Candidate* pointCandidates(int group, int& count);
    static const Candidate* lineCandidates(int group, int& count);

private:
    float viewDeterminant() const;
};

} // namespace rodozidi
