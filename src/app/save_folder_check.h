// The start's look at where progress is kept: whether the save folder takes
// a file and the profile database may be written. When one of them cannot,
// the player is told once, before play, that this run's progress will not be
// saved and why; the game then plays on, and later failures of the same
// place are only logged.
#pragma once

#include <string>

class CGameStateKeeper;
namespace PROFILES {
class CUserProfiles;
}

// The warning for the player, or "" when the folder and the database can be
// written. The folder's own failure is named first: it takes the database
// down with it.
std::string UnsavedProgressWarning(const std::string& folder, PROFILES::CUserProfiles& profiles);

// At start, once the profile database is open: shows the warning (if any)
// in a box and on standard error and marks the places it names as told.
// The defaults are the program's own save folder, profiles and settings.
void WarnWhenProgressIsNotSaved();
void WarnWhenProgressIsNotSaved(const std::string& folder, PROFILES::CUserProfiles& profiles,
                                CGameStateKeeper& settings);
