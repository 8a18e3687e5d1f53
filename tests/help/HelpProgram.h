// The real program as a person drives it, for the help's through-the-program
// tests: started headless in a scratch home (tablet or phone layout, with
// optional settings), on a script the test appends to step by step; taps on
// the controls it lists, screenshots under the build folder.
#pragma once

#include "support/PlatformTestSupport.h"
#include "support/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test::help_program {

namespace fs = std::filesystem;

inline std::string slurp(const std::string& path)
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

inline std::vector<ShownControl> parseControls(const std::string& text)
{
    std::vector<ShownControl> controls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto fields = controlFields(line);
        ShownControl c { fields["label"], fields["state"], fields["enabled"] != "0", std::nullopt };
        double x = 0, y = 0;
        char comma = 0;
        if (std::istringstream(fields["tap"]) >> x >> comma >> y && comma == ',')
            c.tap = Point { x, y };
        controls.push_back(c);
    }
    return controls;
}

// The first control showing `label` that a tap reaches; null when none does.
inline const ShownControl* findControl(const std::vector<ShownControl>& controls, const std::string& label)
{
    for (const auto& c : controls)
        if (c.label == label && c.tap)
            return &c;
    return nullptr;
}

inline fs::path shotFolder()
{
    const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    fs::create_directories(dir);
    return dir;
}

class HelpProgram {
public:
    // `settings` is the settings file's text before the start (empty: a first run).
    HelpProgram(const std::string& home, bool phone, const std::string& settings = {}) : m_home(home)
    {
        fs::create_directories(m_home + "/config");
        if (!settings.empty())
            std::ofstream(m_home + "/config/rodozidi.ini") << settings;
        m_script = m_home + "/script.txt";
        std::ofstream(m_script) << "follow\nwait\nsettle\n";
        QProcessEnvironment env = scriptedEnvironment(m_home, m_script);
        env.remove("RODOZIDI_LOG");
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QString::fromStdString(m_home + "/log.txt"));
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(RODOZIDI_PROGRAM), phone ? QStringList { "--phone" } : QStringList {});
        EXPECT_TRUE(m_process.waitForStarted(20000));
    }
    ~HelpProgram() { quit(); }
    HelpProgram(const HelpProgram&) = delete;
    HelpProgram& operator=(const HelpProgram&) = delete;

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands, double seconds = 90)
    {
        return runScripted(m_process, m_script, m_home + "/mark-" + std::to_string(++m_marks), commands, seconds);
    }
    std::vector<ShownControl> controls()
    {
        const std::string file = m_home + "/controls.txt";
        fs::remove(file);
        return run("controls " + file) ? parseControls(slurp(file)) : std::vector<ShownControl> {};
    }
    // Whether a control showing `label` is on screen and reachable now.
    bool shows(const std::string& label) { return findControl(controls(), label) != nullptr; }
    // A screenshot under the build folder's help screenshots.
    QImage screenshot(const std::string& name)
    {
        const fs::path file = shotFolder() / name;
        fs::remove(file);
        return run("screenshot " + file.string()) ? QImage(QString::fromStdString(file.string())) : QImage {};
    }
    // A tap, then `seconds` of the program's clock for the animations it
    // starts, then settling.
    bool tapAt(Point at, double seconds)
    {
        std::ostringstream line;
        line << "clock hold\ntap " << at.x << " " << at.y << "\nadvance " << seconds << "\nclock release\nsettle";
        return run(line.str());
    }
    bool tap(const ShownControl* control, double seconds)
    {
        return control && control->tap && tapAt(*control->tap, seconds);
    }
    // Taps the control showing `label` as the program lists it now.
    bool tap(const std::string& label, double seconds)
    {
        const auto now = controls();
        const ShownControl* control = findControl(now, label);
        EXPECT_TRUE(control) << label << " is on screen and reachable";
        return tap(control, seconds);
    }
    void quit() { quitScripted(m_process, m_script); }
    std::string log() const { return slurp(m_home + "/log.txt"); }
    std::string settings() const { return slurp(m_home + "/config/rodozidi.ini"); }

private:
    std::string m_home, m_script;
    QProcess m_process;
    int m_marks { 0 };
};

} // namespace rodozidi::test::help_program
