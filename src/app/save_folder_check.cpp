// The start's warning about progress that will not be saved; see
// save_folder_check.h.
#include "app/save_folder_check.h"

#include <cstdio>

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"
#include "profiles/game_state_keeper.h"
#include "profiles/save_failures.h"
#include "profiles/user_profiles.h"

namespace {

const char* const kWayOn =
    " The game plays on, but the pilots, scores, suspended games and settings of this run are lost when it ends. "
    "To keep them, make the save folder and its files writable or free some disk space, then start the game again.";

struct Finding {
    std::string warning;
    SaveFailure failure; // the place that takes no writes, for the menu
    bool folder_fails = false;
};

Finding Look(const std::string& folder, PROFILES::CUserProfiles& profiles)
{
    if (const int error = platform::ProbeFolderWrite(folder); error != 0) {
        const std::string reason = platform::ErrorText(error);
        return {"Progress will not be saved: the save folder '" + folder + "' cannot be written (" + reason + ")." +
                    kWayOn,
                {folder, reason, SaveFaultOfError(error)},
                true};
    }
    if (const std::string reason = profiles.UnwritableReason(); !reason.empty())
        return {"Progress will not be saved: the profile database '" + profiles.GetPath() + "' " + reason + "." +
                    kWayOn,
                {profiles.GetPath(), reason, profiles.UnwritableFault()},
                false};
    return {};
}

} // namespace

std::string UnsavedProgressWarning(const std::string& folder, PROFILES::CUserProfiles& profiles)
{
    return Look(folder, profiles).warning;
}

void WarnWhenProgressIsNotSaved()
{
    WarnWhenProgressIsNotSaved(CSaveDir::Instance().GetPath(), g_profiles, g_GameStateKeeper);
}

void WarnWhenProgressIsNotSaved(const std::string& folder, PROFILES::CUserProfiles& profiles,
                                CGameStateKeeper& settings)
{
    const Finding finding = Look(folder, profiles);
    if (finding.warning.empty())
        return;
    GetLog().Print(LOG_ERROR, "Error: %s", finding.warning.c_str());
    std::fprintf(stderr, "%s\n", finding.warning.c_str());
    std::fflush(stderr);
    // The menu shows it at its first frame, in the player's language.
    profiles.SaveFailures().ReportAtStart(finding.failure);
    // The settings live in the folder itself: a database that alone refuses
    // writes leaves them to be reported when they fail.
    if (finding.folder_fails)
        settings.SaveFailures().ReportAtStart(finding.failure);
}
