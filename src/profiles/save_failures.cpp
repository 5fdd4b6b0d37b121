// Failed saves waiting for the player; see save_failures.h.
#include "profiles/save_failures.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/standard_streams.h"
#include "platform/system_facts.h"

SaveFault SaveFaultOfError(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return SaveFault::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SaveFault::DiskFull;
    case ENAMETOOLONG:
        return SaveFault::PathTooLong;
    case ENOENT:
    case ENOTDIR:
        return SaveFault::NotThere;
    default:
        return SaveFault::Other;
    }
}

InTheWay InTheWayOf(const SaveFailure& failure)
{
    if (!failure.not_made || failure.in_the_way.empty())
        return InTheWay::Nothing;
    if (failure.link_target.empty())
        return InTheWay::File;
    switch (failure.link) {
    case platform::LinkFault::Loop:
        return InTheWay::LinkInALoop;
    case platform::LinkFault::TooLong:
        return InTheWay::LinkTooLong;
    case platform::LinkFault::NoSearch:
        return InTheWay::LinkUnsearchable;
    case platform::LinkFault::None:
    case platform::LinkFault::ToNothing:
        break;
    }
    return InTheWay::LinkToNothing;
}

namespace {

// The way on for a file that cannot be read: what stands in its place is
// to go out of the way, or the file to be made readable.
std::string UnreadableWayOn(int error)
{
    switch (error) {
    case EISDIR:
        return "move or rename that folder";
    case platform::kNotAFileError:
        return "replace it with the file";
    case platform::kLinkLeadsNowhereError:
        return "replace the link with the file";
    default:
        return "make it readable";
    }
}

// Whether the way on keeps saves only from the next start: the save path
// is chosen at the start, and a file found unreadable is never written in
// the run that found it.
bool TakesARestart(const SaveFailure& failure)
{
    return failure.unreadable != 0 || failure.fault == SaveFault::PathTooLong;
}

// The end of a row of a failed save: the way on, as the notice says it.
std::string WayOnSentence(const SaveFailure& failure)
{
    const std::string way_on = WayOnOf(failure);
    if (way_on.empty())
        return {};
    return ". To keep the next saves, " + way_on + (TakesARestart(failure) ? ", then start the game again" : "") +
           ".";
}

} // namespace

std::string WayOnOf(const SaveFailure& failure)
{
    if (failure.unreadable != 0)
        return UnreadableWayOn(failure.unreadable);
    switch (failure.fault) {
    case SaveFault::ReadOnly:
        return "make the save folder and this file writable";
    case SaveFault::DiskFull:
        return "free some disk space";
    case SaveFault::Locked:
        return "close the program that holds the profile file";
    case SaveFault::PathTooLong:
        return "set XDG_DATA_HOME to a shorter path";
    case SaveFault::NotThere:
        return "make the save folder available again (mount its disk)";
    case SaveFault::Unsearchable:
        return "make " + platform::QuotedName(failure.unsearchable) + " searchable";
    case SaveFault::Other:
        return "make the save folder writable or free some disk space";
    case SaveFault::Replaced:
        break;
    }
    return {};
}

std::string UnreadableFileWords(int error)
{
    switch (error) {
    case platform::kNotAFileError:
        return "is not a file: a pipe, a device or a socket stands in its place";
    case platform::kLinkLeadsNowhereError:
        return "is a link that leads nowhere: round in a loop, or through more links than the system follows";
    default:
        return "cannot be read (" + platform::ErrorText(error) + ")";
    }
}

std::optional<SaveFailure> UnreachableFolderFailure(const CSaveDir& save_dir, const std::string& file)
{
    std::string folder = save_dir.UnsearchableFolder();
    if (folder.empty())
        return std::nullopt;
    SaveFailure failure{file,
                        "the folder " + platform::QuotedName(folder) + " on the save folder's way may not be searched (" +
                            platform::ErrorText(EACCES) + ")",
                        SaveFault::Unsearchable};
    failure.unsearchable = std::move(folder);
    return failure;
}

void CSaveFailures::Report(const std::string& file, const std::string& reason, SaveFault fault)
{
    Report(SaveFailure{file, reason, fault});
}

void CSaveFailures::Report(const SaveFailure& failure)
{
    const std::string& file = failure.file;
    const std::string& reason = failure.reason;
    _last = failure;
    ++_reports;
    // One action writes several times (leaving a level stores the game, the
    // standing, the rank...): a failure like one the player has not yet
    // been shown is the same one, its writer's own log row enough.
    const auto same = [&](const SaveFailure& told) { return told.file == file && told.reason == reason; };
    if (std::any_of(_told.begin(), _told.end(), same))
        return;
    // The way on, as the menu's notice gives it; a place the start told of
    // had its way on there, for the whole run.
    const std::string line = "Error: " + _what + " could not be saved in " + platform::QuotedName(file) + ": " +
                             reason + (_told_at_start ? "" : WayOnSentence(failure));
    // Standard error has it below, or had the start's warning on this place.
    GetLog().PrintToldOnStandardError(LOG_ERROR, line);
    if (_told.size() < kMaxPending)
        _told.push_back(_last);
    if (_told_at_start)
        return;
    platform::WriteToStandardError(line);
    // A file there that cannot be read is not written in the rest of the
    // run: the menu tells it by the notice the start tells one with.
    if (failure.unreadable != 0) {
        ReportAtStart(failure);
        return;
    }
    if (_pending.size() < kMaxPending)
        _pending.push_back(_last);
}

std::vector<SaveFailure> CSaveFailures::Take()
{
    _told.clear();
    return std::exchange(_pending, {});
}

void CSaveFailures::ReportAtStart(const SaveFailure& failure)
{
    _told_at_start = true;
    _start_warning = failure;
}

std::optional<SaveFailure> CSaveFailures::TakeStartWarning()
{
    return std::exchange(_start_warning, std::nullopt);
}
