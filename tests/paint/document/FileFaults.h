// Failures of the document files on demand: the file layer's fault hook with
// rules per step and file, and scratch folders in memory where the machine
// has them (syncs cost nothing there, so tests can afford thousands).
#pragma once

#include "paint/document/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace rodozidi::test {

class FileFaults {
public:
    FileFaults()
    {
        AtomicFile::setFaultHook([this](AtomicFile::FileStep step, const std::string& path, std::size_t bytes) {
            return decide(step, path, bytes);
        });
    }
    ~FileFaults() { AtomicFile::setFaultHook(nullptr); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // Fails `step` on paths that contain `name` ("" matches all) with errno
    // `error`, `times` times (-1: always). A failing write lets `written`
    // bytes reach the file first.
    void fail(AtomicFile::FileStep step, std::string name, int error, int times = -1, std::size_t written = 0)
    {
        std::lock_guard lock(m_mutex);
        m_rules.push_back({ step, std::move(name), error, times, written });
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_rules.clear();
    }
    int failures() const
    {
        std::lock_guard lock(m_mutex);
        return m_failures;
    }

    static bool fastFolderIsMemory() { return std::filesystem::is_directory("/dev/shm"); }
    static std::filesystem::path fastFolder()
    {
        return fastFolderIsMemory() ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    }

private:
    struct Rule {
        AtomicFile::FileStep step;
        std::string name;
        int error;
        int times;
        std::size_t written;
    };

    AtomicFile::FileFault decide(AtomicFile::FileStep step, const std::string& path, std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        for (Rule& r : m_rules) {
            if (r.step != step || r.times == 0 || path.find(r.name) == std::string::npos)
                continue;
            if (r.times > 0)
                --r.times;
            ++m_failures;
            return { r.error, std::min(r.written, bytes) };
        }
        return {};
    }

    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    int m_failures { 0 };
};

// A fresh folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::random_device rd;
        m_path = parent / ("rodozidi-doc-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace rodozidi::test
