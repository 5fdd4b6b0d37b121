// Folders held open by descriptor; see held_folder.h.
#include "platform/held_folder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kDescriptors[] = "/proc/self/fd/";

// Where a short name's folder part ends (at its '/'), or nullptr for a name
// of another form.
const char* ShortFolderEnd(const char* name)
{
    const std::size_t prefix = sizeof(kDescriptors) - 1;
    if (std::strncmp(name, kDescriptors, prefix) != 0)
        return nullptr;
    const char* at = name + prefix;
    const char* const digits = at;
    while (*at >= '0' && *at <= '9')
        ++at;
    if (at == digits || *at != '/' || at[1] == '\0' || std::strchr(at + 1, '/') != nullptr)
        return nullptr;
    return at;
}

} // namespace

CHeldFolder::~CHeldFolder()
{
    Release();
}

bool CHeldFolder::Hold(const std::string& folder)
{
    Release();
    // O_PATH: the folder is only walked through, so search permission is
    // all it needs, as for its path.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && Adopt(fd);
}

bool CHeldFolder::HoldOpenFolder(int folder)
{
    Release();
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 && Adopt(fd);
}

bool CHeldFolder::Adopt(int fd)
{
    const std::string short_name = kDescriptors + std::to_string(fd);
    struct stat held {};
    struct stat through {};
    int error = 0;
    if (::fstat(fd, &held) != 0 || ::stat(short_name.c_str(), &through) != 0)
        error = errno;
    else if (!S_ISDIR(held.st_mode))
        error = ENOTDIR;
    else if (held.st_dev != through.st_dev || held.st_ino != through.st_ino)
        error = ENOENT; // something else is mounted at /proc
    if (error != 0) {
        ::close(fd);
        errno = error;
        return false;
    }
    _fd = fd;
    _short_name = short_name;
    return true;
}

void CHeldFolder::Release()
{
    if (_fd < 0)
        return;
    ::close(_fd);
    _fd = -1;
    _short_name.clear();
}

bool CHeldFolder::IsLink(const std::string& name) const
{
    struct stat entry {};
    return _fd >= 0 && ::fstatat(_fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode);
}

std::size_t CHeldFolder::LongestPath()
{
    return PATH_MAX - 1; // PATH_MAX counts the terminating NUL
}

bool CHeldFolder::IsShortName(const char* name)
{
    return ShortFolderEnd(name) != nullptr;
}

std::string CHeldFolder::LongName(const char* name)
{
    const char* const end = ShortFolderEnd(name);
    if (end == nullptr)
        return name;
    char folder[PATH_MAX];
    const ssize_t length = ::readlink(std::string(name, end).c_str(), folder, sizeof folder);
    if (length <= 0 || length >= ssize_t(sizeof folder))
        return name;
    return std::string(folder, std::size_t(length)) + end;
}

} // namespace platform
