#include "paint/replay/UndoRedo.h"

#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/core/Log.h"

namespace rodozidi {

void UndoRedo::undo()
{
    PaintViewEngine& engine = m_store.engine();
    PaintViewProperties& p = engine.properties();
    DocumentStrokes& lists = m_store.lists();
    // The engine belongs to the replay until it has finished.
    if (engine.redrawInProcess) {
        logDebug("undo while a replay runs: refused");
        return;
    }
    DocumentMaster* master = m_store.master();
    if (p.geomode) {
        if (m_store.leaveShapeEditing)
            m_store.leaveShapeEditing();
        if (master)
            master->exitGeoMode();
        p.geomode = false;
    }
    if (master)
        master->emptyTrashSymbol();
    const bool clearedCanReturn = m_store.justerased && !lists.prevstrokes.empty();
    if (p.fullBlock || (!clearedCanReturn && lists.strokes.empty())) {
        finishUndo();
        return;
    }
    if (clearedCanReturn) {
        bringBackCleared();
        return;
    }
    lists.redostrokes.push_back(std::move(lists.strokes.back()));
    lists.strokes.pop_back();
    m_store.journal().writeUndo();
    if (restorePicture())
        finishUndo();
}

void UndoRedo::bringBackCleared()
{
    DocumentStrokes& lists = m_store.lists();
    lists.strokes = std::move(lists.prevstrokes);
    lists.prevstrokes.clear();
    lists.redostrokes.clear();
    // The clear started new files: the journal takes the strokes again,
    // without an undo line.
    m_store.journal().writeAllStrokes();
    m_store.justerased = false;
    m_store.engine().conditionalClear();
    m_store.redrawSilent();
}

bool UndoRedo::restorePicture()
{
    PaintViewEngine& engine = m_store.engine();
    --engine.undocount;
    if (engine.undocount >= 0) {
        if (!m_store.lists().strokes.empty())
            if (RenderBackend* backend = engine.backend())
                backend->restoreBackup();
        engine.relayout();
        return true;
    }
    // No valid backup left: the remaining strokes are replayed, and every
    // replayed stroke makes the ring valid again. The replay owns the engine
    // from its request on, so the checks come first.
    engine.undocount = 0;
    engine.conditionalClear();
    m_store.setDesignMode();
    m_store.redrawSilent();
    return false;
}

void UndoRedo::finishUndo()
{
    PaintViewEngine& engine = m_store.engine();
    engine.conditionalClear();
    m_store.setDesignMode();
    if (engine.isMetal())
        m_store.createThmb();
}

void UndoRedo::redo()
{
    PaintViewEngine& engine = m_store.engine();
    const PaintViewProperties& p = engine.properties();
    DocumentStrokes& lists = m_store.lists();
    if (p.fullBlock || p.geomode || engine.redrawInProcess || lists.redostrokes.empty())
        return;
    RenderMaster* master = engine.master();
    // The stroke draws with its own layer, pen and local symmetry; the
    // user's come back afterwards.
    ReplayStateBackup saved(engine, master ? master->dynamicPen() : nullptr);
    lists.strokes.push_back(std::move(lists.redostrokes.back()));
    lists.redostrokes.pop_back();
    m_store.strokeReplay().redrawSingleStrokeSlow(lists.strokes.back(), false);
    engine.relayout();
    m_store.writeStrokeData();
    if (engine.isMetal())
        m_store.createThmb();
    m_store.setDesignMode();
    saved.restore();
}

} // namespace rodozidi
