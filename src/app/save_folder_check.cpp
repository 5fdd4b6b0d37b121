// The start's warning about progress that will not be saved; see
// save_folder_check.h.
#include "app/save_folder_check.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "app/instance_guard.h"
#include "app/unreadable_save_files.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/standard_streams.h"
#include "platform/system_facts.h"
#include "platform/user_folders.h"
#include "profiles/game_state_keeper.h"
#include "profiles/save_failures.h"
#include "profiles/user_profiles.h"

namespace {

using platform::QuotedName;

// What is lost: the settings live in the folder too, so only a profile file
// that alone refuses writes leaves them.
const char* const kAllLost =
    " The game plays on, but the pilots, scores, suspended games and settings of this run are lost when it ends.";
const char* const kProfilesLost = " The game plays on, but the pilots, scores and suspended games of this run are "
                                  "lost when it ends; the settings are kept.";

// What stands where a folder of the save folder's path must be: what it
// is, for the warning's reason, and what clears it; both empty when nothing
// does. A link is named with what it holds, the place it was to lead to; a
// target that is relative is read from the link's own folder, which is
// named with it, and the place it leads to is named whole where the player
// is to bring it back (the game itself runs from another folder).
struct InTheWayWords {
    std::string what;
    std::string what_to_do;
};

InTheWayWords InTheWayWordsOf(const SaveFailure& failure)
{
    const std::string name = QuotedName(failure.in_the_way);
    const std::string& held = failure.link_target;
    const std::string link_folder = platform::ParentFolder(failure.in_the_way);
    const bool relative = !held.empty() && held[0] != '/';
    const std::string link_to = name + " is a link to " + QuotedName(held) +
                                (relative ? " (relative to " + QuotedName(link_folder) + ")" : "") + ", which ";
    const std::string place = relative ? (link_folder == "/" ? "/" : link_folder + "/") + held : held;
    switch (InTheWayOf(failure)) {
    case InTheWay::File:
        return {name + " is a file, not a folder", "move or rename " + name};
    case InTheWay::LinkToNothing:
        return {link_to + "is not there",
                "make " + QuotedName(place) + " available again (mount its disk) or remove the link " + name};
    case InTheWay::LinkInALoop:
        return {link_to + "leads round in a loop", "point the link " + name + " at a folder or remove it"};
    case InTheWay::LinkTooLong:
        return {link_to + "leads on through more links than the system follows",
                "point the link " + name + " straight at the folder it is to lead to, or remove it"};
    case InTheWay::LinkUnsearchable:
        return {link_to + "cannot be reached: the folder " + QuotedName(failure.unsearchable) +
                    " on its way may not be searched (" + platform::ErrorText(EACCES) + ")",
                "make " + QuotedName(failure.unsearchable) + " searchable or remove the link " + name};
    case InTheWay::Nothing:
        break;
    }
    return {};
}

// What keeps them, for the cause; the menu's notice says the same in the
// player's language (UnsavedStartWayOn... labels).
std::string WayOn(const SaveFailure& failure, bool folder)
{
    // A folder that could not be made: the one that refused it is named.
    const bool refused = folder && failure.not_made && !failure.refusing_folder.empty();
    std::string what_to_do;
    if (folder && InTheWayOf(failure) != InTheWay::Nothing)
        return std::string(kAllLost) + " To keep them, " + InTheWayWordsOf(failure).what_to_do +
               ", then start the game again.";
    switch (failure.fault) {
    case SaveFault::DiskFull:
    case SaveFault::PathTooLong:
    case SaveFault::NotThere:
    case SaveFault::Unsearchable:
        // As a save that fails in the run says it.
        what_to_do = WayOnOf(failure);
        break;
    case SaveFault::ReadOnly:
        what_to_do = !folder ? "make the profile file writable"
                     : refused ? "make " + QuotedName(failure.refusing_folder) +
                                     " writable or point XDG_DATA_HOME at a writable folder"
                               : "make the save folder and its files writable";
        break;
    case SaveFault::Locked:
    case SaveFault::Replaced:
    case SaveFault::Other:
        what_to_do = !folder  ? "make the profile file writable"
                     : refused ? "make " + QuotedName(failure.refusing_folder) + " writable or free some disk space"
                               : "make the save folder and its files writable or free some disk space";
        break;
    }
    // Config.xml is beside the profile file: a full disk or a path too long
    // takes it as well.
    const bool settings_kept =
        !folder && failure.fault != SaveFault::DiskFull && failure.fault != SaveFault::PathTooLong;
    return std::string(settings_kept ? kProfilesLost : kAllLost) + " To keep them, " + what_to_do +
           ", then start the game again.";
}

struct Finding {
    std::string warning;
    SaveFailure failure; // the place that takes no writes, for the menu
    bool folder_fails = false;
};

Finding Look(const CSaveDir& save_dir, PROFILES::CUserProfiles& profiles)
{
    const std::string& folder = save_dir.GetPath();
    if (int error = platform::ProbeFolderWrite(folder); error != 0) {
        // A folder on the way that may not be searched refuses every name
        // below it: the save folder may well be there, and nothing needs
        // to be writable or made. A link in a folder's place that leads
        // through it is told as that link, which may be removed instead.
        if (const std::optional<SaveFailure> unreachable =
                save_dir.GetFileInTheWay().empty() ? UnreachableFolderFailure(save_dir, folder) : std::nullopt)
            return {"Progress will not be saved: the save folder " + QuotedName(folder) +
                        " cannot be reached: " + unreachable->reason + "." + WayOn(*unreachable, true),
                    *unreachable, true};
        // A folder that is not there failed to be made: mkdir said why.
        const bool not_made = save_dir.GetMakeError() != 0;
        if (not_made)
            error = save_dir.GetMakeError();
        const SaveFault fault = SaveFaultOfError(error);
        // A path too long is the whole path's fault, not one folder's.
        const std::string refusing = not_made && fault != SaveFault::PathTooLong ? save_dir.GetRefusingFolder() : "";
        const std::string in_the_way = not_made ? save_dir.GetFileInTheWay() : "";
        const SaveFailure failure{folder,
                                  platform::ErrorText(error),
                                  fault,
                                  not_made,
                                  refusing,
                                  in_the_way,
                                  save_dir.GetLinkTarget(),
                                  save_dir.GetLinkFault(),
                                  save_dir.GetUnsearchableFolder()};
        // What stands in a folder's place is the reason itself: the system's
        // "Not a directory" would only say it again.
        const std::string what =
            !in_the_way.empty()                ? "cannot be made: " + InTheWayWordsOf(failure).what
            : !not_made                        ? "cannot be written (" + failure.reason + ")"
            : fault == SaveFault::PathTooLong  ? "cannot be made: its path is longer than the system allows (" +
                                                    failure.reason + ")"
            : !refusing.empty() ? "cannot be made: no folder can be made in " + QuotedName(refusing) + " (" +
                                      failure.reason + ")"
                                : "cannot be made (" + failure.reason + ")";
        return {"Progress will not be saved: the save folder " + QuotedName(folder) + " " + what + "." +
                    WayOn(failure, true),
                failure, true};
    }
    if (const std::string reason = profiles.UnwritableReason(); !reason.empty()) {
        const SaveFailure failure{profiles.GetPath(), reason, profiles.UnwritableFault()};
        return {"Progress will not be saved: the profile database " + QuotedName(profiles.GetPath()) + " " + reason +
                    "." + WayOn(failure, false),
                failure, false};
    }
    return {};
}

} // namespace

