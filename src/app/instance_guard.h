// Keeps a second copy of the program from running against the same save
// folder: the first start locks "Vantrel4_Mutex.lock" there and holds it for
// the whole run. It is taken before the log is opened, since opening the log
// empties it, and it is where the start holds the save folder
// (CSaveDir::HoldTheFolderFound), before any file of it is read: the lock
// file is opened in the folder held, so both are the same folder, and so
// are the settings read and the profile database made before the start
// looks at the folder. The system drops the lock when the process ends,
// however it ends, so a crashed run never blocks the next start.
#pragma once

#include <string>

#include "platform/file_lock.h"

class CSaveDir;

class CInstanceGuard {
public:
    static constexpr const char* kLockFile = "Vantrel4_Mutex.lock";
    static constexpr const char* kRefusal = "Error: Application has already run!";

    // False when another process holds the lock. Nothing is logged then: the
    // log belongs to the running copy, so the caller tells the user on
    // standard error. A lock file that cannot be made at all is logged and
    // does not stop the start.
    bool Acquire(CSaveDir& save_folder);
    // Whether this copy holds the lock: a start whose lock file could not be
    // made goes on without it, and must then assume another copy may write.
    bool IsHeld() const { return _lock.IsLocked(); }

private:
    platform::CFileLock _lock;
};
