/*
 * Joins the paint engine to the drawing's stroke lists, its journal and the parts that redraw,
 * undo, load and recover, handing most calls straight to one of them. The engine reaches it
 * through two ports and a store pointer, given in the constructor and taken back in the
 * destructor. Its own work is to put off thumbnails until drawing pauses, to give the symmetry
 * engine checked access to stroke entries, and to gather the settings the journal's host must
 * supply. The controller is optional: without it group choices go to the engine and button updates
 * are dropped.
 */
#include "paint/replay/PaintDocumentStore.h"

#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentLoader.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/FullRedraw.h"
#include "paint/render/MainThreadRelay.h"
#include "paint/replay/RecoveryOffer.h"
#include "paint/replay/UndoRedo.h"
#include "platform/KeyStandIns.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Timer.h"

#include <algorithm>

namespace rodozidi {

// The parts receive this store while it is still being built, and FullRedraw asks it for engine
// and master at once, so those members must be set before the body runs. The engine gets the store
// pointer last, when the parts behind it exist.
PaintDocumentStore::PaintDocumentStore(PaintViewEngine& engine, DocumentMaster* master, PaintDocumentOptions options)
    : m_engine(engine)
    , m_master(master)
    , m_replay(engine)
    , m_alive(std::make_shared<DocumentMaster*>(master))
{
    engine.strokeStorePort().attach(this);
    engine.modeControlsPort().attach(this);
    m_journal = std::make_unique<DocumentJournal>(*this, options.documentsFolder, options.reporter);
    m_journal->setLogRecoveredTexts(!engine.isMetal());
    m_redraw = std::make_unique<FullRedraw>(*this);
    m_undoRedo = std::make_unique<UndoRedo>(*this);
    m_loader = std::make_unique<DocumentLoader>(*this);
    m_offer = std::make_unique<RecoveryOffer>(*this);
    engine.setDocumentStore(this);
}

PaintDocumentStore::~PaintDocumentStore()
{
    // First of all, because the pause timer's callback uses this.
    dropOwedThumbnail();
    // A quit does not wait for a long replay to draw what nobody will see.
    m_redraw->abandon();
    // After abandon the wait lasts at most for the work in hand, such as the current stroke,
    // because the replay loop tests the flag before each one.
    m_redraw->queue().waitUntilIdle();
    m_engine.strokeStorePort().detach(this);
    m_engine.modeControlsPort().detach(this);
    // Cleared only if it still points here, so a store that has since taken over is not unhooked.
    if (m_engine.documentStore() == this)
        m_engine.setDocumentStore(nullptr);
    // Ended by hand while the lists, journal and loader still exist. The redraw's destructor waits
    // for its queue once more, and work on that queue calls into this store.
    m_offer.reset();
    m_redraw.reset();
}

bool PaintDocumentStore::initStorageFile() { return m_journal->initStorageFile(); }

// ---------------------------------------------------------------- undo and redo

void PaintDocumentStore::undo() { m_undoRedo->undo(); }
void PaintDocumentStore::redo() { m_undoRedo->redo(); }

void PaintDocumentStore::installSwipes(View& touchView)
{
    auto swipe = [this, &touchView](SwipeDirections direction, const std::vector<QKeyCombination>& keys,
                                    void (PaintDocumentStore::*action)()) {
        // Acts on the end of the gesture only, so one swipe makes one step. The handler holds a
        // bare this, so the view must not deliver swipes after the store is gone.
        auto recognizer = std::make_shared<SwipeGestureRecognizer>([this, action](GestureRecognizer& r) {
            if (r.state() == GestureState::Ended)
                (this->*action)();
        });
        recognizer->direction = direction;
        recognizer->numberOfTouchesRequired = 3;
        recognizer->keyEquivalents = keys;
        touchView.addGestureRecognizer(recognizer);
    };
    swipe(SwipeDirection::Left, KeyStandIns::undo, &PaintDocumentStore::undo);
    swipe(SwipeDirection::Right, KeyStandIns::redo, &PaintDocumentStore::redo);
}

// ---------------------------------------------------------------- redraw and film

void PaintDocumentStore::redraw() { m_redraw->redraw(); }
void PaintDocumentStore::redrawSilent() { m_redraw->redrawSilent(); }
void PaintDocumentStore::redrawCore() { m_redraw->redrawCore(); }
void PaintDocumentStore::weakClearScreen() { m_redraw->weakClearScreen(); }
void PaintDocumentStore::replay() { m_redraw->replay(); }
bool PaintDocumentStore::createFilm() const { return m_engine.properties().createFilm; }
void PaintDocumentStore::setCreateFilm(bool film) { m_engine.properties().createFilm = film; }
void PaintDocumentStore::whenIdle(std::function<void()> then) { m_redraw->whenIdle(std::move(then)); }
// The order matters: a thumbnail cannot be taken while a replay runs, and only one already handed
// to the journal can be waited for. An owed picture is taken now rather than after its pause,
// unless the canvas is still busy.
void PaintDocumentStore::waitUntilIdle()
{
    m_redraw->waitUntilIdle();
    takeOwedThumbnail();
    m_journal->finishThumbnails();
}
void PaintDocumentStore::redrawIfNotDesignMode() { m_redraw->redrawIfNotDesignMode(); }
void PaintDocumentStore::annotationsIfDesignMode() { m_redraw->annotationsIfDesignMode(); }

// ---------------------------------------------------------------- loading and the recovery offer

void PaintDocumentStore::reconstructFromBothFiles(const std::optional<std::string>& groupText,
                                                  const std::string& strokeText)
{
    m_loader->reconstructFromBothFiles(groupText, strokeText);
}

void PaintDocumentStore::doRecoverFromGroup(const std::optional<std::string>& groupText,
                                            const std::string& strokeText)
{
    m_loader->doRecoverFromGroup(groupText, strokeText);
}

void PaintDocumentStore::loadAndReplay(const std::optional<std::string>& groupText, std::string strokeText,
                                       const std::function<void()>& beforeReplay)
{
    m_loader->loadAndReplay(groupText, std::move(strokeText), beforeReplay);
}

void PaintDocumentStore::requestForRecover() { m_offer->requestForRecover(); }
void PaintDocumentStore::doRecover() { m_offer->doRecover(); }
void PaintDocumentStore::dontRecover() { m_offer->dontRecover(); }

// ---------------------------------------------------------------- the engine's document store

void PaintDocumentStore::resetFile() { m_journal->resetFile(); }
void PaintDocumentStore::emptyBuffer() { m_engine.symmetry().emptyBuffer(); }
void PaintDocumentStore::setDesignMode() { m_engine.symmetry().setDesignMode(); }
void PaintDocumentStore::writeGroup() { m_journal->writeGroup(); }
void PaintDocumentStore::writeStrokeData() { m_journal->writeStrokeData(); }
// Long enough to fall between the strokes of someone drawing on.
constexpr double kThumbnailPause = 0.5;

// Splits the work in two: the group text is written now, the picture is only noted as owed. The
// note is a flag, so several strokes in a row owe a single picture.
void PaintDocumentStore::createThmb()
{
    if (!m_journal->thumbnailDue())
        return;
    // At once: a crash must not take a group change with it.
    m_journal->writeGroup();
    // The grab used to lay the screen out; a stroke's last segment waits for it.
    m_engine.relayout();
    m_thumbnailOwed = true;
    waitForDrawingPause();
}

// Each call starts the pause afresh. If thumbnails fall due at 0, 0.3 and 0.6 s, the first two
// timers are cancelled and one picture is taken at about 1.1 s. If the canvas is busy when the
// timer fires, another half second is waited.
void PaintDocumentStore::waitForDrawingPause()
{
    if (m_thumbnailPause)
        m_thumbnailPause->invalidate();
    m_thumbnailPause = Timer::scheduled(kThumbnailPause, false, [this](Timer&) {
        if (busyForThumbnail())
            waitForDrawingPause();
        else
            takeOwedThumbnail();
    });
}

// Animation counts only with the sphere shown; in the flat view it does not hold the picture back.
bool PaintDocumentStore::busyForThumbnail()
{
    return m_engine.properties().inStroke || redrawInProcess() || (showSphere() && animating());
}

// Reached from the pause timer and from waitUntilIdle, whichever comes first. While busy it leaves
// the debt standing; otherwise it clears the debt before the capture, so the other path finds
// nothing to take.
void PaintDocumentStore::takeOwedThumbnail()
{
    if (!m_thumbnailOwed || busyForThumbnail())
        return;
    dropOwedThumbnail();
    m_journal->createThmbPictureLater();
}

void PaintDocumentStore::dropOwedThumbnail()
{
    m_thumbnailOwed = false;
    if (m_thumbnailPause)
        m_thumbnailPause->invalidate();
}

// For callers that need the picture finished on return: it skips the due and busy tests, and
// cancels the owed picture because this one replaces it.
void PaintDocumentStore::createThmbNow()
{
    dropOwedThumbnail();
    m_journal->createThmb();
    // An older one still encoding is dropped when it is done; wait for that too.
    m_journal->finishThumbnails();
}

// ---------------------------------------------------------------- the symmetry engine's stroke store

std::vector<StrokeRecord>& PaintDocumentStore::listOf(SymmetryStrokeList list)
{
    // Strokes leaves the switch for the shared return below, so a value outside the enumeration
    // would also land on the current strokes.
    switch (list) {
    case SymmetryStrokeList::Redo: return m_lists.redostrokes;
    case SymmetryStrokeList::Previous: return m_lists.prevstrokes;
    case SymmetryStrokeList::Strokes: break;
    }
    return m_lists.strokes;
}

const std::vector<StrokeRecord>& PaintDocumentStore::listOf(SymmetryStrokeList list) const
{
    // The cast only lets both versions share one switch: the other overload changes nothing, and
    // the result is const again on return.
    return const_cast<PaintDocumentStore*>(this)->listOf(list);
}

std::size_t PaintDocumentStore::strokeCount(SymmetryStrokeList list) const { return listOf(list).size(); }

// Entries are counted as if a stroke were one flat row of fields, the header first and the samples
// after it. A stroke index past the end gives 0, so a loop over its entries simply does not run.
std::size_t PaintDocumentStore::entryCount(SymmetryStrokeList list, std::size_t stroke) const
{
    const auto& l = listOf(list);
    return stroke < l.size() ? l[stroke].fieldCount() : 0;
}

// Samples of the current layouts only: legacy points are document units in
// pairs, which the sample-wise re-mapping would only half reach.
std::optional<Point> PaintDocumentStore::pointEntry(SymmetryStrokeList list, std::size_t stroke,
                                                    std::size_t entry) const
{
    const auto& l = listOf(list);
    // The header test also protects the unsigned subtraction below from wrapping round to a huge
    // offset.
    if (stroke >= l.size() || l[stroke].isLegacy() || entry < StrokeRecord::kHeaderFields)
        return std::nullopt;
    const std::size_t offset = entry - StrokeRecord::kHeaderFields;
    const auto& samples = l[stroke].samples;
    // Only the first field of a sample names a point. If the header had 10 fields and a sample 4,
    // entry 18 would give offset 8 and sample 2, while entry 19 would leave a remainder and give
    // nothing.
    if (offset % StrokeRecord::kSampleFields != 0 || offset / StrokeRecord::kSampleFields >= samples.size())
        return std::nullopt;
    const StrokeSample& s = samples[offset / StrokeRecord::kSampleFields];
    return Point { s.x, s.y };
}

void PaintDocumentStore::setPointEntry(SymmetryStrokeList list, std::size_t stroke, std::size_t entry, Point p)
{
    // pointEntry serves as the check here, so the index sum below needs no tests of its own; an
    // entry that is not a point is ignored. Only x and y change, and the sample's other fields
    // keep their values.
    if (!pointEntry(list, stroke, entry))
        return;
    StrokeSample& s = listOf(list)[stroke].samples[(entry - StrokeRecord::kHeaderFields) / StrokeRecord::kSampleFields];
    s.x = p.x;
    s.y = p.y;
}

std::optional<SymmetryRecord> PaintDocumentStore::symmetryRecord(SymmetryStrokeList list, std::size_t stroke) const
{
    const auto& l = listOf(list);
    // Fewer than two values count as no record at all.
    if (stroke >= l.size() || l[stroke].isLegacy() || l[stroke].symmetryRecord.size() < 2)
        return std::nullopt;
    SymmetryRecord r {};
    const auto& values = l[stroke].symmetryRecord;
    // The stored length may differ from the fixed one: a shorter record leaves the remaining
    // places at their initial value, and a longer one is cut off.
    std::copy_n(values.begin(), std::min(values.size(), r.size()), r.begin());
    return r;
}

void PaintDocumentStore::setSymmetryRecord(SymmetryStrokeList list, std::size_t stroke, const SymmetryRecord& record)
{
    auto& l = listOf(list);
    // The stored record takes the full fixed length, however short it was before; a stroke index
    // out of range is ignored.
    if (stroke < l.size())
        l[stroke].symmetryRecord.assign(record.begin(), record.end());
}

// The earlier previous strokes are replaced, not added to. A vector that has been moved from has
// no guaranteed content, hence the clear; the redo list goes too, so nothing of the old drawing is
// left to redo.
void PaintDocumentStore::moveStrokesToPrevious()
{
    m_lists.prevstrokes = std::move(m_lists.strokes);
    m_lists.strokes.clear();
    m_lists.redostrokes.clear();
}

// ---------------------------------------------------------------- mode controls

bool PaintDocumentStore::designModeOn() const { return UserDefaults::standard().boolForKey("design"); }

// With a controller the choice goes through it instead of straight to the engine; without one the
// engine is set here.
void PaintDocumentStore::selGroupNr(int group)
{
    if (m_master)
        m_master->selGroupNr(group);
    else
        m_engine.symmetry().setGroup(group);
}

// The design-mode buttons are the main thread's, also when a replay on the
// queue rewrites the group file.
void PaintDocumentStore::toMaster(std::function<void(DocumentMaster&)> work)
{
    if (!m_master)
        return;
    // Guards against work that runs after the store is gone: m_alive dies with the store and the
    // work is then skipped. It wraps only the pointer and does not own the controller, so the null
    // test above must come before the double dereference.
    std::weak_ptr<DocumentMaster*> alive = m_alive;
    onMainThread([alive, work = std::move(work)] {
        if (auto master = alive.lock())
            work(**master);
    });
}

void PaintDocumentStore::groupFilter(int designGrid)
{
    toMaster([designGrid](DocumentMaster& m) { m.designGroupFilter(designGrid); });
}

void PaintDocumentStore::enableDesignMode()
{
    toMaster([](DocumentMaster& m) { m.enableDesignMode(); });
}

void PaintDocumentStore::disableDesignMode()
{
    toMaster([](DocumentMaster& m) { m.disableDesignMode(); });
}

void PaintDocumentStore::setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                                             bool squareRosettes, int texture)
{
    // Filled by position, so the arguments must stay in the order of GroupHandOff's fields. The
    // engine is set first and also without a controller; the controls only follow.
    const GroupHandOff handOff { group, colorVariant, sphere, rosetteMir, rosetteN, squareRosettes, texture };
    DocumentLoader::applySymmetry(m_engine, handOff);
    if (m_master)
        m_master->showDocumentSymmetry(handOff);
}

