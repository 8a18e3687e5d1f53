#include "app/LatencyProbe.h"

#include "platform/core/Log.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rodozidi {

LatencyProbe::LatencyProbe()
    : m_timer(std::make_unique<QTimer>())
    , m_clock(std::make_unique<QElapsedTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTickMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { tick(); });
}

LatencyProbe::~LatencyProbe() = default;

void LatencyProbe::start()
{
    m_longestMs = 0;
    m_over = 0;
    m_ticks = 0;
    m_clock->start();
    m_lastMs = 0;
    m_timer->start();
}

void LatencyProbe::stop()
{
    // The time since the last tick counts too: a step still running when the
    // report is asked for cannot be, but one that just ended can.
    if (running())
        tick();
    m_timer->stop();
}

bool LatencyProbe::running() const { return m_timer->isActive(); }

void LatencyProbe::tick()
{
    const double now = static_cast<double>(m_clock->nsecsElapsed()) / 1e6;
    const double gap = std::max(0.0, now - m_lastMs - kTickMs);
    m_lastMs = now;
    ++m_ticks;
    m_longestMs = std::max(m_longestMs, gap);
    if (gap > kNoticedMs)
        ++m_over;
}

std::string LatencyProbe::report() const
{
    std::ostringstream out;
    out << "longest_ms " << m_longestMs << "\nover_100ms " << m_over << "\nticks " << m_ticks << "\n";
    return out.str();
}

bool LatencyProbe::scriptCommand(const std::string& arguments)
{
    // One probe for the program's script, kept to the end (its timer must
    // not outlive the application object in a static's destructor).
    static LatencyProbe& probe = *new LatencyProbe;
    std::istringstream in(arguments);
    std::string verb;
    in >> verb;
    if (verb == "start") {
        probe.start();
        return true;
    }
    std::string file;
    if (verb != "report" || !(in >> file))
        return false;
    probe.stop();
    std::ofstream(file) << probe.report();
    logDebug("latency: %s", probe.report().c_str());
    return true;
}

} // namespace rodozidi
