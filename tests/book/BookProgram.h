// The real program started with a script that a book test appends to step
// by step, as a person would use it: taps on the controls it lists, drags,
// screenshots under the build folder.
#pragma once

#include "support/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace book_program {

namespace fs = std::filesystem;

using Control = std::map<std::string, std::string>;

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BookProgram {
public:
    BookProgram(const std::string& name, bool phone)
    {
        m_home = (fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "book-program" / name).string();
        fs::remove_all(m_home);
        fs::create_directories(m_home);
        m_script = m_home + "/script.txt";
        std::ofstream(m_script) << "follow\nwait\nsettle\n";
        QProcessEnvironment env = scriptedEnvironment(m_home, m_script);
        // English pages and texts whatever the machine's language.
        env.insert("LANG", "en_GB.UTF-8");
        env.insert("LANGUAGE", "en");
        env.remove("RODOZIDI_LANGUAGE");
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QString::fromStdString(m_home + "/log.txt"));
        QStringList arguments;
        if (phone)
            arguments << "--phone";
        m_process.start(QStringLiteral(RODOZIDI_PROGRAM), arguments);
        EXPECT_TRUE(m_process.waitForStarted(20000));
    }
    ~BookProgram() { quitScripted(m_process, m_script); }

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands)
    {
        return runScripted(m_process, m_script, m_home + "/mark-" + std::to_string(++m_marks), commands, 90);
    }

    std::vector<Control> controls()
    {
        const std::string file = m_home + "/controls-" + std::to_string(m_marks) + ".txt";
        if (!run("controls " + file))
            return {};
        std::vector<Control> all;
        std::istringstream lines(slurp(file));
        for (std::string line; std::getline(lines, line);) {
            Control c;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                if (const auto eq = field.find('='); eq != std::string::npos)
                    c[field.substr(0, eq)] = field.substr(eq + 1);
            all.push_back(c);
        }
        return all;
    }

    // Taps the enabled control showing `label` and lets the screen settle.
    bool tap(const std::string& label)
    {
        for (const Control& c : controls())
            if (reachable(c, label) && c.at("enabled") == "1") {
                std::string at = c.at("tap");
                at[at.find(',')] = ' ';
                return run("tap " + at + "\nsettle");
            }
        ADD_FAILURE() << "no control shows " << label;
        return false;
    }

    // A control showing `label` that a tap reaches.
    bool shows(const std::string& label)
    {
        for (const Control& c : controls())
            if (reachable(c, label))
                return true;
        return false;
    }

    // The frame (x, y, w, h in window points) of the first reachable control showing `label`.
    std::optional<std::array<double, 4>> frameOf(const std::string& label)
    {
        for (const Control& c : controls())
            if (reachable(c, label)) {
                std::array<double, 4> f {};
                std::string text = c.at("frame");
                std::replace(text.begin(), text.end(), ',', ' ');
                std::istringstream in(text);
                in >> f[0] >> f[1] >> f[2] >> f[3];
                return f;
            }
        return std::nullopt;
    }

    QImage screenshot(const std::string& name)
    {
        const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
        fs::create_directories(dir);
        const std::string file = (dir / name).string();
        fs::remove(file);
        if (!run("screenshot " + file))
            return {};
        return QImage(QString::fromStdString(file));
    }

private:
    static bool reachable(const Control& c, const std::string& label)
    {
        return c.count("label") && c.at("label") == label && c.count("tap") && c.at("tap") != "-" && c.count("enabled");
    }

    QProcess m_process;
    std::string m_home, m_script;
    int m_marks { 0 };
};

// Share of pixels in a rectangle given in fractions of the picture that
// have the headline's warm colour.
inline double warmShare(const QImage& image, double x0, double y0, double x1, double y1)
{
    int warm = 0, all = 0;
    for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y)
        for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            warm += c.red() > 150 && c.red() > c.blue() + 40 && c.green() > c.blue() + 20;
            ++all;
        }
    return all ? double(warm) / all : 0;
}

inline bool sameRegion(const QImage& a, const QImage& b, double x0, double y0, double x1, double y1)
{
    if (a.size() != b.size())
        return false;
    for (int y = int(y0 * a.height()); y < int(y1 * a.height()); ++y)
        for (int x = int(x0 * a.width()); x < int(x1 * a.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace book_program
} // namespace rodozidi::test
