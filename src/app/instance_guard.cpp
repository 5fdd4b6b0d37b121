/*
 * Takes the run's lock in the held save folder; a lock held elsewhere refuses the start, and one
 * that fails outright is logged and let through.
 */
#include "app/instance_guard.h"

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"

bool CInstanceGuard::Acquire(CSaveDir& save_folder)
{
    // Held before locking, so the lock file and the files read later share one folder.
    save_folder.HoldTheFolderFound();
    const std::string path = save_folder.GetPath() + kLockFile;
    switch (save_folder.LockFile(_lock, kLockFile)) {
    case platform::CFileLock::Result::Locked:
        return true;
    case platform::CFileLock::Result::HeldElsewhere:
        return false;
    case platform::CFileLock::Result::Failed:
        break;
    }
    GetLog().Print(LOG_WARNING, "Warning: cannot lock %s; a second copy of the program is not kept out.",
                   platform::QuotedName(path).c_str());
    return true;
}
