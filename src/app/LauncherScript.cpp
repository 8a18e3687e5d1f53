/*
 * Plays a text script into the running program, as input events and direct commands, and writes
 * what is on screen to files for a reader outside. A repeating timer calls step(), which first
 * hands over one queued mouse event, and with none queued runs lines through the command table. A
 * command that returns false is not finished: its line is run again on the next step, so waits
 * keep their state in members such as m_until, m_drained and m_advanceTo and must clear it when
 * they end. With the program clock held, input and the advancing commands move that clock frame by
 * frame, and the advancing ones also wait for the engine's queue between frames.
 */
#include "app/LauncherScript.h"

#include "app/AppLauncher.h"
#include "app/LatencyProbe.h"
#include "app/IntroSequence.h"
#include "export/ExportCommands.h"
#include "app/MainBook.h"
#include "app/MainExport.h"
#include "app/MainHelp.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "app/MainToolColumn.h"
#include "app/QuickAccess.h"
#include "app/RodozidiViewController.h"
#include "app/ScreenLook.h"
#include "app/SideBoxes.h"
#include "menus/MyMenuContainer.h"
#include "paint/gallery/GalleryController.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/RedrawProgress.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "paint/input/PaintTouchView.h"
#include "pen/NibDial.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PhoneColourBar.h"
#include "book/ExplanationView.h"
#include "menus/BackgroundController.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/GestureRecognizer.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextView.h"
#include "platform/core/DispatchQueue.h"
#include "platform/SegmentedControl.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Window.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "symmetry/SymmetryEngine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <functional>
#include <set>
#include <optional>
#include <sstream>
#include <typeinfo>

