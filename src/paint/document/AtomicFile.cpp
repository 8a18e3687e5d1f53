#include "paint/document/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rodozidi::AtomicFile {

namespace {

std::mutex g_hookMutex;
FaultHook g_hook;

// Whether the step may run; sets errno when the hook fails it.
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

bool failed(FileStep step, const std::string& path)
{
    const FileFault f = fault(step, path);
    if (f.error == 0)
        return false;
    errno = f.error;
    return true;
}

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
    if (f.error != 0) {
        writeRaw(fd, bytes.substr(0, std::min(f.written, bytes.size())));
        errno = f.error;
        return false;
    }
    return writeRaw(fd, bytes);
}

bool sync(int fd, const std::string& path, bool dataOnly)
{
    if (failed(FileStep::Sync, path))
        return false;
    return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

} // namespace

void setFaultHook(FaultHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

bool write(const std::string& path, std::string_view bytes)
{
    std::string tmp = path + ".tmp-XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    if (failed(FileStep::Create, path))
        return false;
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, path, bytes) && sync(fd, path, false);
    ::fchmod(fd, 0644);
    if (::close(fd) != 0 || !ok || failed(FileStep::Rename, path) || ::rename(name.data(), path.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    // The rename itself survives a power cut only once the folder is synced.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool appendLine(const std::string& path, std::string_view bytes)
{
    if (failed(FileStep::Open, path))
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND);
    if (fd < 0)
        return false;
    bool ok = true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n' && last != '\r')
            ok = writeAll(fd, path, "\n");
    }
    ok = ok && writeAll(fd, path, bytes) && sync(fd, path, true);
    ::close(fd);
    return ok;
}

std::optional<std::string> read(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace rodozidi::AtomicFile
