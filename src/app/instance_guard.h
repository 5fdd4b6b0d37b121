// Keeps a second copy of the program from running against the same save
// folder: the first start locks "Vantrel4_Mutex.lock" there and holds it for
// the whole run. The system drops the lock when the process ends, however it
// ends, so a crashed run never blocks the next start.
#pragma once

#include <string>

#include "platform/file_lock.h"

class CInstanceGuard {
public:
    static constexpr const char* kLockFile = "Vantrel4_Mutex.lock";

    // False when another process holds the lock (logged as "Error:
    // Application has already run!"). A lock file that cannot be made at all
    // is logged and does not stop the start.
    bool Acquire(const std::string& save_folder);

private:
    platform::CFileLock _lock;
};
