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
#include "platform/core/Timer.h"
#include "symmetry/SymmetryEngine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <typeinfo>

namespace rodozidi {

namespace {

// Time between two script steps: one input event or one command.
constexpr double kStepInterval = 0.02;
// A settle gives up after this long (a spinner may turn for ever).
constexpr double kSettleLimit = 2;
constexpr int kLinesPerStep = 16;
// A settle waits this long for a spinner to go.
constexpr double kWorkLimit = 20;

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string className(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("rodozidi::", 0) == 0)
        name = name.substr(10);
    return name;
}

// The program's time running `factor` times faster than the real one, from
// where the real one stands: animations, delays and timers end sooner, and
// the window draws fewer frames of them.
class FastClock final : public Clock {
public:
    explicit FastClock(double factor)
        : m_factor(factor)
        , m_realStart(m_real.now())
        , m_wallStart(m_real.wallTime())
    {
    }
    double now() const override { return m_realStart + (m_real.now() - m_realStart) * m_factor; }
    double wallTime() const override { return m_wallStart + (now() - m_realStart); }

private:
    RealClock m_real;
    double m_factor;
    double m_realStart;
    double m_wallStart;
};

// A label field holds no tab and no line break.
std::string oneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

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
    for (const View* v = view.superview(); v; v = v->superview()) {
        std::string name = className(typeid(*v));
        const auto colons = name.rfind("::");
        if (colons != std::string::npos)
            name = name.substr(colons + 2);
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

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
    if (dynamic_cast<Control*>(&view))
        return true;
    for (const auto& recognizer : view.gestureRecognizers())
        if (recognizer->isEnabled())
            return true;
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

std::vector<DrawnTarget> drawnTargets(View& view)
{
    std::vector<DrawnTarget> targets;
    const auto add = [&](const std::string& name, Point p) {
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
        targets.push_back({ "nib dial", { x + r, y }, Point { x, y + r } });
    }
    return targets;
}

} // namespace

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
    in.clear();
    in.seekg(0, std::ios::end);
    auto script = std::make_unique<LauncherScript>(launcher, std::move(lines));
    script->setSource(path, static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    return script;
}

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

LauncherScript::~LauncherScript()
{
    if (m_timer)
        m_timer->invalidate();
}

void LauncherScript::start()
{
    m_timer = Timer::scheduled(kStepInterval, true, [this](Timer&) { step(); });
}

void LauncherScript::step()
{
    if (!m_pending.empty()) {
        const MouseStep s = m_pending.front();
        m_pending.erase(m_pending.begin());
        mouse(s.type, s.x, s.y);
        return;
    }
    if (m_next >= m_lines.size() && m_follow)
        readAppended();
    if (m_next >= m_lines.size()) {
        if (!m_follow)
            m_timer->invalidate();
        return;
    }
    // Commands that send no input run on in the same step: only input
    // events need a frame between them.
    for (int budget = 0; budget < kLinesPerStep && m_next < m_lines.size() && m_pending.empty(); ++budget) {
        if (!runLine(m_lines[m_next]))
            return;
        ++m_next;
    }
}

bool LauncherScript::idle() const
{
    PaintDocumentStore& store = m_launcher.store();
    // The main screen opens the drawing when its intro has ended.
    const RodozidiViewController* controller = m_launcher.controller();
    const bool introRuns = controller && controller->intro && !controller->intro->finished();
    return !introRuns && !store.fullRedraw().inProcess() && !store.recoveryOffer().fileDialog();
}

bool LauncherScript::settled()
{
    // A spinner on screen, or an export writing its file, is work under
    // way: its end shows what comes next (the options menu), so it is
    // waited for longer than an animation.
    const RodozidiViewController* c = m_launcher.controller();
    const bool working = spinnerShown(*m_launcher.window().rootView())
        || (c && c->exportParts && c->exportParts->commands().exporting());
    if (m_until == 0) {
        m_until = now() + (working ? kWorkLimit : kSettleLimit);
        // What the engine's queue holds now (a sphere frame, a redraw) has
        // run and shown its result once this comes back through the main
        // queue: a wait on the work itself, not on the time it takes.
        auto drained = std::make_shared<bool>(false);
        m_drained = drained;
        m_launcher.store().fullRedraw().queue().async(
            [drained] { DispatchQueue::main().async([drained] { *drained = true; }); });
    }
    // A redraw of the drawing on the engine's queue shows when it is done,
    // and its spinner or film panel has gone.
    FullRedraw& redraw = m_launcher.store().fullRedraw();
    const bool redrawing = redraw.inProcess() || redraw.progress().watching()
        || !redraw.progress().activeViewPopovers().empty();
    const bool queued = m_drained && !*m_drained;
    if ((animationsRunning() || working || redrawing || queued) && now() < m_until)
        return false;
    if (now() >= m_until)
        logDebug("script: settle gave up: %s%s%s%s", animationsRunning() ? "an animation runs " : "",
            working ? "a spinner turns " : "", redrawing ? "a redraw runs " : "", queued ? "the engine is busy" : "");
    m_until = 0;
    m_drained.reset();
    return true;
}

void LauncherScript::readAppended()
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(m_offset));
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // Only whole lines: the writer may be half-way through one.
    const auto end = text.rfind('\n');
    if (end == std::string::npos)
        return;
    std::istringstream lines(text.substr(0, end + 1));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            m_lines.push_back(line);
    m_offset += end + 1;
}

