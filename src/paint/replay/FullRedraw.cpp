/*
 * Replays the stored strokes onto cleared layers, one replay at a time, away from the main thread.
 * A request passes accept, start raises the engine's in-process flag and blocks input, body draws
 * on the serial queue, and finish, posted back to the main thread, lowers both again. That one
 * flag also turns away further requests and holds back the callbacks given to whenIdle. Blocks
 * posted to the main thread hold a weak m_alive, while the queue's block holds a bare this, which
 * the destructor's wait keeps valid.
 */
#include "paint/replay/FullRedraw.h"

#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/render/MainThreadRelay.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RedrawProgress.h"
#include "pen/DynamicPen.h"
#include "platform/UserDefaults.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

#include <chrono>

namespace rodozidi {

namespace {

const char* kindName(FullRedraw::Kind kind)
{
    switch (kind) {
    case FullRedraw::Kind::Full: return "redraw";
    case FullRedraw::Kind::Silent: return "silent redraw";
    case FullRedraw::Kind::Film: return "film";
    }
    return "";
}

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

FullRedraw::FullRedraw(PaintDocumentStore& store)
    : m_store(store)
    , m_engine(store.engine())
    , m_queue(DispatchQueue::createSerial("rodozidiQueue"))
    , m_progress(std::make_unique<RedrawProgress>(store.engine(), store.master()))
    , m_alive(std::make_shared<FullRedraw*>(this))
{
    // The thread that makes the store is the main thread; later checks
    // from the queue must not claim the run loop.
    (void)isMainThread();
}

// The wait must come before any member goes, since the queued block works on this. A finish it has
// posted but not yet run later finds m_alive expired and does nothing.
FullRedraw::~FullRedraw() { m_queue->waitUntilIdle(); }

bool FullRedraw::inProcess() const { return m_engine.redrawInProcess; }

// Only tests and counts: the in-process flag is raised later by the caller, so nothing may come
// between the two that could let in a second request.
bool FullRedraw::accept(Kind kind, const char* name)
{
    if (inProcess()) {
        ++m_dropped;
        logDebug("%s requested while a replay runs: dropped", name);
        return false;
    }
    if (m_refusing) {
        ++m_dropped;
        logDebug("%s requested while the recovery offer is up: refused", name);
        return false;
    }
    (void)kind;
    return true;
}

void FullRedraw::redraw(const std::function<void()>& beforeReplay, std::function<void()> firstOnQueue)
{
    // The whole request is posted again rather than just its start, so the checks, the counters
    // and the progress views stay on the main thread.
    if (!isMainThread()) {
        std::weak_ptr<FullRedraw*> alive = m_alive;
        DispatchQueue::main().async([alive, beforeReplay, firstOnQueue = std::move(firstOnQueue)] {
            if (auto self = alive.lock())
                (*self)->redraw(beforeReplay, firstOnQueue);
        });
        return;
    }
    logDebug("redraw requested");
    // A dropped request still runs both callbacks, in their usual order and before returning, so a
    // load's work is not lost with the replay.
    if (!accept(Kind::Full, "redraw")) {
        if (beforeReplay)
            beforeReplay();
        // No replay owns the strokes: here, as it always was.
        if (firstOnQueue)
            firstOnQueue();
        return;
    }
    // Read once and passed on by value: changing createFilm later does not turn a running replay
    // into a film or back.
    const bool film = m_engine.properties().createFilm;
    if (!film) {
        m_progress->showSpinner();
    } else {
        // Set before start, because body takes its first step limit from filmSpeed().
        m_filmSpeed = RedrawProgress::storedFilmSpeed();
        std::weak_ptr<FullRedraw*> alive = m_alive;
        m_progress->showFilmPanel(m_filmSpeed, [alive](float v) {
            if (auto self = alive.lock())
                (*self)->filmSpeedChanged(v);
        });
    }
    // start goes first because it raises the flag that the watch condition tests; the other way
    // round the condition would already be false.
    start(Kind::Full, film, beforeReplay, std::move(firstOnQueue));
    m_progress->watch([this] { return inProcess(); });
}

void FullRedraw::redrawSilent()
{
    if (!isMainThread()) {
        std::weak_ptr<FullRedraw*> alive = m_alive;
        DispatchQueue::main().async([alive] {
            if (auto self = alive.lock())
                (*self)->redrawSilent();
        });
        return;
    }
    // Never a film, whatever createFilm says; finish leaves that property alone for this kind and
    // the group file is not written.
    if (!accept(Kind::Silent, "silent redraw"))
        return;
    m_progress->showSpinner();
    start(Kind::Silent, false);
    m_progress->watch([this] { return inProcess(); });
}

void FullRedraw::replay()
{
    logDebug("REPLAY");
    if (!accept(Kind::Film, "film"))
        return;
    if (DocumentMaster* master = m_store.master())
        master->configure();
    // The canvas stays empty and untouchable until the film starts.
    m_engine.redrawInProcess = true;
    m_engine.properties().fullBlock = true;
    ++m_accepted;
    weakClearScreen();
    m_engine.relayout();
    std::weak_ptr<FullRedraw*> alive = m_alive;
    // The flag is already up during these three seconds, so other requests are dropped. createFilm
    // is read when the wait ends, not when the command is given.
    DispatchQueue::main().asyncAfter(3.0, [alive] {
        if (auto self = alive.lock())
            (*self)->start(Kind::Film, (*self)->m_engine.properties().createFilm);
    });
}

// The pen is backed up before beforeReplay runs, so what that callback does to the pen is undone
// by finish. The film command is left out of both backup and restore; the two conditions must stay
// alike.
void FullRedraw::start(Kind kind, bool film, const std::function<void()>& beforeReplay,
                       std::function<void()> firstOnQueue)
{
    PaintViewProperties& p = m_engine.properties();
    if (kind != Kind::Film)
        ++m_accepted;
    m_engine.redrawInProcess = true;
    p.fullBlock = true;
    // The pen panel's pen stays the user's; each stroke brings a pen of its own.
    if (RenderMaster* master = m_engine.master(); master && kind != Kind::Film)
        if (DynamicPen* pen = master->dynamicPen())
            pen->backup();
    if (beforeReplay)
        beforeReplay();
    std::weak_ptr<FullRedraw*> alive = m_alive;
    m_queue->async([this, kind, film, alive, firstOnQueue = std::move(firstOnQueue)] {
        if (firstOnQueue && !m_abandoned)
            firstOnQueue();
        body(film);
        // Settings gathered before the factor returns to 1 still carry the one in force during the
        // replay, so the group is written first.
        if (kind == Kind::Full) {
            m_store.writeGroup();
            m_engine.compatibilityFactor = 1.0f;
        }
        DispatchQueue::main().async([alive, kind] {
            if (auto self = alive.lock())
                (*self)->finish(kind);
        });
    });
}

// Draws on whichever thread calls it: the queue from start, the caller's own from redrawCore. It
// leaves the flags alone, so they must be up before it is entered.
void FullRedraw::body(bool film)
{
    StrokeReplay& replay = m_store.strokeReplay();
    const bool metal = m_engine.isMetal();
    logDebug("redraw core (%s)", kindName(film ? Kind::Film : Kind::Full));
    logDebug("FILM SPEED %f", filmSpeed());
    const double started = secondsNow();
    logDebug("call redraw at %f", started);
    m_engine.clearBackFull();
    replay.stepCount = 0;
    replay.maxStepCount = StrokeReplay::filmStepLimit(metal, filmSpeed());
    ReplayStateBackup saved(m_engine, nullptr);
    m_engine.drawAnnotations();
    const auto& strokes = m_store.lists().strokes;
    // The strokes are used in place, so the list must not change during the loop. With 10 strokes
    // and a ring depth of 3, say, the last argument would be true for i = 7, 8 and 9; adding on
    // the left avoids an unsigned wrap when the list is shorter than the ring.
    for (std::size_t i = 0; i < strokes.size() && !m_abandoned; ++i) {
        // A slider move takes effect from the next stroke.
        replay.maxStepCount = StrokeReplay::filmStepLimit(metal, filmSpeed());
        // Only the last strokes' backups are still in the ring at the end;
        // the earlier ones would be pushed out again unseen.
        replay.redrawSingleStrokeSlow(strokes[i], film, i + StrokeReplay::kRingDepth >= strokes.size());
    }
    saved.restore();
    logDebug("UsedUp: %f", secondsNow() - started);
    if (!film)
        m_engine.relayout();
}

void FullRedraw::finish(Kind kind)
{
    PaintViewProperties& p = m_engine.properties();
    if (RenderMaster* master = m_engine.master(); master && kind != Kind::Film)
        if (DynamicPen* pen = master->dynamicPen())
            pen->restore();
    p.fullBlock = false;
    if (kind != Kind::Silent)
        p.createFilm = UserDefaults::standard().boolForKey("createFilm");
    m_engine.redrawInProcess = false;
    logDebug("%s finished", kindName(kind));
    // Loads that waited, one at a time: each starts a redraw of its own.
    while (!m_waiting.empty() && !inProcess()) {
        // Taken out of the list before it is called, since it may itself add a waiter. If it
        // starts a replay the flag goes up and the loop ends; the rest wait for that replay's
        // finish.
        auto next = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        next();
    }
}

// No finish is posted for this one, so the flags are lowered here as soon as body returns.
void FullRedraw::redrawCore()
{
    if (inProcess()) {
        logDebug("redraw core while a replay runs: refused");
        return;
    }
    PaintViewProperties& p = m_engine.properties();
    m_engine.redrawInProcess = true;
    p.fullBlock = true;
    body(p.createFilm);
    p.fullBlock = false;
    p.createFilm = UserDefaults::standard().boolForKey("createFilm");
    m_engine.redrawInProcess = false;
}

void FullRedraw::weakClearScreen() { m_engine.clearBackFull(); }

void FullRedraw::redrawIfNotDesignMode()
{
    if (UserDefaults::standard().boolForKey("design"))
        m_engine.relayout();
    else
        redraw();
}

void FullRedraw::annotationsIfDesignMode()
{
    if (!UserDefaults::standard().boolForKey("design"))
        return;
    m_engine.resetBackground();
    m_engine.drawAnnotations();
    m_engine.relayout();
}

void FullRedraw::redrawAnnotations() { m_engine.redrawAnnotations(); }

void FullRedraw::filmSpeedChanged(float value)
{
    // Atomic because the main thread writes it while body reads it on the queue before each
    // stroke.
    m_filmSpeed = static_cast<double>(value);
    RedrawProgress::storeFilmSpeed(value);
}

// When idle, the callback runs before this returns; otherwise callbacks run in the order they were
// added. The list has no lock, so this belongs to the main thread.
void FullRedraw::whenIdle(std::function<void()> then)
{
    if (!then)
        return;
    if (!inProcess()) {
        then();
        return;
    }
    m_waiting.push_back(std::move(then));
}

void FullRedraw::waitUntilIdle()
{
    // A finish may start a waiting load, whose replay is queued again; a
    // film still in its 3 s wait leaves nothing to wait for.
    for (int round = 0; round < 1000; ++round) {
        m_queue->waitUntilIdle();
        // Asked before draining, which would empty the answer. The first wait lets the queue post
        // its finish, the draining runs it, and the round limit ends a chain of loads that keeps
        // starting new ones.
        const bool posted = RunLoop::main().hasPosted();
        RunLoop::main().drainPosted();
        if (!inProcess() || !posted)
            return;
    }
}

} // namespace rodozidi
