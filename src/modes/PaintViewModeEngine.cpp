/*
 * Carries the mode controls' requests to a paint view and, where drawings are concerned, to its
 * document store. Symmetry requests go to the view's symmetry engine, while view, pen and
 * local-symmetry settings are written into its properties. Store and geometry mode are optional:
 * without them the calls that need them do nothing or answer from values kept here. Many setters
 * only store a value, so a caller has to follow with the call that rebuilds or lays out.
 */
#include "modes/PaintViewModeEngine.h"

#include "paint/geometry/GeometryMode.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentLoader.h"
#include "paint/replay/PaintDocumentStore.h"

namespace rodozidi {

PaintViewModeEngine::PaintViewModeEngine(PaintViewEngine& view, PaintDocumentStore* store)
    : m_view(view)
    , m_store(store)
{
}

// Either flag is enough to refuse a change: a full block, or a stroke that is still being drawn.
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

// Without a store there is no drawing to replay, so the call does nothing; annotations and
// thumbnails follow the same rule.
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

// Sets the flag and no more. ModeControls::switchRosette() follows it with setGroup() or
// restoreFromRosette(), which act on the symmetry itself.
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

// Both flags are set before the view is laid out or its geometry is built, so that work sees the
// new mode. Switching off returns early and leaves sphereType and hypType as they were.
void PaintViewModeEngine::showDisc(bool on)
{
    PaintViewProperties& p = m_view.properties();
    p.showSphere = on;
    p.showHyperbolic = on;
    if (!on) {
        m_view.relayout();
        return;
    }
    // The type values must be in place before initGeometry() runs.
    p.sphereType = 0;
    p.hypType = 1;
    m_view.initGeometry();
}

// Clears the same two flags as showDisc(false), but without a relayout, since a document's own
// symmetry is shown next.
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

// ---------------------------------------------------------------- solids and the egg

void PaintViewModeEngine::setGroupForced(int group)
{
    SymmetryEngine& sym = m_view.symmetry();
    // Kept so that a refused change can be undone. From group 12 the field goes to -1 and then to
    // the requested group; if setGroup() leaves it at -1, it returns to 12 and the engine never
    // keeps an invalid number.
    const int old = sym.group;
    // Only the engine's field passes through -1; the group file gets the group.
    sym.group = -1;
    // With the field at -1, the requested group differs from the current one even when it is the
    // same group as before.
    sym.setGroup(group);
    if (sym.group == -1)
        sym.group = old;
}

int PaintViewModeEngine::colorVar() const { return m_view.symmetry().colorVar; }
// Writes the field directly, unlike setColorMode(), which goes through the symmetry engine's
// method.
void PaintViewModeEngine::setColorVar(int variant) { m_view.symmetry().colorVar = variant; }
int PaintViewModeEngine::sphereType() const { return m_view.properties().sphereType; }
void PaintViewModeEngine::setSphereType(int type) { m_view.properties().sphereType = type; }
void PaintViewModeEngine::setShowSphere(bool on) { m_view.properties().showSphere = on; }
void PaintViewModeEngine::initGeometry() { m_view.initGeometry(); }
void PaintViewModeEngine::stopAnimation() { m_view.stopAnimation(); }
// One frame of the solid: the solid view is composed by relayout.
void PaintViewModeEngine::startRendering() { m_view.relayout(); }
// Without a store the count is 0.
int PaintViewModeEngine::numbStrokes() const { return m_store ? m_store->strokeCount() : 0; }

// The store's values are the group file's and the ones a loaded drawing set.
int PaintViewModeEngine::eggRodureN() const { return m_store ? m_store->eggRodureN : m_eggRodureN; }
bool PaintViewModeEngine::eggDoubleDense() const { return m_store ? m_store->eggDoubleDense : m_eggDoubleDense; }

// Both copies are written. The getter prefers the store's value, and the member answers only when
// there is no store.
void PaintViewModeEngine::setEggRodureN(int n)
{
    m_eggRodureN = n;
    if (m_store)
        m_store->eggRodureN = n;
}

void PaintViewModeEngine::setEggDoubleDense(bool dense)
{
    m_eggDoubleDense = dense;
    if (m_store)
        m_store->eggDoubleDense = dense;
}

// ---------------------------------------------------------------- local symmetry

LocalSymmetrySettings PaintViewModeEngine::localSymmetry() const
{
    const PaintViewProperties& p = m_view.properties();
    // The values fill the struct by position, so their order must match the members of
    // LocalSymmetrySettings; several are bools, and a swap would still compile.
    return { p.localSymN, p.localSymSubN, p.localSymMir, p.localSymEdit, p.localSymFaint, p.localSymSnap,
             p.localSymChangeRad };
}

void PaintViewModeEngine::setLocalSymmetry(const LocalSymmetrySettings& s)
{
    // The lambda may run after this method has returned, so it holds a pointer to the view and its
    // own copy of the settings, not the reference parameter. The view has to outlive the wait.
    PaintViewEngine* view = &m_view;
    auto apply = [view, s] {
        // The properties are looked up when the change is applied, so a delayed change writes over
        // what the replay has put back.
        PaintViewProperties& p = view->properties();
        p.localSymN = s.n;
        p.localSymSubN = s.subN;
        p.localSymMir = s.mir;
        p.localSymEdit = s.edit;
        p.localSymFaint = s.faint;
        p.localSymSnap = s.snap;
        p.localSymChangeRad = s.changeRad;
    };
    // A replay holds the engine's local symmetry and puts its saved copy back
    // at the end: the user's change waits for it, or it would be lost.
    if (m_store && m_store->redrawInProcess())
        m_store->whenIdle(apply);
    else
        apply();
}

int PaintViewModeEngine::transformationCount() const { return m_view.transformationCount(); }

// ---------------------------------------------------------------- pen tools and geometry mode

int PaintViewModeEngine::brushType() const { return m_view.properties().brushType; }
void PaintViewModeEngine::setBrushType(int brush) { m_view.properties().brushType = brush; }
void PaintViewModeEngine::setEraseMode(bool on) { m_view.properties().eraseMode = on; }
void PaintViewModeEngine::setKalialpha(float radians) { m_view.properties().kalialpha = radians; }

// Numbers other than 0, 1 and 2 are ignored and the current layer stays.
void PaintViewModeEngine::setLayer(int layer)
{
    switch (layer) {
    case 0: return m_view.setLayer0();
    case 1: return m_view.setLayer1();
    case 2: return m_view.setLayer2();
    default: return;
    }
}

// Does nothing until a geometry mode is attached.
void PaintViewModeEngine::redrawGeoMode()
{
    if (m_geometry)
        m_geometry->redrawGeoMode();
}

// Switching on only sets the flag. Switching off also closes an open shape, provided one is being
// edited and a geometry mode is attached.
void PaintViewModeEngine::setGeometryMode(bool on)
{
    PaintViewProperties& p = m_view.properties();
    p.geometryMode = on;
    // Off also ends the shape being edited: its handles and chooser leave the
    // screen. geomode is cleared first, as ending a modal edit comes back here.
    if (!on && p.geomode && m_geometry) {
        // With the flag already false, the nested call made by exitGeoMode() skips this block, so
        // the exit and the relayout happen once.
        p.geomode = false;
        m_geometry->exitGeoMode();
        // Comes after the exit, so the new layout no longer includes the shape's handles.
        m_view.relayout();
    }
}

void PaintViewModeEngine::modalGeoMode()
{
    if (m_geometry)
        m_geometry->modalGeoMode();
}

} // namespace rodozidi
