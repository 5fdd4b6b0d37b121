// Failed saves waiting for the player; see save_failures.h.
#include "profiles/save_failures.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"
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

std::string WayOnOf(const SaveFailure& failure)
{
    switch (failure.fault) {
    case SaveFault::NotThere:
        return "make the save folder available again (mount its disk)";
    case SaveFault::Unsearchable:
        return "make " + platform::QuotedName(failure.unsearchable) + " searchable";
    case SaveFault::ReadOnly:
    case SaveFault::DiskFull:
    case SaveFault::Locked:
    case SaveFault::PathTooLong:
    case SaveFault::Replaced:
    case SaveFault::Other:
        break;
    }
    return {};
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
    // The way on, where the reason does not say it, as the menu's notice
    // gives it.
    const std::string way_on = WayOnOf(failure);
    const std::string line = "Error: " + _what + " could not be saved in " + platform::QuotedName(file) + ": " +
                             reason + (way_on.empty() ? "" : ". To keep the next saves, " + way_on + ".");
    // Standard error has it below, or had the start's warning on this place.
    GetLog().PrintToldOnStandardError(LOG_ERROR, line);
    if (_told.size() < kMaxPending)
        _told.push_back(_last);
    if (_told_at_start)
        return;
    platform::WriteToStandardError(line);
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