namespace rodozidi {

namespace {

// Time between two script steps: one input event or one command.
constexpr double kStepInterval = 0.02;
// A settle gives up after this long (a spinner may turn for ever).
constexpr double kSettleLimit = 2;
// Caps the commands run on one timer tick, so that a long script still gives the event loop its
// turn: at 20 ms a step this is at most 800 lines a second.
constexpr int kLinesPerStep = 16;
// A settle waits this long for a spinner to go.
constexpr double kWorkLimit = 20;

// Reads the steady clock and not the program's Clock, so the limits of settle, pause and advance
// still run out while the script holds or speeds up the program's time.
double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Gives "Button" for rodozidi::Button. Just the leading namespace goes; a nested class keeps its
// outer name, which pathOf cuts off itself. A name that cannot be demangled is returned as the
// compiler wrote it.
std::string className(const std::type_info& type)
{
    int status = 0;
    // With a null buffer the function allocates the text with malloc, so it has to go back through
    // free, which also accepts the null of a failed call.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Searching backwards from position 0 matches at the very start or not at all; 10 is the
    // length of the prefix.
    if (name.rfind("rodozidi::", 0) == 0)
        name = name.substr(10);
    return name;
}

// A label field holds no tab and no line break.
std::string oneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Rounds to a tenth, which keeps the written files short and steady: 12.345 becomes 12.3, 7 stays
// "7", and -0.04 becomes "0" without a minus sign, because lround returns an integer.
std::string number(double v)
{
    std::ostringstream out;
    out << std::lround(v * 10) / 10.0;
    return out.str();
}

std::string pointText(Point p) { return number(p.x) + "," + number(p.y); }

std::string rectText(const Rect& r)
{
    return number(r.origin.x) + "," + number(r.origin.y) + "," + number(r.size.width) + "," + number(r.size.height);
}

// The classes of the view's superviews, outermost first: which part of the
// screen a control belongs to, whatever its place.
std::string pathOf(const View& view)
{
    std::string path;
    // Begins at the superview, so the view's own class is not part of the path and the root view's
    // path is empty.
    for (const View* v = view.superview(); v; v = v->superview()) {
        std::string name = className(typeid(*v));
        const auto colons = name.rfind("::");
        if (colons != std::string::npos)
            name = name.substr(colons + 2);
        // The walk goes from the inside out, so each name is put in front: a button in a Panel in
        // a Root gives "Root/Panel".
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

// Searches depth first. A hidden or faded view ends the search of its whole subtree, so an
// animating spinner inside a closed panel does not hold up a settle.
bool spinnerShown(const View& view)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return false;
    if (const auto* spinner = dynamic_cast<const ActivityIndicatorView*>(&view); spinner && spinner->isAnimating())
        return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(),
        [](const std::shared_ptr<View>& sub) { return spinnerShown(*sub); });
}

// Views that take touches themselves, without being controls.
bool takesTouches(View& view)
{
    // A control counts even when it is disabled; writeControls then lists it with enabled=0. A
    // gesture recognizer has to be enabled to count.
    if (dynamic_cast<Control*>(&view))
        return true;
    for (const auto& recognizer : view.gestureRecognizers())
        if (recognizer->isEnabled())
            return true;
    // These classes handle touches in their own code, which nothing in the view tells from
    // outside. A new view of that sort has to be added here, or writeControls leaves it out.
    return dynamic_cast<MyColorControl*>(&view) || dynamic_cast<PenColourPanel*>(&view)
        || dynamic_cast<PhoneColourBar*>(&view) || dynamic_cast<PenBrushController*>(&view)
        || dynamic_cast<BackgroundController*>(&view) || dynamic_cast<PaintTouchView*>(&view);
}

// The touch targets a view draws itself (colour dots), in its own points; a
// wheel or dial is turned by a drag from `at` to `to`.
struct DrawnTarget {
    std::string name;
    Point at;
    std::optional<Point> to;
};

// Lists the spots inside one view that hit testing cannot tell apart, since they are drawn and are
// not views of their own. The points are in the view's coordinates; writeControls converts them.
std::vector<DrawnTarget> drawnTargets(View& view)
{
    std::vector<DrawnTarget> targets;
    const auto add = [&](const std::string& name, Point p) {
        // A dot at exactly 0,0 is taken as not placed and left out. The others keep their index in
        // the name, so "dot 3" means the same dot whether or not "dot 2" is listed.
        if (p.x != 0 || p.y != 0)
            targets.push_back({ name, p, std::nullopt });
    };
    if (auto* panel = dynamic_cast<PenColourPanel*>(&view)) {
        for (int i = 0; i < PenColourPanel::kDots; ++i)
            add("dot " + std::to_string(i), panel->colsPos()[i]);
        add("left edge", { view.bounds().minX() + 6, view.bounds().midY() });
    } else if (auto* bar = dynamic_cast<PhoneColourBar*>(&view)) {
        for (int i = 0; i < PhoneColourBar::kMaxDots; ++i)
            add("dot " + std::to_string(i), bar->colsPos()[i]);
    } else if (auto* wheel = dynamic_cast<MyColorControl*>(&view)) {
        for (std::size_t i = 0; i < wheel->colsrPos().size(); ++i)
            add("wheel dot " + std::to_string(i), wheel->colsrPos()[i]);
        for (std::size_t i = 0; i < wheel->innerPos().size(); ++i)
            add("inner dot " + std::to_string(i), wheel->innerPos()[i]);
    } else if (dynamic_cast<BackgroundController*>(&view)) {
        // From the middle of the colour wheel half-way to its rim.
        const double c = BackgroundController::kWheelCentre;
        targets.push_back({ "colour wheel", { c, c }, Point { c + BackgroundController::kWheelRadius / 2, c } });
    } else if (dynamic_cast<PenBrushController*>(&view)) {
        // A quarter turn of the nib dial.
        const double x = NibDial::kCenterX, y = NibDial::kCenterY, r = NibDial::kRadius;
        // Starts on the rim at the dial's +x side and ends on the rim at its +y side, 90 degrees
        // further round, at the full radius both times.
        targets.push_back({ "nib dial", { x + r, y }, Point { x, y + r } });
    }
    return targets;
}

} // namespace

// Returns null when the variable is unset or empty, or when its file cannot be opened. The script
// returned is loaded but does nothing until start() is called.
std::unique_ptr<LauncherScript> LauncherScript::fromEnvironment(AppLauncher& launcher)
{
    const char* path = std::getenv("RODOZIDI_SCRIPT");
    if (!path || !*path)
        return nullptr;
    std::ifstream in(path);
    if (!in) {
        logWarning("The script %s cannot be read", path);
        return nullptr;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    // The read loop ends with the stream in a failed state, in which seeking and telling would
    // fail too; clearing it first lets the end of the file be found.
    in.clear();
    in.seekg(0, std::ios::end);
    auto script = std::make_unique<LauncherScript>(launcher, std::move(lines));
    // The file's length is where `follow` later goes on reading. A failed tellg gives -1, which is
    // raised to 0 before the cast to an unsigned size.
    script->setSource(path, static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    return script;
}

// Needed just for `follow`. A script built straight from lines has an empty path, and runFollow
// refuses it.
void LauncherScript::setSource(const std::string& path, std::size_t offset)
{
    m_path = path;
    m_offset = offset;
}

LauncherScript::LauncherScript(AppLauncher& launcher, std::vector<std::string> lines)
    : m_launcher(launcher)
    , m_lines(std::move(lines))
{
}

LauncherScript::~LauncherScript() = default;

void LauncherScript::start()
{
    // On the real clock: the script moves a held program clock itself.
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(static_cast<int>(kStepInterval * 1000));
    // The timer is its own context object, so the connection ends with it; the script owns the
    // timer, so no tick reaches a destroyed script.
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { step(); });
    m_timer->start();
}

// One tick of the script. Queued input goes before everything else, so a command after a drag or
// tap does not start until the release has been delivered.
void LauncherScript::step()
{
    if (!m_pending.empty()) {
        // Copied before the erase, which would leave a reference to the front element invalid.
        const MouseStep s = m_pending.front();
        m_pending.erase(m_pending.begin());
        mouse(s.type, s.x, s.y);
        inputFrame();
        // One event a step: the press and release of a tap are two ticks, about 20 ms, apart, and
        // the program can draw and run timers in between.
        return;
    }
    // The file is looked at again when the lines already read are used up, so a following script
    // reads it at most once a tick.
    if (m_next >= m_lines.size() && m_follow)
        readAppended();
    if (m_next >= m_lines.size()) {
        // Without `follow` nothing more can arrive and the timer stops. With it the timer keeps
        // ticking and polls the file.
        if (!m_follow)
            m_timer->stop();
        return;
    }
    // Commands that send no input run on in the same step: only input
    // events need a frame between them.
    for (int budget = 0; budget < kLinesPerStep && m_next < m_lines.size() && m_pending.empty(); ++budget) {
        // False means "not yet". m_next stays where it is, so the same line is parsed and run
        // afresh on the next tick.
        if (!runLine(m_lines[m_next]))
            return;
        ++m_next;
    }
}

// The condition behind `wait`: the intro is over, no redraw is in process and no recovery dialog
// is up. A missing controller or intro counts as an intro that is over.
bool LauncherScript::idle() const
{
    PaintDocumentStore& store = m_launcher.store();
    // The main screen opens the drawing when its intro has ended.
    const RodozidiViewController* controller = m_launcher.controller();
    const bool introRuns = controller && controller->intro && !controller->intro->finished();
    return !introRuns && !store.fullRedraw().inProcess() && !store.recoveryOffer().fileDialog();
}

// Called again on each step until it returns true. The first call sets the deadlines and later
// calls test against them; m_until being 0 marks that first call, so a command that uses m_until
// has to set it back to 0 when it is done.
bool LauncherScript::settled()
{
    // A spinner on screen, or an export writing its file, is work under
    // way: its end shows what comes next (the options menu), so it is
    // waited for longer than an animation.
    const RodozidiViewController* c = m_launcher.controller();
    const bool working = spinnerShown(*m_launcher.window().rootView())
        || (c && c->exportParts && c->exportParts->commands().exporting());
    if (m_until == 0) {
        // The limit is chosen once, from what shows at the first call: 20 s if a spinner or export
        // is already there, else 2 s. A spinner that appears later does not lengthen it.
        m_until = now() + (working ? kWorkLimit : kSettleLimit);
        // The engine's work ends, however busy the machine: it is waited
        // for as long as a spinner.
        m_workUntil = now() + kWorkLimit;
        // Marks what is on the engine's queue at this moment. Work queued later in the same settle
        // is not covered by the mark, though a redraw is still seen through the tests below.
        markEngineWork();
    }
    // A redraw of the drawing on the engine's queue shows when it is done,
    // and its spinner or film panel has gone.
    FullRedraw& redraw = m_launcher.store().fullRedraw();
    const bool redrawing = redraw.inProcess() || redraw.progress().watching()
        || !redraw.progress().activeViewPopovers().empty();
    const bool queued = engineBusy();
    // A held clock's animations wait for the script to move it.
    const bool animating = animationsRunning() && !held();
    // Two limits side by side: an animation that repeats for ever is given up after 2 s, while a
    // busy engine queue with nothing else going on is waited for up to 20 s.
    if (((animating || working || redrawing) && now() < m_until) || (queued && now() < m_workUntil))
        return false;
    // Logs when the settle ended by running out of time and not by things coming to rest. The
    // script goes on in both cases.
    if (now() >= m_until && (animating || working || redrawing || queued))
        logDebug("script: settle gave up: %s%s%s%s", animating ? "an animation runs " : "",
            working ? "a spinner turns " : "", redrawing ? "a redraw runs " : "", queued ? "the engine is busy" : "");
    m_until = 0;
    // Dropping the flag here is harmless if its callback is still on the way: the callback owns a
    // share of it and sets a value that nobody reads any more.
    m_drained.reset();
    return true;
}

// Adds the complete lines written to the script file since the last read. If the file cannot be
// opened the step simply passes and the next tick tries again.
void LauncherScript::readAppended()
{
    // Binary, so that positions in the text read match byte offsets in the file on every platform.
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(m_offset));
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // Only whole lines: the writer may be half-way through one.
    const auto end = text.rfind('\n');
    // With no finished line yet the offset stays, and the same bytes are read again on the next
    // tick.
    if (end == std::string::npos)
        return;
    std::istringstream lines(text.substr(0, end + 1));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            m_lines.push_back(line);
    // For "tap 5 5\nta" read at offset 100 the last break is at index 7, so one line is added and
    // the offset becomes 108; "ta" is read again together with its rest.
    m_offset += end + 1;
}

namespace {

// A word that is a whole number of the kind asked for.
std::optional<double> numberWord(const std::string& word)
{
    if (word.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "12px" is refused. The finite test refuses "inf" and
    // "nan", which strtod accepts, and "1e999", which overflows to infinity.
    if (end != word.c_str() + word.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool fits(char kind, const std::string& word)
{
    switch (kind) {
    case 'n':
        return numberWord(word).has_value();
    case 'i': {
        const auto v = numberWord(word);
        // The bound keeps the later cast to int in range. "3.0" and "3e2" are refused for their
        // spelling although their values are whole.
        return v && *v == std::floor(*v) && std::abs(*v) < 1e9 && word.find_first_of(".eE") == std::string::npos;
    }
    default:
        return true;
    }
}

} // namespace

// One command of the script: its name, the kinds of the words after it
// ('n' a number, 'i' a whole number, 'w' any word; those after '|' may be
// left out), what is logged when the words do not fit, and what it does.
struct LauncherScript::Command {
    const char* name;
    const char* words;
    const char* needs;
    // Returns true when the line is finished, also when it was refused with a warning, and false
    // to be called again with the same words on the next step.
    bool (LauncherScript::*run)(const Words& words, const std::string& line);
};

const std::vector<LauncherScript::Command>& LauncherScript::commands()
{
    // The words column is a promise to the handlers: they index required words without testing the
    // count. "nnnn|i" means four numbers and perhaps a whole number, so a change here must go with
    // a change in the handler.
    static const std::vector<Command> table = {
        { "group", "i", "which group?", &LauncherScript::runGroup },
        { "drag", "nnnn|i", "a drag needs two points", &LauncherScript::runDrag },
        { "tap", "nn", "a tap needs a point", &LauncherScript::runTap },
        { "key", "w", "which key?", &LauncherScript::runKey },
        { "resize", "ii", "a size needs a width and a height", &LauncherScript::runResize },
        { "settle", "", "", &LauncherScript::runSettle },
        { "pause", "n", "how long?", &LauncherScript::runPause },
        { "controls", "w", "where to?", &LauncherScript::runControls },
        { "texts", "w", "where to?", &LauncherScript::runTexts },
        { "follow", "", "", &LauncherScript::runFollow },
        { "answer", "|w", "", &LauncherScript::runAnswer },
        { "wait", "", "", &LauncherScript::runWait },
        { "layers", "|w", "", &LauncherScript::runLayers },
        { "offer", "", "", &LauncherScript::runOffer },
        { "screenshot", "|w", "", &LauncherScript::runScreenshot },
        { "speed", "n", "a speed from 1 to 100", &LauncherScript::runSpeed },
        { "clock", "w", "hold or release?", &LauncherScript::runClock },
        { "advance", "n", "how many seconds?", &LauncherScript::runAdvance },
        { "frames", "i", "how many frames?", &LauncherScript::runFrames },
        { "reset", "", "", &LauncherScript::runReset },
        { "missing", "|w", "", &LauncherScript::runMissing },
        { "mark", "|w", "", &LauncherScript::runMark },
        { "wheel", "nnnn|w", "a wheel needs a point and the notches turned", &LauncherScript::runWheel },
        { "pinch", "nnn", "a pinch needs a point and a scale above 0", &LauncherScript::runPinch },
        { "rotate", "nnn", "a turn needs a point and its degrees", &LauncherScript::runRotate },
        { "latency", "w|w", "latency start, or latency report FILE", &LauncherScript::runLatency },
        { "quit", "", "", &LauncherScript::runQuit },
    };
    return table;
}

// Splits, looks up and checks one line, then runs it. An unknown command or unfit words are logged
// and answered with true, so a bad line is passed over and does not stop the script.
bool LauncherScript::runLine(const std::string& line)
{
    std::istringstream in(line);
    std::string name;
    in >> name;
    Words words;
    // Splits at white space and knows no quotes, so a file name with a space in it arrives as two
    // words.
    for (std::string word; in >> word;)
        words.push_back(word);
    const auto& table = commands();
    const auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) { return name == c.name; });
    if (command == table.end()) {
        logWarning("script: unknown command %s", line.c_str());
        return true;
    }
    // The words must fit the command's kinds; words past them are not read.
    const std::string kinds = command->words;
    // The bar's position is the number of required words: "nnnn|i" gives 4 needed and "nnnni"
    // allowed.
    const auto bar = kinds.find('|');
    const std::size_t needed = bar == std::string::npos ? kinds.size() : bar;
    std::string allowed = kinds;
    if (bar != std::string::npos)
        allowed.erase(bar, 1);
    bool ok = words.size() >= needed;
    // Just the required words can make the line fail here; optional ones pass whatever they hold
    // and are dealt with by the next loop.
    for (std::size_t i = 0; ok && i < std::min(words.size(), allowed.size()); ++i)
        ok = fits(allowed[i], words[i]) || i >= needed;
    // An optional word that does not fit ends what is read.
    for (std::size_t i = needed; ok && i < std::min(words.size(), allowed.size()); ++i)
        if (!fits(allowed[i], words[i])) {
            // "drag 0 0 50 50 x" is cut to four words, because x is no whole number, and the drag
            // runs with its default of 8 moves.
            words.resize(i);
            break;
        }
    if (!ok) {
        logWarning("script: %s: %s", line.c_str(), command->needs);
        return true;
    }
    return (this->*(command->run))(words, line);
}

// Meant for words that runLine has checked as numbers, for which the fallback of 0 does not come
// into play.
double LauncherScript::numberOf(const std::string& word) { return numberWord(word).value_or(0); }

bool LauncherScript::runGroup(const Words& words, const std::string&)
{
    const int group = static_cast<int>(numberOf(words[0]));
    // Through the group switches where the main screen has them.
    RodozidiViewController* c = m_launcher.controller();
    // The switches are addressed by position, so the group number is translated first. A number
    // outside the buttons' range, or a screen without switches, sets the group on the symmetry
    // engine directly.
    if (c && c->modeControls && group >= 0 && group < kGroupButtonCount)
        c->modeControls->switchToGroupAt(positionOfGroup(group));
    else
        m_launcher.paintView().symmetry().setGroup(group);
    return true;
}

// Queues the whole drag and returns. step() then delivers it one event a tick, so the default drag
// of a press, 8 moves and a release takes 10 ticks.
bool LauncherScript::runDrag(const Words& words, const std::string&)
{
    const double x0 = numberOf(words[0]), y0 = numberOf(words[1]), x1 = numberOf(words[2]), y1 = numberOf(words[3]);
    // A negative count becomes 0, which leaves a press at the start and a release at the end with
    // no move between.
    const int steps = words.size() > 4 ? std::max(static_cast<int>(numberOf(words[4])), 0) : 8;
    m_pending.push_back({ QEvent::MouseButtonPress, x0, y0 });
    // Begins at 1 because the press already stands on the start. With 4 moves from 0,0 to 100,0
    // they fall at 25, 50, 75 and 100, so the release comes where the last move ended.
    for (int i = 1; i <= steps; ++i)
        m_pending.push_back({ QEvent::MouseMove, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps });
    m_pending.push_back({ QEvent::MouseButtonRelease, x1, y1 });
    return true;
}

bool LauncherScript::runTap(const Words& words, const std::string&)
{
    const double x = numberOf(words[0]), y = numberOf(words[1]);
    m_pending.push_back({ QEvent::MouseButtonPress, x, y });
    m_pending.push_back({ QEvent::MouseButtonRelease, x, y });
    return true;
}

// Sent at once and not queued, so further commands can run in the same step. Under a held clock
// the frame follows the key, as it follows each mouse event.
bool LauncherScript::runKey(const Words& words, const std::string&)
{
    key(words[0]);
    inputFrame();
    return true;
}

bool LauncherScript::runResize(const Words& words, const std::string& line)
{
    const int width = static_cast<int>(numberOf(words[0])), height = static_cast<int>(numberOf(words[1]));
    // The table's check lets 0 and negative whole numbers through, so they are refused here.
    if (width <= 0 || height <= 0) {
        logWarning("script: %s: a size needs a width and a height", line.c_str());
        return true;
    }
    resize(width, height);
    return true;
}

bool LauncherScript::runSettle(const Words&, const std::string&) { return settled(); }

bool LauncherScript::runPause(const Words& words, const std::string& line)
{
    const double seconds = numberOf(words[0]);
    if (!(seconds >= 0)) {
        logWarning("script: %s: how long?", line.c_str());
        return true;
    }
    // Set on the first call alone, or each retry would push the end further away. The wait is in
    // real time and capped: "pause 900" lasts 600 s, and "pause 0" ends in the same call.
    if (m_until == 0)
        m_until = now() + std::min(seconds, 600.0);
    if (now() < m_until)
        return false;
    m_until = 0;
    return true;
}

bool LauncherScript::runControls(const Words& words, const std::string&)
{
    writeControls(words[0]);
    return true;
}

bool LauncherScript::runTexts(const Words& words, const std::string&)
{
    writeTexts(words[0]);
    return true;
}

// Takes effect when the lines read so far have run out. Nothing switches it off again, so from
// then on the script's timer runs on.
bool LauncherScript::runFollow(const Words&, const std::string&)
{
    if (m_path.empty())
        logWarning("script: follow: the script has no file to follow");
    else
        m_follow = true;
    return true;
}

bool LauncherScript::runAnswer(const Words& words, const std::string&)
{
    // Anything but "yes", including no word at all, turns the recovery down.
    if (!words.empty() && words[0] == "yes")
        m_launcher.store().doRecover();
    else
        m_launcher.store().dontRecover();
    return true;
}

// Has no time limit, unlike `settle`: the script stays on this line until idle() holds.
bool LauncherScript::runWait(const Words&, const std::string&) { return idle(); }

bool LauncherScript::runLayers(const Words& words, const std::string&)
{
    writeLayers(words.empty() ? std::string() : words[0]);
    return true;
}

bool LauncherScript::runOffer(const Words&, const std::string&)
{
    // Until the recovery offer is open.
    return m_launcher.store().recoveryOffer().isOpen();
}

bool LauncherScript::runScreenshot(const Words& words, const std::string&)
{
    // Qt picks the picture format from the ending of the file name.
    m_launcher.window().renderFrame().save(QString::fromStdString(words.empty() ? std::string() : words[0]));
    return true;
}

bool LauncherScript::runSpeed(const Words& words, const std::string& line)
{
    const double factor = numberOf(words[0]);
    if (!(factor >= 1 && factor <= 100)) {
        logWarning("script: %s: a speed from 1 to 100", line.c_str());
        return true;
    }
    // Once, before anything waits on the clock it replaces.
    if (m_fast) {
        logWarning("script: %s: the speed is set already", line.c_str());
        return true;
    }
    // Stays set for the life of the script, so a second `speed` is refused even if the first one
    // asked for 1.
    m_fast = true;
    scriptClock().setSpeed(factor);
    return true;
}

bool LauncherScript::runClock(const Words& words, const std::string& line)
{
    if (words[0] == "hold") {
        // On a frame of the display's grid, so that two runs' frames fall alike.
        scriptClock().hold();
        // The tiny step back lets a clock that already stands on a frame keep that frame; without
        // it nextFrame would move it one on. Between two frames the later one is taken.
        m_clock->advanceTo(nextFrame(m_clock->now() - 1e-6));
        logDebug("script: the clock is held at %.4f", m_clock->now());
    }
    else if (words[0] == "release")
        scriptClock().release();
    else
        logWarning("script: %s: hold or release?", line.c_str());
    return true;
}

bool LauncherScript::runAdvance(const Words& words, const std::string& line)
{
    const double seconds = numberOf(words[0]);
    if (!(seconds >= 0)) {
        logWarning("script: %s: how many seconds?", line.c_str());
        return true;
    }
    return advanceHeld(seconds, line);
}

bool LauncherScript::runFrames(const Words& words, const std::string& line)
{
    const double frames = numberOf(words[0]);
    if (frames < 0) {
        logWarning("script: %s: how many frames?", line.c_str());
        return true;
    }
    // The frame count goes through seconds and is rounded back to whole frames in advanceHeld, so
    // the division's rounding error does not shift the end off the grid.
    return advanceHeld(frames / DisplayLink::kFrameRate, line);
}

bool LauncherScript::runReset(const Words&, const std::string&)
{
    closeScreens();
    return true;
}

bool LauncherScript::runMissing(const Words& words, const std::string&)
{
    std::ofstream out(words.empty() ? std::string() : words[0]);
    for (const std::string& name : Bundle::missingNames())
        out << name << "\n";
    return true;
}

// A signal for a reader outside. Lines run in order, and none runs while input is queued, so once
// this file is there the commands before it have run and their mouse events have been delivered.
bool LauncherScript::runMark(const Words& words, const std::string&)
{
    std::ofstream(words.empty() ? std::string() : words[0]) << "done\n";
    return true;
}

bool LauncherScript::runLatency(const Words& words, const std::string& line)
{
    std::string arguments;
    for (const std::string& word : words)
        arguments += " " + word;
    if (!LatencyProbe::scriptCommand(arguments))
        logWarning("script: %s: latency start, or latency report FILE", line.c_str());
    return true;
}

bool LauncherScript::runQuit(const Words&, const std::string&)
{
    // Asks the event loop to end and returns, so lines that still fit into this step can run
    // before the program leaves the loop.
    QGuiApplication::quit();
    return true;
}

ScriptClock& LauncherScript::scriptClock()
{
    // Installed when first asked for: it starts where the real clock stands.
    if (!m_clock) {
        m_clock = std::make_shared<ScriptClock>();
        Clock::install(m_clock);
    }
    return *m_clock;
}

// Looks at m_clock directly. Going through scriptClock() would install a script clock merely by
// asking.
bool LauncherScript::held() const { return m_clock && m_clock->held(); }

// Runs what the held clock has made due, then what was posted. In this order, work that a due
// timer posts runs in the same frame and not one later.
void LauncherScript::runFallenDue()
{
    RunLoop::main().runDue();
    RunLoop::main().drainPosted();
}

// On the real clock it does nothing, since the ticks of the step timer already space the events.
// Held, time would otherwise stand still through a whole drag.
void LauncherScript::inputFrame()
{
    // Held, each input event is a frame apart on the clock too.
    if (!held())
        return;
    m_clock->advanceTo(nextFrame(m_clock->now()));
    runFallenDue();
}

double LauncherScript::nextFrame(double t)
{
    // The first frame after t. The small addition absorbs rounding: at 2.9999999 frames the floor
    // gives 3 and the result is frame 4, where without it frame 3 would come back and the clock
    // would hardly move. At 2.5 frames the result is frame 3.
    return (std::floor(t * DisplayLink::kFrameRate + 1e-6) + 1) / DisplayLink::kFrameRate;
}

void LauncherScript::markEngineWork()
{
    // What the engine's queue holds now (a sphere frame, a redraw, a
    // stroke's end) has run and shown its result once this comes back
    // through the main queue: a wait on the work itself, not on its time.
    auto drained = std::make_shared<bool>(false);
    // Each mark gets a flag of its own. A callback still on its way from an earlier mark sets the
    // old flag and cannot report the new work as done.
    m_drained = drained;
    m_launcher.store().fullRedraw().queue().async(
        [drained] { DispatchQueue::main().async([drained] { *drained = true; }); });
}

// No mark means not busy, so a command that has not called markEngineWork does not wait.
bool LauncherScript::engineBusy() const { return m_drained && !*m_drained; }

// Moves a held clock on by `seconds`, one frame a call. It returns false until the target is
// reached and the engine has finished the last frame's work; m_advanceTo being set tells a
// continued advance from a new one.
bool LauncherScript::advanceHeld(double seconds, const std::string& line)
{
    if (!held()) {
        logWarning("script: %s: the clock is not held (clock hold first)", line.c_str());
        return true;
    }
    if (!m_advanceTo) {
        // Whole frames end on the grid as well.
        const double frames = seconds * DisplayLink::kFrameRate;
        // Counts from the nearest frame number and not from the clock's own value, so rounding
        // errors do not add up over many advances: 3 frames from frame 120 end at exactly 123 /
        // rate. An advance of 1.5 frames is kept as it is and ends between frames.
        m_advanceTo = std::abs(frames - std::round(frames)) < 1e-6
            ? (std::round(m_clock->now() * DisplayLink::kFrameRate) + std::round(frames)) / DisplayLink::kFrameRate
            : m_clock->now() + seconds;
        // At the usual 20 ms a step, 600 frames would take at least 12 s; a 1 ms timer lets them
        // go about as fast as the work allows.
        m_timer->setInterval(1);
    }
    // Each frame's work on the engine's queue is done before the next
    // frame: what falls due does not depend on how fast the engine is.
    if (engineBusy()) {
        // m_until was set when the last frame was run, so each frame has its own 20 s. After that
        // a warning is logged and the advance goes on.
        if (now() < m_until)
            return false;
        logWarning("script: %s: the engine's queue stayed busy for %g s", line.c_str(), kWorkLimit);
    }
    if (m_clock->now() < *m_advanceTo) {
        // A frame a step, and the window draws between them.
        m_clock->advanceTo(std::min(*m_advanceTo, nextFrame(m_clock->now())));
        runFallenDue();
        // Marked after the due work has run, so that whatever this frame put on the engine's queue
        // lies ahead of the mark and is waited for.
        markEngineWork();
        m_until = now() + kWorkLimit;
        return false;
    }
    // Reached through the busy test above, so the last frame's engine work has also ended or been
    // given up. The members are then cleared for the next command and the timer goes back to its
    // usual pace.
    logDebug("script: the held clock stands at %.4f", m_clock->now());
    m_advanceTo.reset();
    m_drained.reset();
    m_until = 0;
    m_timer->setInterval(static_cast<int>(kStepInterval * 1000));
    return true;
}

// Takes canvas points, the same that writeControls writes, and maps them to window points. Mouse
// events go straight to our window's handler and not through send().
void LauncherScript::mouse(int type, double x, double y)
{
    Window& window = m_launcher.window();
    const Point q = window.rootTransform().apply(Point { x, y });
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    // Follows Qt's convention: a move names no button of its own but lists the left one as held,
    // and a release names the left one but lists none.
    const Qt::MouseButton button = press || release ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButtons held = release ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(q.x, q.y), QPointF(q.x, q.y), button, held,
        Qt::NoModifier);
    window.handleEvent(event);
}

// Takes Qt's portable names, such as "Escape" or "Ctrl+Z". Of a sequence with several chords the
// first is used. Press and release follow each other at once.
void LauncherScript::key(const std::string& name)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        logWarning("script: key %s: no such key", name.c_str());
        return;
    }
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    const int code = combination.key();
    // With Ctrl, Alt or Meta the event carries no text, so a shortcut does not type a letter as
    // well. Qt's letter keys have the codes of the capitals, so "a" has to be lowered to give "a",
    // while "Shift+A" gives "A".
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (code == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (code >= 0x21 && code <= 0x7e)
            text = modifiers & Qt::ShiftModifier ? QString(QChar(code)) : QString(QChar(code)).toLower();
        else if (code == Qt::Key_Return || code == Qt::Key_Enter)
            text = QStringLiteral("\r");
    }
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, code, modifiers, text);
        send(event);
    }
}

