// Failed saves waiting for the player; see save_failures.h.
#include "profiles/save_failures.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "engine/log_file.h"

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
    default:
        return SaveFault::Other;
    }
}

void CSaveFailures::Report(const std::string& file, const std::string& reason, SaveFault fault)
{
    const std::string line = "Error: " + _what + " could not be saved in '" + file + "': " + reason;
    GetLog().Print(LOG_ERROR, "%s", line.c_str());
    _last = {file, reason, fault};
    ++_reports;
    if (_told_at_start)
        return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (_pending.size() < kMaxPending)
        _pending.push_back(_last);
}

std::vector<SaveFailure> CSaveFailures::Take()
{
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
