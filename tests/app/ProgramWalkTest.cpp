// A walk through the running program as a person makes it: the real program
// is started as a process (tablet layout and --phone) and driven through its
// script file with taps and drags on the window. From the main screen every
// control on the screen is tapped (a slider's thumb is dragged) and the walk
// checks that something a person can see changed: the window's pixels, the
// control's own state, or the screen (a panel, menu or page opened). A tap
// that opens a screen is followed there, up to a depth, so the tool column,
// the tool menu's tabs and pages, the mode panels, the export menu, the
// gallery and the other panels are reached by taps and walked the same way.
// Between taps the screen is restored as a person does it: the same control
// again, Escape, or back to the main screen (what is open closed, the taps
// that turned a mode on made again) and the taps to the screen made again;
// a fresh start only where nothing else brings the main screen back. The
// program runs on a faster clock, so animations cost few frames.
//
// Controls that are meant to show nothing (or to be disabled) are in
// kNothingVisible with the reason; controls that do nothing today though
// they should are in kDeadToday, apart, and the walk fails when one answers,
// so the table cannot go stale; kNotYetBuilt holds the controls dimmed until
// their pages are built. Every
// screen the walk reaches is written under the build folder
// (screenshots/walk/<layout>/).
#include "platform/LocalizedStrings.h"
#include "support/DocumentFakes.h"
#include "support/PlatformTestSupport.h"
#include "support/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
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
    // A target the view draws itself (a colour dot); a drawn wheel or dial
    // is turned by a drag from `tap` to `dragTo`.
    bool drawn { false };
    bool drag { false };
    Point dragTo;
    // How it looks: its whole frame (not clipped), whether it shows a
    // picture, text or ground of its own, how many of 100 points of its
    // face a tap gives to another control (and to which), and the frame of
    // what it stands on (none: the bare drawing).
    Rect whole;
    bool shows { true };
    int over { 0 };
    std::string overBy;
    std::optional<Rect> ground;
    bool ownGround { false };
    // Class, place in the tree and label; numbered where they repeat.
    std::string key;
    // What a person would call it in a report.
    std::string name() const { return cls + " \"" + label + "\""; }
};

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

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
        auto fields = controlFields(line);
        WalkControl c;
        c.cls = fields["class"];
        if (const auto colons = c.cls.rfind("::"); colons != std::string::npos)
            c.cls = c.cls.substr(colons + 2);
        c.label = fields["label"];
        c.state = fields["state"];
        c.path = fields["path"];
        c.enabled = fields["enabled"] != "0";
        c.drawn = fields["drawn"] == "1";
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
        if (const auto w = numbers(fields["whole"]); w.size() == 4)
            c.whole = { w[0], w[1], w[2], w[3] };
        else
            c.whole = c.frame;
        c.shows = fields["shows"] != "0";
        c.over = std::atoi(fields["over"].c_str());
        c.overBy = fields["overBy"];
        c.ownGround = fields["own"] == "1";
        if (const auto g = numbers(fields["ground"]); g.size() == 4)
            c.ground = Rect { g[0], g[1], g[2], g[3] };
        if (const auto d = numbers(fields["drag"]); d.size() == 4) {
            c.drag = true;
            c.dragTo = { d[2], d[3] };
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

// How much faster than real time the walked program runs.
constexpr int kSpeed = 8;

class WalkedProgram {
public:
    // Each start has a home folder of its own: a fresh program, with no
    // drawing to offer back.
    // `language` is the user interface's ("en", "de"), as the desktop sets it.
    WalkedProgram(std::string home, bool phone, int startMode, int speed = kSpeed, std::string language = "en")
        : m_base(std::move(home))
        , m_phone(phone)
        , m_startMode(startMode)
        , m_speed(speed)
        , m_language(std::move(language))
    {
        start();
    }
    ~WalkedProgram() { stop(); }

    bool running() const { return m_process && m_process->state() != QProcess::NotRunning; }

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands, double seconds = 90)
    {
        return m_process && runScripted(*m_process, m_script, m_home + "/mark-" + std::to_string(++m_marks), commands, seconds);
    }

    // The controls shown and the window's picture, after `commands`.
    struct Look {
        std::vector<WalkControl> controls;
        QImage picture;
    };
    std::optional<Look> look(const std::string& commands, const std::string& pictureFile)
    {
        const std::string file = m_home + "/controls.txt";
        fs::remove(file);
        fs::remove(pictureFile);
        if (!run(commands + (commands.empty() ? "" : "\n") + "controls " + file + "\nscreenshot " + pictureFile))
            return std::nullopt;
        return Look { parseControls(slurp(file)), QImage(QString::fromStdString(pictureFile)) };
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
    // Why the program is gone, when it is: its exit and the last lines it wrote.
    std::string ending() const
    {
        if (running() || !m_process)
            return {};
        const std::string text = slurp(m_logFile);
        std::size_t from = text.size();
        for (int lines = 0; lines < 6 && from > 0; ++lines)
            from = text.rfind('\n', from - 1) == std::string::npos ? 0 : text.rfind('\n', from - 1);
        return " (the program has ended, exit " + std::to_string(m_process->exitCode())
            + (m_process->exitStatus() == QProcess::CrashExit ? ", crashed" : "") + "; its last lines:"
            + text.substr(from) + ")";
    }
    // The commands of every start, as the program read them.
    std::string scripts() const { return m_oldScripts + slurp(m_script); }
    int restarts() const { return m_starts - 1; }

    // A drawing the last run left behind, as its two journal texts: the
    // next start offers it back.
    struct LeftDrawing {
        std::string strokes, group;
    };
    void restart(std::optional<LeftDrawing> left = std::nullopt)
    {
        stop();
        start(std::move(left));
    }

private:
    void start(std::optional<LeftDrawing> left = std::nullopt)
    {
        ++m_starts;
        m_oldLogs += slurp(m_logFile);
        if (!m_script.empty())
            m_oldScripts += slurp(m_script) + "# a fresh start\n";
        m_home = m_base + "/run-" + std::to_string(m_starts);
        fs::create_directories(m_home + "/config");
        std::ofstream(m_home + "/config/rodozidi.ini") << "[General]\nstartMode=" << m_startMode << "\n";
        if (left) {
            fs::create_directories(m_home + "/Documents");
            std::ofstream(m_home + "/Documents/currentData.txt") << left->strokes;
            std::ofstream(m_home + "/Documents/currentGroupData.txt") << left->group;
        }
        m_script = m_home + "/script-" + std::to_string(m_starts) + ".txt";
        m_logFile = m_home + "/log-" + std::to_string(m_starts) + ".txt";
        // Animations and delays run faster (the walk looks at where they
        // end); the intro ends, then nothing moves any more.
        // A drawing left behind is offered first: the walk answers the offer.
        std::ofstream(m_script) << "speed " << m_speed << "\nfollow\n" << (left ? "offer" : "wait") << "\nsettle\n";
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = scriptedEnvironment(m_home, m_script);
        env.insert("RODOZIDI_LOG", "debug");
        // The desktop's language settings, whatever the test's own are.
        env.remove("RODOZIDI_LANGUAGE");
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("LANGUAGE", QString::fromStdString(m_language));
        env.insert("LANG", m_language == "de" ? "de_DE.UTF-8" : "en_US.UTF-8");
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
        if (!m_process)
            return;
        if (running()) {
            std::ofstream(m_script, std::ios::app) << "quit\n";
            // It may end between the look and the wait: then it has finished.
            if (!m_process->waitForFinished(20000) && running()) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }

    std::string m_base, m_home;
    bool m_phone;
    int m_startMode;
    int m_speed;
    std::string m_language;
    std::unique_ptr<QProcess> m_process;
    std::string m_script, m_logFile;
    int m_marks { 0 };
    int m_starts { 0 };
    std::string m_oldLogs, m_oldScripts;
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
    // Meant to change nothing at all, not only nothing visible: the walk
    // fails when it does.
    bool strict = false;
    // A part of the walk's name of the screen ("" any screen).
    const char* onScreen = "";
    bool matches(const std::string& layoutName, const WalkControl& c, const std::string& screenName = {}) const
    {
        if ((*layout && layoutName != layout) || (c.cls != cls && std::string(cls) != "*")
            || c.path.find(where) == std::string::npos)
            return false;
        if (*onScreen && screenName.find(onScreen) == std::string::npos)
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
    // Turned by a drag on their wheel and dial (listed apart); the rest of
    // the page takes no taps.
    { "", "BackgroundController", "*", "tool menu, background tab", "walked by a drag on its wheel" },
    { "", "PenBrushController", "*", "tool menu, brush tab", "walked by a drag on its dial" },
    // They leave the program: another program opens, or a folder outside
    // the test's home is written.
    { "", "Button", "Open", "export menu", "opens the picture in another program" },
    { "", "Button", "Show in Folder", "export menu", "opens the file manager" },
    { "", "Button", "Save to Pictures", "export menu", "writes into the user's pictures folder" },
    // The same in German.
    { "", "Button", "Öffnen", "export menu", "opens the picture in another program" },
    { "", "Button", "Im Ordner zeigen", "export menu", "opens the file manager" },
    { "", "Button", "In Bilder sichern", "export menu", "writes into the user's pictures folder" },
};

// Controls that are meant to show nothing, or to be disabled, with the reason.
const Known kNothingVisible[] = {
    { "", "PenColourPanel", "dot 10", "main screen", "the selected dot at start: tapping it again picks it again" },
    { "", "Button", "UndoBut.png", "main screen", "walked after the group switches, which leave nothing to undo" },
    { "", "Button", "RedoBut.png", "main screen", "nothing undone, nothing to redo" },
    { "", "Button", "CS1.png", "main screen", "the layer style chosen at start" },
    { "", "CaptionedButton", "PenMenu.png", "tool menu", "the tab shown already" },
    { "", "MyColorControl", "inner dot 0", "colour menu", "the inner dot chosen at start" },
    { "", "Button", "Undo.png", "colour menu", "resets the wheel, which is at its start values" },
    { "", "Button", "apply", "tool menu, tools tab", "squeeze and shear at their start values: apply changes nothing" },
    { "", "Button", "anwenden", "tool menu, tools tab", "squeeze and shear at their start values: apply changes nothing" },
    { "", "Switch", "", "tool menu, tools tab", "light by the device's turn: no motion sensor here", "ToolController" },
    { "", "Button", "RotL.png", "tool menu, brush tab", "a step of the nib's turn shows in no pixel of the page" },
    { "", "Button", "RotR.png", "tool menu, brush tab", "a step of the nib's turn shows in no pixel of the page" },
    { "", "Button", "RosBut2.png", "rosette panel", "the mirror kind is chosen at start" },
    { "", "Button", "GeoLine", "geometry bar", "the walk's stroke was recognised as a line: the line again is the same" },
    { "tablet", "Button", "", "presets panel", "the theme and the size source chosen at start", "PresetView/View" },
    { "", "ScrollView", "", "help text, gallery, presets", "a scroll view scrolls under a drag; a tap does nothing" },
    { "", "Button", "DynDecrease.png", "colour menu", "the decrease direction is the one chosen at start", "MyColorControl" },
    { "", "CaptionedButton", "DynDecrease.png", "dynamic pen panel", "the decrease direction is the one chosen at start", "DynamicPenControl" },
    // The colour slots of the last row are empty (black) until a colour is
    // dropped on them; the slot tapped before already made the paper black.
    { "tablet", "Button", "tag 73", "tool menu, background tab", "an empty slot: black, as the paper is already" },
    { "tablet", "Button", "tag 83", "tool menu, background tab", "an empty slot: black, as the paper is already" },
    { "", "Button", "Back", "the book", "the book opens on its first page: there is no page before it", "ExplanationView" },
    { "tablet", "Button", "", "tool column", "its bottom slot: enabled by the modes that use it", "PenColourPanel/View" },
    // The sphere screen is reached by the sphere button, so the button is
    // tapped there with a solid shown.
    { "tablet", "Button", "Geometric.png", "tool column in sphere mode",
        "geometry mode cannot be used on a solid or the egg: a tap leaves it off and the button unselected", "", true,
        "Sphere2.png" },
};

// Controls that do nothing a person can see today, though they should. The
// walk passes with them; it fails when one answers, so that its line is
// struck off.
// None today; the table stays so that a control that stops answering has a
// place.
const std::vector<Known> kDeadToday = {};

// Controls shown dimmed because the pages they open are not built yet.
// None today; the table stays so that a page taken out again has a place.
const std::vector<Known> kNotYetBuilt = {};

// Lines of the log of a control whose command is not wired yet.
// None today: every command of the main screen is answered.
const std::vector<const char*> kUnansweredToday = {};

// What a person checks by eye, on every screen the walk reaches.

// Controls that lie over others on purpose: the control covered (class and
// label, "*" any), and a part of what covers it ("" anything).
struct MeantOver {
    const char* layout;
    const char* cls;
    const char* label;
    const char* by;
    const char* why;
};

const MeantOver kMeantOver[] = {
    { "", "PaintTouchView", "*", "", "the canvas lies under every control of the main screen" },
    { "", "SlotButton", "", "CrossX1.png", "in delete mode each slot's cross stands on the slot's corner" },
    { "tablet", "ScrollView", "", "", "the presets' rows scroll under the panel's own buttons at their ends" },
    { "phone", "PhoneColourBar", "", "PaintTouchView",
        "on a solid the colour bar draws its dots as a grid under the solid, beyond its own narrow frame" },
};

// Buttons that stand on the bare drawing on purpose (their picture has
// its own dark ground).
const Known kOnTheDrawing[] = {
    { "", "PaintTouchView", "*", "main screen", "the drawing itself" },
};

// Buttons that reach beyond the panel they stand on, on purpose.
const Known kBeyondItsGround[] = {
    { "", "Button", "CrossX1.png", "gallery", "the delete cross stands on its slot's corner", "ScrollView" },
    { "tablet", "Button", "CrossY.png", "local symmetry panel", "the close cross stands on the panel's top edge" },
};

// Controls partly off the screen on purpose.
const Known kPartlyOffScreen[] = {
    { "tablet", "PenColourPanel", "*", "main screen", "the pen panel is wider than the screen: it slides in and out" },
    { "tablet", "*", "*", "pen panel slid aside", "slid aside, the pen panel leaves only its edge on the screen",
        "PenColourPanel", false, "PenColourPanel left edge" },
    { "tablet", "ScrollView", "", "presets", "a row of presets scrolls sideways beyond the panel", "PresetView" },
    { "phone", "PhoneColourBar", "", "egg drawing",
        "on a solid the colour bar draws its dots as a grid under the solid; its narrow frame reaches below",
        "", false, "egg" },
};

// A little slack for frames rounded to a tenth of a point.
constexpr double kSlack = 1;

bool inside(const Rect& inner, const Rect& outer, double slack = kSlack)
{
    return inner.minX() >= outer.minX() - slack && inner.minY() >= outer.minY() - slack
        && inner.maxX() <= outer.maxX() + slack && inner.maxY() <= outer.maxY() + slack;
}

std::string rectName(const Rect& r)
{
    std::ostringstream out;
    out << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")";
    return out.str();
}

// --- the walk -----------------------------------------------------------------------

struct Screen {
    std::string name;
    // Keys of the controls tapped from the main screen to get here.
    std::vector<std::string> path;
    std::vector<std::string> signature;
    int depth { 0 };
};

// Steps on the way to a screen that are not taps on a control met before.
// A fresh start on a drawing left in egg mode, brought back through the offer.
const std::string kEggStart = "@egg";
// A long stroke on the canvas.
const std::string kStroke = "@stroke";
// A tap on the first reachable control of a class and label: "@tap class|label".
const std::string kTapByLabel = "@tap ";
// A key pressed: "@key Ctrl+G".
const std::string kKey = "@key ";

// Screens no tap from the main screen opens by itself: a stroke or a
// drawing left behind opens them.
struct ExtraScreen {
    const char* layout;
    const char* name;
    std::vector<std::string> path;
};

const ExtraScreen kExtraScreens[] = {
    // The shape chooser of geometry mode shows over a recognised stroke;
    // only the tablet's tool column has the geometry button.
    { "tablet", "geometry bar", { kTapByLabel + "Button|Pro.png", kTapByLabel + "Button|Geometric.png", kStroke } },
    // The phone has no geometry button: Ctrl+G turns the last stroke into a shape.
    { "phone", "geometry bar", { kStroke, kKey + "Ctrl+G" } },
    // A manual input chosen on the pen page shows the manual slider at the
    // right edge; then the settings box opens beside it.
    { "phone", "settings box with the manual slider",
        { kTapByLabel + "Button|ColorSwitch.png", kTapByLabel + "CaptionedButton|DynManual.png",
            kTapByLabel + "Button|CrossZ.png", kTapByLabel + "Button|Gear.png" } },
    // The egg comes only with a loaded drawing outside its dated window:
    // the tablet shows its density button.
    { "", "egg drawing", { kEggStart } },
};

// The screens the walk reaches, by the taps that open them: a screen it
// reached before and does not now is a failure.
const std::map<std::string, std::vector<std::string>> kScreens = {
    { "tablet",
        { "main", "main > CaptionedButton ColorCircles.png", "main > CaptionedButton BackChoice.png",
            "main > CaptionedButton Gear.png", "main > CaptionedButton BrushMenu.png", "main > CaptionedButton Magic.png",
            "main > Button RosetteSwitch.png", "main > Button Sphere2.png", "main > Button Gallery.png",
            "main > Button QuickAccess.png", "main > Button Sphere2.png > Button Sphere2BL.png", "geometry bar",
            "egg drawing" } },
    { "phone",
        { "main", "main > Button Groups.png", "main > Button Gear.png", "main > CaptionedButton PenMenu.png",
            "main > Button Tip.png", "main > Button Groups.png > Button RosetteSwitch.png",
            "main > CaptionedButton PenMenu.png > CaptionedButton ColorCircles.png",
            "main > CaptionedButton PenMenu.png > CaptionedButton BackChoice.png",
            "main > CaptionedButton PenMenu.png > CaptionedButton Gear.png",
            "main > CaptionedButton PenMenu.png > CaptionedButton BrushMenu.png",
            "main > CaptionedButton PenMenu.png > CaptionedButton Magic.png", "geometry bar",
            "settings box with the manual slider", "egg drawing" } },
};

struct Outcome {
    std::string screen;
    WalkControl control;
    std::string result; // "changed", "nothing", "unreachable", "disabled"
};

struct WalkSetup {
    const char* layout;
    bool phone;
    // The user interface's language.
    const char* language;
    int startMode;
    // The window's size; empty keeps the start size.
    int width, height;
    // How deep screens are followed from the main screen (0: the main screen only).
    int depth;
    // The screens every walk reaches at least (the main screen, the tool
    // menu's tabs, the export menu, the gallery, the mode panels).
    std::size_t leastScreens;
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
        for (const char* language : { "en", "de" }) {
            const auto table = LocalizedStrings::parse(
                slurp(std::string(RODOZIDI_TEST_SOURCE_DIR) + "/resources/strings/" + language + ".strings"));
            ASSERT_TRUE(table) << language << ".strings reads";
            m_strings[language] = *table;
        }
        m_program = std::make_unique<WalkedProgram>(home.path(), setup.phone, setup.startMode, kSpeed, setup.language);
        ASSERT_TRUE(started()) << "the program did not start";
        const auto start = m_program->controls();
        m_main = signatureOf(start);
        m_mainCovered = coveredCount(start);
        ASSERT_FALSE(m_main.empty());
    }

    // A fresh program at its size, with a stroke on the canvas.
    bool started()
    {
        if (!m_program->run(""))
            return false;
        const WalkSetup& setup = GetParam();
        if (setup.width > 0
            && !m_program->run("resize " + std::to_string(setup.width) + " " + std::to_string(setup.height) + "\nsettle"))
            return false;
        return drawStroke();
    }

    // The gallery saves only a drawing with strokes, and undo needs one. A
    // long stroke is one geometry mode recognises as a line.
    bool drawStroke(bool longStroke = false)
    {
        const auto controls = m_program->controls();
        const auto canvas = std::find_if(controls.begin(), controls.end(),
            [](const WalkControl& c) { return c.cls == "PaintTouchView" && c.reachable; });
        if (canvas == controls.end())
            return !controls.empty() && !longStroke;
        const double dx = longStroke ? 90 : 30, dy = longStroke ? 45 : 20;
        std::ostringstream drag;
        drag << "drag " << canvas->tap.x - dx << " " << canvas->tap.y - dy << " " << canvas->tap.x + dx << " "
             << canvas->tap.y + dy << (longStroke ? " 12" : " 4") << "\nsettle";
        return m_program->run(drag.str());
    }

    // A fresh start on a drawing left in egg mode, brought back as a person
    // does: Yes on the offer.
    bool startOnEgg()
    {
        m_program->restart(WalkedProgram::LeftDrawing { slurp(std::string(RODOZIDI_TEST_SOURCE_DIR)
                                                            + "/tests/paint/document/golden/strokes.txt"),
            "StorageVersion!4\nGroup!16\nVar!0\nRosetteN!6\nRosetteMir!1\nSphere!204\nRodureN!10\nEggDD!0\n" });
        m_cleared = false;
        // The offer's two buttons show the same picture under their titles;
        // Yes is made first.
        const auto controls = m_program->controls();
        const WalkControl* button = findByLabel(controls, "Button|ButLight.png");
        if (!button)
            return false;
        return act(*button) && m_program->run("wait\nsettle");
    }

    // The first reachable control of a class with a label: "class|label".
    static const WalkControl* findByLabel(const std::vector<WalkControl>& controls, const std::string& classAndLabel)
    {
        const auto bar = classAndLabel.find('|');
        const std::string cls = classAndLabel.substr(0, bar), label = classAndLabel.substr(bar + 1);
        for (const auto& c : controls)
            if (c.cls == cls && c.label == label && c.reachable)
                return &c;
        return nullptr;
    }

    // The commands of a tap (a slider: a drag of its thumb, a wheel: its
    // drag), then until things have settled.
    static std::string actOn(const WalkControl& c, bool back = false)
    {
        std::ostringstream out;
        if (c.slider) {
            // Towards the end further from the thumb, and back.
            const Point far = std::hypot(c.thumb.x - c.trackStart.x, c.thumb.y - c.trackStart.y)
                    > std::hypot(c.thumb.x - c.trackEnd.x, c.thumb.y - c.trackEnd.y)
                ? c.trackStart
                : c.trackEnd;
            const Point to { c.thumb.x + (far.x - c.thumb.x) * 0.6, c.thumb.y + (far.y - c.thumb.y) * 0.6 };
            const Point from = c.thumb;
            const Point a = back ? to : from, b = back ? from : to;
            out << "drag " << a.x << " " << a.y << " " << b.x << " " << b.y << " 6\nsettle";
        } else if (c.drag) {
            out << "drag " << c.tap.x << " " << c.tap.y << " " << c.dragTo.x << " " << c.dragTo.y << " 6\nsettle";
        } else {
            out << "tap " << c.tap.x << " " << c.tap.y << "\nsettle";
        }
        return out.str();
    }

    bool act(const WalkControl& c, bool back = false) { return m_program->run(actOn(c, back)); }

    const WalkControl* find(const std::vector<WalkControl>& controls, const std::string& key)
    {
        for (const auto& c : controls)
            if (c.key == key)
                return &c;
        return nullptr;
    }

    // The control again after a tap: by its key, else (a button that
    // changed its picture) the same kind of control in the same place.
    const WalkControl* again(const std::vector<WalkControl>& controls, const WalkControl& tapped)
    {
        if (const WalkControl* same = find(controls, tapped.key))
            return same;
        for (const auto& c : controls)
            if (c.cls == tapped.cls && c.path == tapped.path && !c.drawn && std::abs(c.tap.x - tapped.tap.x) < 1
                && std::abs(c.tap.y - tapped.tap.y) < 1)
                return &c;
        return nullptr;
    }

    // Back on the main screen: as a person closes what is open, else by a
    // fresh start.
    // The main screen as at start: the same controls, none more of them
    // covered (a screen without controls of its own may lie over them).
    bool atMain()
    {
        const auto controls = m_program->controls();
        return signatureOf(controls) == m_main && coveredCount(controls) <= m_mainCovered;
    }

    static std::size_t coveredCount(const std::vector<WalkControl>& controls)
    {
        return std::count_if(controls.begin(), controls.end(), [](const WalkControl& c) { return !c.reachable; });
    }

    bool toMain()
    {
        if (atMain())
            return true;
        if (m_program->run("reset\nsettle") && atMain())
            return true;
        // A mode a tap turned on: the same taps again, last first; twice, as
        // a tap the reset hid (a button of the tool column) shows again when
        // an earlier one (the column's) is made again.
        const std::vector<WalkControl> taps = std::exchange(m_here, {});
        for (int pass = 0; pass < 2 && !taps.empty(); ++pass)
            for (auto tapped = taps.rbegin(); tapped != taps.rend(); ++tapped) {
                const auto controls = m_program->controls();
                if (const WalkControl* c = again(controls, *tapped); c && c->reachable && !c->slider && !c->drag) {
                    act(*c);
                    if (atMain())
                        return true;
                }
            }
        if (!taps.empty() && m_program->run("reset\nsettle") && atMain())
            return true;
        m_program->restart();
        m_cleared = false;
        if (!started())
            return false;
        const auto now = signatureOf(m_program->controls());
        if (now == m_main)
            return true;
        std::vector<std::string> extra, missing;
        std::set_difference(now.begin(), now.end(), m_main.begin(), m_main.end(), std::back_inserter(extra));
        std::set_difference(m_main.begin(), m_main.end(), now.begin(), now.end(), std::back_inserter(missing));
        ADD_FAILURE() << m_layout << ": a fresh start shows another main screen: " << extra.size() << " controls more ("
                      << (extra.empty() ? "" : extra.front()) << "), " << missing.size() << " fewer ("
                      << (missing.empty() ? "" : missing.front()) << ")";
        return false;
    }

    // From the main screen, the taps of the screen's path; true when the
    // screen shows again.
    bool reach(const Screen& screen)
    {
        const bool egg = !screen.path.empty() && screen.path.front() == kEggStart;
        if (egg) {
            if (!startOnEgg())
                return false;
        } else if (!toMain()) {
            return false;
        }
        m_here.clear();
        if (screen.path.empty())
            return true;
        // A stroke again after the trash (the replays of many strokes would
        // cost every group switch).
        if (std::exchange(m_cleared, false))
            drawStroke();
        for (const std::string& key : screen.path) {
            if (key == kEggStart)
                continue;
            if (key == kStroke) {
                if (!drawStroke(true))
                    return false;
                continue;
            }
            if (key.rfind(kKey, 0) == 0) {
                if (!m_program->run("key " + key.substr(kKey.size()) + "\nsettle"))
                    return false;
                continue;
            }
            const auto controls = m_program->controls();
            const WalkControl* c = key.rfind(kTapByLabel, 0) == 0 ? findByLabel(controls, key.substr(kTapByLabel.size()))
                                                                  : find(controls, key);
            if (!c || !c->reachable) {
                return false;
            }
            m_here.push_back(*c);
            act(*c);
        }
        if (egg)
            return true;
        // What the walk changed on the way may show a little differently
        // (a mode turned on shows its own buttons): opened is enough.
        return signatureOf(m_program->controls()) != m_main;
    }

    // The controls of `screen` are still there (more may have come): all
    // but a few, as a choice may show or hide one or two of its neighbours.
    static bool keeps(const std::vector<std::string>& now, const std::vector<std::string>& screen)
    {
        std::vector<std::string> missing;
        std::set_difference(screen.begin(), screen.end(), now.begin(), now.end(), std::back_inserter(missing));
        return missing.size() <= std::max<std::size_t>(2, screen.size() / 20);
    }

    std::string scratch(const char* name) { return home.file(name); }

    // What a person sees wrong on the screen: a control a tap on whose face
    // goes to another one, a control partly off the screen, a button that
    // shows nothing yet takes taps, a button on the bare drawing, a control
    // its ground does not cover, a ground that stands far out beside the
    // one control it carries.
    void checkLook(const std::vector<WalkControl>& controls, const std::string& where)
    {
        const Rect screen = GetParam().phone ? Rect { 0, 0, 320, 667 } : Rect { 0, 0, 1024, 768 };
        const auto fault = [&](const WalkControl& c, const std::string& what) {
            m_lookFaults.emplace(c.name() + " (" + c.path + ") " + what, where);
        };
        for (const auto& c : controls) {
            if (c.drawn || !c.reachable)
                continue;
            if (c.over > 0) {
                const bool meant = std::any_of(std::begin(kMeantOver), std::end(kMeantOver), [&](const MeantOver& m) {
                    return (!*m.layout || m_layout == m.layout) && c.cls == m.cls
                        && (std::string(m.label) == "*" || c.label == m.label)
                        && c.overBy.find(m.by) != std::string::npos;
                });
                if (!meant)
                    fault(c, "is covered by " + c.overBy + " at " + std::to_string(c.over) + " of 100 points");
            }
            // Inside a scroll view content scrolls out of sight by design.
            if (c.path.find("ScrollView") == std::string::npos && !inside(c.whole, screen)
                && std::none_of(std::begin(kPartlyOffScreen), std::end(kPartlyOffScreen),
                    [&](const Known& k) { return k.matches(m_layout, c, where); }))
                fault(c, "lies partly off the screen at " + rectName(c.whole));
            const bool button = c.cls.find("Button") != std::string::npos;
            if (!c.shows)
                fault(c, "shows nothing but takes taps");
            if (!button)
                continue;
            if (!c.ground) {
                if (!c.ownGround && std::none_of(std::begin(kOnTheDrawing), std::end(kOnTheDrawing),
                        [&](const Known& k) { return k.matches(m_layout, c); }))
                    fault(c, "stands on the bare drawing");
                continue;
            }
            if (!inside(c.frame, *c.ground)
                && std::none_of(std::begin(kBeyondItsGround), std::end(kBeyondItsGround),
                    [&](const Known& k) { return k.matches(m_layout, c); }))
                fault(c, "is not covered by its ground " + rectName(*c.ground));
        }
    }

    // The texts shown are in the walk's language: no key shown for want of
    // its line, no English text in a German screen.
    void checkTexts(const std::string& where)
    {
        const std::string file = scratch("texts.txt");
        fs::remove(file);
        if (!m_program->run("texts " + file))
            return;
        const std::string language = GetParam().language;
        const auto& own = m_strings.at(language);
        const auto& english = m_strings.at("en");
        std::set<std::string> ownTexts;
        for (const auto& [key, text] : own)
            ownTexts.insert(text);
        std::istringstream lines(slurp(file));
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("\ttext=");
            if (at == std::string::npos)
                continue;
            const std::string text = line.substr(at + 6);
            checkTextRoom(controlFields(line), text, where);
            if (ownTexts.count(text))
                continue;
            std::string why;
            for (const auto& table : { std::cref(english), std::cref(m_strings.at("de")) })
                if (table.get().count(text) && !own.count(text))
                    why = "the key \"" + text + "\" has no " + language + " line";
            if (why.empty() && language != "en")
                for (const auto& [key, text2] : english)
                    if (text2 == text && own.count(key) && own.at(key) != text)
                        why = "English for \"" + key + "\"";
            if (!why.empty())
                m_wrongTexts.emplace("\"" + text + "\": " + why, where + " (" + line.substr(0, at) + ")");
        }
    }

    // A text has the room it needs: a single line is not cut short with an
    // ellipsis, wrapped lines fit their box's height, and no clipping view
    // or screen edge cuts what is set.
    void checkTextRoom(std::map<std::string, std::string> fields, const std::string& text, const std::string& where)
    {
        const auto box = numbers(fields["room"]), need = numbers(fields["need"]), drawn = numbers(fields["drawn"]),
                   shown = numbers(fields["shown"]);
        if (box.size() != 2 || need.size() != 2 || drawn.size() != 4 || shown.size() != 4)
            return;
        const std::string name = "\"" + text + "\" (" + fields["class"] + ", " + fields["path"] + ")";
        const bool oneLine = fields["lines"] == "1";
        if (oneLine && need[0] > box[0] + kSlack)
            m_lookFaults.emplace(name + " needs " + std::to_string(int(need[0])) + " points and has "
                    + std::to_string(int(box[0])) + ": cut short",
                where);
        if (!oneLine && need[1] > box[1] + kSlack)
            m_lookFaults.emplace(name + " needs " + std::to_string(int(need[1])) + " points of height and has "
                    + std::to_string(int(box[1])),
                where);
        const Rect set { drawn[0], drawn[1], drawn[2], drawn[3] }, seen { shown[0], shown[1], shown[2], shown[3] };
        // A line's height holds room above and below the letters: a few
        // points of it may lie under a clipping edge.
        constexpr double kLineRoom = 0.75;
        if (set.width() > 0 && (seen.width() < set.width() * 0.98 || seen.height() < set.height() * kLineRoom))
            m_lookFaults.emplace(name + " is cut by the screen's edge or a clipping view", where);
    }

    void walk()
    {
        const WalkSetup& setup = GetParam();
        std::vector<Screen> queue;
        std::set<std::vector<std::string>> seen;
        std::set<std::string> walked;
        seen.insert(m_main);
        queue.push_back(Screen { "main", {}, m_main, 0 });
        bool extras = false;
        for (std::size_t next = 0;; ++next) {
            // The screens a tap does not open come after those it does.
            if (next == queue.size() && !std::exchange(extras, true))
                for (const ExtraScreen& extra : kExtraScreens)
                    if (!*extra.layout || m_layout == extra.layout)
                        queue.push_back(Screen { extra.name, extra.path, {}, setup.depth });
            if (next == queue.size())
                break;
            const Screen screen = queue[next];
            SCOPED_TRACE(screen.name);
            if (!reach(screen)) {
                // Which screens a tap opens depends on what the walk changed
                // before it (a saved drawing, a mode): a note, unless the
                // program is gone.
                EXPECT_TRUE(m_program->running()) << m_layout << ": on the way to " << screen.name
                                                  << m_program->ending();
                m_notReached.push_back(screen.name);
                continue;
            }
            const std::string shotName = (m_shots / (std::to_string(next) + "-" + fileNameOf(screen.name))).string();
            auto opened = m_program->look("", shotName + ".png");
            ASSERT_TRUE(opened) << "the program stopped on " << screen.name;
            std::vector<WalkControl> controls = opened->controls;
            QImage before = opened->picture;
            const QImage noise = noiseMask(before, m_program->screenshot(scratch("noise.bmp")));
            m_screens.push_back(screen.name);
            checkTexts(screen.name);
            checkLook(controls, screen.name);
            std::vector<std::string> baseline = signatureOf(controls);
            // Whether a tap has happened since the screen opened.
            bool dirty = false;
            // Taps since the screen opened that brought up more controls:
            // part of the way to a screen found from here.
            std::vector<std::string> trail;
            std::set<std::string> opening;
            for (const auto& c : controls)
                opening.insert(c.key);
            // The screen as it is now: controls and picture.
            const auto takeLook = [&](const std::string& commands) {
                auto now = m_program->look(commands, scratch("before.bmp"));
                if (!now)
                    return false;
                controls = now->controls;
                baseline = signatureOf(controls);
                before = now->picture;
                return true;
            };
            for (;;) {
                const auto untried = [&](const WalkControl& c) {
                    // The targets a view draws are walked even where the view is not.
                    return !walked.count(c.key)
                        && (c.drawn || std::none_of(std::begin(kNotTapped), std::end(kNotTapped),
                                [&](const Known& k) { return k.matches(m_layout, c, screen.name); }));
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
                    ASSERT_TRUE(takeLook(""));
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
                auto after = m_program->look(actOn(c), scratch("after.bmp"));
                m_cleared = m_cleared || c.label.find("Trash") != std::string::npos;
                ASSERT_TRUE(after) << "the program stopped after " << c.name() << " on " << screen.name;
                const auto changedBy = [&](const WalkedProgram::Look& look) {
                    const WalkControl* same = find(look.controls, c.key);
                    return signatureOf(look.controls) != baseline || differingPixels(before, look.picture, noise) >= 8
                        || (same && same->state != c.state);
                };
                // What the engine's queue draws (the sphere) has shown when
                // the tap's settle ends.
                checkLook(after->controls, screen.name + " + " + c.cls + " " + c.label);
                const bool changed = changedBy(*after);
                const auto signature = signatureOf(after->controls);
                m_outcomes.push_back({ screen.name, c, changed ? "changed" : "nothing" });
                // Even a tap that shows no control may leave something over
                // the screen (an empty box).
                dirty = true;
                if (c.slider) {
                    // Back where it was; what a slider shows or hides with
                    // its value is still this screen.
                    ASSERT_TRUE(takeLook(actOn(c, true)));
                    continue;
                }
                if (keeps(signature, baseline) || c.drag) {
                    // Still this screen, perhaps with a panel more: its
                    // controls are walked here too.
                    if (signature != baseline) {
                        // A panel or menu came up over the screen: its picture too.
                        trail.push_back(c.key);
                        m_here.push_back(c);
                        const std::string shown = (m_shots / (std::to_string(next) + "-" + std::to_string(++m_panels)
                                                       + "-" + fileNameOf(screen.name + " + " + c.cls + " " + c.label)))
                                                      .string();
                        after->picture.save(QString::fromStdString(shown + ".png"));
                        checkTexts(screen.name + " + " + c.cls + " " + c.label);
                    }
                    controls = after->controls;
                    baseline = signature;
                    before = after->picture;
                    continue;
                }
                // Another screen: followed later, when it shows controls
                // this one did not (a close button shows none).
                std::vector<std::string> fresh;
                std::set_difference(signature.begin(), signature.end(), baseline.begin(), baseline.end(),
                    std::back_inserter(fresh));
                if (screen.depth < setup.depth && !fresh.empty() && seen.insert(signature).second) {
                    Screen found { screen.name + " > " + c.cls + " " + c.label, screen.path, signature, screen.depth + 1 };
                    found.path.insert(found.path.end(), trail.begin(), trail.end());
                    found.path.push_back(c.key);
                    queue.push_back(found);
                    const std::string foundShot
                        = (m_shots / (std::to_string(queue.size() - 1) + "-" + fileNameOf(found.name))).string();
                    after->picture.save(QString::fromStdString(foundShot + ".png"));
                }
                // Back: the same control again, or Escape, else the way
                // from the main screen.
                bool back = false;
                if (const WalkControl* same = again(after->controls, c); same && same->reachable && !c.drag) {
                    act(*same);
                    back = keeps(signatureOf(m_program->controls()), baseline);
                }
                if (!back)
                    m_here.push_back(c);
                if (!back) {
                    m_program->run("key Escape\nsettle");
                    back = keeps(signatureOf(m_program->controls()), baseline);
                }
                if (!back) {
                    if (!reach(screen)) {
                        EXPECT_TRUE(m_program->running()) << m_layout << ": after " << c.name() << " on "
                                                          << screen.name << m_program->ending();
                        m_notReached.push_back(screen.name + ", after " + c.name());
                        break;
                    }
                    dirty = false;
                    trail.clear();
                }
                ASSERT_TRUE(takeLook(""));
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
        for (const auto& name : m_notReached)
            report << "not reached again: " << name << "\n";
        // Fewer screens than the walk always reaches: the walk itself is broken.
        EXPECT_GE(m_screens.size(), GetParam().leastScreens) << m_layout << ": screens walked";
        // The steps of the last start, to follow a failure.
        std::ofstream(m_shots / "script.txt") << m_program->scripts();
        std::ofstream(m_shots / "program.log") << m_program->log();
        const auto known = [&](const auto& table, const Outcome& o) -> const Known* {
            for (const Known& k : table)
                if (k.matches(m_layout, o.control, o.screen))
                    return &k;
            return nullptr;
        };
        std::set<const Known*> deadMet, unbuiltMet;
        for (const Outcome& o : m_outcomes) {
            report << o.result << "\t" << o.screen << "\t" << o.control.name() << "\t" << o.control.path << "\n";
            const std::string where = o.control.name() + " on " + o.screen + " (" + o.control.path + ")";
            const Known* dead = known(kDeadToday, o);
            const Known* unbuilt = known(kNotYetBuilt, o);
            const Known* meantNothing = known(kNothingVisible, o);
            if (dead)
                deadMet.insert(dead);
            if (unbuilt)
                unbuiltMet.insert(unbuilt);
            if (o.result == "changed") {
                // The tables cannot go stale: a mended control is struck off.
                if (dead)
                    ADD_FAILURE() << m_layout << ": " << where << " answers now: strike it from kDeadToday";
                if (meantNothing && meantNothing->strict)
                    ADD_FAILURE() << m_layout << ": " << where << " changed something, though " << meantNothing->why;
                continue;
            }
            if (o.result == "disabled") {
                if (!unbuilt && !meantNothing)
                    ADD_FAILURE() << m_layout << ": " << where << " is disabled, and kNotYetBuilt does not say why";
                continue;
            }
            if (unbuilt)
                ADD_FAILURE() << m_layout << ": " << where << " is enabled now: strike it from kNotYetBuilt";
            if (dead || meantNothing)
                continue;
            ADD_FAILURE() << m_layout << ": " << where << ": "
                          << (o.result == "unreachable" ? "a tap does not reach it" : "a tap shows nothing");
        }
        // What the walk did not meet this time (a screen reached on another
        // path, or not at all): a note for the reader, not a failure, as the
        // screens reached depend on the order things answer in.
        for (const auto& [table, met, name] : { std::tuple { std::span<const Known>(kDeadToday), &deadMet, "kDeadToday" },
                 std::tuple { std::span<const Known>(kNotYetBuilt), &unbuiltMet, "kNotYetBuilt" } })
            for (const Known& k : table)
                if ((!*k.layout || m_layout == k.layout) && !met->count(&k))
                    report << "not met\t" << name << "\t" << k.cls << " \"" << k.label << "\" on " << k.screen << "\n";
        for (const auto& [text, where] : m_wrongTexts)
            ADD_FAILURE() << m_layout << ": " << text << ", on " << where;
        for (const auto& [what, where] : m_lookFaults) {
            report << "looks wrong\t" << what << "\t" << where << "\n";
            ADD_FAILURE() << m_layout << ": " << what << ", on " << where;
        }
        // Every screen reached before is reached now; new ones are noted.
        const auto& expected = kScreens.at(m_layout);
        for (const auto& name : expected)
            if (std::find(m_screens.begin(), m_screens.end(), name) == m_screens.end())
                ADD_FAILURE() << m_layout << ": the walk reached \"" << name << "\" before and does not now";
        for (const auto& name : m_screens)
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                report << "new screen: " << name << "\n";
        const std::string log = m_program->log();
        // A screen asked for a picture, page or strings table the bundle lacks.
        for (const char* missing : { "not found in the bundle", "Missing strings table", "WebView: cannot read",
                 "Cannot open the PDF" })
            for (std::size_t at = log.find(missing); at != std::string::npos; at = log.find(missing, at + 1)) {
                const std::size_t start = log.rfind('\n', at) + 1;
                ADD_FAILURE() << m_layout << ": " << log.substr(start, log.find('\n', at) - start);
            }
        report << "settles that gave up: " << countOf(log, "settle gave up") << "\n";
        // The program's own record of what it asked the bundle for and did
        // not find, where it keeps one (the script command "missing").
        const std::string missingFile = scratch("missing.txt");
        fs::remove(missingFile);
        if (m_program->running() && m_program->run("missing " + missingFile) && fs::exists(missingFile)) {
            std::istringstream names(slurp(missingFile));
            for (std::string name; std::getline(names, name);)
                if (!name.empty())
                    ADD_FAILURE() << m_layout << ": the program asked for " << name << ", which the bundle lacks";
        }
        for (std::size_t at = log.find("which nothing answers"); at != std::string::npos;
             at = log.find("which nothing answers", at + 1)) {
            const std::size_t start = log.rfind('\n', at) + 1;
            const std::string line = log.substr(start, log.find('\n', at) - start);
            if (std::none_of(std::begin(kUnansweredToday), std::end(kUnansweredToday),
                    [&](const char* known) { return line.find(known) != std::string::npos; }))
                ADD_FAILURE() << m_layout << ": " << line;
        }
    }

    DocumentTempFolder home;
    std::string m_layout;
    fs::path m_shots;
    std::unique_ptr<WalkedProgram> m_program;
    std::vector<std::string> m_main;
    std::size_t m_mainCovered { 0 };
    // The taps since the main screen showed last that opened what is shown.
    std::vector<WalkControl> m_here;
    // The trash was tapped since the last stroke.
    bool m_cleared { false };
    std::vector<std::string> m_screens;
    std::vector<std::string> m_notReached;
    std::vector<Outcome> m_outcomes;
    int m_panels { 0 };
    // The strings tables by language.
    std::map<std::string, std::map<std::string, std::string>> m_strings;
    // Texts shown in a language they are not in, with where.
    std::map<std::string, std::string> m_wrongTexts;
    // What a person sees wrong, with the first screen where.
    std::map<std::string, std::string> m_lookFaults;
};

TEST_P(ProgramWalk, EveryControlShowsWhatItDoes)
{
#ifdef __SANITIZE_ADDRESS__
    // About a CPU-minute a layout in the release build, several under the
    // sanitizers: there on demand only.
    if (!std::getenv("RODOZIDI_WALK"))
        GTEST_SKIP() << "under the sanitizers the walk runs with RODOZIDI_WALK=1";
#endif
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
    ASSERT_TRUE(program.run("fly to the moon\ntap 12\nresize 0 5\nkey NoSuchKey\nkey\ncontrols\npause x\nspeed 0\nspeed 2"));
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
    // A reset closes what is open: the main screen as it started.
    ASSERT_TRUE(program.run("reset\nsettle"));
    const auto closed = program.controls();
    EXPECT_EQ(signatureOf(closed), signatureOf(start));
    EXPECT_TRUE(std::none_of(closed.begin(), closed.end(), [](const WalkControl& c) { return c.label == "Home.png"; }));
    // Keys and a turn of the window.
    ASSERT_TRUE(program.run("clock hold\nkey Ctrl+Z\nkey Escape\nresize 768 1024\nadvance 0.6\nclock release\nsettle"));
    const QImage portrait = program.screenshot(home.file("portrait.png"));
    EXPECT_EQ(portrait.size(), QSize(768, 1024));
    const auto turned = program.controls();
    ASSERT_FALSE(turned.empty());
    // Laid out on the tall canvas: controls below the landscape canvas's foot.
    EXPECT_TRUE(std::any_of(turned.begin(), turned.end(), [](const WalkControl& c) { return c.frame.maxY() > 800; }));
    EXPECT_TRUE(program.running());
    const std::string log = program.log();
    for (const char* bad : { "fly to the moon", "tap 12", "resize 0 5", "NoSuchKey", "controls", "pause x", "speed 0", "speed 2" })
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
    // At the real pace: the GL engine's frames come as a person sees them.
    WalkedProgram program(home.path(), setup.phone, 2, 1);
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
    ::testing::Values(
        WalkSetup { "tablet", false, "en", 1, 0, 0, 2, 10 }, WalkSetup { "phone", true, "de", 1, 0, 0, 2, 8 }),
    [](const ::testing::TestParamInfo<WalkSetup>& info) { return std::string(info.param.layout); });

} // namespace
} // namespace rodozidi::test
