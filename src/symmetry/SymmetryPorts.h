// What the symmetry engine needs of its neighbours. The engine is given them
// at construction and holds them as non-owning pointers; any of them may be
// missing, and then nothing is sent.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class SymmetryModeControls;
class SymmetryStrokeInput;
class SymmetryStrokeStore;

// Something that redraws itself on request: the pen state display or its colour menu.
class SymmetryDisplay {
public:
    virtual ~SymmetryDisplay() = default;
    virtual void setNeedsDisplay() = 0;
};

// The current pen state (MyControls): shows one colour per colour class.
class SymmetryPenState : public SymmetryDisplay {
public:
    virtual void setNumberSymColors(int n) = 0;
    // The colour menu, or nullptr while it has not been made.
    virtual SymmetryDisplay* colorController() = 0;
};

// The paint view that owns the engine, and the engine operations that live
// beside the plane groups (projections and hyperbolic tilings).
class SymmetryPaintView {
public:
    virtual ~SymmetryPaintView() = default;
    virtual Size frameSize() const = 0;
    virtual bool fullBlock() const = 0;
    virtual int activeTouchCount() const = 0;
    virtual void conditionalClear() = 0;
    virtual void initGeometry() = 0;
    virtual void setHypMode(int variant, int group) = 0;
};

// The document store: group file and redraws.
class SymmetryDocumentStore {
public:
    virtual ~SymmetryDocumentStore() = default;
    virtual void writeGroup() = 0;
    virtual void redrawIfNotDesignMode() = 0;
    virtual void annotationsIfDesignMode() = 0;
};

// The main view controller (master).
class SymmetryMaster {
public:
    virtual ~SymmetryMaster() = default;
    virtual bool reallyEgg() const = 0;
    virtual void updateInfoForLocalSym() = 0;
};

// Everything the engine calls upwards, handed to its constructor. A neighbour
// that is made after the engine is reached through a forwarding port that
// its owner keeps pointed at it (SymmetryStrokeInputRelay).
struct SymmetryNeighbours {
    SymmetryPenState* ctrs { nullptr };
    SymmetryPaintView* paintView { nullptr };
    SymmetryDocumentStore* documentStore { nullptr };
    SymmetryMaster* master { nullptr };
    SymmetryStrokeStore* strokeStore { nullptr };
    SymmetryStrokeInput* strokeInput { nullptr };
    SymmetryModeControls* modeControls { nullptr };
};

} // namespace rodozidi
