/*
 * Locks a file with flock without waiting, keeping the descriptor only when the lock is won.
 * TryLock and TryLockIn drop any lock already held before trying, so one object holds at most one
 * lock, which Unlock and the destructor release.
 */
#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

CFileLock::~CFileLock()
{
    Unlock();
}

namespace {
// O_NOFOLLOW makes the open fail on a final symbolic link, which Lock reports as Failed.
constexpr int kLockOpen = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
}

CFileLock::Result CFileLock::TryLock(const std::string& path)
{
    Unlock();
    return Lock(::open(path.c_str(), kLockOpen, 0600));
}

CFileLock::Result CFileLock::TryLockIn(const CFoundFolder& folder, const std::string& path, const std::string& name)
{
    if (!folder.IsHeld())
        return TryLock(path);
    Unlock();
    return Lock(::openat(folder.Descriptor(), name.c_str(), kLockOpen, 0600));
}

CFileLock::Result CFileLock::Lock(int fd)
{
    if (fd < 0)
        return Result::Failed;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // errno is read before close, which may change it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Failed;
    }
    _fd = fd;
    return Result::Locked;
}

void CFileLock::Unlock()
{
    if (_fd < 0)
        return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

} // namespace platform
