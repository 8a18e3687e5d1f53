// File writes that cannot leave a half-written document behind: whole files
// go to a temporary file that is renamed over the old one; journal lines are
// appended and flushed to storage.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rodozidi::AtomicFile {

// The steps of the file layer at which a test can make it fail, as a full
// disk, a read-only file or folder, or a failing device would.
enum class FileStep { Create, Open, Write, Sync, Rename, Link, Truncate };

struct FileFault {
    // The errno to fail with; 0 lets the step run.
    int error { 0 };
    // Write only: how many bytes reach the file before the failure.
    std::size_t written { 0 };
};

// Asked before every step with the file's path and, for a write, its size.
using FaultHook = std::function<FileFault(FileStep step, const std::string& path, std::size_t bytes)>;
// Tests only; nullptr restores the real behaviour.
void setFaultHook(FaultHook hook);

// Writes the bytes to a temporary file beside the path, syncs it and renames
// it over the path. On failure the old file is untouched and false returned.
bool write(const std::string& path, std::string_view bytes);

// Appends to an existing file (a missing file is not created) and syncs it.
// When the file does not end with a line break (a torn earlier write), a line
// break is written first so the torn part stays a line of its own.
bool appendLine(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> read(const std::string& path);

bool exists(const std::string& path);

} // namespace rodozidi::AtomicFile
