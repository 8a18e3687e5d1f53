// Recording fakes for group switching, rosettes and design mode: the stroke
// lists, the stroke input and the main view controller's mode commands. They
// write into the same call log as SymmetryRecorder.
#pragma once

#include "support/SymmetryFakes.h"
#include "symmetry/GroupSwitchPorts.h"

#include <array>
#include <variant>

namespace rodozidi::test {

// One entry of a stored stroke, as the record boxes it.
using FakeStrokeEntry = std::variant<double, Point, SymmetryRecord>;
using FakeStroke = std::vector<FakeStrokeEntry>;

// A stroke record: 18 header numbers, field 18 (a record or a plain number),
// then one sample (point, force 1, angle 2, manual 3) per point.
inline FakeStroke makeStroke(std::optional<SymmetryRecord> record, const std::vector<Point>& points = {})
{
    FakeStroke stroke;
    // Each header field holds its own index, so a test can tell which field was read or moved.
    for (int i = 0; i < 18; ++i)
        stroke.emplace_back(double(i));
    if (record)
        stroke.emplace_back(*record);
    else
        stroke.emplace_back(0.0);
    // The first point lands at index 19 and each further one 4 entries later: point k is at 19 +
    // 4k, its three numbers right behind it.
    for (Point p : points) {
        stroke.emplace_back(p);
        stroke.emplace_back(1.0);
        stroke.emplace_back(2.0);
        stroke.emplace_back(3.0);
    }
    return stroke;
}

// A record with the fields the recognition reads; the rest zero.
inline SymmetryRecord symmetryRecord(float group, float order = 7, float mirrors = 1, float variant = 0)
{
    // The empty braces zero all the fields, so those not set below compare equal between two
    // records made here.
    SymmetryRecord r {};
    r[symrec::kGroup] = group;
    r[symrec::kColorVariant] = variant;
    r[symrec::kRosetteOrder] = order;
    r[symrec::kRosetteMirrors] = mirrors;
    return r;
}

// Adds the stroke lists, the stroke input and the mode controls to the base recorder. Its
// overrides act on the public fields, which a test fills in before the call and reads afterwards,
// while the inherited `calls` keeps the order across all the roles.
class SymmetrySwitchRecorder : public SymmetryRecorder,
                               public SymmetryStrokeStore,
                               public SymmetryStrokeInput,
                               public SymmetryModeControls {
public:
    std::vector<FakeStroke> strokes;
    std::vector<FakeStroke> redostrokes;
    std::vector<FakeStroke> prevstrokes;
    bool justErased { false };

    // Answers.
    bool stroking { false };
    bool design { false };
    SymmetryLocalSettings local;
    // Whether selGroupNr switches the engine as the main view controller does.
    bool acceptSelection { true };
    // Not owned. It is null until attach() and then points at the caller's engine, which has to
    // stay at that address while selGroupNr() can be called.
    SymmetryEngine* engine { nullptr };

    // Last values passed.
    struct GroupSettings {
        int group, colorVariant, sphere;
        bool rosetteMir;
        int rosetteN;
        bool squareRosettes;
        int texture;
        bool operator==(const GroupSettings&) const = default;
    };
    // Empty until setGroupColorSphere() is called, so a test can tell "never called" from a call
    // with zeros.
    std::optional<GroupSettings> lastSettings;

    // Hides the base function rather than overriding it, since that one is not virtual. The base
    // attach() would therefore hand over only the first four neighbours, which is why attach() is
    // declared again below.
    SymmetryNeighbours neighbours()
    {
        SymmetryNeighbours n = SymmetryRecorder::neighbours();
        n.strokeStore = this;
        n.strokeInput = this;
        n.modeControls = this;
        return n;
    }
    void attach(SymmetryEngine& e)
    {
        // Assigning a new engine drops the settings made on the old one, so attach first and set
        // fields afterwards. The object keeps its address, which makes the pointer stored next
        // valid.
        e = SymmetryEngine(e.kind(), neighbours());
        engine = &e;
    }

    std::vector<FakeStroke>& listOf(SymmetryStrokeList list)
    {
        // Any value other than Strokes and Redo selects the previous strokes.
        return list == SymmetryStrokeList::Strokes ? strokes : list == SymmetryStrokeList::Redo ? redostrokes : prevstrokes;
    }
    const std::vector<FakeStroke>& listOf(SymmetryStrokeList list) const
    {
        // Reuses the selection above. The cast is harmless as long as the result is only read, and
        // it goes back to the caller as const.
        return const_cast<SymmetrySwitchRecorder*>(this)->listOf(list);
    }

    // SymmetryStrokeStore
    std::size_t strokeCount(SymmetryStrokeList list) const override { return listOf(list).size(); }
    // Neither index is checked, here or in the point accessors below; callers stay within
    // strokeCount() and entryCount().
    std::size_t entryCount(SymmetryStrokeList list, std::size_t stroke) const override { return listOf(list)[stroke].size(); }
    std::optional<Point> pointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry) const override
    {
        // get_if gives null when the entry holds a number or a record, so a caller can walk over
        // all the entries of a stroke and pick out the points.
        const FakeStrokeEntry& e = listOf(list)[stroke][entry];
        if (const Point* p = std::get_if<Point>(&e))
            return *p;
        return std::nullopt;
    }
    void setPointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry, Point p) override
    {
        // Assigning a Point switches the variant to that type, even if the entry held a number
        // before.
        listOf(list)[stroke][entry] = p;
    }
    std::optional<SymmetryRecord> symmetryRecord(SymmetryStrokeList list, std::size_t stroke) const override
    {
        const FakeStroke& s = listOf(list)[stroke];
        // A stroke too short to have the field and one with a plain number in it both count as
        // having no record.
        if (s.size() <= symrec::kField)
            return std::nullopt;
        if (const SymmetryRecord* r = std::get_if<SymmetryRecord>(&s[symrec::kField]))
            return *r;
        return std::nullopt;
    }
    void setSymmetryRecord(SymmetryStrokeList list, std::size_t stroke, const SymmetryRecord& record) override
    {
        FakeStroke& s = listOf(list)[stroke];
        // A short stroke is padded with zeros up to and including the record field, so the
        // assignment below has an entry to replace. Longer strokes keep their samples.
        if (s.size() <= symrec::kField)
            s.resize(symrec::kField + 1, 0.0);
        s[symrec::kField] = record;
    }
    void moveStrokesToPrevious() override
    {
        calls.push_back("moveStrokesToPrevious");
        prevstrokes = std::move(strokes);
        // A moved-from vector has an unspecified content, so it is emptied explicitly. The former
        // previous strokes are replaced, not appended to.
        strokes.clear();
        redostrokes.clear();
    }
    void setJustErased(bool erased) override
    {
        justErased = erased;
        calls.push_back(std::string("setJustErased ") + (erased ? "YES" : "NO"));
    }
    void redrawSilent() override { calls.push_back("redrawSilent"); }

    // SymmetryStrokeInput
    bool inStroke() const override { return stroking; }
    SymmetryLocalSettings localSymmetry() const override { return local; }

    // SymmetryModeControls
    bool designModeOn() const override { return design; }
    void selGroupNr(int g) override
    {
        // The request is logged even when it is then ignored, because acceptSelection is off or no
        // engine is attached.
        calls.push_back("selGroupNr " + std::to_string(g));
        if (acceptSelection && engine)
            engine->setGroup(g);
    }
    void showAllGroups() override { calls.push_back("showAllGroups"); }
    void hideNonSquareGroups() override { calls.push_back("hideNonSquareGroups"); }
    void hideNonTriangleGroups() override { calls.push_back("hideNonTriangleGroups"); }
    void hideNonSqueezablePGroups() override { calls.push_back("hideNonSqueezablePGroups"); }
    void hideNonShearableGroups() override { calls.push_back("hideNonShearableGroups"); }
    void hideNonSqueezableCGroups() override { calls.push_back("hideNonSqueezableCGroups"); }
    void enableDesignMode() override { calls.push_back("enableDesignMode"); }
    void disableDesignMode() override { calls.push_back("disableDesignMode"); }
    void setGroupColorSphere(int g, int colorVariant, int sphere, bool rosetteMir, int rosetteN, bool squareRosettes,
                             int texture) override
    {
        calls.push_back("setGroupColorSphere");
        // Only the name goes into the log; the arguments are kept here, and a later call
        // overwrites them.
        lastSettings = GroupSettings { g, colorVariant, sphere, rosetteMir, rosetteN, squareRosettes, texture };
    }
};

} // namespace rodozidi::test
