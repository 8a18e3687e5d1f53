// A walk through the running program as a person makes it: the real program
// is started as a process (tablet layout and --phone) and driven through its
// script file with taps and drags on the window. From the main screen every
// control on the screen is tapped (a slider's thumb is dragged) and the walk
// checks that something a person can see changed: the window's pixels, the
// control's own state, or the screen (a panel, menu or page opened). A tap
// that opens a screen is followed there, up to a depth, so the tool column,
// the tool menu's tabs and pages, the mode panels, the export menu, the
// gallery and the other panels are reached by taps and walked the same way.
// Between taps the screen is restored: the same control tapped again, or the
// program started afresh and the taps to the screen made again.
//
// Controls that are meant to show nothing are in kNothingVisible with the
// reason; controls that do nothing today though they should are in
// kDeadToday, apart, so they can be struck off as they are mended. Every
// screen the walk reaches is written under the build folder
// (screenshots/walk/<layout>/).
#include "support/DocumentFakes.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- the list of controls ---------------------------------------------------------

struct WalkControl {
    std::string cls, label, state, path;
    Rect frame;
    bool enabled { true };
    bool reachable { false };
    Point tap;
    bool slider { false };
    Point thumb, trackStart, trackEnd;
    // Class, place in the tree and label; numbered where they repeat.
    std::string key;
    // What a person would call it in a report.
    std::string name() const { return cls + " \"" + label + "\""; }
};

std::vector<double> numbers(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        out.push_back(std::atof(part.c_str()));
    return out;
}

std::vector<WalkControl> parseControls(const std::string& text)
{
    std::vector<WalkControl> controls;
    std::map<std::string, int> seen;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');)
            if (const auto eq = part.find('='); eq != std::string::npos)
                fields[part.substr(0, eq)] = part.substr(eq + 1);
        WalkControl c;
        c.cls = fields["class"];
        if (const auto colons = c.cls.rfind("::"); colons != std::string::npos)
            c.cls = c.cls.substr(colons + 2);
        c.label = fields["label"];
        c.state = fields["state"];
        c.path = fields["path"];
        c.enabled = fields["enabled"] != "0";
        if (const auto f = numbers(fields["frame"]); f.size() == 4)
            c.frame = { f[0], f[1], f[2], f[3] };
        if (const auto t = numbers(fields["tap"]); fields["tap"] != "-" && t.size() == 2) {
            c.reachable = true;
            c.tap = { t[0], t[1] };
        }
        if (fields.count("thumb")) {
            const auto th = numbers(fields["thumb"]);
            const auto tr = numbers(fields["track"]);
            if (th.size() == 2 && tr.size() == 4) {
                c.slider = true;
                c.thumb = { th[0], th[1] };
                c.trackStart = { tr[0], tr[1] };
                c.trackEnd = { tr[2], tr[3] };
            }
        }
        const std::string base = c.cls + "|" + c.path + "|" + c.label;
        c.key = base + "#" + std::to_string(seen[base]++);
        controls.push_back(c);
    }
    return controls;
}

// Which screen this is: the kinds of controls shown and where they sit in
// the tree (a button that changes its picture keeps the screen).
std::vector<std::string> signatureOf(const std::vector<WalkControl>& controls)
{
    std::vector<std::string> signature;
    for (const auto& c : controls)
        signature.push_back(c.cls + "|" + c.path);
    std::sort(signature.begin(), signature.end());
    return signature;
}

// --- pixels ---------------------------------------------------------------------------

QImage noiseMask(const QImage& a, const QImage& b)
{
    QImage mask(a.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    if (a.size() != b.size())
        return mask;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                // A moving thing moves a little further: its neighbours too.
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (mask.valid(x + dx, y + dy))
                            mask.setPixel(x + dx, y + dy, 255);
    return mask;
}

int differingPixels(const QImage& a, const QImage& b, const QImage& noise, int tolerance = 24)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32), cb = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < ca.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        const uchar* rn = noise.isNull() ? nullptr : noise.constScanLine(y);
        for (int x = 0; x < ca.width(); ++x) {
            if (rn && rn[x])
                continue;
            if (std::abs(qRed(ra[x]) - qRed(rb[x])) > tolerance || std::abs(qGreen(ra[x]) - qGreen(rb[x])) > tolerance
                || std::abs(qBlue(ra[x]) - qBlue(rb[x])) > tolerance)
                ++count;
        }
    }
    return count;
}

