#include "modes/PaintViewModeEngine.h"

#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentLoader.h"
#include "paint/replay/PaintDocumentStore.h"

namespace rodozidi {

PaintViewModeEngine::PaintViewModeEngine(PaintViewEngine& view, PaintDocumentStore* store)
    : m_view(view)
    , m_store(store)
{
}

bool PaintViewModeEngine::blocked() const
{
    const PaintViewProperties& p = m_view.properties();
    return p.fullBlock || p.inStroke;
}

int PaintViewModeEngine::group() const { return m_view.symmetry().group; }
long PaintViewModeEngine::designGrid() const { return static_cast<long>(m_view.symmetry().designGrid); }
int PaintViewModeEngine::hypVar() const { return m_view.properties().hypVar; }
bool PaintViewModeEngine::rosetteMir() const { return m_view.symmetry().rosetteMir; }

void PaintViewModeEngine::setGroup(int group) { m_view.symmetry().setGroup(group); }
void PaintViewModeEngine::setColorMode(int variant) { m_view.symmetry().setColorMode(variant); }
void PaintViewModeEngine::setHypMode(int variant) { m_view.symmetry().setHypMode(variant); }

void PaintViewModeEngine::redrawIfNotDesignMode()
{
    if (m_store)
        m_store->redrawIfNotDesignMode();
}

void PaintViewModeEngine::annotationsIfDesignMode()
{
    if (m_store)
        m_store->annotationsIfDesignMode();
}

void PaintViewModeEngine::relayout() { m_view.relayout(); }

void PaintViewModeEngine::createThmb()
{
    if (m_store)
        m_store->createThmb();
}

void PaintViewModeEngine::setRosetteMode(bool on) { m_view.symmetry().rosetteMode = on; }
void PaintViewModeEngine::setRosetteValues(bool mirrors, int order) { m_view.symmetry().setRosetteValues(mirrors, order); }
void PaintViewModeEngine::restoreFromRosette() { m_view.symmetry().restoreFromRosette(); }
void PaintViewModeEngine::setSquareRosettes(bool square) { m_view.symmetry().squareRosettes = square; }

void PaintViewModeEngine::setDesignMode() { m_view.symmetry().setDesignMode(); }
void PaintViewModeEngine::readjustSymmetries() { m_view.symmetry().readjustSymmetries(); }

void PaintViewModeEngine::writeFullData()
{
    if (m_store)
        m_store->journal().writeFullData();
}

void PaintViewModeEngine::setToPreviousGroup() { m_view.symmetry().setToPreviousGroup(); }

void PaintViewModeEngine::showDisc(bool on)
{
    PaintViewProperties& p = m_view.properties();
    p.showSphere = on;
    p.showHyperbolic = on;
    if (!on) {
        m_view.relayout();
        return;
    }
    p.sphereType = 0;
    p.hypType = 1;
    m_view.initGeometry();
}

void PaintViewModeEngine::clearViewFlags()
{
    PaintViewProperties& p = m_view.properties();
    p.showSphere = false;
    p.showHyperbolic = false;
}

void PaintViewModeEngine::setLocalSymMode(bool on) { m_view.properties().localSymMode = on; }

void PaintViewModeEngine::applyDocumentSymmetry(const GroupHandOff& handOff)
{
    DocumentLoader::applySymmetry(m_view, handOff);
}

} // namespace rodozidi
