// What the tests that drive the real program through its script file share:
// appending commands and waiting for the program's mark, and reading a line
// of the program's `controls` listing.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace rodozidi::test {

// Appends `commands` and a `mark` line to the script the program follows and
// waits until the program has written the mark; false when it ended first or
// the time ran out.
inline bool runScripted(QProcess& process, const std::string& script, const std::string& mark,
                        const std::string& commands, double seconds)
{
    std::ofstream(script, std::ios::app) << commands << (commands.empty() || commands.back() == '\n' ? "" : "\n")
                                         << "mark " << mark << "\n";
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(mark))
            return true;
        // The mark may have been written just before the program ended.
        if (process.state() == QProcess::NotRunning)
            return std::filesystem::exists(mark);
        process.waitForFinished(25);
    }
    return false;
}

// Asks the program to quit by its script and waits for it; kills it when it
// does not end.
inline void quitScripted(QProcess& process, const std::string& script)
{
    if (process.state() == QProcess::NotRunning)
        return;
    std::ofstream(script, std::ios::app) << "quit\n";
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The environment of a program started headless (Mesa's software renderer,
// no display) on its own home folder, following `script`.
inline QProcessEnvironment scriptedEnvironment(const std::string& home, const std::string& script)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RODOZIDI_HOME", QString::fromStdString(home));
    env.insert("RODOZIDI_SCRIPT", QString::fromStdString(script));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("EGL_PLATFORM", "surfaceless");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    // The language follows LANG, which the tests set; the desktop's own
    // choices of language would win over it.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
        env.remove(name);
    return env;
}

// The tab-separated `key=value` fields of one line of a `controls` listing.
inline std::map<std::string, std::string> controlFields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, '\t');)
        if (const auto eq = part.find('='); eq != std::string::npos)
            fields[part.substr(0, eq)] = part.substr(eq + 1);
    return fields;
}

} // namespace rodozidi::test
