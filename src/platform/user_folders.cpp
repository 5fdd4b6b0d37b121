// Application-data folder lookup and folder creation over POSIX; see user_folders.h.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Creates every missing folder of an absolute path, each with `mode`
// (existing folders are left as they are).
bool CreateFolderChain(const std::string& path, mode_t mode)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

} // namespace

std::string ApplicationDataFolder()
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
    CreateFolderChain(folder, 0700);
    return folder;
}

bool CreateFolder(const std::string& path, mode_t mode)
{
    if (mkdir(path.c_str(), mode) == 0) {
        // mkdir takes the umask off the mode (0277 would leave 0500, a folder
        // the owner cannot write to): the rights are set as asked.
        chmod(path.c_str(), mode);
        return true;
    }
    if (errno != EEXIST)
        return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid == geteuid() && (info.st_mode & 07777) != mode)
        chmod(path.c_str(), mode);
    return true;
}

} // namespace platform