std::string UnsavedProgressWarning(const CSaveDir& save_dir, PROFILES::CUserProfiles& profiles)
{
    return Look(save_dir, profiles).warning;
}

void WarnWhenProgressIsNotSaved()
{
    WarnWhenProgressIsNotSaved(CSaveDir::Instance(), g_profiles, g_GameStateKeeper);
}

void WarnWhenProgressIsNotSaved(CSaveDir& save_dir, PROFILES::CUserProfiles& profiles, CGameStateKeeper& settings)
{
    // The folder held since the start's lock (a start without one holds it
    // here), which the settings and the profiles were read from. Another
    // folder that took its place meanwhile is not looked into, not even by
    // the write probe: it is told as any replacement is (standard error
    // when first met, the menu's notice at its first frame), and the
    // profiles play on from memory.
    save_dir.HoldTheFolderFound();
    if (save_dir.KeepsNothing() && save_dir.WasReplaced()) {
        GetLog().KeepNothing();
        profiles.KeepInMemory("is in a save folder that another folder took the place of", SaveFault::Replaced);
        return;
    }
    const Finding finding = Look(save_dir, profiles);
    // The log has held the start's rows until now (HoldProcessLog): a folder
    // that keeps nothing gets none of them, and its last run's log stays as
    // it was. Decided before the folder is marked, so that a signal ending
    // the program in between writes no held rows there.
    if (finding.folder_fails)
        GetLog().KeepNothing();
    else
        GetLog().Keep();
    // What the player is told holds for the whole run: a folder that appears
    // or frees up later is not written behind the player's back, and the
    // settings shipped in place of the player's own never go over them.
    if (finding.folder_fails)
        save_dir.SetKeepsNothing(true);
    // Told first: what the profiles' move into memory reports follows it.
    if (!finding.warning.empty()) {
        GetLog().PrintToldOnStandardError(LOG_ERROR, "Error: " + finding.warning);
        platform::WriteToStandardError(finding.warning);
    }
    if (finding.folder_fails)
        profiles.KeepInMemory("is in a save folder that keeps nothing of this run", finding.failure.fault);
    else if (!save_dir.KeepsNothing())
        WarnOfUnreadableSaveFiles(save_dir, settings);
    else
        profiles.KeepInMemory("is in a save folder that another folder took the place of", SaveFault::Replaced);
    if (finding.warning.empty())
        return;
    // The menu shows it at its first frame, in the player's language.
    profiles.SaveFailures().ReportAtStart(finding.failure);
    // The settings live in the folder itself: a database that alone refuses
    // writes leaves them to be reported when they fail.
    if (finding.folder_fails)
        settings.SaveFailures().ReportAtStart(finding.failure);
}

void RemoveLeftoverWrites(const CSaveDir& save_dir, const CInstanceGuard& guard)
{
    if (!guard.IsHeld() || save_dir.KeepsNothing())
        return;
    // The save folder's own files that are written whole through a temporary
    // file; demo recordings are kept in folders below it and never looked at.
    const std::vector<std::string> written = {CGameStateKeeper::kSettingsFile, "Registry.xml"};
    const int removed = platform::RemoveLeftoverTemporaries(save_dir.GetPath(), written);
    if (removed > 0)
        GetLog().Print(LOG_INFO, "Removed %d temporary file(s) that an unfinished write left in the save folder %s.",
                       removed, QuotedName(save_dir.GetPath()).c_str());
}

void NoticeAReplacedSaveFolder(CSaveDir& save_dir, CGameStateKeeper& settings)
{
    if (!save_dir.TakeReplacedNotice())
        return;
    // Standard error was told when it was found; the log has no place left
    // to write to but its observers.
    const std::string& folder = save_dir.GetPath();
    GetLog().PrintToldOnStandardError(LOG_ERROR, "Error: the save folder " + QuotedName(folder) +
                                                     " changed while the game ran; nothing more of this run is saved.");
    settings.SaveFailures().ReportAtStart({folder, "another folder took its place", SaveFault::Replaced});
}