// Sent as the platform sends it: to the shown window, else to ours directly.
void LauncherScript::send(QEvent& event)
{
    Window& window = m_launcher.window();
    // sendEvent delivers before it returns, which the callers need: their events live on the
    // stack.
    if (QWindow* qwindow = window.qwindow())
        QCoreApplication::sendEvent(qwindow, &event);
    else
        window.handleEvent(event);
}

bool LauncherScript::runWheel(const Words& words, const std::string& line)
{
    const double x = numberOf(words[0]), y = numberOf(words[1]), dx = numberOf(words[2]), dy = numberOf(words[3]);
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (words.size() > 4) {
        // A key sequence needs a key after its modifiers, so "Ctrl" is parsed as "Ctrl+A" and just
        // the modifiers are taken from the result.
        const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(words[4] + "+A"), QKeySequence::PortableText);
        if (sequence.isEmpty()) {
            logWarning("script: %s: no such modifiers", line.c_str());
            return true;
        }
        modifiers = sequence[0].keyboardModifiers();
    }
    const Point q = m_launcher.window().rootTransform().apply(Point { x, y });
    // Qt counts 120 units for one notch of a wheel: a turn of -1 is sent as -120 and half a notch
    // as 60.
    QWheelEvent event(QPointF(q.x, q.y), QPointF(q.x, q.y), QPoint(),
        QPoint(static_cast<int>(std::lround(dx * 120)), static_cast<int>(std::lround(dy * 120))), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    send(event);
    inputFrame();
    return true;
}

