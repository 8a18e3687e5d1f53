// What group switching, rosettes and design mode need of their neighbours
// beyond SymmetryPorts.h: the stored strokes, the stroke input's state and the
// main view controller's mode commands. Given to the engine at construction
// (SymmetryNeighbours); a missing one is skipped.
#pragma once

#include "platform/core/Geometry.h"
#include "symmetry/DesignModeRecord.h"

#include <cstddef>
#include <optional>

namespace rodozidi {

// The paint view's three stroke lists.
enum class SymmetryStrokeList { Strokes, Redo, Previous };

// The stored strokes, seen as flat records of entries: 19 header entries, then
// four entries per sample. The engine reads and rewrites only sample points and
// field 18, so the record type itself stays with the document store.
class SymmetryStrokeStore {
public:
    virtual ~SymmetryStrokeStore() = default;
    virtual std::size_t strokeCount(SymmetryStrokeList list) const = 0;
    virtual std::size_t entryCount(SymmetryStrokeList list, std::size_t stroke) const = 0;
    // The point of a sample (entry 19, 23, ...) in hundredths of document units;
    // nullopt when that entry holds no point.
    virtual std::optional<Point> pointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry) const = 0;
    virtual void setPointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry, Point p) = 0;
    // Field 18 when it holds a symmetry record.
    virtual std::optional<SymmetryRecord> symmetryRecord(SymmetryStrokeList list, std::size_t stroke) const = 0;
    virtual void setSymmetryRecord(SymmetryStrokeList list, std::size_t stroke, const SymmetryRecord& record) = 0;
    // A clear of the drawing: the previous list becomes the stroke list itself,
    // the stroke and redo lists start empty.
    virtual void moveStrokesToPrevious() = 0;
    virtual void setJustErased(bool erased) = 0;
    // Full replay without the progress indicator.
    virtual void redrawSilent() = 0;
};

// Local symmetry as the stroke input holds it.
struct SymmetryLocalSettings {
    bool mode { false };
    double order { 0 };
    bool mirrors { false };
    Point centre;
    double angle { 0 };
    double subOrder { 0 };
    double subRadius { 0 };
};

class SymmetryStrokeInput {
public:
    virtual ~SymmetryStrokeInput() = default;
    virtual bool inStroke() const = 0;
    virtual SymmetryLocalSettings localSymmetry() const = 0;
};

// The stroke-input port of an owner whose stroke input is made after the
// engine: answers for the input attached to it, and while none is, as one
// that is not in a stroke and has no local symmetry.
class SymmetryStrokeInputRelay : public SymmetryStrokeInput {
public:
    // The input answered for; null while there is none.
    SymmetryStrokeInput* strokeInput { nullptr };

    void attach(SymmetryStrokeInput* input) { strokeInput = input; }
    // Only the input that is attached lets go of the relay.
    void detach(const SymmetryStrokeInput* input)
    {
        if (strokeInput == input)
            strokeInput = nullptr;
    }

    bool inStroke() const override { return strokeInput && strokeInput->inStroke(); }
    SymmetryLocalSettings localSymmetry() const override
    {
        return strokeInput ? strokeInput->localSymmetry() : SymmetryLocalSettings {};
    }
};

// The main view controller's mode commands that the engine calls back.
class SymmetryModeControls {
public:
    virtual ~SymmetryModeControls() = default;
    // The user default "design".
    virtual bool designModeOn() const = 0;
    virtual void selGroupNr(int group) = 0;
    // Group-button filters, one per design lattice lock.
    virtual void showAllGroups() = 0;
    virtual void hideNonSquareGroups() = 0;
    virtual void hideNonTriangleGroups() = 0;
    virtual void hideNonSqueezablePGroups() = 0;
    virtual void hideNonShearableGroups() = 0;
    virtual void hideNonSqueezableCGroups() = 0;
    virtual void enableDesignMode() = 0;
    virtual void disableDesignMode() = 0;
    // setGroup:Color:Sphere:RosetteMir:RosetteN:SquareRosette:Texture: — applies
    // a drawing's symmetry to the buttons and the engine.
    virtual void setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                                     bool squareRosettes, int texture) = 0;
};

} // namespace rodozidi
