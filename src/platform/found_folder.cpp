// A folder known by its device and inode; see found_folder.h.
#include "platform/found_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

CFoundFolder::~CFoundFolder()
{
    Release();
}

bool CFoundFolder::Hold(const std::string& path)
{
    // Released first, so a failed open leaves nothing held rather than the folder held before.
    Release();
    // O_PATH asks for no right on the folder: only its identity is wanted.
    const int fd = open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Device and inode come from the opened descriptor, not from a second look at the path, so
    // they name the very folder held.
    if (fstat(fd, &info) != 0) {
        close(fd);
        return false;
    }
    _fd = fd;
    _device = info.st_dev;
    _inode = info.st_ino;
    return true;
}

bool CFoundFolder::HoldCopyOf(const CFoundFolder& other)
{
    Release();
    if (!other.IsHeld())
        return false;
    // A separate descriptor of the same folder, close-on-exec; each object closes only its own.
    const int fd = fcntl(other._fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    _fd = fd;
    _device = other._device;
    _inode = other._inode;
    return true;
}

void CFoundFolder::Release()
{
    if (_fd >= 0)
        close(_fd);
    // Reset to -1 so a later Release or the destructor closes nothing twice.
    _fd = -1;
}

CFoundFolder::PathLeads CFoundFolder::Where(const std::string& path) const
{
    struct stat info {};
    if (stat(path.empty() ? "." : path.c_str(), &info) != 0)
        return PathLeads::Nowhere;
    // Both numbers must match, since inode numbers repeat across devices; with nothing held, any
    // path that exists counts as ToIt.
    if (_fd < 0 || (info.st_dev == _device && info.st_ino == _inode))
        return PathLeads::ToIt;
    return PathLeads::Elsewhere;
}

} // namespace platform
