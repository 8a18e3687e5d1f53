// The kaleidoscope's hand: one finger drags the picture or the mirror
// triangle, two fingers move, turn and scale it uniformly so that it follows
// them. The fingers' slots are one table for the process; the transform a
// gesture moves is a MovedTransform that the view owns.
#pragma once

#include "platform/Touch.h"
#include "platform/core/Geometry.h"

#include <array>
#include <memory>
#include <optional>

namespace rodozidi {

// The three finger slots: 0 drags and is the first of two fingers, 1 the
// second, 2 is tracked but moves nothing; a fourth finger finds none. A slot
// holds its touch weakly: a finger the platform has let go of (its view went
// away before it lifted) frees its slot, so no later kaleidoscope finds its
// slots taken for good.
class KaleidoTouchSlots {
public:
    static KaleidoTouchSlots& shared();

    int find(const Touch* touch) const;
    // Into the lowest empty slot; -1 when all are taken.
    int add(const std::shared_ptr<Touch>& touch);
    void remove(int slot);
    int count() const;
    // Forgets every finger (tests start from an empty table).
    void clear();

private:
    std::array<std::weak_ptr<Touch>, 3> m_slots;
};

// One moved transform with its inverse and its value at the start of the
// current two-finger gesture, and the bounds of its uniform scale.
struct MovedTransform {
    AffineTransform trafo;
    AffineTransform inverse;
    AffineTransform old;
    double minScale { 0 };
    double maxScale { 0 };

    MovedTransform(const AffineTransform& start, double minimum, double maximum);
    void set(const AffineTransform& t);
    // Uniform scale of a transform made of turns, moves and uniform scales.
    static double scaleOf(const AffineTransform& t);
};

// The two-finger map: the start midpoint to the current one, turned by the
// first finger's turn about it and scaled by its change of distance, the
// scale bounded so that `oldScale` times it stays within [minScale, maxScale].
// None when a finger stands less than a point from the midpoint: there is no
// turn to read then.
std::optional<AffineTransform> twoFingerMap(Point firstStart, Point secondStart, Point firstNow, Point secondNow,
                                            double oldScale, double minScale, double maxScale);

class KaleidoGestures {
public:
    // Each returns whether the moved transform changed (the view draws then).
    bool began(const TouchSet& touches, const View* view);
    bool moved(const TouchSet& touches, const View* view, MovedTransform& moved);
    void ended(const TouchSet& touches, MovedTransform& moved);
    void cancelled(const TouchSet& touches);

    // The two-finger step from the fingers' current places.
    bool handlePinch(MovedTransform& moved);
    // Commits the gesture.
    static void endPinch(MovedTransform& moved) { moved.old = moved.trafo; }

    Point firstPosStart, secondPosStart, firstPosAct, secondPosAct;
    bool inPinch { false };
    // Model units per view point: a view smaller than its model square (the
    // phone's) scales the fingers' steps, so that what they move stays under them.
    double modelPerPoint { 1 };
};

} // namespace rodozidi
