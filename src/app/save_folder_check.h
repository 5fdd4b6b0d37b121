// The start's look at where progress is kept: whether the save folder takes
// a file and the profile database may be written. When one of them cannot,
// the player is told once that this run's progress will not be saved and
// why: on standard error and in the log at once, and by the menu's notice at
// its first frame (a start without the menu has only the first two). The
// game then plays on, and later failures of the same place are only logged.
#pragma once

#include <string>

class CGameStateKeeper;
class CInstanceGuard;
class CSaveDir;
namespace PROFILES {
class CUserProfiles;
}

// The warning for the player, or "" when the folder and the database can be
// written: the place, why (for a folder that is not there, why it could not
// be made) and the way on that fits the cause. The folder's own failure is
// named first: it takes the database down with it.
std::string UnsavedProgressWarning(const CSaveDir& save_dir, PROFILES::CUserProfiles& profiles);

// At start, once the profile database is open: writes the warning (if any)
// to standard error and the log, and leaves it with the save failures of the
// places it names (both for the folder, the profiles' for their database
// alone) for the menu to show; later failures there are only logged. A
// folder that takes no writes keeps nothing for the rest of the run
// (CSaveDir::KeepsNothing), even once it would: the profiles then play on
// from memory (CProfiles::KeepInMemory), and the log held since the start
// (HoldProcessLog) lets its rows go, leaving the last run's log as it was;
// a folder that takes writes gets them. In a folder that takes writes, its
// settings files that cannot be read are told as well
// (WarnOfUnreadableSaveFiles).
// The defaults are the program's own save folder, profiles and settings.
void WarnWhenProgressIsNotSaved();
void WarnWhenProgressIsNotSaved(CSaveDir& save_dir, PROFILES::CUserProfiles& profiles, CGameStateKeeper& settings);

// At start, after WarnWhenProgressIsNotSaved: removes from the save folder
// the temporary files that writes killed midway left (of the settings, the
// value store and the start's own write probe), each logged. Only when this
// copy holds the folder alone (a live write of another copy would lose its
// file) and the folder takes this run's writes (one that keeps nothing is
// left as it was).
void RemoveLeftoverWrites(const CSaveDir& save_dir, const CInstanceGuard& guard);

// Once another folder took the save folder's place while the game ran
// (CSaveDir::WasReplaced; standard error was told then), leaves that with
// the settings' save failures, as the start's warning is left, for the
// menu's next frame to show: once, and later failures there are only logged.
void NoticeAReplacedSaveFolder(CSaveDir& save_dir, CGameStateKeeper& settings);
