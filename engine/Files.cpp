/*
 * Resolves the data folder and reads and writes whole files with POSIX calls. DataDirectory picks
 * the override or the default on each call, and PathInDataDirectory checks a name before appending
 * it to that folder. Failures come back as nullopt or false rather than as exceptions from the
 * file calls, and a failed write is also logged.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "Storage";
constexpr std::string_view kLogName = "Files";

std::string& DataDirectoryOverride() {
    static std::string dir;
    return dir;
}

// An empty string stays empty: turning it into "/" would make SetDataDirectory("") select the file
// system root instead of the default.
std::string WithTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
    std::string home = NonEmptyEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// write may accept fewer bytes than asked, so the loop drops what was taken and goes on: 4 of 10
// written leaves 6. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here is not worth failing the write for.
void SyncDirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // The slash is kept so that "/save" yields "/" and not an empty name.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string DefaultDataDirectory() {
    // Relative XDG paths are invalid by the XDG rules and must be ignored.
    const std::string xdg = NonEmptyEnv("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithTrailingSlash(xdg) + "match3/";
    const std::string home = HomeDirectory();
    if (!home.empty()) return WithTrailingSlash(home) + ".local/share/match3/";
    return "match3/";
}

void SetDataDirectory(const std::string& dir) {
    DataDirectoryOverride() = WithTrailingSlash(dir);
}

std::string DataDirectory() {
    const std::string& dir = DataDirectoryOverride();
    return dir.empty() ? DefaultDataDirectory() : dir;
}

std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a directory for reading succeeds, so the type is checked here, on the open
    // descriptor, which is the very file that gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size is just a hint for the allocation; the loop reads until end of file, even if the
    // file has grown since.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // Staying in the same directory keeps the rename within one file system, and the process id
    // keeps two processes from sharing a temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning(kLogCategory, kLogName, "Cannot write " + temp + ": " + ErrnoText(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink below may overwrite errno.
    int error = ok ? 0 : errno;
    // close can report a late write error; it counts unless an earlier error is already recorded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warning(kLogCategory, kLogName, "Cannot write " + path + ": " + ErrnoText(error));
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

bool EnsureDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so this check decides the
    // result.
    return std::filesystem::is_directory(path, error);
}

std::optional<std::string> PathInDataDirectory(std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Checked per component, so "a/../b", "a//b" and "a/" are refused while "..a" passes.
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return DataDirectory() + std::string(name);
}

}  // namespace engine
