// The document of a paint view and everything that keeps it: the three
// stroke lists, the journal on disk, the replay of stored strokes, undo and
// redo, the full redraw and the film, loading a drawing and the recovery
// offer at start. One per paint view; it is the view's document store, the
// stroke input's document, the symmetry engine's stroke store and mode
// controls, and the journal's host.
//
// Threads: everything here is called on the main thread. A full redraw or a
// film replays on the engine's serial queue "rodozidiQueue"; from the moment
// it is requested until its finish runs on the main thread the engine
// belongs to that queue, input is blocked (fullBlock), undo and redo are
// refused and loads wait.
#pragma once

#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentReader.h"
#include "paint/input/StrokeInputPorts.h"
#include "paint/render/RenderPorts.h"
#include "paint/replay/StrokeReplay.h"
#include "symmetry/GroupSwitchPorts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class DocumentLoader;
class DocumentMaster;
class FullRedraw;
class PaintViewEngine;
class RecoveryOffer;
class Timer;
class UndoRedo;
class View;

struct PaintDocumentOptions {
    // Empty: the platform's documents folder.
    std::string documentsFolder;
    // Null: failures go to the log.
    DocumentFailureReporter* reporter { nullptr };
};

class PaintDocumentStore final : public RenderDocumentStore,
                                 public StrokeInputDocument,
                                 public SymmetryStrokeStore,
                                 public SymmetryModeControls,
                                 public DocumentJournalHost {
public:
    // Becomes the engine's document store and its symmetry engine's stroke
    // store and mode controls; the master may be null.
    PaintDocumentStore(PaintViewEngine& engine, DocumentMaster* master = nullptr, PaintDocumentOptions options = {});
    ~PaintDocumentStore() override;
    PaintDocumentStore(const PaintDocumentStore&) = delete;
    PaintDocumentStore& operator=(const PaintDocumentStore&) = delete;

    PaintViewEngine& engine() { return m_engine; }
    DocumentMaster* master() const { return m_master; }
    DocumentJournal& journal() { return *m_journal; }
    DocumentStrokes& lists() { return m_lists; }
    StrokeReplay& strokeReplay() { return m_replay; }
    FullRedraw& fullRedraw() { return *m_redraw; }
    RecoveryOffer& recoveryOffer() { return *m_offer; }
    // The stroke input's pinch flag, for the film's lattice refresh.
    void setPinchProbe(std::function<bool()> inPinch) { m_replay.inPinch = std::move(inPinch); }

    // --- document state
    bool justerased { false };
    int storageVersion { kCurrentStorageVersion };
    // The egg's density of the last loaded drawing, written back when no
    // master holds the egg's own.
    int eggRodureN { 10 };
    bool eggDoubleDense { false };

    // The engine's document values as a group text keeps them.
    DocumentSettings documentSettings() const;

    // --- the journal at start (initStorageFile): true when a new document
    // was started, false when the recovery offer is shown.
    bool initStorageFile();

    // --- undo and redo
    // Shape editing ends before an undo takes the shape off (set by
    // geometry mode; the master hears exitGeoMode as well).
    std::function<void()> leaveShapeEditing;
    void undo();
    void redo();
    // Three-finger swipes (left: undo, right: redo) with their desktop keys,
    // installed on the view that takes the canvas touches.
    void installSwipes(View& touchView);

    // --- full redraw and film
    void redraw();
    void redrawSilent();
    void redrawCore();
    void weakClearScreen();
    // The film command: the canvas cleared, the drawing replayed as a film
    // 3 s later; ignored while a redraw runs.
    void replay();
    bool createFilm() const;
    void setCreateFilm(bool film);
    // Runs `then` on the main thread once no redraw or film runs (at once
    // when none does).
    void whenIdle(std::function<void()> then);
    // Blocks until the queued replays have run and their finish is done, and
    // the thumbnails taken so far are on disk.
    void waitUntilIdle();

    // --- loading
    void reconstructFromBothFiles(const std::optional<std::string>& groupText, const std::string& strokeText);
    void doRecoverFromGroup(const std::optional<std::string>& groupText, const std::string& strokeText);
    // The load and replay whose stroke text is read on the engine's queue
    // (DocumentLoader::loadAndReplay).
    void loadAndReplay(const std::optional<std::string>& groupText, std::string strokeText,
                       const std::function<void()>& beforeReplay = {});

    // --- recovery offer
    void requestForRecover() override;
    void doRecover();
    void dontRecover();

    // --- RenderDocumentStore and StrokeInputDocument
    int strokeCount() const override { return static_cast<int>(m_lists.strokes.size()); }
    void resetFile() override;
    void emptyBuffer() override;
    void setDesignMode() override;
    void writeGroup() override;
    void redrawIfNotDesignMode() override;
    void annotationsIfDesignMode() override;
    void backupTaken() override { justerased = false; }
    void dropPreviousStrokes() override { m_lists.prevstrokes.clear(); }
    void clearRedoStrokes() override { m_lists.redostrokes.clear(); }
    void addStroke(const StrokeRecord& record) override { m_lists.strokes.push_back(record); }
    void writeStrokeData() override;
    // The group file now; the thumbnail once drawing pauses, encoded and
    // written on a worker: rendering it at every stroke end would make the
    // frame after the stroke late.
    void createThmb() override;
    // The thumbnail on disk when it returns (going to the background).
    void createThmbNow();
    // The picture createThmb owes, taken now when nothing keeps the engine busy.
    void takeOwedThumbnail();

    // --- SymmetryStrokeStore
    std::size_t strokeCount(SymmetryStrokeList list) const override;
    std::size_t entryCount(SymmetryStrokeList list, std::size_t stroke) const override;
    std::optional<Point> pointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry) const override;
    void setPointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry, Point p) override;
    std::optional<SymmetryRecord> symmetryRecord(SymmetryStrokeList list, std::size_t stroke) const override;
    void setSymmetryRecord(SymmetryStrokeList list, std::size_t stroke, const SymmetryRecord& record) override;
    void moveStrokesToPrevious() override;
    void setJustErased(bool erased) override { justerased = erased; }

    // --- SymmetryModeControls (the design-mode buttons live with the master)
    bool designModeOn() const override;
    void selGroupNr(int group) override;
    void showAllGroups() override { groupFilter(0); }
    void hideNonSquareGroups() override { groupFilter(1); }
    void hideNonTriangleGroups() override { groupFilter(2); }
    void hideNonSqueezablePGroups() override { groupFilter(3); }
    void hideNonShearableGroups() override { groupFilter(4); }
    void hideNonSqueezableCGroups() override { groupFilter(5); }
    void enableDesignMode() override;
    void disableDesignMode() override;
    void setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                             bool squareRosettes, int texture) override;

    // --- DocumentJournalHost
    GroupSettings groupSettings() override;
    bool designDefault() override;
    void whoAmI(bool design) override;
    const std::vector<StrokeRecord>& strokes() override { return m_lists.strokes; }
    bool redrawInProcess() override;
    bool showSphere() override;
    bool animating() override;
    QImage thumbnailPicture() override;
    void relayout() override;

