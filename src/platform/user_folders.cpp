// Application-data folder lookup and folder creation over POSIX; see user_folders.h.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether the name that mkdir found taken is not a folder: a file, or a
// link to nothing (or to itself).
bool TakenByOtherThanAFolder(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ELOOP;
    return !S_ISDIR(info.st_mode);
}

// Creates every missing folder of an absolute path, each with `mode`
// (existing folders are left as they are). Empty when the path is there,
// else the errno of the first folder that could not be made and where, or
// the file that stands in a folder's place.
FolderMakeFault CreateFolderChain(const std::string& path, mode_t mode)
{
    const auto make = [mode](const std::string& folder) -> FolderMakeFault {
        const int error = MakeFolder(folder, mode);
        if (error == EEXIST && TakenByOtherThanAFolder(folder))
            return {ENOTDIR, ParentFolder(folder), folder};
        if (error != 0 && error != EEXIST)
            return {error, ParentFolder(folder)};
        return {};
    };
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (FolderMakeFault fault = make(path.substr(0, slash)); fault.error != 0)
            return fault;
    }
    return make(path);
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

bool CreateFolder(const std::string& path, mode_t mode)
{
    if (const int error = MakeFolder(path, mode); error == 0) {
        // mkdir takes the umask off the mode (0277 would leave 0500, a folder
        // the owner cannot write to): the rights are set as asked.
        chmod(path.c_str(), mode);
        return true;
    } else if (error != EEXIST) {
        errno = error;
        return false;
    }
    if (TakenByOtherThanAFolder(path)) {
        errno = ENOTDIR;
        return false;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    if (info.st_uid == geteuid() && (info.st_mode & 07777) != mode)
        chmod(path.c_str(), mode);
    return true;
}

} // namespace platform
