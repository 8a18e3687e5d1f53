// How long the main loop goes without turning, for tests that run the
// program: a precise timer on the main thread notes the longest gap between
// its ticks while it runs. A step of the loop that decodes, parses or writes
// for a second shows as a gap of a second, whatever caused it.
//   latency start         starts (again) from nothing
//   latency report FILE   writes "longest_ms N", "over_100ms N" and
//                         "ticks N", one a line, and stops
#pragma once

#include <memory>
#include <string>

class QElapsedTimer;
class QTimer;

namespace rodozidi {

class LatencyProbe {
public:
    static constexpr int kTickMs = 5;
    // A step longer than this is one a person notices.
    static constexpr double kNoticedMs = 100;

    LatencyProbe();
    ~LatencyProbe();
    LatencyProbe(const LatencyProbe&) = delete;
    LatencyProbe& operator=(const LatencyProbe&) = delete;

    void start();
    void stop();
    bool running() const;
    // The longest gap beyond the tick itself, in milliseconds.
    double longestMs() const { return m_longestMs; }
    // Gaps longer than kNoticedMs.
    int stepsNoticed() const { return m_over; }
    int ticks() const { return m_ticks; }
    // The report's text.
    std::string report() const;

    // A script's "latency" line, its arguments after the command; false when
    // it does not read (the caller logs it).
    static bool scriptCommand(const std::string& arguments);

private:
    void tick();

    std::unique_ptr<QTimer> m_timer;
    std::unique_ptr<QElapsedTimer> m_clock;
    double m_lastMs { 0 };
    double m_longestMs { 0 };
    int m_over { 0 };
    int m_ticks { 0 };
};

} // namespace rodozidi
