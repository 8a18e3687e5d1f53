#include "app/LauncherScript.h"

#include "app/AppLauncher.h"
#include "app/IntroSequence.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "app/RodozidiViewController.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "symmetry/SymmetryEngine.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rodozidi {

namespace {

// Time between two script steps: one input event or one command.
constexpr double kStepInterval = 0.02;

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
    return std::make_unique<LauncherScript>(launcher, std::move(lines));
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
    if (m_next >= m_lines.size()) {
        m_timer->invalidate();
        return;
    }
    if (runLine(m_lines[m_next]))
        ++m_next;
}

bool LauncherScript::idle() const
{
    PaintDocumentStore& store = m_launcher.store();
    // The main screen opens the drawing when its intro has ended.
    const RodozidiViewController* controller = m_launcher.controller();
    const bool introRuns = controller && controller->intro && !controller->intro->finished();
    return !introRuns && !store.fullRedraw().inProcess() && !store.recoveryOffer().fileDialog();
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
    } else if (command == "mark") {
        std::string file;
        in >> file;
        std::ofstream(file) << "done\n";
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

void LauncherScript::writeLayers(const std::string& prefix)
{
    for (int layer = 0; layer < 4; ++layer) {
        const RGBAImage image = m_launcher.paintView().layerImage(layer);
        std::ofstream out(prefix + "-" + std::to_string(layer) + ".rgba", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    }
}

} // namespace rodozidi
