// A frame callback on the main run loop, on the 60 Hz grid of the clock
// (frame k fires at k/60 s), optionally every n-th frame. A frame that comes
// late (a slow render before it) is delivered once and says how many frames
// it stands for, so an animation stepped by frames keeps its time.
#pragma once

#include "platform/core/RunLoop.h"

#include <functional>
#include <memory>

namespace rodozidi {

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    static constexpr double kFrameRate = 60;
    using Callback = std::function<void(DisplayLink&)>;

    static std::shared_ptr<DisplayLink> create(Callback callback);
    ~DisplayLink();

    // Starts the frames; the run loop keeps the link alive until invalidate().
    void addToRunLoop();
    void invalidate();
    bool isRunning() const { return m_task != 0; }

    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Fire every n-th frame (n >= 1).
    void setFrameInterval(int n);
    int frameInterval() const { return m_frameInterval; }
    void setPreferredFramesPerSecond(int fps);

    // Time of the frame being delivered, and the time between frames.
    double timestamp() const { return m_timestamp; }
    double duration() const { return m_frameInterval / kFrameRate; }
    double targetTimestamp() const { return m_timestamp + duration(); }
    // How many of the link's frames have passed since the last one delivered,
    // or since the start or resume (1 when none was missed): an animation's
    // step of one frame is taken this many times.
    int framesElapsed() const { return m_framesElapsed; }

private:
    explicit DisplayLink(Callback callback) : m_callback(std::move(callback)) {}
    void armNext();
    void frame(double when);
    // Frames are counted from now on (a start, a resume, a new interval).
    void countFromNow();

    Callback m_callback;
    bool m_added { false };
    bool m_paused { false };
    int m_frameInterval { 1 };
    double m_timestamp { 0 };
    int m_framesElapsed { 1 };
    // The grid frame the next delivery counts from: the last one delivered,
    // or the one at the start or resume.
    double m_countFrom { 0 };
    RunLoop::TaskId m_task { 0 };
};

} // namespace rodozidi
