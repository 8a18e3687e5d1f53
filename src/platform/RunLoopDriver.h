// Lets the Qt event loop run our main run loop: a single-shot Qt timer is
// re-armed for the earliest due task, and posting from any thread wakes it.
#pragma once

#include <memory>

class QObject;
class QTimer;

namespace rodozidi {

class RunLoopDriver {
public:
    // Binds the main run loop to the calling (GUI) thread.
    RunLoopDriver();
    ~RunLoopDriver();
    RunLoopDriver(const RunLoopDriver&) = delete;
    RunLoopDriver& operator=(const RunLoopDriver&) = delete;

private:
    void turn();
    void rearm();

    std::unique_ptr<QObject> m_context;
    QTimer* m_timer { nullptr };
};

} // namespace rodozidi
