/*
 * Replaces, creates, appends to and reads whole files so that an interrupted or failed write does
 * not pass for a good one. write() and writeNew() fill a temporary file in the target's folder and
 * then give it the final name by rename or hard link, while appendLine() extends the file in place
 * and cuts it back on failure. Given a LaterSyncs list, the sync becomes a job that owns the open
 * descriptor. Causes of failure travel in errno, which is therefore saved around clean-up calls,
 * and a process-wide hook can make chosen steps fail.
 */
#include "paint/document/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rodozidi::AtomicFile {

namespace {

std::mutex g_hookMutex;
FaultHook g_hook;

// The hook is copied under the lock but called outside it, so a hook may itself call
// setFaultHook() without deadlock and a slow one does not hold up other threads.
FileFault fault(FileStep step, const std::string& path, std::size_t bytes = 0)
{
    FaultHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (!hook)
        return {};
    return hook(step, path, bytes);
}

// Whether a test fails this step; sets errno when it does.
bool failed(FileStep step, const std::string& path)
{
    const FileFault f = fault(step, path);
    if (f.error == 0)
        return false;
    errno = f.error;
    return true;
}

// write() may take only part of the bytes, so the loop drops what was taken and goes on: 4 of 10
// accepted leaves 6. A call interrupted by a signal is retried. Empty input succeeds without a
// system call.
bool writeRaw(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeAll(int fd, const std::string& path, std::string_view bytes)
{
    const FileFault f = fault(FileStep::Write, path, bytes.size());
    // A simulated failure first writes the part the hook asks for, capped at the real size (5
    // asked of 3 bytes writes 3), so callers face a truly partial file. errno is set last because
    // the partial write may change it.
    if (f.error != 0) {
        writeRaw(fd, bytes.substr(0, std::min(f.written, bytes.size())));
        errno = f.error;
        return false;
    }
    return writeRaw(fd, bytes);
}

// fdatasync leaves out metadata that is not needed to read the data back, such as the modification
// time. Appends use it; newly made files get the full fsync.
bool sync(int fd, const std::string& path, bool dataOnly)
{
    if (failed(FileStep::Sync, path))
        return false;
    return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
}

// "notes.txt" gives ".", "/notes.txt" gives "/", and "/a/b.txt" gives "/a".
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// The rename or link itself survives a power cut only once the folder is synced.
void syncFolderOf(const std::string& path)
{
    // Best effort: nothing is reported, so a folder that cannot be opened does not turn a finished
    // write into a failure.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// An open file handed to a later sync; closed with the last copy of the job.
struct OpenFile {
    explicit OpenFile(int d) : fd(d) { }
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Two owners would close the same descriptor number twice, and the second close could hit a
    // file opened in between.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // Syncs and closes; false (errno set) when either fails.
    bool syncAndClose(const std::string& path, bool dataOnly)
    {
        // The first error wins: a close failure is reported only if the sync succeeded. The
        // exchange leaves -1 behind, so the destructor does not close again; a second call would
        // fail with EBADF, so a job is good for one run.
        bool ok = sync(fd, path, dataOnly);
        int error = errno;
        if (::close(std::exchange(fd, -1)) != 0 && ok) {
            ok = false;
            error = errno;
        }
        errno = error;
        return ok;
    }
    int fd;
};

// A synced temporary file beside the path holding the bytes; its name, or
// nothing (errno set). With `later`, the file is left open and unsynced in
// `unsynced`.
std::optional<std::string> temporaryCopy(const std::string& path, std::string_view bytes,
                                         std::shared_ptr<OpenFile>* unsynced = nullptr)
{
    if (failed(FileStep::Create, path))
        return std::nullopt;
    // Placed in the target's own folder because rename() and link() cannot cross file systems.
    // mkstemp() overwrites the X's in place, hence the writable, null-terminated copy.
    std::string tmp = path + ".tmp-XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::nullopt;
    tmp.assign(name.data());
    bool ok = writeAll(fd, path, bytes) && (unsynced || sync(fd, path, false));
    // Saved before fchmod(), which may change errno. mkstemp() creates the file readable by its
    // owner only, so the mode is widened to 0644.
    int error = errno;
    ::fchmod(fd, 0644);
    // Ownership of the descriptor passes to the OpenFile here, so this path must not close it.
    if (unsynced && ok) {
        *unsynced = std::make_shared<OpenFile>(fd);
        return tmp;
    }
    // Some file systems report a delayed write error only at close, so a failed close also
    // discards the copy.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = error;
        return std::nullopt;
    }
    return tmp;
}

// Opens without blocking on a FIFO, and only regular files; -1 with errno
// (EINVAL for a file of another kind).
int openRegular(const std::string& path, int flags, struct stat& st)
{
    // st is filled from the open descriptor, not from the path, so it describes the file actually
    // opened even if the name is replaced meanwhile.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

// An empty hook turns fault injection off again.
void setFaultHook(FaultHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

// Until the rename, the old file is untouched, so a failure leaves it as it was. The rename puts a
// new file in its place: mode and inode come from the temporary copy, not from the old file.
bool write(const std::string& path, std::string_view bytes, LaterSyncs* later)
{
    std::shared_ptr<OpenFile> unsynced;
    const auto tmp = temporaryCopy(path, bytes, later ? &unsynced : nullptr);
    if (!tmp)
        return false;
    if (failed(FileStep::Rename, path) || ::rename(tmp->c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp->c_str());
        errno = error;
        return false;
    }
    if (!later) {
        syncFolderOf(path);
        return true;
    }
    // Renamed before it is synced: a killed program keeps the new text, and
    // a file system that orders a replacing rename after the data (ext4's
    // default) keeps old or new across a power cut.
    later->push_back({ path, [unsynced, path] {
                          // Contents first, then the folder entry; if the contents fail to sync,
                          // the job reports it and leaves the folder alone.
                          if (!unsynced->syncAndClose(path, false))
                              return false;
                          syncFolderOf(path);
                          return true;
                      } });
    return true;
}

CreateResult writeNew(const std::string& path, std::string_view bytes)
{
    // Only spares the work of a temporary copy. Another process may create the name after this
    // test, so the link below is what decides.
    if (exists(path))
        return CreateResult::Exists;
    const auto tmp = temporaryCopy(path, bytes);
    if (!tmp)
        return CreateResult::Failed;
    // A hard link never replaces an existing name.
    const bool linked = !failed(FileStep::Link, path) && ::link(tmp->c_str(), path.c_str()) == 0;
    // After a successful link the file has two names, and removing the temporary one leaves the
    // path intact. errno is saved first for the failure cases.
    const int error = errno;
    ::unlink(tmp->c_str());
    if (linked) {
        syncFolderOf(path);
        return CreateResult::Created;
    }
    if (error == EEXIST)
        return CreateResult::Exists;
    // These three errors mean that a link cannot be made here, not that the name is taken, so they
    // alone lead to the fallback below.
    if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) {
        errno = error;
        return CreateResult::Failed;
    }
    // A file system without hard links: create the name exclusively.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    bool ok = writeAll(fd, path, bytes) && sync(fd, path, false);
    int writeError = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    // The exclusive open proved that this call created the file, so removing the path cannot
    // delete someone else's.
    if (!ok) {
        ::unlink(path.c_str());
        errno = writeError;
        return CreateResult::Failed;
    }
    syncFolderOf(path);
    return CreateResult::Created;
}

AppendResult appendLine(const std::string& path, std::string_view bytes, LaterSyncs* later)
{
    if (failed(FileStep::Open, path))
        return errno == ENOENT ? AppendResult::Missing : AppendResult::Failed;
    struct stat st {};
    // Reading is needed as well, to check the last byte. Without O_CREAT a missing file is
    // reported, not created.
    const int fd = openRegular(path, O_RDWR | O_APPEND, st);
    if (fd < 0)
        return errno == ENOENT ? AppendResult::Missing : AppendResult::Failed;
    if (st.st_size > 0) {
        char last = 0;
        // Reads just the last byte: offset 119 in a file of 120. An empty file has none and is
        // accepted.
        if (::pread(fd, &last, 1, st.st_size - 1) != 1) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return AppendResult::Failed;
        }
        // An unfinished last line would merge with the new entry, so nothing is written and the
        // caller is told.
        if (last != '\n' && last != '\r') {
            ::close(fd);
            return AppendResult::EndsTorn;
        }
    }
    // On success the descriptor belongs to the queued job. If the write fails, the next test is
    // false because later is set, and control reaches the repair below.
    if (later && writeAll(fd, path, bytes)) {
        auto file = std::make_shared<OpenFile>(fd);
        later->push_back({ path, [file, path] { return file->syncAndClose(path, true); } });
        return AppendResult::Appended;
    }
    if (!later && writeAll(fd, path, bytes) && sync(fd, path, true)) {
        ::close(fd);
        return AppendResult::Appended;
    }
    // With 120 bytes before and 7 of a 20-byte entry written, the file is cut from 127 back to
    // 120. Failed means the old contents stand; Torn means the repair itself failed. errno keeps
    // the first cause either way.
    const int error = errno;
    // Take the partial entry back off, so the file ends on a whole line.
    const bool restored
        = !failed(FileStep::Truncate, path) && ::ftruncate(fd, st.st_size) == 0 && sync(fd, path, true);
    ::close(fd);
    errno = error;
    return restored ? AppendResult::Failed : AppendResult::Torn;
}

ReadResult readRegular(const std::string& path, std::size_t maxBytes)
{
    ReadResult result;
    struct stat st {};
    const int fd = openRegular(path, O_RDONLY, st);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            result.status = ReadStatus::Missing;
        else if (error == EINVAL)
            result.status = ReadStatus::NotRegular;
        else {
            result.status = ReadStatus::Unreadable;
            result.error = error;
        }
        return result;
    }
    // A file of exactly maxBytes is still accepted. The test comes before the reserve, so an
    // oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            ::close(fd);
            result.status = ReadStatus::Unreadable;
            result.text.clear();
            return result;
        }
        if (n == 0)
            break;
        result.text.append(buf, static_cast<std::size_t>(n));
        // The limit is tested after each chunk, so the text overshoots by at most one buffer of
        // 65536 bytes before reading stops. It is cleared so that no caller sees a partial file.
        if (result.text.size() > maxBytes) {
            // It grew while being read.
            ::close(fd);
            result.status = ReadStatus::TooLarge;
            result.text.clear();
            return result;
        }
    }
    ::close(fd);
    result.status = ReadStatus::Read;
    return result;
}

// Folds missing, unreadable, oversized and non-regular into nothing; an empty file still gives an
// empty string.
std::optional<std::string> read(const std::string& path)
{
    ReadResult r = readRegular(path);
    if (r.status != ReadStatus::Read)
        return std::nullopt;
    return std::move(r.text);
}

// lstat() does not follow links, so a symbolic link whose target is gone still counts as an
// existing name.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> identity(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Joins seconds and nanoseconds into one number: 2 s and 5 ns become 2000000005. Inode and
    // change time are kept too, so a replaced file can differ even when size and modification time
    // match.
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    return FileIdentity { static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
        static_cast<long long>(st.st_size), ns(st.st_mtim), ns(st.st_ctim) };
}

} // namespace rodozidi::AtomicFile
