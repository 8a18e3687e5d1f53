// The full redraw: the layers cleared and every stored stroke replayed in
// order on the engine's serial queue "rodozidiQueue", with a spinner or, as
// a film, the drawing growing on screen with a film-speed slider; the silent
// variant for undo and lattice changes; the film command that replays the
// drawing 3 s after clearing the canvas.
//
// One replay at a time: a request finds redrawInProcess set and is dropped.
// The requesting main thread blocks input (fullBlock) and hands the engine to
// the queue; the finish, posted back to the main thread, restores the pen,
// unblocks input and runs the loads that waited. While the recovery offer is
// up every request is refused.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class DispatchQueue;
class PaintDocumentStore;
class PaintViewEngine;
class RedrawProgress;

class FullRedraw {
public:
    enum class Kind { Full, Silent, Film };

    explicit FullRedraw(PaintDocumentStore& store);
    // Waits for a replay still on the queue.
    ~FullRedraw();
    FullRedraw(const FullRedraw&) = delete;
    FullRedraw& operator=(const FullRedraw&) = delete;

    // Requests (main thread); they return at once.
    // `beforeReplay` runs on the main thread once the replay is accepted
    // and before it starts (at once when the request is dropped).
    // `firstOnQueue` runs on the engine's queue before the replay, while
    // input is blocked and nothing else touches the strokes (a loaded
    // drawing's journal rewrite: the main thread does not wait for it); a
    // dropped request runs it at once, after `beforeReplay`.
    void redraw(const std::function<void()>& beforeReplay = {}, std::function<void()> firstOnQueue = {});
    void redrawSilent();
    // The film command (replay of the main view controller).
    void replay();
    // The replay bodies, synchronous on the calling thread. redrawCore
    // called directly blocks input itself.
    void redrawCore();
    void weakClearScreen();
    void redrawIfNotDesignMode();
    void annotationsIfDesignMode();
    void redrawAnnotations();

    // The film-speed slider's action.
    void filmSpeedChanged(float value);
    double filmSpeed() const { return m_filmSpeed.load(); }
    // The progress views' timer (tick) and views.
    RedrawProgress& progress() { return *m_progress; }

    // Refused requests while the recovery offer is up.
    void setRefusing(bool refusing) { m_refusing = refusing; }
    bool refusing() const { return m_refusing; }
    bool inProcess() const;
    void whenIdle(std::function<void()> then);
    void waitUntilIdle();
    // The program ends: a replay still running stops after its stroke (the
    // journal files are not touched by it, so the drawing stays whole).
    void abandon() { m_abandoned = true; }
    DispatchQueue& queue() { return *m_queue; }
    // How many replays were accepted and how many dropped (tests, the log).
    int accepted() const { return m_accepted; }
    int dropped() const { return m_dropped; }

private:
    // The request's checks; false when it is dropped.
    bool accept(Kind kind, const char* name);
    // Blocks input, backs the pen up and queues the replay.
    void start(Kind kind, bool film, const std::function<void()>& beforeReplay = {},
               std::function<void()> firstOnQueue = {});
    // The replay body: clear, overlays, every stroke, the user's settings back.
    void body(bool film);
    // On the main thread after the queue's part.
    void finish(Kind kind);

    PaintDocumentStore& m_store;
    PaintViewEngine& m_engine;
    std::shared_ptr<DispatchQueue> m_queue;
    std::unique_ptr<RedrawProgress> m_progress;
    std::atomic<double> m_filmSpeed { 0 };
    bool m_refusing { false };
    int m_accepted { 0 };
    int m_dropped { 0 };
    std::vector<std::function<void()>> m_waiting;
    std::shared_ptr<FullRedraw*> m_alive;
    std::atomic<bool> m_abandoned { false };
};

} // namespace rodozidi
