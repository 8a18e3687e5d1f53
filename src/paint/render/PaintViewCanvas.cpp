/*
 * Works on the layers of a paint view through its engine: 3 is the opaque background page, 0 to 2
 * hold paint. It owns no picture state; colours, undo count and back end are read from the engine
 * at each call, so most operations still update the engine's fields when there is no back end. The
 * clear commands take a backup first and then call the engine's own erase, which differs by
 * engine.
 */
#include "paint/render/PaintViewCanvas.h"

#include "paint/render/PaintViewEngine.h"
#include "platform/core/Log.h"
#include "symmetry/PlaneGroupLists.h"

#include <algorithm>

namespace rodozidi {

PaintViewCanvas::PaintViewCanvas(PaintViewEngine& engine) : m_engine(engine) {}

const char* PaintViewCanvas::paperImage(int code)
{
    static const char* const names[] = { "White.png", "Linnen.png", "Linnen2.png", "Silver1.png", "Linnen3.png",
        "Gold1.png", "Gold2.png", "Gold3.png", "Gold4.png" };
    return code >= 0 && code <= 8 ? names[code] : nullptr;
}

Color PaintViewCanvas::pageColour() const
{
    // Without a master, or with a master that has no page colour yet, the stored colour is used.
    // Alpha is 1 either way.
    if (const RenderMaster* master = m_engine.master())
        if (auto c = master->backPageColor())
            return { c->r, c->g, c->b, 1 };
    return { m_engine.bred, m_engine.bgreen, m_engine.bblue, 1 };
}

void PaintViewCanvas::fillBackground(const Color& colour)
{
    if (RenderBackend* backend = m_engine.backend())
        backend->fillLayer(3, colour.r, colour.g, colour.b, 1);
}

// ---------------------------------------------------------------- background

void PaintViewCanvas::setBackColor(const Color& colour)
{
    // Stored before the fill and the relayout, so anything that reads the stored colour during
    // them gets the new one.
    m_engine.bred = colour.r;
    m_engine.bgreen = colour.g;
    m_engine.bblue = colour.b;
    fillBackground(colour);
    m_engine.forceDrawAnnotations();
    m_engine.relayout();
}

void PaintViewCanvas::restoreBackColor()
{
    RenderMaster* master = m_engine.master();
    if (!master)
        return;
    master->setBackPageColor(m_engine.bred, m_engine.bgreen, m_engine.bblue);
    master->setBackPagePattern(m_engine.backtexturenumb);
}

void PaintViewCanvas::resetBackground()
{
    m_engine.lastAnnotatedSym = -1;
    fillBackground(pageColour());
}

void PaintViewCanvas::setTexture(int code)
{
    RenderBackend* backend = m_engine.backend();
    // A code outside 0 to 8 has no image and leaves the back end's paper alone, but the number is
    // stored and the page filled all the same.
    if (const char* name = paperImage(code); name && backend)
        backend->setPaperTexture(name);
    m_engine.backtexturenumb = code;
    fillBackground({ m_engine.bred, m_engine.bgreen, m_engine.bblue, 1 });
    m_engine.forceDrawAnnotations();
    m_engine.relayout();
}

// ---------------------------------------------------------------- clears

void PaintViewCanvas::clearBack()
{
    logDebug("clear");
    m_engine.lastAnnotatedSym = -1;
    if (!m_engine.backend())
        return;
    fillBackground(pageColour());
    // Colour and alpha 0 make the paint layers transparent, so the page filled above shows
    // through. The undo count is not touched here.
    for (int layer = 2; layer >= 0; --layer)
        m_engine.backend()->fillLayer(layer, 0, 0, 0, 0);
}

void PaintViewCanvas::clearBackFull()
{
    logDebug("clear full");
    m_engine.lastAnnotatedSym = -1;
    const Color c = pageColour();
    if (RenderBackend* backend = m_engine.backend()) {
        backend->clearAll();
        fillBackground(c);
    }
    // The backups went with the full clear, so none may be counted.
    m_engine.undocount = 0;
}

void PaintViewCanvas::clearPaintLayers()
{
    if (RenderBackend* backend = m_engine.backend())
        for (int layer = 0; layer < 3; ++layer)
            backend->fillLayer(layer, 0, 0, 0, 0);
}

void PaintViewCanvas::finishErase()
{
    SymmetryEngine& sym = m_engine.symmetry();
    const int g = sym.group;
    // Group and grid are reset first, so setGroup starts from no group. The saved number is
    // written back afterwards, whatever setGroup leaves there.
    sym.group = kGroupNone;
    sym.designGrid = 0;
    sym.setGroup(g, false);
    sym.group = g;
    if (RenderDocumentStore* store = m_engine.documentStore())
        store->resetFile();
    m_engine.forceDrawAnnotations();
    m_engine.relayout();
    logDebug("----------------------------------");
}

void PaintViewCanvas::externalClear()
{
    if (m_engine.properties().geomode)
        return;
    m_engine.lastAnnotatedSym = -1;
    // With a finger down nothing is cleared, though the annotated symmetry has already been
    // forgotten.
    if (m_engine.activeTouches != 0)
        return;
    // The backup must come before the erase, or it would hold the emptied layers.
    m_engine.createBackup();
    m_engine.erase();
    if (RenderDocumentStore* store = m_engine.documentStore()) {
        store->emptyBuffer();
        store->setDesignMode();
    }
}

void PaintViewCanvas::conditionalClear()
{
    const RenderDocumentStore* store = m_engine.documentStore();
    if ((store && store->strokeCount() > 0) || m_engine.redrawInProcess)
        return;
    // Blocks a second conditional clear for as long as this one runs, including one called from
    // within the erase or the relayout.
    m_engine.redrawInProcess = true;
    m_engine.createBackup();
    m_engine.erase();
    m_engine.relayout();
    m_engine.redrawInProcess = false;
}

// ---------------------------------------------------------------- backups and read-back

void PaintViewCanvas::createBackup()
{
    if (RenderDocumentStore* store = m_engine.documentStore())
        store->backupTaken();
    // The count stops at 5: a backup taken at 5 gives min(6, 5) = 5.
    m_engine.undocount = std::min(m_engine.undocount + 1, 5);
    if (RenderBackend* backend = m_engine.backend())
        backend->createBackup();
}

RGBAImage PaintViewCanvas::layerImage(int layer)
{
    RenderBackend* backend = m_engine.backend();
    if (!backend || layer < 0 || layer > 3)
        return {};
    // Flushed before the read, so that brush work still waiting is in the picture.
    backend->flushBrush();
    return backend->readLayer(layer);
}

} // namespace rodozidi