// --- the program ----------------------------------------------------------------------

class WalkedProgram {
public:
    // Each start has a home folder of its own: a fresh program, with no
    // drawing to offer back.
    WalkedProgram(std::string home, bool phone, int startMode)
        : m_base(std::move(home))
        , m_phone(phone)
        , m_startMode(startMode)
    {
        start();
    }
    ~WalkedProgram() { stop(); }

    bool running() const { return m_process && m_process->state() != QProcess::NotRunning; }

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands, double seconds = 90)
    {
        const std::string mark = m_home + "/mark-" + std::to_string(++m_marks);
        std::ofstream(m_script, std::ios::app) << commands << (commands.empty() || commands.back() == '\n' ? "" : "\n")
                                               << "mark " << mark << "\n";
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(mark))
                return true;
            if (!running())
                return false;
            m_process->waitForFinished(25);
        }
        return false;
    }

    std::vector<WalkControl> controls()
    {
        const std::string file = m_home + "/controls.txt";
        fs::remove(file);
        if (!run("controls " + file))
            return {};
        return parseControls(slurp(file));
    }

    QImage screenshot(const std::string& file)
    {
        fs::remove(file);
        if (!run("screenshot " + file))
            return {};
        return QImage(QString::fromStdString(file));
    }

    std::string log() const { return m_oldLogs + slurp(m_logFile); }
    int restarts() const { return m_starts - 1; }

    void restart()
    {
        stop();
        start();
    }

