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

// What a forwarding port holds: the neighbour it answers for, attached by the
// owner once that neighbour is made; null while there is none.
template <class Port> class SymmetryPortSlot {
public:
    void attach(Port* port) { m_target = port; }
    // Only the neighbour that is attached lets go of the port.
    void detach(const Port* port)
    {
        if (m_target == port)
            m_target = nullptr;
    }
    Port* attached() const { return m_target; }

protected:
    Port* m_target { nullptr };
};

// The stroke-input port of an owner whose stroke input is made after the
// engine: answers for the input attached to it, and while none is, as one
// that is not in a stroke and has no local symmetry.
class SymmetryStrokeInputRelay : public SymmetryStrokeInput, public SymmetryPortSlot<SymmetryStrokeInput> {
public:
    bool inStroke() const override { return m_target && m_target->inStroke(); }
    SymmetryLocalSettings localSymmetry() const override
    {
        return m_target ? m_target->localSymmetry() : SymmetryLocalSettings {};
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

// The stroke-store port of an owner whose document store is made after the
// engine: while none is attached the lists are empty and writes go nowhere.
class SymmetryStrokeStoreRelay : public SymmetryStrokeStore, public SymmetryPortSlot<SymmetryStrokeStore> {
public:
    std::size_t strokeCount(SymmetryStrokeList list) const override
    {
        return m_target ? m_target->strokeCount(list) : 0;
    }
    std::size_t entryCount(SymmetryStrokeList list, std::size_t stroke) const override
    {
        return m_target ? m_target->entryCount(list, stroke) : 0;
    }
    std::optional<Point> pointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry) const override
    {
        return m_target ? m_target->pointEntry(list, stroke, entry) : std::nullopt;
    }
    void setPointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry, Point p) override
    {
        if (m_target)
            m_target->setPointEntry(list, stroke, entry, p);
    }
    std::optional<SymmetryRecord> symmetryRecord(SymmetryStrokeList list, std::size_t stroke) const override
    {
        return m_target ? m_target->symmetryRecord(list, stroke) : std::nullopt;
    }
    void setSymmetryRecord(SymmetryStrokeList list, std::size_t stroke, const SymmetryRecord& record) override
    {
        if (m_target)
            m_target->setSymmetryRecord(list, stroke, record);
    }
    void moveStrokesToPrevious() override
    {
        if (m_target)
            m_target->moveStrokesToPrevious();
    }
    void setJustErased(bool erased) override
    {
        if (m_target)
            m_target->setJustErased(erased);
    }
    void redrawSilent() override
    {
        if (m_target)
            m_target->redrawSilent();
    }
};

// The mode-controls port of an owner whose main view controller (or its stand-in)
// is made after the engine: while none is attached design mode is off and the
// commands do nothing.
class SymmetryModeControlsRelay : public SymmetryModeControls, public SymmetryPortSlot<SymmetryModeControls> {
public:
    bool designModeOn() const override { return m_target && m_target->designModeOn(); }
    void selGroupNr(int group) override { send(&SymmetryModeControls::selGroupNr, group); }
    void showAllGroups() override { send(&SymmetryModeControls::showAllGroups); }
    void hideNonSquareGroups() override { send(&SymmetryModeControls::hideNonSquareGroups); }
    void hideNonTriangleGroups() override { send(&SymmetryModeControls::hideNonTriangleGroups); }
    void hideNonSqueezablePGroups() override { send(&SymmetryModeControls::hideNonSqueezablePGroups); }
    void hideNonShearableGroups() override { send(&SymmetryModeControls::hideNonShearableGroups); }
    void hideNonSqueezableCGroups() override { send(&SymmetryModeControls::hideNonSqueezableCGroups); }
    void enableDesignMode() override { send(&SymmetryModeControls::enableDesignMode); }
    void disableDesignMode() override { send(&SymmetryModeControls::disableDesignMode); }
    void setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                             bool squareRosettes, int texture) override
    {
        send(&SymmetryModeControls::setGroupColorSphere, group, colorVariant, sphere, rosetteMir, rosetteN,
             squareRosettes, texture);
    }

private:
    template <class... Params, class... Args> void send(void (SymmetryModeControls::*command)(Params...), Args... args)
    {
        if (m_target)
            (m_target->*command)(args...);
    }
};

} // namespace rodozidi
