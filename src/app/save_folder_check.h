// The start's look at where progress is kept: whether the save folder takes
// a file and the profile database may be written. When one of them cannot,
// the player is told once that this run's progress will not be saved and
// why: on standard error and in the log at once, and by the menu's notice at
// its first frame (a start without the menu has only the first two). The
// game then plays on, and later failures of the same place are only logged.
#pragma once

#include <string>

class CGameStateKeeper;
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
// a folder that takes writes gets them.
// The defaults are the program's own save folder, profiles and settings.
void WarnWhenProgressIsNotSaved();
void WarnWhenProgressIsNotSaved(CSaveDir& save_dir, PROFILES::CUserProfiles& profiles, CGameStateKeeper& settings);
