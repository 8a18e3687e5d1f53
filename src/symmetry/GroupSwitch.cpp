// The unguarded group switch, the re-mapping of stored strokes after a lattice
// change, and the clear of the stroke lists.
#include "symmetry/GroupSwitch.h"

#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <cmath>
#include <optional>

namespace rodozidi {

int clampToRange(double value, int low, int high)
{
    if (!(value >= low)) // also NaN
        return low;
    if (value >= high)
        return high;
    return int(value); // truncation toward zero; value is within int range here
}

int clampGroupNumber(double group)
{
    const int g = clampToRange(group, 0, kGroupRosette + 1);
    return g == kGroupRosette ? g : (g > 16 ? 16 : g);
}

int clampColorVariant(double variant) { return clampToRange(variant, 0, 3); }
int clampRosetteOrder(double order) { return clampToRange(order, kRosetteOrderMin, kRosetteOrderMax); }
std::int64_t clampDesignGrid(double kind) { return clampToRange(kind, 0, 5); }

bool SymmetryEngine::switchRefused() const
{
    return m_ports.paintView && (m_ports.paintView->fullBlock() || m_ports.paintView->activeTouchCount() > 0);
}

void SymmetryEngine::setDesignGrid(double kind) { designGrid = clampDesignGrid(kind); }

void SymmetryEngine::innerSetGroup(int g, bool rescale)
{
    // Loaded documents and replayed strokes bring these; keep them in range.
    g = clampGroupNumber(g);
    colorVar = clampColorVariant(colorVar);
    rosetteN = clampRosetteOrder(rosetteN);

    switchGroup(g, rescale);
    if (m_ports.master)
        m_ports.master->updateInfoForLocalSym();
}

void SymmetryEngine::switchGroup(int g, bool rescale)
{
    nColors = 1;
    if (group != kGroupRosette && group >= 0)
        lastPlaneGroup = group;
    group = g;
    if (m_ports.documentStore)
        m_ports.documentStore->writeGroup();
    initGroupForColorVar(rescale);
    obas1 = bas1;
    obas2 = bas2;
    if (m_ports.ctrs) {
        m_ports.ctrs->setNumberSymColors(numberOfColors());
        if (SymmetryDisplay* menu = m_ports.ctrs->colorController())
            menu->setNeedsDisplay();
    }
}

namespace {

// Lattice coordinates in the old basis become the same lattice coordinates in
// the new one. nullopt when the old basis spans no lattice (never built).
std::optional<AffineTransform> latticeChange(Point oldBas1, Point oldBas2, Point newBas1, Point newBas2)
{
    const AffineTransform from { oldBas1.x, oldBas1.y, oldBas2.x, oldBas2.y, 0, 0 };
    const AffineTransform to { newBas1.x, newBas1.y, newBas2.x, newBas2.y, 0, 0 };
    const double det = from.determinant();
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    return from.inverted().concat(to);
}

} // namespace

Point remapStrokePoint(const AffineTransform& change, Point hundredths)
{
    const Point p = change.apply(Point { hundredths.x / 100, hundredths.y / 100 });
    // std::round takes halves away from zero.
    return { std::round(p.x * 100), std::round(p.y * 100) };
}

void SymmetryEngine::transformStrokes()
{
    if (obas1 == bas1 && obas2 == bas2)
        return;
    const auto change = latticeChange(obas1, obas2, bas1, bas2);
    if (!change) {
        logDebug("NO LATTICE TO TRANSFORM STROKES FROM");
        return;
    }
    logDebug("TRANSFORMING STROKES");
    if (!m_ports.strokeStore)
        return;
    // Redo and undo-of-clear must draw in the new lattice what they drew in the old one.
    for (SymmetryStrokeList list : { SymmetryStrokeList::Strokes, SymmetryStrokeList::Redo, SymmetryStrokeList::Previous }) {
        const std::size_t count = m_ports.strokeStore->strokeCount(list);
        for (std::size_t s = 0; s < count; ++s) {
            const std::size_t length = m_ports.strokeStore->entryCount(list, s);
            for (std::size_t k = symrec::kFirstSample; k < length; k += symrec::kSampleEntries)
                if (const auto p = m_ports.strokeStore->pointEntry(list, s, k))
                    m_ports.strokeStore->setPointEntry(list, s, k, remapStrokePoint(*change, *p));
        }
    }
}

void SymmetryEngine::geometryChanged()
{
    initGroupForColorVar(true);
    transformStrokes();
    obas1 = bas1;
    obas2 = bas2;
    if (m_ports.strokeStore)
        m_ports.strokeStore->redrawSilent();
}

void SymmetryEngine::emptyBuffer()
{
    logDebug("EMPTY BUFFER");
    if (!m_ports.strokeStore)
        return;
    m_ports.strokeStore->moveStrokesToPrevious();
    m_ports.strokeStore->setJustErased(true);
}

} // namespace rodozidi