bool LauncherScript::runLine(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "group") {
        int group = 0;
        if (in >> group) {
            // Through the group switches where the main screen has them.
            RodozidiViewController* c = m_launcher.controller();
            if (c && c->modeControls && group >= 0 && group < kGroupButtonCount)
                c->modeControls->switchToGroupAt(positionOfGroup(group));
            else
                m_launcher.paintView().symmetry().setGroup(group);
        }
    } else if (command == "drag") {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int steps = 8;
        if (!(in >> x0 >> y0 >> x1 >> y1)) {
            logWarning("script: %s: a drag needs two points", line.c_str());
            return true;
        }
        in >> steps;
        steps = std::max(steps, 0);
        m_pending.push_back({ QEvent::MouseButtonPress, x0, y0 });
        for (int i = 1; i <= steps; ++i)
            m_pending.push_back({ QEvent::MouseMove, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps });
        m_pending.push_back({ QEvent::MouseButtonRelease, x1, y1 });
    } else if (command == "tap") {
        double x = 0, y = 0;
        if (!(in >> x >> y)) {
            logWarning("script: %s: a tap needs a point", line.c_str());
            return true;
        }
        m_pending.push_back({ QEvent::MouseButtonPress, x, y });
        m_pending.push_back({ QEvent::MouseButtonRelease, x, y });
    } else if (command == "key") {
        std::string name;
        if (!(in >> name)) {
            logWarning("script: %s: which key?", line.c_str());
            return true;
        }
        key(name);
    } else if (command == "resize") {
        int width = 0, height = 0;
        if (!(in >> width >> height) || width <= 0 || height <= 0) {
            logWarning("script: %s: a size needs a width and a height", line.c_str());
            return true;
        }
        resize(width, height);
    } else if (command == "settle") {
        return settled();
    } else if (command == "pause") {
        double seconds = 0;
        if (!(in >> seconds) || !(seconds >= 0)) {
            logWarning("script: %s: how long?", line.c_str());
            return true;
        }
        if (m_until == 0)
            m_until = now() + std::min(seconds, 600.0);
        if (now() < m_until)
            return false;
        m_until = 0;
    } else if (command == "controls") {
        std::string file;
        if (!(in >> file)) {
            logWarning("script: %s: where to?", line.c_str());
            return true;
        }
        writeControls(file);
    } else if (command == "texts") {
        std::string file;
        if (!(in >> file)) {
            logWarning("script: %s: where to?", line.c_str());
            return true;
        }
        writeTexts(file);
    } else if (command == "follow") {
        if (m_path.empty())
            logWarning("script: follow: the script has no file to follow");
        else
            m_follow = true;
    } else if (command == "answer") {
        std::string answer;
        in >> answer;
        if (answer == "yes")
            m_launcher.store().doRecover();
        else
            m_launcher.store().dontRecover();
    } else if (command == "wait") {
        return idle();
    } else if (command == "layers") {
        std::string prefix;
        in >> prefix;
        writeLayers(prefix);
    } else if (command == "offer") {
        // Until the recovery offer is open.
        return m_launcher.store().recoveryOffer().isOpen();
    } else if (command == "screenshot") {
        std::string file;
        in >> file;
        m_launcher.window().renderFrame().save(QString::fromStdString(file));
    } else if (command == "speed") {
        double factor = 0;
        if (!(in >> factor) || !(factor >= 1 && factor <= 100)) {
            logWarning("script: %s: a speed from 1 to 100", line.c_str());
            return true;
        }
        // Once, before anything waits on the clock it replaces.
        if (m_fast) {
            logWarning("script: %s: the speed is set already", line.c_str());
            return true;
        }
        m_fast = true;
        Clock::install(std::make_shared<FastClock>(factor));
    } else if (command == "reset") {
        closeScreens();
    } else if (command == "missing") {
        std::string file;
        in >> file;
        std::ofstream out(file);
        for (const std::string& name : Bundle::missingNames())
            out << name << "\n";
    } else if (command == "mark") {
        std::string file;
        in >> file;
        std::ofstream(file) << "done\n";
    } else if (command == "latency") {
        std::string arguments;
        std::getline(in, arguments);
        if (!LatencyProbe::scriptCommand(arguments))
            logWarning("script: %s: latency start, or latency report FILE", line.c_str());
    } else if (command == "quit") {
        QGuiApplication::quit();
    } else {
        logWarning("script: unknown command %s", line.c_str());
    }
    return true;
}

