// File writes that cannot leave a half-written document behind: whole files
// go to a temporary file that is renamed over the old one; journal lines are
// appended and flushed to storage, and an append that fails is taken back.
// A write may leave its syncs for later: the bytes are in the file (a killed
// program keeps them) when it returns, and whoever may wait on the disk runs
// the syncs afterwards, in the order the writes were made.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rodozidi::AtomicFile {

// Files larger than this are not read whole into memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t { 512 } << 20;

// A sync a write left for later, with the path it is for. run() is called
// once at most; false (errno set) when the bytes may not be on storage. A
// sync that is never run only closes its file.
struct LaterSync {
    std::string path;
    std::function<bool()> run;
};
using LaterSyncs = std::vector<LaterSync>;

// Writes the bytes to a temporary file beside the path, syncs it and renames
// it over the path. On failure the old file is untouched, errno says why and
// false is returned. With `later`, the syncs of the file and of its folder
// are appended there instead of run.
bool write(const std::string& path, std::string_view bytes, LaterSyncs* later = nullptr);

enum class CreateResult { Created, Exists, Failed };
// Like write, but never replaces anything: an existing path (of any kind)
// gives Exists. The file appears whole or not at all.
CreateResult writeNew(const std::string& path, std::string_view bytes);

enum class AppendResult {
    Appended,
    // The file is not there; nothing was written.
    Missing,
    // The file does not end with a line break (an earlier write was torn);
    // nothing was written, so the torn line is never completed by another.
    EndsTorn,
    // The write failed and the file was cut back to its old length.
    Failed,
    // The write failed and cutting back failed too: the file may end in a
    // partial line.
    Torn,
};
// Appends to an existing regular file (a missing file is not created) and
// syncs it. errno says why when the result is not Appended. With `later`, an
// appended line's sync is appended there instead of run.
AppendResult appendLine(const std::string& path, std::string_view bytes, LaterSyncs* later = nullptr);

enum class ReadStatus {
    Read,
    Missing,
    // A FIFO, a directory, a device: no document, and not opened for reading.
    NotRegular,
    TooLarge,
    Unreadable,
};
struct ReadResult {
    ReadStatus status { ReadStatus::Missing };
    std::string text;
    // The system's reason when the status is Unreadable.
    int error { 0 };
};
// Reads a regular file of at most maxBytes whole.
ReadResult readRegular(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// The whole regular file, or nothing when it is missing, not a regular file,
// too large or unreadable.
std::optional<std::string> read(const std::string& path);

bool exists(const std::string& path);

// What tells one version of a file from another without reading it: a
// replacing write gives a new inode, a write in place a new size or time.
struct FileIdentity {
    unsigned long long device { 0 };
    unsigned long long inode { 0 };
    long long size { 0 };
    long long modifiedNs { 0 };
    long long changedNs { 0 };
    bool operator==(const FileIdentity&) const = default;
};
// Nothing when the path is missing or not a regular file.
std::optional<FileIdentity> identity(const std::string& path);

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

} // namespace rodozidi::AtomicFile
