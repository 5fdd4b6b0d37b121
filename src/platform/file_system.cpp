// Content-path resolution and atomic writes over std::filesystem and POSIX;
// see file_system.h.
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The entry of the folder whose name matches ignoring case, first in name order.
bool FindIgnoringCase(const fs::path& folder, const std::string& name, fs::path& found)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return false;
    std::vector<std::string> matches;
    for (const auto& entry : entries) {
        std::string candidate = entry.path().filename().string();
        if (SameIgnoringCase(candidate, name))
            matches.push_back(std::move(candidate));
    }
    if (matches.empty())
        return false;
    found = folder / *std::min_element(matches.begin(), matches.end());
    return true;
}

// Writes all bytes, going on after interrupted calls.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Some file systems cannot sync a folder; the file's own data is on disk
// either way, so a failure here is not the write's failure.
void SyncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Symbolic links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinkHops = 40;

// The file that a write to the path replaces: a symbolic link, or a chain of
// them, is followed to the file it names (relative links from the link's own
// folder), so that the rename replaces that file and the link stays. Empty
// for a chain that does not end.
fs::path WriteTarget(const fs::path& path)
{
    fs::path target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return {};
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return {};
}

} // namespace

std::string ResolveContentPath(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || Exists(slashed))
        return slashed;

    const fs::path wanted(slashed);
    fs::path resolved = wanted.root_path();
    for (const fs::path& component : wanted.relative_path()) {
        const std::string name = component.string();
        if (name.empty() || name == "." || name == "..") {
            resolved /= component;
            continue;
        }
        fs::path exact = resolved / component;
        if (Exists(exact)) {
            resolved = std::move(exact);
            continue;
        }
        fs::path match;
        if (FindIgnoringCase(resolved, name, match))
            resolved = std::move(match);
        else
            resolved = std::move(exact);
    }
    return resolved.string();
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(ResolveContentPath(path), error);
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    const fs::path target = WriteTarget(path);
    if (target.empty())
        return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();

    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;

    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0)
        fchmod(fd, existing.st_mode & 07777);

    bool ok = WriteAll(fd, data, size);
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(pattern.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(pattern.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder itself reaches the
    // disk, a power cut may bring back the old file or none.
    SyncFolder(folder);
    return true;
}

NewFileResult WriteNewFile(const std::string& path, const void* data, std::size_t size)
{
    // O_EXCL with O_CREAT refuses any existing entry, a dangling link too;
    // O_NOFOLLOW keeps that true on systems that would resolve a final link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
    bool ok = WriteAll(fd, data, size);
    ok = (close(fd) == 0) && ok;
    if (!ok)
        unlink(path.c_str());
    return ok ? NewFileResult::Written : NewFileResult::Failed;
}

bool CreateEmptyOwnerFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode above only applies to a file that is new.
    const bool ok = fchmod(fd, 0600) == 0;
    return (close(fd) == 0) && ok;
}

} // namespace platform
