// Application-data folder lookup and folder creation over POSIX; see user_folders.h.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_system.h"

namespace platform {
namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

// mkdir, or the error a test injected for a folder that is not there yet
// (an existing one gives EEXIST first, as on a read-only file system).
// 0 when made, else the errno.
int MakeFolder(const std::string& path, mode_t mode)
{
    if (const int injected = InjectedWriteFault(path); injected != 0 && access(path.c_str(), F_OK) != 0)
        return injected;
    return mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

// The system gives up on a path after this many links (Linux's
// MAXSYMLINKS): a longer chain fails with ELOOP as a loop does. The walk
// below goes on where the system stops, to tell the two apart, and calls a
// chain a loop past kLoopLinks links or kLoopNames names still to walk: a
// true loop, or a link whose target passes through itself (a -> a/b), goes
// on for ever, and no chain made by hand comes near either.
constexpr int kSystemLinks = 40;
constexpr int kLoopLinks = 1024;
constexpr size_t kLoopNames = 4096;

void AppendNames(std::deque<std::string>& names, const std::string& path, bool in_front)
{
    std::deque<std::string> more;
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            more.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    names.insert(in_front ? names.begin() : names.end(), more.begin(), more.end());
}

// Where a link leads, followed name by name and link by link as the system
// resolves a path: to a folder (through more links than the system follows
// or not), a file, nothing, round in a loop, or to a folder on its way that
// this user may not search (named in `unsearchable`).
struct LinkWalk {
    LinkFault fault = LinkFault::None;
    bool folder = false;
    std::string unsearchable = {};
};

LinkWalk WalkLink(const std::string& link)
{
    std::deque<std::string> names;
    AppendNames(names, link, false);
    std::string at = "/"; // reached, with no link in it
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            at = ParentFolder(at);
            continue;
        }
        const std::string next = (at == "/" ? "/" : at + "/") + name;
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0)
            return errno == EACCES ? LinkWalk{LinkFault::NoSearch, false, at} : LinkWalk{LinkFault::ToNothing};
        if (S_ISLNK(info.st_mode)) {
            if (++links > kLoopLinks || names.size() > kLoopNames)
                return {LinkFault::Loop};
            std::error_code unread;
            const std::string target = std::filesystem::read_symlink(next, unread).string();
            if (target.empty())
                return {LinkFault::ToNothing};
            if (target[0] == '/')
                at = "/";
            AppendNames(names, target, true);
            continue;
        }
        if (!S_ISDIR(info.st_mode))
            return {names.empty() ? LinkFault::None : LinkFault::ToNothing};
        at = next;
    }
    return {links > kSystemLinks ? LinkFault::TooLong : LinkFault::None, true};
}

// What stands where mkdir found a folder's name taken, when it is not a
// folder: a file (or a link to one), or a symbolic link that leads to no
// folder (LinkFault). No fault when a folder is there, nor when the name
// cannot be looked at otherwise: what is done with it next fails on its own.
FolderMakeFault WhatStandsInTheWay(const std::string& folder)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? FolderMakeFault{} : FolderMakeFault{ENOTDIR, ParentFolder(folder), folder};
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR && error != ELOOP && error != EACCES)
        return {};
    // A name taken that leads nowhere is a link; one gone meanwhile is
    // told as a file, its target unknown. The folder it is in was searched
    // already: a refusal to search is met on the link's way.
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(folder, unread).string();
    if (target.empty())
        return error == EACCES ? FolderMakeFault{} : FolderMakeFault{ENOTDIR, ParentFolder(folder), folder};
    LinkWalk walk = WalkLink(folder);
    if (walk.fault == LinkFault::None)
        return walk.folder ? FolderMakeFault{} : FolderMakeFault{ENOTDIR, ParentFolder(folder), folder};
    return {ENOTDIR, ParentFolder(folder), folder, target, walk.fault, std::move(walk.unsearchable)};
}

// Why one folder is not there after mkdir gave `error` for it: nothing
// when it was made or a folder has the name, else what stands in its place
// or mkdir's error and the folder that refused it.
FolderMakeFault FaultOfMaking(const std::string& folder, int error)
{
    if (error == EEXIST)
        return WhatStandsInTheWay(folder);
    if (error != 0)
        return {error, ParentFolder(folder)};
    return {};
}

// Creates every missing folder of an absolute path, each with `mode`
// (existing folders are left as they are). Empty when the path is there,
// else the errno of the first folder that could not be made and where, or
// what stands in a folder's place.
FolderMakeFault CreateFolderChain(const std::string& path, mode_t mode)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (FolderMakeFault fault = FaultOfMaking(folder, MakeFolder(folder, mode)); fault.error != 0)
            return fault;
    }
    return FaultOfMaking(path, MakeFolder(path, mode));
}

// A folder not there: errno and *fault (if given) say why.
bool NotThere(FolderMakeFault why, FolderMakeFault* fault)
{
    const int error = why.error;
    if (fault != nullptr)
        *fault = std::move(why);
    errno = error;
    return false;
}

} // namespace

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ApplicationDataFolder(FolderMakeFault* fault)
{
    std::string folder;
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home != nullptr && data_home[0] == '/') {
        folder = data_home;
    } else {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        folder = home + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    FolderMakeFault made = CreateFolderChain(folder, 0700);
    if (fault != nullptr)
        *fault = std::move(made);
    return folder;
}

bool CreateFolder(const std::string& path, mode_t mode, FolderMakeFault* fault)
{
    const int error = MakeFolder(path, mode);
    if (error == 0) {
        // mkdir takes the umask off the mode (0277 would leave 0500, a folder
        // the owner cannot write to): the rights are set as asked.
        chmod(path.c_str(), mode);
        return true;
    }
    if (FolderMakeFault why = FaultOfMaking(path, error); why.error != 0)
        return NotThere(std::move(why), fault);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return NotThere({errno, ParentFolder(path)}, fault);
    if (info.st_uid == geteuid() && (info.st_mode & 07777) != mode)
        chmod(path.c_str(), mode);
    return true;
}

std::string UnsearchableFolderOn(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return {};
    LinkWalk walk = WalkLink(path);
    return walk.fault == LinkFault::NoSearch ? std::move(walk.unsearchable) : std::string();
}

} // namespace platform
