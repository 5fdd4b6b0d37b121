// Where the program may keep per-user files, and creating folders for them.
// The application-data folder follows the XDG base-directory rules:
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The per-user application-data folder, created (mode 0700) when missing.
// Empty when neither XDG_DATA_HOME nor a home folder is known. No trailing '/'.
std::string ApplicationDataFolder();

// Creates one folder with the given permission bits, whatever the umask. An existing folder is
// kept; if it belongs to the current user its permissions are set to `mode`,
// so a folder created earlier with looser rights is closed again.
// Returns whether the folder exists afterwards.
bool CreateFolder(const std::string& path, mode_t mode);

} // namespace platform
