// A desktop session that ends sends SIGTERM (a terminal that closes,
// SIGHUP; Ctrl+C, SIGINT): the program takes it as the window being closed,
// saves and leaves cleanly, so the next start sees no crash. The signal
// only writes a byte to a pipe; the main loop does the rest.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace rodozidi {

class TerminationSignal {
public:
    // `close` runs once on the main thread at the first signal; a second
    // signal while it runs ends the program at once.
    explicit TerminationSignal(std::function<void()> close);
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    std::function<void()> m_close;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_closing { false };
};

} // namespace rodozidi
