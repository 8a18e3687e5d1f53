// A scripted session of the launched program, for tests that run it as a
// separate process (RODOZIDI_SCRIPT names the script file). One command a
// line, run in order on the main loop, each input event a frame apart:
//   group N                   the symmetry group N (16 is P6m)
//   drag X0 Y0 X1 Y1 [STEPS]  a mouse stroke in window points
//   answer yes|no             answers the recovery offer
//   wait                      until the intro has ended, no replay runs and
//                             no offer is open
//   offer                     until the recovery offer is open
//   screenshot FILE           the window as a PNG
//   layers PREFIX             layers 0 to 3 as PREFIX-<n>.rgba (raw
//                             premultiplied RGBA, row 0 first)
//   mark FILE                 writes FILE (the test knows the step is done)
//   quit                      ends the program
// Unknown or malformed lines are logged and skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class AppLauncher;
class Timer;

class LauncherScript {
public:
    // The script of RODOZIDI_SCRIPT, or null when it is not set or cannot be read.
    static std::unique_ptr<LauncherScript> fromEnvironment(AppLauncher& launcher);

    LauncherScript(AppLauncher& launcher, std::vector<std::string> lines);
    ~LauncherScript();
    // Starts the first command on the main loop.
    void start();

private:
    void step();
    // Runs the next line; false while a wait or the events of a drag are pending.
    bool runLine(const std::string& line);
    bool idle() const;
    void mouse(int type, double x, double y);
    void writeLayers(const std::string& prefix);

    AppLauncher& m_launcher;
    std::vector<std::string> m_lines;
    std::size_t m_next { 0 };
    // Mouse events of the drag in progress: (type, x, y).
    struct MouseStep {
        int type;
        double x, y;
    };
    std::vector<MouseStep> m_pending;
    std::shared_ptr<Timer> m_timer;
};

} // namespace rodozidi
