// Application-data folder lookup and folder creation over POSIX; see user_folders.h.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What stands where mkdir found a folder's name taken, when it is not a
// folder: a file (or a link to one), or a symbolic link that leads to no
// folder, nothing being where it points or it leading round in a loop. No
// fault when a folder is there, nor when the name cannot be looked at
// otherwise: what is done with it next fails on its own.
FolderMakeFault WhatStandsInTheWay(const std::string& folder)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? FolderMakeFault{} : FolderMakeFault{ENOTDIR, ParentFolder(folder), folder};
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR && error != ELOOP)
        return {};
    // A name taken that leads nowhere is a link; one gone meanwhile is
    // told as a file, its target unknown.
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(folder, unread).string();
    return {ENOTDIR, ParentFolder(folder), folder, target, !target.empty() && error == ELOOP};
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

} // namespace platform
