// A scripted session of the launched program, for tests that run it as a
// separate process (RODOZIDI_SCRIPT names the script file). One command a
// line, run in order on the main loop, each input event a frame apart.
// Points are the layout's canvas points (1024 x 768 on a tablet, 320 x 667
// on a phone; turned in portrait); input goes as Qt events into the window.
//   group N                   the symmetry group N (16 is P6m)
//   drag X0 Y0 X1 Y1 [STEPS]  a mouse stroke
//   tap X Y                   a mouse press and release
//   key NAME                  a key pressed and released: "Escape", "Ctrl+Z"
//   resize W H                the window's size in pixels (taller than wide
//                             is portrait)
//   speed FACTOR              the program's clock runs FACTOR times faster
//                             (1 to 100; once, as the first line): animations
//                             and delays end sooner
//   settle                    until no animation or redraw runs, the
//                             engine's queue has run what it held and shown
//                             it (at most 2 s), and no spinner shows (at
//                             most 20 s)
//   pause SECONDS             lets the program run that long
//   controls FILE             the visible, interactive controls of the view
//                             tree, one a line (see writeControls)
//   texts FILE                every text shown, one a line (see
//                             writeTexts)
//   follow                    after the last line, reads what is appended to
//                             the script file (a test drives the program
//                             step by step); ends with quit
//   answer yes|no             answers the recovery offer
//   wait                      until the intro has ended, no replay runs and
//                             no offer is open
//   offer                     until the recovery offer is open
//   screenshot FILE           the window as a PNG
//   layers PREFIX             layers 0 to 3 as PREFIX-<n>.rgba (raw
//                             premultiplied RGBA, row 0 first)
//   reset                     closes what a person closes to get back to
//                             the main screen: dialogs and menus (as
//                             Escape), the gallery, the book, the tool menu, the
//                             presets panel, the tool column, the phone's
//                             side boxes; the drawing, pen and mode stay
//   missing FILE              what the program asked the bundle for and did
//                             not get, one a line ("image X.png", "string
//                             de:Key", "page X.html", "file X.pdf"); empty
//                             when nothing was missing
//   latency start|report FILE the main loop's longest step (LatencyProbe)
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
    // The file the lines came from, read up to `offset`: `follow` reads on.
    void setSource(const std::string& path, std::size_t offset);
    ~LauncherScript();
    // Starts the first command on the main loop.
    void start();

private:
    void step();
    // Runs the next line; false while a wait or the events of a drag are pending.
    bool runLine(const std::string& line);
    bool idle() const;
    bool settled();
    void readAppended();
    void mouse(int type, double x, double y);
    void key(const std::string& name);
    void resize(int width, int height);
    void closeScreens();
    void writeLayers(const std::string& prefix);
    // One line a control: class, frame, enabled, reachable, state, label,
    // tab-separated `key=value` fields; a slider adds its thumb and track; a
    // target a view draws itself (a colour dot) is marked drawn, a drawn
    // wheel or dial adds the drag that turns it.
    void writeControls(const std::string& file);
    // Every text shown (labels, text views, button and segment titles), one
    // a line with its class and place in the tree.
    void writeTexts(const std::string& file);

    AppLauncher& m_launcher;
    std::vector<std::string> m_lines;
    std::size_t m_next { 0 };
    // Mouse events of the drag in progress: (type, x, y).
    struct MouseStep {
        int type;
        double x, y;
    };
    std::vector<MouseStep> m_pending;
    std::string m_path;
    std::size_t m_offset { 0 };
    bool m_follow { false };
    bool m_fast { false };
    // A settle or pause in progress: when it gives up or ends (seconds of
    // the monotonic clock), 0 when none runs.
    double m_until { 0 };
    std::shared_ptr<Timer> m_timer;
    // Set when the engine's queue has run what it held at the settle's start.
    std::shared_ptr<bool> m_drained;
};

} // namespace rodozidi
