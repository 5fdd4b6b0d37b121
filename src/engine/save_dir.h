// The per-user save folder: every file the program writes (log, settings,
// profile database, screenshots) goes into it. It lives below the user's
// application-data folder (platform/user_folders.h) and is open to its owner
// only (mode 0700).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/found_folder.h"
#include "platform/held_folder.h"
#include "platform/user_folders.h"

class CSaveDir {
public:
    // The process-wide folder, found and created on first use.
    static CSaveDir& Instance();

    // Finds and creates the folder from the current environment. The program
    // uses Instance(); tests build their own after pointing XDG_DATA_HOME elsewhere.
    CSaveDir();

    // Full path ending with '/', so a bare file name can be appended; empty
    // when no application-data folder is known (files then land in the
    // working folder under their bare names).
    const std::string& GetPath() const { return _path; }
    // Why the folder is not there: mkdir's errno for the first folder of its
    // path that could not be made (EROFS, EACCES, ENOSPC, ENAMETOOLONG...),
    // 0 when it was there after Init.
    int GetMakeError() const { return _fault.error; }
    // The folder that refused: the one in which that first folder could not
    // be made (the application-data folder, or a folder above it when that
    // one is missing too); empty when the folder was there after Init.
    const std::string& GetRefusingFolder() const { return _fault.refused_in; }
    // A file (anything but a folder, a link that leads to no folder too)
    // that stands where a folder of the path must be (the make error is then
    // ENOTDIR); empty when none does.
    const std::string& GetFileInTheWay() const { return _fault.in_the_way; }
    // When what stands there is a symbolic link that leads to no folder:
    // what it holds (readlink's text; empty for a file), why it leads
    // nowhere, and the folder on its way that may not be searched.
    const std::string& GetLinkTarget() const { return _fault.link_target; }
    platform::LinkFault GetLinkFault() const { return _fault.link; }
    const std::string& GetUnsearchableFolder() const { return _fault.unsearchable; }

    // Runs once; later calls do nothing.
    void Init();

    // The start found that the folder takes no writes and told the player
    // that nothing of this run will be saved (save_folder_check.h sets it):
    // from then on no writer of the folder puts anything into it. A folder
    // that appears meanwhile (a disk mounted while the game runs) is left as
    // it is, for the next start to read. Asked from any thread (the log's
    // writers); tests set it back. Setting it lets go of the folder held.
    void SetKeepsNothing(bool keeps_nothing);
    // The folder at the path now is the one this run writes into, and no
    // other: the start holds it where it takes its single-instance lock,
    // before any file of it is read; what the start reads and makes of it
    // until its check goes through the folder held (ReadFile, MakeNewFile,
    // HoldFoundFolder), and its check of the folder and every later write
    // compare against it. Every writer asks KeepsNothing right before it
    // writes, and that asks whether the path still leads to this folder:
    // when another has taken its place (a disk mounted over it or
    // over a folder above it, another folder moved in), the run keeps
    // nothing from then on, as if the start had found so, and the player is
    // told once on standard error. The folder gone (a disk unmounted) is no
    // other folder: the writes fail meanwhile, and go on once the same
    // folder is back. When no folder can be held (none at the path), the
    // run keeps nothing, and a folder that comes there later is another
    // folder. Held once: later calls do nothing until SetKeepsNothing.
    void HoldTheFolderFound();
    // Locks the file of that name in the folder held (by its path when none
    // is held), so that the lock and the folder written are one folder.
    platform::CFileLock::Result LockFile(platform::CFileLock& lock, const std::string& name) const;
    // The folder's own files, from the start's lock on, in the folder held
    // then, whatever has taken its place at the path since (a disk mounted
    // over it, another folder moved in): a folder that took its place gives
    // nothing to the run and gets nothing from it. Where the start could
    // hold none (none at the path then), none of them is there to read
    // (Missing) and none is made (ENOENT): a folder that comes there later
    // is another folder. One never held (built for a look at it) is reached
    // by its path. Messages name the files by their paths (GetPath()).
    // The file of that name as platform::CheckFileRead finds it, read whole
    // into `bytes` when given.
    platform::FileReadCheck ReadFile(const std::string& name, std::vector<uint8_t>* bytes = nullptr) const;
    // Makes the file of that name, empty and its owner's alone (mode 0600),
    // where no entry of that name is (platform::WriteNewFile).
    platform::NewFileResult MakeNewFile(const std::string& name) const;
    // Moves the file of that name to a new name beside it, never over an
    // entry there (platform::MoveToNewName).
    platform::NewFileResult MoveToNewName(const std::string& name, const std::string& new_name) const;
    bool KeepsNothing() const;
    // Holds the folder found in `into` too: the same open folder, wherever
    // the path leads now, for files that must be opened in it alone (the
    // profile database and the files SQLite keeps beside it). False when
    // none is held, or /proc does not lead to it.
    bool HoldFoundFolder(platform::CHeldFolder& into) const;
    // As that, without /proc: for a file written through the folder's
    // descriptor alone (the log's held rows in a signal handler).
    bool HoldFoundFolder(platform::CFoundFolder& into) const;
    // Whether a folder is held (HoldTheFolderFound found one, and nothing
    // let go of it since).
    bool HoldsFolder() const;
    // Whether another folder took the place of the one found, in this run.
    bool WasReplaced() const { return _replaced.load(); }
    // True once, after the folder was found replaced: for the menu's notice.
    bool TakeReplacedNotice() { return _replaced_untold.exchange(false); }
    // Whether the path leads to no folder now (its disk unmounted, its
    // link's target moved away): a write there fails as "not there".
    // A folder on its way that may not be searched is no such case.
    bool IsNotThere() const;
    // The folder on the path's way that may not be searched now (its rights
    // taken away while the game runs, or before it started); empty when
    // none is. A write below it fails with "Permission denied", which is
    // that folder's, not the save folder's.
    std::string UnsearchableFolder() const;

private:
    // `by_path` with the folder's path where none was ever held, `in_held`
    // with the held folder's descriptor, both under the folder's lock; where
    // none could be held, `none` with errno at ENOENT.
    template <class Result, class ByPath, class InHeld>
    Result InFolderFound(Result none, const ByPath& by_path, const InHeld& in_held) const;

    std::string _path;
    platform::FolderMakeFault _fault;
    bool _initialised = false;
    // Set by KeepsNothing too, when it finds the folder replaced.
    mutable std::atomic<bool> _keeps_nothing = false;
    mutable std::atomic<bool> _replaced = false;
    mutable std::atomic<bool> _replaced_untold = false;
    // The folder the start found; asked from the log's writers too.
    mutable std::mutex _found_mutex;
    platform::CFoundFolder _found;
    bool _hold_tried = false;
};