void LauncherScript::mouse(int type, double x, double y)
{
    Window& window = m_launcher.window();
    const Point q = window.rootTransform().apply(Point { x, y });
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    const Qt::MouseButton button = press || release ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButtons held = release ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(q.x, q.y), QPointF(q.x, q.y), button, held,
        Qt::NoModifier);
    window.handleEvent(event);
}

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
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (code == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (code >= 0x21 && code <= 0x7e)
            text = modifiers & Qt::ShiftModifier ? QString(QChar(code)) : QString(QChar(code)).toLower();
        else if (code == Qt::Key_Return || code == Qt::Key_Enter)
            text = QStringLiteral("\r");
    }
    Window& window = m_launcher.window();
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, code, modifiers, text);
        if (QWindow* qwindow = window.qwindow())
            QCoreApplication::sendEvent(qwindow, &event);
        else
            window.handleEvent(event);
    }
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

void LauncherScript::closeScreens()
{
    key("Escape");
    RodozidiViewController* c = m_launcher.controller();
    if (!c)
        return;
    // Each through the control a person taps, where there is one.
    const auto tap = [](Button* button) {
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
    if (rootMap.determinant() == 0)
        return;
    const AffineTransform toRoot = rootMap.inverted();
    // The view a tap at `p` (canvas points) reaches.
    const auto hit = [&](Point p) { return root->hitTest(toRoot.apply(p)); };
    // Front-most last, as drawn; `visible` is what the clipping views above leave.
    const std::function<void(View&, Rect, double)> visit = [&](View& view, Rect visible, double alpha) {
        alpha *= view.alpha();
        if (view.isHidden() || alpha < 0.01 || !view.userInteractionEnabled)
            return;
        const Rect frame = view.convertRect(view.bounds(), nullptr);
        if (view.clipsToBounds())
            visible = visible.intersection(frame);
        if (takesTouches(view)) {
            const Rect shown = frame.intersection(visible);
            if (shown.size.width >= 1 && shown.size.height >= 1) {
                // A tap point where the tap reaches this view: the middle first.
                std::string tap = "-";
                for (const auto& [fx, fy] : { std::pair { 0.5, 0.5 }, { 0.25, 0.5 }, { 0.75, 0.5 }, { 0.5, 0.25 },
                         { 0.5, 0.75 }, { 0.2, 0.2 }, { 0.8, 0.2 }, { 0.2, 0.8 }, { 0.8, 0.8 } }) {
                    const Point p { shown.origin.x + shown.size.width * fx, shown.origin.y + shown.size.height * fy };
                    const auto reached = hit(p);
                    if (reached && (reached.get() == &view || reached->isDescendantOf(&view))) {
                        tap = pointText(p);
                        break;
                    }
                }
                std::string label, state, extra;
                auto* control = dynamic_cast<Control*>(&view);
                if (auto* button = dynamic_cast<Button*>(&view)) {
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
                    value << slider->value();
                    state = "value:" + value.str();
                    const Rect track = slider->trackRectForBounds(slider->bounds());
                    const Rect thumb = slider->thumbRectForBounds(slider->bounds(), track, slider->value());
                    extra = "\tthumb=" + pointText(slider->convertPoint({ thumb.midX(), thumb.midY() }, nullptr))
                        + "\ttrack=" + pointText(slider->convertPoint({ track.minX(), track.midY() }, nullptr)) + ","
                        + pointText(slider->convertPoint({ track.maxX(), track.midY() }, nullptr));
                } else if (auto* toggle = dynamic_cast<Switch*>(&view)) {
                    state = std::string("on:") + (toggle->isOn() ? "1" : "0");
                }
                if (control && state.empty())
                    state = std::string("selected:") + (control->isSelected() ? "1" : "0");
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
                    << "\n";
                for (const DrawnTarget& target : drawnTargets(view)) {
                    const Point p = view.convertPoint(target.at, nullptr);
                    const auto reached = hit(p);
                    const bool reaches = reached && (reached.get() == &view || reached->isDescendantOf(&view));
                    out << "class=" << className(typeid(view)) << "\tframe=" << rectText({ p.x - 1, p.y - 1, 2, 2 })
                        << "\tenabled=1\ttap=" << (reaches ? pointText(p) : "-") << "\tstate=\tlabel=" << target.name
                        << "\tpath=" << pathOf(view) << "\tdrawn=1";
                    if (target.to)
                        out << "\tdrag=" << pointText(p) << "," << pointText(view.convertPoint(*target.to, nullptr));
                    out << "\n";
                }
            }
        }
        for (const auto& sub : std::vector(view.subviews()))
            visit(*sub, visible, alpha);
    };
    visit(*root, root->frame(), 1);
}

void LauncherScript::writeTexts(const std::string& file)
{
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        logWarning("script: texts: %s cannot be written", file.c_str());
        return;
    }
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
        for (const std::string& text : texts)
            if (!text.empty())
                out << "class=" << className(typeid(view)) << "\tpath=" << pathOf(view) << "\ttext=" << oneLine(text)
                    << "\n";
        for (const auto& sub : std::vector(view.subviews()))
            visit(*sub, alpha);
    };
    visit(*m_launcher.window().rootView(), 1);
}

void LauncherScript::writeLayers(const std::string& prefix)
{
    for (int layer = 0; layer < 4; ++layer) {
        const RGBAImage image = m_launcher.paintView().layerImage(layer);
        std::ofstream out(prefix + "-" + std::to_string(layer) + ".rgba", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    }
}

} // namespace rodozidi