// ---------------------------------------------------------------- the journal's host

bool PaintDocumentStore::eggShown() const
{
    const PaintViewProperties& p = m_engine.properties();
    // The controller's egg switch alone is not enough: in the flat or hyperbolic view the drawing
    // is not stored as an egg. The null test stands before the call that needs the controller.
    return m_engine.isMetal() && m_master && m_master->reallyEgg() && p.showSphere && !p.showHyperbolic;
}

// A copy of the engine's present state. A new document setting needs a line here, or it keeps the
// default of DocumentSettings whatever the engine holds. The version is the store's own here;
// groupSettings replaces it.
DocumentSettings PaintDocumentStore::documentSettings() const
{
    const SymmetryEngine& sym = m_engine.symmetry();
    const PaintViewProperties& p = m_engine.properties();
    DocumentSettings d;
    d.storageVersion = storageVersion;
    d.compatibilityFactor = m_engine.compatibilityFactor;
    d.bred = m_engine.bred;
    d.bgreen = m_engine.bgreen;
    d.bblue = m_engine.bblue;
    d.backtexturenumb = m_engine.backtexturenumb;
    d.shear = sym.shear;
    d.squeeze = sym.squeeze;
    d.squareRosettes = sym.squareRosettes;
    d.designGrid = static_cast<int>(sym.designGrid);
    d.emboss = p.emboss;
    d.embossPhong = p.embossPhong;
    d.embossSensivity = p.embossSensivity;
    d.embossDepth = p.embossDepth;
    d.embossSource = p.embossSource;
    d.embossX = p.embossX;
    d.embossY = p.embossY;
    d.embossGravity = p.embossGravity;
    return d;
}

