// Where the program may keep per-user files, and creating folders for them.
// The application-data folder follows the XDG base-directory rules:
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// Why a symbolic link that stands where a folder must be leads to none,
// followed link by link as the system follows it.
enum class LinkFault {
    None,     // no such link (a file stands there, or a link to a file)
    ToNothing, // nothing is where it leads (a disk not mounted), or a file is on its way
    Loop,     // it leads round in a loop
    TooLong,  // it ends in a folder, but through more links than the system follows
    NoSearch, // a folder on its way may not be searched (by this user)
};

// Why a folder of a path is not there: mkdir's errno for the first folder
// that could not be made, and the folder it was to be made in (the one that
// refused it: the first missing folder's parent). Error 0 and no folder when
// the whole path is there. Where anything but a folder stands in the place
// of one of the path's folders, the error is ENOTDIR and `in_the_way` names
// it: a file (or a link to one), or a symbolic link that leads to no folder.
// For such a link `link_target` is what the link holds, as readlink gives
// it (relative to the link's folder, `refused_in`, when not absolute),
// `link` says why it leads nowhere and `unsearchable` names the folder on
// its way that may not be searched; for a file the target is empty.
struct FolderMakeFault {
    int error = 0;
    std::string refused_in;
    std::string in_the_way = {};
    std::string link_target = {};
    LinkFault link = LinkFault::None;
    std::string unsearchable = {};
};

// The per-user application-data folder, created (mode 0700) when missing.
// Empty when neither XDG_DATA_HOME nor a home folder is known. No trailing '/'.
// When a folder of its path cannot be made, *fault (if given) says why and
// where; else it is left empty.
std::string ApplicationDataFolder(FolderMakeFault* fault = nullptr);

// The folder a path's last folder is made in: the path up to its last '/'
// ("/" for a folder at the root).
std::string ParentFolder(const std::string& path);

// Creates one folder with the given permission bits, whatever the umask. An existing folder is
// kept; if it belongs to the current user its permissions are set to `mode`,
// so a folder created earlier with looser rights is closed again.
// Returns whether the folder exists afterwards; when not, errno says why
// (mkdir's own error when it could not be made; ENOTDIR when a file, or a
// link that leads to no folder, stands in its place) and *fault (if given)
// says it as ApplicationDataFolder does, the folder refusing being the
// path's parent. Nothing is made through a link or in its place. A folder
// not there yet is subject to an injected write fault (InjectWriteFault of
// file_system.h).
bool CreateFolder(const std::string& path, mode_t mode, FolderMakeFault* fault = nullptr);

// The folder on an absolute path's way that this user may not search (its
// rights lack x, or it belongs to another user), followed name by name and
// link by link as the system resolves the path; empty when there is none
// (the whole path is searched, or it ends earlier for another reason).
// "Permission denied" of a file below it means that folder, not the file.
std::string UnsearchableFolderOn(const std::string& path);

} // namespace platform
