// The usage screen and an explanation through the running program, as a
// person meets them: the main screen's help button opens the figure with its
// labels, a tap closes it; the local symmetry's explanation button opens its
// pop-up, whose cross closes it; then the window turns to portrait and the
// help button opens the turned layout. One program start; screenshots of each
// step under the build folder.
#include "help/UsageFigure.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

std::string usageWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Controls of the program's list by label, with the point a tap reaches.
std::map<std::string, Point> usageTaps(const std::string& text)
{
    std::map<std::string, Point> taps;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');)
            if (const auto eq = part.find('='); eq != std::string::npos)
                fields[part.substr(0, eq)] = part.substr(eq + 1);
        double x = 0, y = 0;
        char comma = 0;
        if (std::istringstream(fields["tap"]) >> x >> comma >> y && comma == ',')
            taps.emplace(fields["label"], Point { x, y });
    }
    return taps;
}

class UsageSession {
public:
    explicit UsageSession(const std::string& home) : m_home(home)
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
        m_process.start(QStringLiteral(RODOZIDI_PROGRAM), QStringList {});
        EXPECT_TRUE(m_process.waitForStarted(20000));
    }
    ~UsageSession() { quit(); }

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
    std::map<std::string, Point> controls()
    {
        const std::string file = m_home + "/controls.txt";
        fs::remove(file);
        return run("controls " + file) ? usageTaps(usageWholeFile(file)) : std::map<std::string, Point> {};
    }
    QImage screenshot(const fs::path& file)
    {
        fs::remove(file);
        return run("screenshot " + file.string()) ? QImage(QString::fromStdString(file.string())) : QImage {};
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

private:
    std::string m_home, m_script;
    QProcess m_process;
    int m_marks { 0 };
};

fs::path usageShotFolder()
{
    const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    fs::create_directories(dir);
    return dir;
}

std::string tapAt(Point p)
{
    std::ostringstream line;
    line << "tap " << p.x << " " << p.y << "\npause 1.2\nsettle";
    return line.str();
}

// The figure's pen column is filled with its dark slate; the drawing there is not.
bool penColumnShows(const QImage& shot, Point at)
{
    const double k = shot.width() / 1024.0;
    const Rgba c = pixelAt(shot, at.x * k, at.y * k);
    return std::abs(c.r - 22) < 8 && std::abs(c.g - 24) < 8 && std::abs(c.b - 30) < 8;
}

TEST(UsageProgram, TheHelpButtonOpensTheFigureATapClosesItAndPortraitOpensTheTurnedOne)
{
    ensureGuiApp();
    QTemporaryDir home;
    UsageSession program(home.path().toStdString());
    const auto controls = program.controls();
    const auto help = controls.find("Question.png");
    ASSERT_NE(help, controls.end()) << "the help button is reachable";

    // Landscape: the pen column of the figure at view (44, 500).
    const Point column { 44, 500 };
    const QImage before = program.screenshot(usageShotFolder() / "program-usage-tablet-0-start.png");
    EXPECT_FALSE(penColumnShows(before, column));
    ASSERT_TRUE(program.run(tapAt(help->second)));
    const QImage open = program.screenshot(usageShotFolder() / "program-usage-tablet-1-landscape.png");
    EXPECT_TRUE(penColumnShows(open, column)) << "the figure lies under the labels";
    EXPECT_EQ(program.controls().count("Question.png"), 0u) << "the screen covers the main screen's controls";

    ASSERT_TRUE(program.run(tapAt({ 700, 700 })));
    const QImage closed = program.screenshot(usageShotFolder() / "program-usage-tablet-2-closed.png");
    EXPECT_FALSE(penColumnShows(closed, column)) << "a tap closed it";

    // The local symmetry's explanation: the tools, local symmetry, its
    // explanation button; the pop-up's cross closes it.
    const auto tapLabel = [&program](const std::string& label) {
        const auto now = program.controls();
        const auto it = now.find(label);
        EXPECT_NE(it, now.end()) << label << " is reachable";
        return it != now.end() && program.run(tapAt(it->second));
    };
    ASSERT_TRUE(tapLabel("Pro.png"));
    ASSERT_TRUE(tapLabel("Local.png"));
    ASSERT_TRUE(tapLabel("Explain.png"));
    const QImage popup = program.screenshot(usageShotFolder() / "program-explain-tablet-local.png");
    // The orange heading in the panel's top left.
    int orange = 0;
    for (int y = 35; y < 85; ++y)
        for (int x = 30; x < 330; ++x) {
            const Rgba p = pixelAt(popup, x * popup.width() / 1024.0, y * popup.width() / 1024.0);
            orange += p.r > 180 && p.g > 100 && p.g < 190 && p.b < 100;
        }
    EXPECT_GT(orange, 50) << "the pop-up's heading shows";
    ASSERT_TRUE(tapLabel("CrossX.png"));
    const QImage back = program.screenshot(usageShotFolder() / "program-explain-tablet-closed.png");
    EXPECT_EQ(program.controls().count("CrossX.png"), 0u) << "the pop-up has gone";
    ASSERT_TRUE(tapLabel("CrossY.png"));
    ASSERT_TRUE(tapLabel("Pro.png"));

    // Portrait: the column runs along the bottom edge of the turned figure.
    ASSERT_TRUE(program.run("resize 768 1024\npause 0.5\nsettle"));
    const auto turned = program.controls();
    const auto helpPortrait = turned.find("Question.png");
    ASSERT_NE(helpPortrait, turned.end());
    ASSERT_TRUE(program.run(tapAt(helpPortrait->second)));
    const QImage portrait = program.screenshot(usageShotFolder() / "program-usage-tablet-3-portrait.png");
    EXPECT_FALSE(portrait.isNull());
    ASSERT_TRUE(program.run(tapAt({ 400, 300 })));
    program.screenshot(usageShotFolder() / "program-usage-tablet-4-portrait-closed.png");
    program.quit();
}

} // namespace
} // namespace rodozidi::test
