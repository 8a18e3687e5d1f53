// A scripted session of the launched program, for tests that run it as a
// separate process (RODOZIDI_SCRIPT names the script file). One command a
// line, run in order on the main loop, each input event a frame apart.
// Points are the layout's canvas points (1024 x 768 on a tablet, 320 x 667
// on a phone; turned in portrait); input goes as Qt events into the window.
//   group N                   the symmetry group N (16 is P6m)
//   drag X0 Y0 X1 Y1 [STEPS]  a mouse stroke
//   tap X Y                   a mouse press and release
//   key NAME                  a key pressed and released: "Escape", "Ctrl+Z"
//   wheel X Y DX DY [MODS]    the mouse wheel turned DX, DY notches at a
//                             point (positive: away, left); MODS such as
//                             "Shift" or "Ctrl+Shift"
//   pinch X Y SCALE           a touchpad pinch at a point, to SCALE
//   rotate X Y DEGREES        a touchpad two-finger turn at a point
//   resize W H                the window's size in pixels (taller than wide
//                             is portrait)
//   speed FACTOR              the program's clock runs FACTOR times faster
//                             (1 to 100; once, as the first line): animations
//                             and delays end sooner
//   clock hold                the program's clock stops: every animation,
//                             timer, fade, display link and queue delay waits
//                             for the script to move it; each input event
//                             moves it a frame
//   clock release             it runs on from where it stood
//   advance SECONDS           moves the held clock on, a frame (1/60 s) at a
//                             time, running what falls due and drawing
//   frames N                  advance N/60 s
//   settle                    until no animation or redraw runs (at most
//                             2 s; with the clock held, animations are not
//                             waited for), the engine's queue has run what
//                             it held and shown it and no spinner shows (at
//                             most 20 s)
//   pause SECONDS             lets the program run that long (wall time)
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
#include <optional>
#include <string>
#include <vector>

class QEvent;
class QTimer;

namespace rodozidi {

class AppLauncher;
class ScriptClock;
class ScreenLook;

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

    // The commands, looked up by name; each handler gets the words after the
    // name, checked against the command's kinds, and says whether the line
    // is done (false: run it again on the next step).
    using Words = std::vector<std::string>;
    struct Command;
    static const std::vector<Command>& commands();
    static double numberOf(const std::string& word);
    bool runGroup(const Words& words, const std::string& line);
    bool runDrag(const Words& words, const std::string& line);
    bool runTap(const Words& words, const std::string& line);
    bool runKey(const Words& words, const std::string& line);
    bool runResize(const Words& words, const std::string& line);
    bool runSettle(const Words& words, const std::string& line);
    bool runPause(const Words& words, const std::string& line);
    bool runControls(const Words& words, const std::string& line);
    bool runTexts(const Words& words, const std::string& line);
    bool runFollow(const Words& words, const std::string& line);
    bool runAnswer(const Words& words, const std::string& line);
    bool runWait(const Words& words, const std::string& line);
    bool runLayers(const Words& words, const std::string& line);
    bool runOffer(const Words& words, const std::string& line);
    bool runScreenshot(const Words& words, const std::string& line);
    bool runSpeed(const Words& words, const std::string& line);
    bool runClock(const Words& words, const std::string& line);
    bool runAdvance(const Words& words, const std::string& line);
    bool runFrames(const Words& words, const std::string& line);
    bool runReset(const Words& words, const std::string& line);
    bool runMissing(const Words& words, const std::string& line);
    bool runMark(const Words& words, const std::string& line);
    bool runWheel(const Words& words, const std::string& line);
    bool runPinch(const Words& words, const std::string& line);
    bool runRotate(const Words& words, const std::string& line);
    bool runLatency(const Words& words, const std::string& line);
    bool runQuit(const Words& words, const std::string& line);

    // The program's clock under the script, installed when first asked for.
    ScriptClock& scriptClock();
    bool held() const;
    // Runs the main loop's work that is due by the (held) clock.
    void runFallenDue();
    // The first frame of the display's 60 Hz grid after `t`.
    static double nextFrame(double t);
    // Held: the clock moves a frame after an input event.
    void inputFrame();
    // Sends a mark through the engine's queue; engineBusy until it is back.
    void markEngineWork();
    bool engineBusy() const;
    // Held: moves the clock `seconds` on, a frame a step; false until there.
    bool advanceHeld(double seconds, const std::string& line);
    bool idle() const;
    bool settled();
    void readAppended();
    void mouse(int type, double x, double y);
    void key(const std::string& name);
    void touchpad(double x, double y, bool zoom, double value);
    void send(QEvent& event);
    void resize(int width, int height);
    void closeScreens();
    void writeLayers(const std::string& prefix);
    // One line a control: class, frame, enabled, reachable, state, label,
    // tab-separated `key=value` fields; a slider adds its thumb and track; a
    // target a view draws itself (a colour dot) is marked drawn, a drawn
    // wheel or dial adds the drag that turns it.
    void writeControls(const std::string& file);
    // The controls' and texts' looks on the screen as it is now.
    ScreenLook screenLook();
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
    // How long a settle waits for the engine's queue.
    double m_workUntil { 0 };
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<ScriptClock> m_clock;
    // Where an advance of the held clock ends, while one runs.
    std::optional<double> m_advanceTo;
    // Set when the engine's queue has run what it held at the settle's start.
    std::shared_ptr<bool> m_drained;
};

} // namespace rodozidi