private:
    std::vector<StrokeRecord>& listOf(SymmetryStrokeList list);
    const std::vector<StrokeRecord>& listOf(SymmetryStrokeList list) const;
    void groupFilter(int designGrid);
    // The master's part, on the main thread (the queue's group rewrite
    // reaches the design-mode buttons too).
    void toMaster(std::function<void(DocumentMaster&)> work);
    // The egg view as the group file names it (never with OpenGL ES).
    bool eggShown() const;
    // A stroke or a redraw under way, or the ball turning: no thumbnail yet.
    bool busyForThumbnail();
    void waitForDrawingPause();
    void dropOwedThumbnail();

    PaintViewEngine& m_engine;
    DocumentMaster* m_master;
    DocumentStrokes m_lists;
    StrokeReplay m_replay;
    std::unique_ptr<DocumentJournal> m_journal;
    std::unique_ptr<FullRedraw> m_redraw;
    std::unique_ptr<UndoRedo> m_undoRedo;
    std::unique_ptr<DocumentLoader> m_loader;
    std::unique_ptr<RecoveryOffer> m_offer;
    std::shared_ptr<DocumentMaster*> m_alive;
    bool m_thumbnailOwed { false };
    std::shared_ptr<Timer> m_thumbnailPause;
};

} // namespace rodozidi
