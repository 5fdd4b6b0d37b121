// An exclusive advisory lock on a file, held while the object lives. The
// system drops the lock when the process ends in any way, a crash included,
// so a lock is never left behind to block the next start.
#pragma once

#include <string>

#include "platform/found_folder.h"

namespace platform {

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    enum class Result { Locked, HeldElsewhere, Failed };
    // Opens (creating it with mode 0600 when missing, never following a
    // symbolic link) and locks the file without waiting. HeldElsewhere when
    // another holder has it; Failed when the file cannot be opened.
    Result TryLock(const std::string& path);
    // As TryLock, for the file of that name in the folder held, whatever
    // its path leads to now; by the path when no folder is held.
    Result TryLockIn(const CFoundFolder& folder, const std::string& path, const std::string& name);
    void Unlock();
    bool IsLocked() const { return _fd >= 0; }

private:
    Result Lock(int fd);

    int _fd = -1;
};

} // namespace platform
