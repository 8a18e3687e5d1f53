/*
 * Runs the main run loop from Qt's event loop. A timeout runs the due work and sets the timer for
 * the next deadline; a wake only sets the timer anew, since new work may be due sooner.
 */
#include "platform/RunLoopDriver.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace rodozidi {

RunLoopDriver::RunLoopDriver()
    : m_context(std::make_unique<QObject>())
{
    RunLoop::main().bindToCurrentThread();
    // Owned by the context object as its Qt parent, so it is not deleted by hand.
    m_timer = new QTimer(m_context.get());
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_context.get(), [this] { turn(); });
    QObject* context = m_context.get();
    RunLoop::main().setWakeHandler([context, this] {
        // Queued to the context's thread, because Qt timers must be started and stopped on their
        // own thread. Calls still pending are dropped when the context is destroyed.
        QMetaObject::invokeMethod(context, [this] { rearm(); }, Qt::QueuedConnection);
    });
    rearm();
}

RunLoopDriver::~RunLoopDriver() { RunLoop::main().setWakeHandler(nullptr); }

void RunLoopDriver::turn()
{
    RunLoop::main().runDue();
    rearm();
}

void RunLoopDriver::rearm()
{
    const auto next = RunLoop::main().nextDeadline();
    if (!next) {
        m_timer->stop();
        return;
    }
    const double wait = std::max(0.0, *next - Clock::current().now());
    // A held clock does not reach later work by waiting: whoever moves it
    // runs what falls due, and new work wakes the driver.
    if (wait > 0 && Clock::current().held()) {
        m_timer->stop();
        return;
    }
    // Rounded up: 1.2 ms waits 2. Cut down to 1, the timer would fire before the deadline with
    // nothing due.
    m_timer->start(static_cast<int>(std::ceil(wait * 1000)));
}

} // namespace rodozidi