GroupSettings PaintDocumentStore::groupSettings()
{
    const SymmetryEngine& sym = m_engine.symmetry();
    const PaintViewProperties& p = m_engine.properties();
    GroupSettings s;
    s.group = sym.group;
    s.colorVar = sym.colorVar;
    s.rosetteN = sym.rosetteN;
    s.rosetteMir = sym.rosetteMir;
    // The view flags, hyperbolic variant, egg and sphere type are folded into one value; eggShown
    // has already ruled out an egg in the other views.
    s.sphereCode = sphereCodeFor(p.showSphere, p.showHyperbolic, p.hypVar, eggShown(), p.sphereType);
    // The egg's density is the controller's (its density button); without
    // one, what the last loaded drawing said.
    s.eggRodureN = m_master ? m_master->eggRodureN() : eggRodureN;
    s.eggDoubleDense = m_master ? m_master->eggDoubleDense() : eggDoubleDense;
    s.document = documentSettings();
    // What is written now is the current version, whatever was read.
    s.document.storageVersion = kCurrentStorageVersion;
    return s;
}

// Reads the same stored default as designModeOn and the redraw's design checks, so they cannot
// disagree.
bool PaintDocumentStore::designDefault() { return UserDefaults::standard().boolForKey("design"); }
void PaintDocumentStore::whoAmI(bool design) { m_engine.symmetry().whoAmI(design); }
bool PaintDocumentStore::redrawInProcess() { return m_engine.redrawInProcess; }
bool PaintDocumentStore::showSphere() { return m_engine.properties().showSphere; }
bool PaintDocumentStore::animating() { return m_engine.properties().animating; }

QImage PaintDocumentStore::thumbnailPicture()
{
    const GrabResult grab
        = m_engine.properties().showSphere ? m_engine.glToUIImageThumbSphere() : m_engine.glToUIImageThumb();
    // A failed grab gives a null image, which the caller has to expect.
    if (!grab.ok())
        return {};
    // Rows are taken as packed, four bytes a pixel: a picture 200 wide has rows of 800 bytes.
    const QImage wrapped(grab.image.pixels.data(), grab.image.width, grab.image.height, grab.image.width * 4,
        QImage::Format_RGBA8888_Premultiplied);
    // The wrapper only borrows the pixels, which go with grab at the end of this method; the deep
    // copy gives the caller an image of its own.
    return wrapped.copy();
}

void PaintDocumentStore::relayout() { m_engine.relayout(); }

} // namespace rodozidi