private:
    void start()
    {
        ++m_starts;
        m_oldLogs += slurp(m_logFile);
        m_home = m_base + "/run-" + std::to_string(m_starts);
        fs::create_directories(m_home + "/config");
        std::ofstream(m_home + "/config/rodozidi.ini") << "[General]\nstartMode=" << m_startMode << "\n";
        m_script = m_home + "/script-" + std::to_string(m_starts) + ".txt";
        m_logFile = m_home + "/log-" + std::to_string(m_starts) + ".txt";
        // The intro ends, then nothing moves any more.
        std::ofstream(m_script) << "follow\nwait\nsettle\n";
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RODOZIDI_HOME", QString::fromStdString(m_home));
        env.insert("RODOZIDI_SCRIPT", QString::fromStdString(m_script));
        env.insert("RODOZIDI_LOG", "debug");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("EGL_PLATFORM", "surfaceless");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        m_process->setProcessEnvironment(env);
        m_process->setStandardErrorFile(QString::fromStdString(m_logFile));
        m_process->setStandardOutputFile(QProcess::nullDevice());
        QStringList arguments;
        if (m_phone)
            arguments << "--phone";
        m_process->start(QStringLiteral(RODOZIDI_PROGRAM), arguments);
        m_process->waitForStarted(20000);
    }

    void stop()
    {
        if (!running())
            return;
        std::ofstream(m_script, std::ios::app) << "quit\n";
        if (!m_process->waitForFinished(20000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }

    std::string m_base, m_home;
    bool m_phone;
    int m_startMode;
    std::unique_ptr<QProcess> m_process;
    std::string m_script, m_logFile;
    int m_marks { 0 };
    int m_starts { 0 };
    std::string m_oldLogs;
};

// --- what the walk may meet ---------------------------------------------------------

// A control by its class and label (a part of the label is enough), on one
// layout ("" for both).
struct Known {
    const char* layout;
    const char* cls;
    const char* label;
    const char* screen;
    const char* why;
    // A part of the control's place in the tree ("" anywhere).
    const char* where = "";
    bool matches(const std::string& layoutName, const WalkControl& c) const
    {
        if ((*layout && layoutName != layout) || c.cls != cls || c.path.find(where) == std::string::npos)
            return false;
        if (std::string(label) == "*")
            return true;
        return *label ? c.label.find(label) != std::string::npos : c.label.empty();
    }
};

// Controls not tapped at all. A label "*" is any label.
const Known kNotTapped[] = {
    { "", "PaintTouchView", "*", "main screen", "the canvas: strokes on it are the drawing tests' matter" },
    // The panels that draw their own dots are tapped on each dot instead
    // (their own line carries the caption of a label inside).
    { "", "PenColourPanel", "", "main screen", "walked dot by dot" },
    { "", "PenColourPanel", "Name:", "main screen", "walked dot by dot" },
    { "", "PhoneColourBar", "", "main screen", "walked dot by dot" },
    { "", "MyColorControl", "*", "colour menu", "walked dot by dot" },
    // They leave the program: another program opens, or a folder outside
    // the test's home is written.
    { "", "Button", "Open", "export menu", "opens the picture in another program" },
    { "", "Button", "Show in Folder", "export menu", "opens the file manager" },
    { "", "Button", "Save to Pictures", "export menu", "writes into the user's pictures folder" },
};

// Controls that are meant to show nothing, with the reason.
const Known kNothingVisible[] = {
    { "", "PenColourPanel", "dot 10", "main screen", "the selected dot at start: tapping it again picks it again" },
    { "", "Button", "UndoBut.png", "main screen", "a fresh drawing has nothing to undo" },
    { "", "Button", "RedoBut.png", "main screen", "nothing undone, nothing to redo" },
    { "", "CaptionedButton", "PenMenu.png", "tool menu", "the tab shown already" },
    { "", "ScrollView", "", "help text, gallery, presets", "a scroll view scrolls under a drag; a tap does nothing" },
};

// Controls that do nothing a person can see today, though they should. The
// walk passes with them; strike a line off when its control is mended.
const Known kDeadToday[] = {
    { "", "Button", "Tip.png", "main screen", "the tips page is not built; logs \"sends tips, which nothing answers yet\"" },
    { "", "CaptionedButton", "DynDecrease.png", "dynamic pen panel", "the decrease direction shows no change" },
    { "", "CaptionedButton", "SBlurXLight.png", "dynamic pen panel", "the blur influence shows no change" },
    { "", "CaptionedButton", "HueWheel2.png", "dynamic pen panel", "the hue influence shows no change" },
    { "", "Button", "Undo.png", "colour menu", "resetting the wheel shows no change" },
    { "", "Button", "DynDecrease.png", "colour menu", "the decrease direction shows no change" },
    { "", "BackgroundController", "", "tool menu, background tab", "a tap in the black disc shows nothing" },
    { "", "Button", "tag 1", "tool menu, background tab", "a paper button shows no change" },
    { "", "Button", "tag 7", "tool menu, background tab", "a paper button shows no change" },
    { "", "Button", "tag 8", "tool menu, background tab", "a paper button shows no change" },
    { "", "Button", "apply", "tool menu, tools tab", "squeeze and shear at their start values: apply changes nothing" },
    { "", "Button", "replay", "tool menu, tools tab", "replay is not forwarded to the film" },
    { "", "PenBrushController", "", "tool menu, brush tab", "a tap in the middle of the dial shows nothing" },
    { "", "Button", "RotL.png", "tool menu, brush tab", "turning the nib shows no change" },
    { "tablet", "Button", "RosBut2.png", "rosette panel", "the second rosette kind shows no change" },
    { "tablet", "Button", "", "presets panel", "the unlabelled buttons of the presets panel show no change", "PresetView" },
    { "tablet", "Button", "Home.png", "tool column", "Home does nothing (its pages are not built)" },
    { "tablet", "Button", "Local.png", "tool column in sphere mode", "local symmetry shows nothing on the sphere" },
    { "tablet", "Button", "Geometric.png", "tool column in sphere mode", "geometry mode shows nothing on the sphere" },
    { "tablet", "Button", "CS1.png", "tool column in a sphere mode", "the first layer-style button shows no change" },
};

// Lines of the log of a control whose command is not wired yet.
const char* const kUnansweredToday[] = {
    "tipButton sends tips",
    "tipBut sends tips",
    "questionmark sends help",
    "HomeButton sends home",
};

// --- the walk -----------------------------------------------------------------------

struct Screen {
    std::string name;
    // Keys of the controls tapped from the main screen to get here.
    std::vector<std::string> path;
    std::vector<std::string> signature;
    int depth { 0 };
};

struct Outcome {
    std::string screen;
    WalkControl control;
    std::string result; // "changed", "nothing", "unreachable", "disabled"
};

struct WalkSetup {
    const char* layout;
    bool phone;
    int startMode;
    // The window's size; empty keeps the start size.
    int width, height;
    // How deep screens are followed from the main screen (0: the main screen only).
    int depth;
};

std::string fileNameOf(std::string text)
{
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-')
            ch = '_';
    return text.substr(0, 120);
}

class ProgramWalk : public ::testing::TestWithParam<WalkSetup> {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        const WalkSetup& setup = GetParam();
        m_layout = setup.layout;
        m_shots = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "walk" / m_layout;
        fs::remove_all(m_shots);
        fs::create_directories(m_shots);
        m_program = std::make_unique<WalkedProgram>(home.path(), setup.phone, setup.startMode);
        ASSERT_TRUE(m_program->run("")) << "the program did not start";
        if (setup.width > 0) {
            ASSERT_TRUE(m_program->run("resize " + std::to_string(setup.width) + " " + std::to_string(setup.height)
                                       + "\nsettle"));
        }
    }

    // Taps (a slider: drags its thumb) and waits until things have settled.
    bool act(const WalkControl& c, bool back = false)
    {
        if (c.slider) {
            // Towards the end further from the thumb, and back.
            const Point far = std::hypot(c.thumb.x - c.trackStart.x, c.thumb.y - c.trackStart.y)
                    > std::hypot(c.thumb.x - c.trackEnd.x, c.thumb.y - c.trackEnd.y)
                ? c.trackStart
                : c.trackEnd;
            const Point to { c.thumb.x + (far.x - c.thumb.x) * 0.6, c.thumb.y + (far.y - c.thumb.y) * 0.6 };
            const Point from = c.thumb;
            const Point a = back ? to : from, b = back ? from : to;
            std::ostringstream drag;
            drag << "drag " << a.x << " " << a.y << " " << b.x << " " << b.y << " 6\nsettle";
            return m_program->run(drag.str());
        }
        std::ostringstream tap;
        tap << "tap " << c.tap.x << " " << c.tap.y << "\nsettle";
        return m_program->run(tap.str());
    }

    const WalkControl* find(const std::vector<WalkControl>& controls, const std::string& key)
    {
        for (const auto& c : controls)
            if (c.key == key)
                return &c;
        return nullptr;
    }

    // From a fresh start, the taps of the screen's path; true when the
    // screen shows again.
    bool reach(const Screen& screen)
    {
        m_program->restart();
        if (!m_program->run(""))
            return false;
        const WalkSetup& setup = GetParam();
        if (setup.width > 0)
            m_program->run("resize " + std::to_string(setup.width) + " " + std::to_string(setup.height) + "\nsettle");
        for (const std::string& key : screen.path) {
            const auto controls = m_program->controls();
            const WalkControl* c = find(controls, key);
            if (!c || !c->reachable)
                return false;
            act(*c);
        }
        return true;
    }

    // Every control of `screen` is still there (more may have come).
    static bool keeps(const std::vector<std::string>& now, const std::vector<std::string>& screen)
    {
        return std::includes(now.begin(), now.end(), screen.begin(), screen.end());
    }

    void walk()
    {
        const WalkSetup& setup = GetParam();
        std::vector<Screen> queue;
        std::set<std::vector<std::string>> seen;
        std::set<std::string> walked;
        {
            Screen main { "main", {}, signatureOf(m_program->controls()), 0 };
            seen.insert(main.signature);
            queue.push_back(main);
        }
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const Screen screen = queue[next];
            SCOPED_TRACE(screen.name);
            if (next > 0 && !reach(screen)) {
                ADD_FAILURE() << m_layout << ": the screen " << screen.name << " cannot be reached again";
                continue;
            }
            std::vector<WalkControl> controls = m_program->controls();
            const std::string shotName = (m_shots / (std::to_string(next) + "-" + fileNameOf(screen.name))).string();
            QImage before = m_program->screenshot(shotName + ".png");
            const QImage noise = noiseMask(before, m_program->screenshot(m_home() + "/noise.png"));
            m_screens.push_back(screen.name);
            std::vector<std::string> baseline = signatureOf(controls);
            // Whether a tap has happened since the screen opened.
            bool dirty = false;
            // Taps since the screen opened that brought up more controls:
            // part of the way to a screen found from here.
            std::vector<std::string> trail;
            std::set<std::string> opening;
            for (const auto& c : controls)
                opening.insert(c.key);
            for (;;) {
                const auto untried = [&](const WalkControl& c) {
                    return !walked.count(c.key) && std::none_of(std::begin(kNotTapped), std::end(kNotTapped),
                        [&](const Known& k) { return k.matches(m_layout, c); });
                };
                // What an earlier tap brought up first, while it is shown.
                auto untapped = std::find_if(controls.begin(), controls.end(),
                    [&](const WalkControl& c) { return untried(c) && !opening.count(c.key); });
                if (untapped == controls.end())
                    untapped = std::find_if(controls.begin(), controls.end(), untried);
                if (untapped == controls.end())
                    break;
                if (!untapped->reachable && dirty) {
                    // Perhaps under what an earlier tap opened: once more
                    // on the screen as it opens.
                    if (!reach(screen))
                        break;
                    dirty = false;
                    trail.clear();
                    controls = m_program->controls();
                    baseline = signatureOf(controls);
                    before = m_program->screenshot(m_home() + "/before.png");
                    continue;
                }
                const WalkControl c = *untapped;
                walked.insert(c.key);
                if (!c.enabled) {
                    m_outcomes.push_back({ screen.name, c, "disabled" });
                    continue;
                }
                if (!c.reachable) {
                    m_outcomes.push_back({ screen.name, c, "unreachable" });
                    continue;
                }
                ASSERT_TRUE(act(c)) << "the program stopped after " << c.name() << " on " << screen.name;
                const auto after = m_program->controls();
                const QImage shot = m_program->screenshot(m_home() + "/after.png");
                const auto signature = signatureOf(after);
                const WalkControl* same = find(after, c.key);
                const int pixels = differingPixels(before, shot, noise);
                const bool changed = signature != baseline || pixels >= 8 || (same && same->state != c.state);
                m_outcomes.push_back({ screen.name, c, changed ? "changed" : "nothing" });
                // Even a tap that shows no control may leave something over
                // the screen (an empty box).
                dirty = true;
                if (keeps(signature, baseline)) {
                    // Still this screen, perhaps with a panel more: its
                    // controls are walked here too.
                    if (c.slider) {
                        act(c, true);
                    } else if (signature != baseline) {
                        // A panel or menu came up over the screen: its picture too.
                        trail.push_back(c.key);
                        const std::string shown = (m_shots / (std::to_string(next) + "-" + std::to_string(++m_panels)
                                                       + "-" + fileNameOf(screen.name + " + " + c.cls + " " + c.label)))
                                                      .string();
                        fs::copy_file(m_home() + "/after.png", shown + ".png", fs::copy_options::overwrite_existing);
                    }
                    controls = m_program->controls();
                    baseline = signatureOf(controls);
                    before = m_program->screenshot(m_home() + "/before.png");
                    continue;
                }
                // Another screen: followed later, from a fresh start.
                if (screen.depth < setup.depth && seen.insert(signature).second) {
                    Screen opened { screen.name + " > " + c.cls + " " + c.label, screen.path, signature, screen.depth + 1 };
                    opened.path.insert(opened.path.end(), trail.begin(), trail.end());
                    opened.path.push_back(c.key);
                    queue.push_back(opened);
                    const std::string openedShot
                        = (m_shots / (std::to_string(queue.size() - 1) + "-" + fileNameOf(opened.name))).string();
                    fs::copy_file(m_home() + "/after.png", openedShot + ".png", fs::copy_options::overwrite_existing);
                }
                // Back: the same control again, or Escape, else a fresh start.
                bool back = false;
                if (const WalkControl* again = find(after, c.key); again && again->reachable && !c.slider) {
                    act(*again);
                    back = keeps(signatureOf(m_program->controls()), baseline);
                }
                if (!back) {
                    m_program->run("key Escape\nsettle");
                    back = keeps(signatureOf(m_program->controls()), baseline);
                }
                if (!back) {
                    if (!reach(screen)) {
                        ADD_FAILURE() << m_layout << ": after " << c.name() << " the screen " << screen.name
                                      << " cannot be reached again";
                        break;
                    }
                    dirty = false;
                    trail.clear();
                }
                controls = m_program->controls();
                baseline = signatureOf(controls);
                before = m_program->screenshot(m_home() + "/before.png");
            }
        }
    }

    void check()
    {
        std::ofstream report(m_shots / "walk.txt");
        report << "screens:\n";
        for (const auto& s : m_screens)
            report << "  " << s << "\n";
        report << "restarts: " << m_program->restarts() << "\n";
        std::set<const Known*> deadSeen;
        for (const Outcome& o : m_outcomes) {
            report << o.result << "\t" << o.screen << "\t" << o.control.name() << "\t" << o.control.path << "\n";
            if (o.result == "changed" || o.result == "disabled")
                continue;
            const auto known = [&](const auto& table) -> const Known* {
                for (const Known& k : table)
                    if (k.matches(m_layout, o.control))
                        return &k;
                return nullptr;
            };
            if (known(kNothingVisible))
                continue;
            if (const Known* dead = known(kDeadToday)) {
                deadSeen.insert(dead);
                continue;
            }
            ADD_FAILURE() << m_layout << ": " << o.control.name() << " on " << o.screen << " (" << o.control.path
                          << "): " << (o.result == "unreachable" ? "a tap does not reach it" : "a tap shows nothing");
        }
        const std::string log = m_program->log();
        for (std::size_t at = log.find("which nothing answers yet"); at != std::string::npos;
             at = log.find("which nothing answers yet", at + 1)) {
            const std::size_t start = log.rfind('\n', at) + 1;
            const std::string line = log.substr(start, log.find('\n', at) - start);
            if (std::none_of(std::begin(kUnansweredToday), std::end(kUnansweredToday),
                    [&](const char* known) { return line.find(known) != std::string::npos; }))
                ADD_FAILURE() << m_layout << ": " << line;
        }
    }

    std::string m_home() { return home.path(); }

    DocumentTempFolder home;
    std::string m_layout;
    fs::path m_shots;
    std::unique_ptr<WalkedProgram> m_program;
    std::vector<std::string> m_screens;
    std::vector<Outcome> m_outcomes;
    int m_panels { 0 };
};

