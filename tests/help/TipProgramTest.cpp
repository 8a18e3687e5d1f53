// The tips through the running program, as a person reaches them: the real
// program is started (tablet, then phone layout), its tip button is tapped,
// Next and close are tapped on the open carousel, and each step is written
// as a screenshot under the build folder. One start per layout.
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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

// One line of the program's list of controls: its label, state and where a tap reaches it.
struct ShownControl {
    std::string label, state;
    bool enabled { true };
    std::optional<Point> tap;
};

std::vector<ShownControl> parseControls(const std::string& text)
{
    std::vector<ShownControl> controls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');)
            if (const auto eq = part.find('='); eq != std::string::npos)
                fields[part.substr(0, eq)] = part.substr(eq + 1);
        ShownControl c { fields["label"], fields["state"], fields["enabled"] != "0", std::nullopt };
        double x = 0, y = 0;
        char comma = 0;
        if (std::istringstream(fields["tap"]) >> x >> comma >> y && comma == ',')
            c.tap = Point { x, y };
        controls.push_back(c);
    }
    return controls;
}

const ShownControl* findControl(const std::vector<ShownControl>& controls, const std::string& label)
{
    for (const auto& c : controls)
        if (c.label == label && c.tap)
            return &c;
    return nullptr;
}

// The program on a script it reads as the test appends to it.
class ScriptedProgram {
public:
    ScriptedProgram(const std::string& home, bool phone) : m_home(home)
    {
        fs::create_directories(m_home + "/config");
        m_script = m_home + "/script.txt";
        std::ofstream(m_script) << "follow\nwait\nsettle\n";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RODOZIDI_HOME", QString::fromStdString(m_home));
        env.insert("RODOZIDI_SCRIPT", QString::fromStdString(m_script));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("EGL_PLATFORM", "surfaceless");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.remove("RODOZIDI_LOG");
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QString::fromStdString(m_home + "/log.txt"));
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(RODOZIDI_PROGRAM), phone ? QStringList { "--phone" } : QStringList {});
        EXPECT_TRUE(m_process.waitForStarted(20000));
    }
    ~ScriptedProgram() { quit(); }

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands, double seconds = 90)
    {
        const std::string mark = m_home + "/mark-" + std::to_string(++m_marks);
        std::ofstream(m_script, std::ios::app) << commands << "\nmark " << mark << "\n";
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(mark))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForFinished(25);
        }
        return false;
    }
    std::vector<ShownControl> controls()
    {
        const std::string file = m_home + "/controls.txt";
        fs::remove(file);
        return run("controls " + file) ? parseControls(slurp(file)) : std::vector<ShownControl> {};
    }
    QImage screenshot(const fs::path& file)
    {
        fs::remove(file);
        return run("screenshot " + file.string()) ? QImage(QString::fromStdString(file.string())) : QImage {};
    }
    bool tap(const ShownControl* control, double seconds)
    {
        if (!control)
            return false;
        std::ostringstream line;
        line << "tap " << control->tap->x << " " << control->tap->y << "\npause " << seconds << "\nsettle";
        return run(line.str());
    }
    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        std::ofstream(m_script, std::ios::app) << "quit\n";
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    std::string log() const { return slurp(m_home + "/log.txt"); }
    std::string settings() const { return slurp(m_home + "/config/rodozidi.ini"); }

private:
    std::string m_home, m_script;
    QProcess m_process;
    int m_marks { 0 };
};

// The panel's grey border crosses row y near x (the screenshots are one pixel a point).
bool greyBorderNear(const QImage& shot, int x, int y)
{
    for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = shot.pixelColor(x + dx, y);
        if (c.red() > 120 && c.red() < 190 && std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10)
            return true;
    }
    return false;
}

class TipProgram : public ::testing::TestWithParam<bool> {};

TEST_P(TipProgram, TheTipButtonOpensTurnsAndClosesTheTips)
{
    ensureGuiApp();
    const bool phone = GetParam();
    const std::string layout = phone ? "phone" : "tablet";
    const fs::path shots = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    fs::create_directories(shots);
    QTemporaryDir home;
    ScriptedProgram program(home.path().toStdString(), phone);

    const auto start = program.controls();
    const ShownControl* tip = findControl(start, "Tip.png");
    ASSERT_TRUE(tip) << "the tip button is on screen and reachable";
    EXPECT_TRUE(tip->enabled);
    const QImage before = program.screenshot(shots / ("program-" + layout + "-0-start.png"));

    // Open: the first page loads, the panel fades in over a second.
    ASSERT_TRUE(program.tap(tip, 2.0));
    const auto open = program.controls();
    const QImage opened = program.screenshot(shots / ("program-" + layout + "-1-open.png"));
    for (const char* label : { "Next.png", "Back.png", "CrossZ.png" })
        EXPECT_TRUE(findControl(open, label)) << label << " is on screen and reachable";
    if (const ShownControl* t = findControl(open, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:1");
    }
    // The panel's left edge: on a tablet at x 50, on a phone scaled to the screen's edge.
    const int edgeX = phone ? 4 : 51, edgeY = phone ? 300 : 400;
    EXPECT_FALSE(greyBorderNear(before, edgeX, edgeY));
    EXPECT_TRUE(greyBorderNear(opened, edgeX, edgeY)) << "the panel is on screen";

    ASSERT_TRUE(program.tap(findControl(open, "Next.png"), 0.8));
    const QImage turned = program.screenshot(shots / ("program-" + layout + "-2-next.png"));
    EXPECT_FALSE(turned.isNull());

    ASSERT_TRUE(program.tap(findControl(program.controls(), "CrossZ.png"), 0.8));
    const auto closed = program.controls();
    EXPECT_FALSE(findControl(closed, "Next.png")) << "closed";
    if (const ShownControl* t = findControl(closed, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:0");
    }
    const QImage after = program.screenshot(shots / ("program-" + layout + "-3-closed.png"));
    EXPECT_FALSE(greyBorderNear(after, edgeX, edgeY)) << "the panel has gone";

    program.quit();
    EXPECT_NE(program.settings().find("tipNumber=1"), std::string::npos) << "Next turned to tip 1 and kept it";
    EXPECT_EQ(program.log().find("nothing answers"), std::string::npos) << program.log();
}

INSTANTIATE_TEST_SUITE_P(Layouts, TipProgram, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Phone" : "Tablet"; });

} // namespace
} // namespace rodozidi::test
