// Captures the program's log lines for the life of the object, so tests can
// check what was reported and keep expected lines out of the test output.
#pragma once

#include "platform/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace rodozidi::test {

class LogCapture {
public:
    LogCapture()
    {
        setLogSink([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // How many lines contain part.
    int count(const std::string& part) const
    {
        int n = 0;
        for (const auto& l : lines())
            n += l.find(part) != std::string::npos;
        return n;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace rodozidi::test