TEST_P(ProgramWalk, EveryControlShowsWhatItDoes)
{
    // About ten CPU-minutes a layout, mostly the program's restarts: run on
    // demand until it is cheap enough for every test run.
    if (!std::getenv("RODOZIDI_WALK"))
        GTEST_SKIP() << "the whole walk runs with RODOZIDI_WALK=1";
    walk();
    check();
}

// The script's commands of a person: taps reach controls, keys go in, the
// window turns portrait, and lines it cannot run are logged and skipped.
TEST(ProgramScript, TapKeyResizeAndControlsWorkAndBadLinesAreSkipped)
{
    ensureGuiApp();
    DocumentTempFolder home;
    WalkedProgram program(home.path(), false, 1);
    ASSERT_TRUE(program.run("fly to the moon\ntap 12\nresize 0 5\nkey NoSuchKey\nkey\ncontrols\npause x"));
    const auto start = program.controls();
    const auto pro = std::find_if(start.begin(), start.end(), [](const WalkControl& c) { return c.label == "Pro.png"; });
    ASSERT_NE(pro, start.end()) << "the tool column's button is listed";
    EXPECT_TRUE(pro->reachable && pro->enabled);
    // The tool column opens under a tap and shows its buttons.
    std::ostringstream tap;
    tap << "tap " << pro->tap.x << " " << pro->tap.y << "\nsettle";
    ASSERT_TRUE(program.run(tap.str()));
    const auto column = program.controls();
    EXPECT_TRUE(std::any_of(column.begin(), column.end(), [](const WalkControl& c) { return c.label == "Home.png"; }));
    // A slider lists its thumb on its track.
    const auto slider = std::find_if(column.begin(), column.end(), [](const WalkControl& c) { return c.slider; });
    ASSERT_NE(slider, column.end());
    EXPECT_GE(slider->thumb.x, std::min(slider->trackStart.x, slider->trackEnd.x));
    EXPECT_LE(slider->thumb.x, std::max(slider->trackStart.x, slider->trackEnd.x));
    // Keys and a turn of the window.
    ASSERT_TRUE(program.run("key Ctrl+Z\nkey Escape\nresize 768 1024\nsettle\npause 0.1"));
    const QImage portrait = program.screenshot(home.file("portrait.png"));
    EXPECT_EQ(portrait.size(), QSize(768, 1024));
    const auto turned = program.controls();
    ASSERT_FALSE(turned.empty());
    // Laid out on the tall canvas: controls below the landscape canvas's foot.
    EXPECT_TRUE(std::any_of(turned.begin(), turned.end(), [](const WalkControl& c) { return c.frame.maxY() > 800; }));
    EXPECT_TRUE(program.running());
    const std::string log = program.log();
    for (const char* bad : { "fly to the moon", "tap 12", "resize 0 5", "NoSuchKey", "controls", "pause x" })
        EXPECT_NE(log.find(bad), std::string::npos) << bad << " is logged";
}

