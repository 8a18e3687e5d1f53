/*
 * Works out which plane groups a drawing can still have, and locks it to one lattice family while
 * design mode is on. Groups are bits in a mask: each stroke's record narrows the mask, and the
 * last survivor in a fixed order names the drawing. setDesignMode() sets or clears the lock from
 * the engine's current settings, shows the matching group buttons, then has whoAmI() read the
 * records back and publish the name. The remaining engine methods write the current settings into
 * such records or restore the controls from the last stroke.
 */
#include "symmetry/DesignMode.h"

#include "platform/core/Log.h"
#include "symmetry/GroupSwitch.h"
#include "symmetry/SymmetryEngine.h"

#include <cmath>
#include <numeric>

namespace rodozidi {

namespace {

// The values are the plane group numbers. They index kKept and kLabels, give the bit positions in
// the masks, and are compared as ranges in designGridFor(), so the order must not change.
enum : int { P1, P2, Pm, Pg, Cm, Pmg, Pmm, Pgg, Cmm, P4, P4m, P4g, P3, P3m1, P31m, P6, P6m };

// Group g becomes bit g: P1, Pg and Pmg give 1 + 8 + 32 = 41.
constexpr GroupCompatibilityMask bits(std::initializer_list<int> groups)
{
    GroupCompatibilityMask m = 0;
    for (int g : groups)
        m |= groupBit(g);
    return m;
}

// Row g: the groups that the design lock of g offers and whose list, built on
// that lock's lattice, consists of symmetries of g's list, lattice translations
// included. On the triangle lattice the substitutes of Cm and Cmm mirror in
// fixed directions, so P3m1 keeps no Cm, and P3 and P6 keep no mirror group.
constexpr GroupCompatibilityMask kKept[17] = {
    bits({ P1 }),
    bits({ P1, P2 }),
    bits({ P1, Pm }),
    bits({ P1, Pg }),
    bits({ P1, Cm }),
    bits({ P1, Pg, Pmg }),
    bits({ P1, P2, Pm, Pmm }),
    bits({ P1, P2, Pgg }),
    bits({ P1, P2, Cm, Cmm }),
    bits({ P1, P2, P4 }),
    bits({ P1, P2, Pm, Cm, Pmm, Cmm, P4, P4m }),
    bits({ P1, P2, Pgg, P4, P4g }),
    bits({ P1, P3 }),
    bits({ P1, P3, P3m1 }),
    bits({ P1, Cm, P3, P31m }),
    bits({ P1, P2, P3, P6 }),
    bits({ P1, P2, Cm, Cmm, P3, P3m1, P31m, P6, P6m }),
};

constexpr const char* kLabels[17] = { "P1",  "P2",  "Pm", "Pg",   "Cm",   "Pmg", "Pmm", "Pgg", "Cmm",
                                      "P4",  "P4m", "P4g", "P3",  "P3m1", "P31m", "P6",  "P6m" };

// Not the numeric order: Pg comes before Pm, Pmm before Pmg and P4g before P4m. Moving an entry
// changes the names that drawings get.
constexpr int kNamingOrder[17] = { P1, P2, Pg, Pm, Cm, Pmm, Pmg, Pgg, Cmm, P4, P4g, P4m, P3, P3m1, P31m, P6, P6m };

} // namespace

// The case numbers are those designGridFor() returns and setDesignMode() switches on; a change to
// one has to be made in all three. No lock, 0, offers everything.
GroupCompatibilityMask groupsOfferedByLock(std::int64_t designGrid)
{
    switch (designGrid) {
    case 1: return bits({ P1, P2, Pm, Pg, Cm, Pmg, Pmm, Pgg, Cmm, P4, P4m, P4g });
    case 2: return bits({ P1, P2, Cm, Cmm, P3, P3m1, P31m, P6, P6m });
    case 3: return bits({ P1, P2, Pm, Pg, Pmm, Pmg, Pgg });
    case 4: return bits({ P1, P2 });
    case 5: return bits({ P1, P2, Cm, Cmm });
    default: return kAllPlaneGroups;
    }
}

GroupCompatibilityMask keptGroups(int planeGroup)
{
    // An unknown group keeps nothing, which empties the whole mask and leads to the name "___".
    return planeGroup >= 0 && planeGroup <= 16 ? kKept[planeGroup] : 0;
}

GroupCompatibilityMask keptGroupsForRosette(int order, bool mirrored)
{
    // The largest set, reached by a mirrored rosette whose order is a multiple of 4; the tests
    // below only take away. An unmirrored order 6 keeps P1 and P2, and a mirrored order 3 keeps
    // only P1.
    GroupCompatibilityMask keep = bits({ P1, P2, Pm, Pmm, P4, P4m });
    if (!mirrored)
        keep &= ~bits({ Pm, Pmm, P4m, P4g });
    if (order % 4 != 0)
        keep &= ~bits({ P4, P4m, P4g });
    // Odd orders have no half turn, and no mirror across the horizontal one.
    if (order % 2 != 0)
        keep &= ~bits({ P2, Pm, Pmm });
    return keep;
}

const char* planeGroupLabel(int group) { return group >= 0 && group <= 16 ? kLabels[group] : nullptr; }

std::string nameForKeptGroups(GroupCompatibilityMask keep)
{
    std::string name = "___";
    // No early exit: each later match overwrites the name. Strokes of P4m and P6m share P1, P2, Cm
    // and Cmm, so the drawing is called Cmm.
    for (int g : kNamingOrder)
        if (keep & groupBit(g))
            name = kLabels[g];
    return name;
}

std::int64_t designGridFor(double shear, double squeeze, int group)
{
    // The tests run from the most to the least deformed lattice, and a deformation counts only for
    // groups in its range. P4 with a squeeze falls through to the square lattice, as does Pm with
    // a shear but no squeeze.
    if (shear != 0 && group <= 1)
        return 4;
    if (squeeze != 0 && group <= 8)
        return group == Cm || group == Cmm ? 5 : 3;
    if (group <= 11)
        return 1;
    if (group >= 12 && group <= 16)
        return 2;
    if (group == kGroupRosette)
        return 1;
    return 0;
}

RecordedSymmetry readRecordedSymmetry(const SymmetryRecord& record)
{
    // Any magnitude of 1 or more counts as mirrored after the clamp; a fraction such as 0.5 does
    // not.
    return { clampGroupNumber(record[symrec::kGroup]), clampRosetteOrder(record[symrec::kRosetteOrder]),
             clampToRange(std::fabs(record[symrec::kRosetteMirrors]), 0, 1) == 1 };
}

// With no records at all the mask stays full, so the name is P6m and sameSymmetry stays true.
DrawingSymmetry recognizeDrawingSymmetry(const std::vector<std::optional<SymmetryRecord>>& records)
{
    DrawingSymmetry result;
    GroupCompatibilityMask keep = kAllPlaneGroups;
    long first = -1;
    int order = 0; // running rosette order; -1 once a plane stroke is seen
    bool mirrored = true;
    for (const auto& record : records) {
        if (!record)
            continue;
        const RecordedSymmetry s = readRecordedSymmetry(*record);
        if (s.group != kGroupRosette) {
            keep &= keptGroups(s.group);
            // Once -1, the order passes neither rosette test below, so a single plane stroke rules
            // out a rosette name for good, wherever it comes in the list.
            order = -1;
        } else {
            keep &= keptGroupsForRosette(s.order, s.mirrored);
            if (!s.mirrored)
                mirrored = false;
            if (order == 0)
                order = s.order;
            // Rosettes of orders 6 and 4 share only the rotations of order 2, their greatest
            // common divisor.
            if (order > 0)
                order = std::gcd(order, s.order);
        }
        // Packs what is compared into one number: a plane stroke gives its group, 0 to 16, and a
        // rosette of order 6 gives 10620 mirrored or 620 plain. Color variant and local symmetry
        // take no part in the comparison.
        const long code = s.group != kGroupRosette ? s.group : 10000L * (s.mirrored ? 1 : 0) + 100L * s.order + 20;
        if (first == -1)
            first = code;
        else if (code != first)
            result.sameSymmetry = false;
    }
    result.keep = keep;
    result.name = nameForKeptGroups(keep);
    // Only rosettes were seen, so the name from the mask gives way to one such as D6, or C6 if any
    // of them was unmirrored.
    if (order > 0) {
        result.name.assign(1, mirrored ? 'D' : 'C');
        result.name += std::to_string(order);
    }
    return result;
}

// ---------------------------------------------------------------- engine

void SymmetryEngine::memorizeDesignData() const { logDebug("!!!!!!!!!!!!!MEMORIZE DESIGN DATA!!"); }

void SymmetryEngine::setDesignMode()
{
    logDebug("SET DESIGN MODE!!");
    const bool design = m_ports.modeControls && m_ports.modeControls->designModeOn();
    const SymmetryStrokeStore* store = m_ports.strokeStore;
    const std::size_t strokeCount = store ? store->strokeCount(SymmetryStrokeList::Strokes) : 0;
    // Without mode controls design counts as off, so the lock is cleared in that case too.
    if (strokeCount == 0 || !design) {
        designGrid = 0;
    } else if (designGrid == 0) {
        // The first stroke fixes the lattice family for the whole drawing.
        const std::int64_t lock = designGridFor(shear, squeeze, group);
        // A lock already set is left alone while strokes remain, even if the group changes. A
        // result of 0 is not stored, so a later call tries again.
        if (lock != 0) {
            designGrid = lock;
            memorizeDesignData();
            if (m_ports.documentStore)
                m_ports.documentStore->writeGroup();
        }
    }
    // Runs on each call, so clearing the lock also brings back all the buttons.
    if (m_ports.modeControls) {
        switch (designGrid) {
        case 1: m_ports.modeControls->hideNonSquareGroups(); break;
        case 2: m_ports.modeControls->hideNonTriangleGroups(); break;
        case 3: m_ports.modeControls->hideNonSqueezablePGroups(); break;
        case 4: m_ports.modeControls->hideNonShearableGroups(); break;
        case 5: m_ports.modeControls->hideNonSqueezableCGroups(); break;
        default: m_ports.modeControls->showAllGroups(); break;
        }
    }
    // The name is refreshed even with design mode off; the flag only decides whether the controls
    // hear about it.
    whoAmI(design);
}

void SymmetryEngine::whoAmI(bool report)
{
    std::vector<std::optional<SymmetryRecord>> records;
    if (m_ports.strokeStore) {
        const std::size_t count = m_ports.strokeStore->strokeCount(SymmetryStrokeList::Strokes);
        records.reserve(count);
        for (std::size_t s = 0; s < count; ++s)
            records.push_back(m_ports.strokeStore->symmetryRecord(SymmetryStrokeList::Strokes, s));
    }
    const DrawingSymmetry symmetry = recognizeDrawingSymmetry(records);
    who = symmetry.name;
    if (report && m_ports.modeControls) {
        // The button state depends on all strokes matching exactly, not on whether some common
        // group survives.
        if (symmetry.sameSymmetry)
            m_ports.modeControls->enableDesignMode();
        else
            m_ports.modeControls->disableDesignMode();
    }
}

std::array<float, symrec::kLocalCount> SymmetryEngine::localSymData() const
{
    const SymmetryStrokeInput* input = m_ports.strokeInput;
    const SymmetryLocalSettings local = input ? input->localSymmetry() : SymmetryLocalSettings {};
    // The sequence is the layout of record slots 6 to 13, mode first and subRadius last. Default
    // settings fill it when there is no stroke input.
    return { local.mode ? 1.0f : 0.0f,  float(local.order),    local.mirrors ? 1.0f : 0.0f, float(local.centre.x),
             float(local.centre.y),     float(local.angle),    float(local.subOrder),       float(local.subRadius) };
}

SymmetryRecord SymmetryEngine::additionalData() const
{
    SymmetryRecord record {};
    record[symrec::kGroup] = float(group);
    record[symrec::kColorVariant] = float(colorVar);
    record[symrec::kRosetteOrder] = float(rosetteN);
    record[symrec::kRosetteMirrors] = rosetteMir ? 1.0f : 0.0f;
    record[symrec::kSquareRosettes] = squareRosettes ? 1.0f : 0.0f;
    // additionalDataGeo() starts from this record and overwrites just this slot with 1.
    record[symrec::kShape] = 0;
    const auto local = localSymData();
    for (std::size_t i = 0; i < local.size(); ++i)
        record[symrec::kLocalSymmetry + i] = local[i];
    return record;
}

SymmetryRecord SymmetryEngine::additionalDataGeo() const
{
    SymmetryRecord record = additionalData();
    record[symrec::kShape] = 1;
    return record;
}

// Gives every stroke the engine's present settings in place of those it was drawn with; the old
// records are not kept.
void SymmetryEngine::readjustSymmetries()
{
    if (!m_ports.strokeStore)
        return;
    const std::size_t count = m_ports.strokeStore->strokeCount(SymmetryStrokeList::Strokes);
    for (std::size_t s = 0; s < count; ++s)
        m_ports.strokeStore->setSymmetryRecord(SymmetryStrokeList::Strokes, s, additionalData());
}

void SymmetryEngine::setToPreviousGroup()
{
    if (!m_ports.strokeStore || !m_ports.modeControls)
        return;
    const std::size_t count = m_ports.strokeStore->strokeCount(SymmetryStrokeList::Strokes);
    // Also keeps count - 1 below from wrapping round, since count is unsigned.
    if (count == 0)
        return;
    const auto record = m_ports.strokeStore->symmetryRecord(SymmetryStrokeList::Strokes, count - 1);
    if (!record)
        return;
    const RecordedSymmetry s = readRecordedSymmetry(*record);
    // Group, mirrors and order come from the last stroke, but squareRosettes is the engine's
    // current value, not the recorded one.
    m_ports.modeControls->setGroupColorSphere(s.group, 0, -1, s.mirrored, s.order, squareRosettes, 0);
}

} // namespace rodozidi
