// The program as a separate process, as a person starts it: headless, in a
// scratch home, on an optional script; tests wait for the files the script
// writes.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rodozidi::test {

// Starts the program in home with the given arguments; a non-empty script
// is written to scriptFile and run. Returns the process running.
inline std::unique_ptr<QProcess> startProgram(const std::string& home, const QStringList& arguments = {},
    const std::string& script = {}, const std::string& scriptFile = {},
    QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(channels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RODOZIDI_HOME", QString::fromStdString(home));
    env.remove("RODOZIDI_SCRIPT");
    if (!script.empty()) {
        std::ofstream(scriptFile) << script;
        env.insert("RODOZIDI_SCRIPT", QString::fromStdString(scriptFile));
    }
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("EGL_PLATFORM", "surfaceless");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    process->setProcessEnvironment(env);
    // Another build of the program (an older one, to see a test fail on it).
    const QString other = qEnvironmentVariable("RODOZIDI_TEST_PROGRAM");
    process->start(other.isEmpty() ? QStringLiteral(RODOZIDI_PROGRAM) : other, arguments);
    EXPECT_TRUE(process->waitForStarted(20000)) << "the program did not start";
    return process;
}

// Waits for a file the script writes; false after the timeout, or when the
// program ended without writing it.
inline bool waitForFile(const std::string& path, QProcess& process, double seconds = 120)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path))
            return true;
        if (process.state() == QProcess::NotRunning)
            return std::filesystem::exists(path);
        process.waitForFinished(50);
    }
    return false;
}

} // namespace rodozidi::test