// The other orientation on the OpenGL ES engine, kept short: the main
// screen, the tool column and the tool menu open under taps and show.
struct TurnedSetup {
    const char* layout;
    bool phone;
    int width, height;
};

class TurnedProgram : public ::testing::TestWithParam<TurnedSetup> {};

TEST_P(TurnedProgram, MainScreenColumnAndMenuOpenUnderTaps)
{
    ensureGuiApp();
    const TurnedSetup& setup = GetParam();
    const fs::path shots = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "walk" / setup.layout;
    fs::remove_all(shots);
    fs::create_directories(shots);
    DocumentTempFolder home;
    WalkedProgram program(home.path(), setup.phone, 2);
    ASSERT_TRUE(program.run("resize " + std::to_string(setup.width) + " " + std::to_string(setup.height) + "\nsettle"));
    QImage before = program.screenshot((shots / "0-main.png").string());
    ASSERT_EQ(before.size(), QSize(setup.width, setup.height));
    int shot = 0;
    for (const char* label : { "Pro.png", "Gear.png" }) {
        SCOPED_TRACE(label);
        const auto controls = program.controls();
        const auto c = std::find_if(controls.begin(), controls.end(),
            [&](const WalkControl& c) { return c.label == label && c.reachable; });
        ASSERT_NE(c, controls.end()) << label << " is shown and reached by a tap";
        std::ostringstream tap;
        tap << "tap " << c->tap.x << " " << c->tap.y << "\nsettle";
        ASSERT_TRUE(program.run(tap.str()));
        const QImage after = program.screenshot((shots / (std::to_string(++shot) + "-" + fileNameOf(label) + ".png")).string());
        EXPECT_GE(differingPixels(before, after, {}), 200) << label << " shows what it opens";
        before = after;
    }
    EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(OpenGLES, TurnedProgram,
    ::testing::Values(TurnedSetup { "tablet-portrait-gles", false, 768, 1024 },
        TurnedSetup { "phone-landscape-gles", true, 667, 320 }),
    [](const ::testing::TestParamInfo<TurnedSetup>& info) {
        return std::string(info.param.phone ? "PhoneLandscape" : "TabletPortrait");
    });

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramWalk,
    ::testing::Values(WalkSetup { "tablet", false, 1, 0, 0, 2 }, WalkSetup { "phone", true, 1, 0, 0, 2 }),
    [](const ::testing::TestParamInfo<WalkSetup>& info) { return std::string(info.param.layout); });

} // namespace
} // namespace rodozidi::test