bool LauncherScript::runPinch(const Words& words, const std::string& line)
{
    const double scale = numberOf(words[2]);
    if (!(scale > 0)) {
        logWarning("script: %s: a scale above 0", line.c_str());
        return true;
    }
    // Qt's zoom gesture carries the change of scale and not the scale: 1.5 is sent as 0.5, 0.5 as
    // -0.5, and 1 changes nothing.
    touchpad(numberOf(words[0]), numberOf(words[1]), true, scale - 1);
    return true;
}

bool LauncherScript::runRotate(const Words& words, const std::string&)
{
    touchpad(numberOf(words[0]), numberOf(words[1]), false, numberOf(words[2]));
    return true;
}

// A touchpad gesture at a canvas point: begin, one zoom or turn of `value`, end.
void LauncherScript::touchpad(double x, double y, bool zoom, double value)
{
    const Point q = m_launcher.window().rootTransform().apply(Point { x, y });
    const auto gesture = [&](Qt::NativeGestureType kind, double amount) {
        // The 2 is the number of fingers. All three events of the gesture carry the same point.
        QNativeGestureEvent event(kind, QPointingDevice::primaryPointingDevice(), 2, QPointF(q.x, q.y),
            QPointF(q.x, q.y), QPointF(q.x, q.y), amount, QPointF(), 0);
        send(event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(zoom ? Qt::ZoomNativeGesture : Qt::RotateNativeGesture, value);
    gesture(Qt::EndNativeGesture, 0);
    // One frame for the whole gesture, since its begin, change and end are sent within a single
    // step.
    inputFrame();
}

void LauncherScript::resize(int width, int height)
{
    Window& window = m_launcher.window();
    if (QWindow* qwindow = window.qwindow()) {
        // The minimum size of a shown window would refuse a small one.
        qwindow->setMinimumSize(QSize(1, 1));
        qwindow->resize(width, height);
    }
    // At once, not when the platform reports the new geometry.
    window.resize(width, height);
}

// Brings the program back to its bare main screen from wherever the script left it. Each part is
// tested for being open first, because some of these buttons may open a screen as well as close
// it.
void LauncherScript::closeScreens()
{
    key("Escape");
    RodozidiViewController* c = m_launcher.controller();
    if (!c)
        return;
    // Each through the control a person taps, where there is one.
    const auto tap = [](Button* button) {
        // A hidden or disabled button is left alone, as a person could not tap it either.
        if (button && !button->isHidden() && button->isEnabled())
            button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    };
    if (c->gallery && c->gallery->inSaveLoad())
        tap(c->gallery->closeButton().get());
    // The book: its Home fades it out.
    if (c->book)
        if (const auto& book = c->book->book(); book && book->superview() && book->alpha() > 0.01)
            tap(book->buttonHome.get());
    // A tap on the screen closes the usage and the art screen.
    if (c->help && c->help->helpScreenShown())
        c->help->controllerTouched({});
    if (c->menuContainer && c->menuContainer->superview() && c->menuContainer->alpha() > 0.01)
        c->menuContainer->hideMe();
    if (c->presetViewShowing)
        tap(c->presetViewButton.get());
    if (c->proActive)
        if (auto pro = c->proButton.lock())
            tap(pro.get());
    if (c->iPhone && c->sideBoxes)
        c->sideBoxes->hideiPhoneUIs();
}

// Collects the paint view and every PaintTouchView under the root as the canvas. The set holds
// plain pointers, so the result is for use at once, while the view tree stands.
ScreenLook LauncherScript::screenLook()
{
    std::set<const View*> canvas { &m_launcher.paintView() };
    const std::function<void(const View&)> find = [&](const View& view) {
        if (dynamic_cast<const PaintTouchView*>(&view))
            canvas.insert(&view);
        for (const auto& sub : view.subviews())
            find(*sub);
    };
    find(*m_launcher.window().rootView());
    return ScreenLook(*m_launcher.window().rootView(), std::move(canvas), [](View& view) { return takesTouches(view); });
}

// Writes a line of tab-separated key=value fields for each visible view that takes touches, and
// further lines for the targets it draws itself. Places are in canvas points, so a `tap` field can
// be given to the tap command as it is.
void LauncherScript::writeControls(const std::string& file)
{
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        logWarning("script: controls: %s cannot be written", file.c_str());
        return;
    }
    Window& window = m_launcher.window();
    const std::shared_ptr<View> root = window.rootView();
    const AffineTransform rootMap = root->transformToSuperview();
    // A map without an inverse leaves no way to test where a tap lands, so the file stays empty.
    if (rootMap.determinant() == 0)
        return;
    const AffineTransform toRoot = rootMap.inverted();
    // The view a tap at `p` (canvas points) reaches.
    const auto hit = [&](Point p) { return root->hitTest(toRoot.apply(p)); };
    const ScreenLook look = screenLook();
    // Front-most last, as drawn; `visible` is what the clipping views above leave.
    const std::function<void(View&, Rect, double)> visit = [&](View& view, Rect visible, double alpha) {
        // Opacity multiplies down the tree: 0.1 inside 0.05 gives 0.005 and counts as invisible. A
        // view that is hidden, faded out or closed to touches takes all its subviews out of the
        // list.
        alpha *= view.alpha();
        if (view.isHidden() || alpha < 0.01 || !view.userInteractionEnabled)
            return;
        const Rect frame = view.convertRect(view.bounds(), nullptr);
        // `visible` is this call's own copy, so the clip narrows the view and its subviews but not
        // its siblings.
        if (view.clipsToBounds())
            visible = visible.intersection(frame);
        if (takesTouches(view)) {
            const Rect shown = frame.intersection(visible);
            // A view with less than a point left in view gets no line, but its subviews are still
            // visited, as they may reach outside it.
            if (shown.size.width >= 1 && shown.size.height >= 1) {
                // A tap point where the tap reaches this view: the middle first.
                std::string tap = "-";
                // Nine places as fractions of the visible part. For a part of 100 by 40 at 10,20
                // the first is 60,40 and the next 35,40. If something else covers them all, the
                // tap field stays "-".
                for (const auto& [fx, fy] : { std::pair { 0.5, 0.5 }, { 0.25, 0.5 }, { 0.75, 0.5 }, { 0.5, 0.25 },
                         { 0.5, 0.75 }, { 0.2, 0.2 }, { 0.8, 0.2 }, { 0.2, 0.8 }, { 0.8, 0.8 } }) {
                    const Point p { shown.origin.x + shown.size.width * fx, shown.origin.y + shown.size.height * fy };
                    const auto reached = hit(p);
                    // A hit on a subview counts as reaching this view, for example on a label
                    // inside it.
                    if (reached && (reached.get() == &view || reached->isDescendantOf(&view))) {
                        tap = pointText(p);
                        break;
                    }
                }
                std::string label, state, extra;
                auto* control = dynamic_cast<Control*>(&view);
                if (auto* button = dynamic_cast<Button*>(&view)) {
                    // The title comes first, then the picture's file name, then the background
                    // picture's, so a button with no text can still be found.
                    label = button->currentTitle();
                    if (label.empty())
                        label = Image::bundleNameOf(button->currentImage());
                    if (label.empty())
                        label = Image::bundleNameOf(button->currentBackgroundImage());
                } else if (auto* segments = dynamic_cast<SegmentedControl*>(&view)) {
                    for (int i = 0; i < segments->numberOfSegments(); ++i)
                        label.append(i ? "/" : "").append(segments->titleForSegment(i));
                    state = "segment:" + std::to_string(segments->selectedSegmentIndex());
                } else if (auto* slider = dynamic_cast<Slider*>(&view)) {
                    std::ostringstream value;
                    // Through a stream, so that a half is written as 0.5; std::to_string would
                    // write 0.500000.
                    value << slider->value();
                    state = "value:" + value.str();
                    const Rect track = slider->trackRectForBounds(slider->bounds());
                    const Rect thumb = slider->thumbRectForBounds(slider->bounds(), track, slider->value());
                    // The thumb's middle and both ends of the track, turned into canvas points:
                    // with these a script can work out the drag that sets a wanted value.
                    extra = "\tthumb=" + pointText(slider->convertPoint({ thumb.midX(), thumb.midY() }, nullptr))
                        + "\ttrack=" + pointText(slider->convertPoint({ track.minX(), track.midY() }, nullptr)) + ","
                        + pointText(slider->convertPoint({ track.maxX(), track.midY() }, nullptr));
                } else if (auto* toggle = dynamic_cast<Switch*>(&view)) {
                    state = std::string("on:") + (toggle->isOn() ? "1" : "0");
                }
                // For controls without a state of their own, buttons among them. A view that is no
                // control keeps an empty state.
                if (control && state.empty())
                    state = std::string("selected:") + (control->isSelected() ? "1" : "0");
                // Falls back to the first subview that is a visible label, and after that to the
                // view's tag, where 0 counts as none.
                if (label.empty())
                    for (const auto& sub : view.subviews())
                        if (auto* text = dynamic_cast<Label*>(sub.get()); text && !text->isHidden()) {
                            label = text->text();
                            break;
                        }
                if (label.empty() && view.tag != 0)
                    label = "tag " + std::to_string(view.tag);
                out << "class=" << className(typeid(view)) << "\tframe=" << rectText(shown)
                    << "\tenabled=" << (control && !control->isEnabled() ? 0 : 1) << "\ttap=" << tap
                    << "\tstate=" << state << "\tlabel=" << oneLine(label) << "\tpath=" << pathOf(view) << extra
                    << look.controlFields(view) << "\n";
                for (const DrawnTarget& target : drawnTargets(view)) {
                    const Point p = view.convertPoint(target.at, nullptr);
                    const auto reached = hit(p);
                    const bool reaches = reached && (reached.get() == &view || reached->isDescendantOf(&view));
                    // A drawn point has no size, so its frame is a 2 by 2 box around it.
                    out << "class=" << className(typeid(view)) << "\tframe=" << rectText({ p.x - 1, p.y - 1, 2, 2 })
                        << "\tenabled=1\ttap=" << (reaches ? pointText(p) : "-") << "\tstate=\tlabel=" << target.name
                        << "\tpath=" << pathOf(view) << "\tdrawn=1";
                    // Start and end in the order in which the drag command takes its four numbers.
                    if (target.to)
                        out << "\tdrag=" << pointText(p) << "," << pointText(view.convertPoint(*target.to, nullptr));
                    out << "\n";
                }
            }
        }
        // Walks a copy of the list, which keeps the subviews alive and the loop valid if the list
        // changes during the visit.
        for (const auto& sub : std::vector(view.subviews()))
            visit(*sub, visible, alpha);
    };
    visit(*root, root->frame(), 1);
}

// Writes the texts on screen, one a line. Unlike writeControls it looks neither at clipping nor at
// whether a view takes touches, so text scrolled out of sight and plain labels are listed too.
void LauncherScript::writeTexts(const std::string& file)
{
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        logWarning("script: texts: %s cannot be written", file.c_str());
        return;
    }
    const ScreenLook look = screenLook();
    const std::function<void(View&, double)> visit = [&](View& view, double alpha) {
        alpha *= view.alpha();
        if (view.isHidden() || alpha < 0.01)
            return;
        std::vector<std::string> texts;
        if (auto* label = dynamic_cast<Label*>(&view))
            texts.push_back(label->text());
        else if (auto* text = dynamic_cast<TextView*>(&view))
            texts.push_back(text->text());
        else if (auto* button = dynamic_cast<Button*>(&view))
            texts.push_back(button->currentTitle());
        else if (auto* segments = dynamic_cast<SegmentedControl*>(&view))
            for (int i = 0; i < segments->numberOfSegments(); ++i)
                texts.push_back(segments->titleForSegment(i));
        // Empty texts are skipped. A segmented control gives a line for each titled segment, all
        // with the same class and path.
        for (const std::string& text : texts)
            if (!text.empty())
                out << "class=" << className(typeid(view)) << "\tpath=" << pathOf(view) << look.textFields(view)
                    << "\ttext=" << oneLine(text) << "\n";
        for (const auto& sub : std::vector(view.subviews()))
            visit(*sub, alpha);
    };
    visit(*m_launcher.window().rootView(), 1);
}

// Writes layers 0 to 3 to prefix-0.rgba up to prefix-3.rgba as bare pixel data. There is no
// header, so a reader must know the width and height from elsewhere.
void LauncherScript::writeLayers(const std::string& prefix)
{
    for (int layer = 0; layer < 4; ++layer) {
        const RGBAImage image = m_launcher.paintView().layerImage(layer);
        std::ofstream out(prefix + "-" + std::to_string(layer) + ".rgba", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    }
}

} // namespace rodozidi
