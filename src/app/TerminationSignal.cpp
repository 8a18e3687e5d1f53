/*
 * Turns the first termination signal into one call of the given close function from the Qt event
 * loop. The handler only writes the signal's number to a non-blocking pipe; a socket notifier sees
 * the byte, and its lambda drains the pipe and runs the callback. Pipe and count are process-wide
 * because a signal handler receives no object.
 */
#include "app/TerminationSignal.h"

#include "platform/core/Log.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace rodozidi {

namespace {

constexpr int kSignals[] = { SIGTERM, SIGHUP, SIGINT };

int g_pipe[2] = { -1, -1 };
volatile std::sig_atomic_t g_count = 0;

extern "C" void onTerminationSignal(int signal)
{
    g_count = g_count + 1;
    if (g_count > 1) {
        // Asked twice: the person means it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is masked while its handler runs, so the raised one takes effect after this
        // return.
        return;
    }
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(std::function<void()> close) : m_close(std::move(close))
{
    // An open read end means another instance owns the pipe. This one then stays without a
    // notifier, which tells the destructor to leave the shared state alone.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        logWarning("Termination signals are not caught: a session's end counts as a crash");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        char byte = 0;
        while (::read(g_pipe[0], &byte, 1) > 0) {
        }
        if (m_closing)
            return;
        m_closing = true;
        logDebug("Signal %d: closing as the window's close does\n", static_cast<int>(byte));
        if (m_close)
            m_close();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    // The default actions return before the pipe closes, so the handler cannot write to a closed
    // descriptor.
    for (int signal : kSignals)
        ::signal(signal, SIG_DFL);
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_count = 0;
}

} // namespace rodozidi
