// Saves that failed, kept until the player has been told. The profile store
// and the settings keeper each keep one record: a failure is written to the
// log and to standard error when it happens and then waits here until the
// menu takes it to show at its next chance; the same failure again (the same
// file and reason) before then is only counted, so that one action that
// writes several times tells it once. When the start found that this place
// cannot be saved, the menu tells that instead, once, and later failures
// only go to the log; so it does for a file found during the run to be
// there but unreadable, which is not written in the rest of the run. Each
// failure's row ends with the way on, as the menu's notice words it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_folders.h"

class CSaveDir;

// Why a save failed, in the words the menu has labels for. NotThere: the
// save folder's path leads to no folder (its disk unmounted); Replaced:
// another folder took the save folder's place while the game ran;
// Unsearchable: a folder on the save folder's way may not be searched (the
// failure names it), so the folder cannot be reached though it is there.
enum class SaveFault { ReadOnly, DiskFull, Locked, PathTooLong, NotThere, Replaced, Other, Unsearchable };

// The kind of fault of an errno value from a failed write.
SaveFault SaveFaultOfError(int error);

struct SaveFailure {
    std::string file;   // the file that was not written
    std::string reason; // the system's or the database's own words
    SaveFault fault = SaveFault::Other;
    bool not_made = false; // a folder that could not be made, not one refusing a file
    // For a folder not made: the folder that refused to hold it (or the first
    // missing folder of its path); empty when not known.
    std::string refusing_folder = {};
    // For a folder not made: the file that stands where a folder of its path
    // must be; empty when none does.
    std::string in_the_way = {};
    // When that is a symbolic link that leads to no folder: what it holds
    // (relative to the link's folder when not absolute), why it leads
    // nowhere, and the folder on its way that may not be searched.
    std::string link_target = {};
    platform::LinkFault link = platform::LinkFault::None;
    std::string unsearchable = {};
    // For a file there that cannot be read (and so is never written over):
    // the errno why; 0 for a place that takes no writes.
    int unreadable = 0;
};

// What stands where a folder of a path must be, for a folder not made: a
// file, or a link that leads to nothing there, round in a loop, through more
// links than the system follows, or through a folder that may not be
// searched.
enum class InTheWay { Nothing, File, LinkToNothing, LinkInALoop, LinkTooLong, LinkUnsearchable };
InTheWay InTheWayOf(const SaveFailure& failure);

// What the player does about a failed save so that the next saves are
// kept, in the words of the menu's notice of it (its English labels): for a
// full disk, free some disk space; for a save folder gone, bring it back;
// for a folder on its way that may not be searched, make that one
// searchable (named); for a file there that cannot be read, what mends what
// stands in its place (replace a link that leads nowhere with the file).
// Empty for a folder that another took the place of: nothing the player
// does keeps this run's saves there. The rows on standard error end with
// it, and the start's warning says the same where it has the same cause.
std::string WayOnOf(const SaveFailure& failure);

// What is wrong with a file of the save folder that is there but cannot be
// read (CheckFileRead's error), as every row that names it says it: "is not
// a file: a pipe, a device or a socket stands in its place", "is a link
// that leads nowhere: ...", else "cannot be read (<the system's words>)".
std::string UnreadableFileWords(int error);

// A write below the save folder failed: when a folder on its way may not be
// searched, the failure that names it (the writer's own error, "Permission
// denied" or the database's, would blame the file or the save folder).
std::optional<SaveFailure> UnreachableFolderFailure(const CSaveDir& save_dir, const std::string& file);

class CSaveFailures {
public:
    // Failures kept for the menu; later ones are only logged until it took them.
    static constexpr std::size_t kMaxPending = 16;

    // `what` names what was lost, for the lines: "your progress".
    explicit CSaveFailures(std::string what) : _what(std::move(what)) {}

    void Report(const std::string& file, const std::string& reason, SaveFault fault);
    void Report(const SaveFailure& failure);
    // The failures since the last call, oldest first; one told afterwards
    // is told anew.
    std::vector<SaveFailure> Take();
    bool HasPending() const { return !_pending.empty(); }
    // Every failure counts, also one the player is not told of again; a
    // caller that tried a save learns from the count whether it failed to
    // write, and from the last failure why.
    std::size_t GetReportCount() const { return _reports; }
    const SaveFailure& GetLast() const { return _last; }

    // The player was told at start that nothing of this place will be saved.
    void SetToldAtStart(bool told) { _told_at_start = told; }
    bool WasToldAtStart() const { return _told_at_start; }
    // The start found that nothing of this place will be saved (the failure
    // names the folder or file and why): the player is told so at start, and
    // the warning waits for the menu to show it; only the last one is kept.
    void ReportAtStart(const SaveFailure& failure);
    // The start's warning, if it is still to be shown; it is gone afterwards.
    std::optional<SaveFailure> TakeStartWarning();

private:
    std::string _what;
    std::vector<SaveFailure> _pending;
    std::vector<SaveFailure> _told; // since the menu last took them
    SaveFailure _last;
    std::optional<SaveFailure> _start_warning;
    std::size_t _reports = 0;
    bool _told_at_start = false;
};
