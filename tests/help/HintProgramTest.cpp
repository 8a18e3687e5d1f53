// The hints through the running program, as a person meets them: strokes on
// the drawing make the due bubble pop in (the pinch bubble on a tablet's
// first run at three strokes; on a phone's second run the version-2 panel at
// four), and a touch closes it: a tap on the drawing on the tablet, the
// panel's button on the phone, which opens the tips. One start per layout;
// screenshots of each step under the build folder.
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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

std::string wholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a tap reaches each control of the program's list, by label.
std::map<std::string, Point> tapsByLabel(const std::string& text)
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

// The program on a script the test appends to step by step.
class HintSession {
public:
    HintSession(const std::string& home, bool phone, const std::string& settings) : m_home(home)
    {
        fs::create_directories(m_home + "/config");
        if (!settings.empty())
            std::ofstream(m_home + "/config/rodozidi.ini") << settings;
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
    ~HintSession() { quit(); }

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
        return run("controls " + file) ? tapsByLabel(wholeFile(file)) : std::map<std::string, Point> {};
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
    std::string settings() const { return wholeFile(m_home + "/config/rodozidi.ini"); }

private:
    std::string m_home, m_script;
    QProcess m_process;
    int m_marks { 0 };
};

// The share of columns x0..x1 in which rows y0..y1 hold a light pixel: a
// bubble's straight frame lights all of them, the drawing's strokes a few.
double lightColumns(const QImage& shot, int y0, int y1, int x0, int x1)
{
    int lit = 0;
    for (int x = x0; x <= x1; ++x) {
        bool light = false;
        for (int y = y0; y <= y1 && !light; ++y) {
            const QColor c = shot.pixelColor(x, y);
            light = (c.red() + c.green() + c.blue()) / 3 > 190;
        }
        lit += light;
    }
    return static_cast<double>(lit) / (x1 - x0 + 1);
}

std::string drag(double x0, double y0, double x1, double y1)
{
    std::ostringstream line;
    line << "drag " << x0 << " " << y0 << " " << x1 << " " << y1 << " 6\nsettle";
    return line.str();
}

fs::path shotFolder()
{
    const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    fs::create_directories(dir);
    return dir;
}

TEST(HintProgram, TabletFirstRunThreeStrokesBringThePinchBubbleAndATapClosesIt)
{
    ensureGuiApp();
    QTemporaryDir home;
    HintSession program(home.path().toStdString(), false, {});
    // The pinch bubble's frame at rest: its top edge near y 45 from x 386 to 674.
    const auto frameShows = [](const QImage& shot) { return lightColumns(shot, 42, 48, 400, 660) > 0.9; };
    const QImage before = program.screenshot(shotFolder() / "program-hint-tablet-0-start.png");
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(program.run(drag(300, 420, 420, 470) + "\n" + drag(320, 500, 460, 540)));
    const QImage two = program.screenshot(shotFolder() / "program-hint-tablet-1-two-strokes.png");
    EXPECT_FALSE(frameShows(two)) << "no bubble at two strokes";
    ASSERT_TRUE(program.run(drag(340, 560, 500, 600) + "\npause 0.7\nsettle"));
    const QImage shown = program.screenshot(shotFolder() / "program-hint-tablet-2-bubble.png");
    EXPECT_TRUE(frameShows(shown)) << "the pinch bubble is up";

    // A touch on the drawing closes it.
    ASSERT_TRUE(program.run("tap 250 650\npause 0.6\nsettle"));
    const QImage closed = program.screenshot(shotFolder() / "program-hint-tablet-3-closed.png");
    EXPECT_FALSE(frameShows(closed)) << "the bubble has gone";
    program.quit();
    EXPECT_NE(program.settings().find("didPinch=1"), std::string::npos);
}

TEST(HintProgram, PhoneSecondRunFourStrokesBringTheVersion2PanelWhoseButtonOpensTheTips)
{
    ensureGuiApp();
    QTemporaryDir home;
    HintSession program(home.path().toStdString(), true, "[General]\nlaunch=true\nnumberOfLaunches=1\n");
    // The panel's frame at rest: its top edge near y 55 from x 10 to 250.
    const auto frameShows = [](const QImage& shot) { return lightColumns(shot, 52, 58, 30, 230) > 0.9; };
    ASSERT_TRUE(program.run(drag(80, 380, 220, 420) + "\n" + drag(90, 440, 230, 470) + "\n"
                            + drag(100, 300, 240, 330)));
    EXPECT_EQ(program.controls().count("Show me"), 0u) << "nothing at three strokes";
    ASSERT_TRUE(program.run(drag(110, 480, 250, 520) + "\npause 0.7\nsettle"));
    const QImage shown = program.screenshot(shotFolder() / "program-hint-phone-1-bubble.png");
    EXPECT_TRUE(frameShows(shown)) << "the panel is up";
    const auto controls = program.controls();
    ASSERT_TRUE(controls.contains("Show me")) << "the panel's button is reachable";

    std::ostringstream tap;
    tap << "tap " << controls.at("Show me").x << " " << controls.at("Show me").y << "\npause 2\nsettle";
    ASSERT_TRUE(program.run(tap.str()));
    const QImage tips = program.screenshot(shotFolder() / "program-hint-phone-2-tips.png");
    EXPECT_FALSE(tips.isNull());
    const auto after = program.controls();
    EXPECT_FALSE(after.contains("Show me")) << "the panel has closed";
    EXPECT_TRUE(after.contains("Next.png")) << "the tips are open";
    program.quit();
    EXPECT_NE(program.settings().find("didShowVers2Hint=1"), std::string::npos);
    EXPECT_NE(program.settings().find("tipNumber=28"), std::string::npos) << "at the first version-2 tip";
}

} // namespace
} // namespace rodozidi::test
