// A folder held open while the object lives, so that a file in it can be
// named by a short path through /proc however long the folder's own path is:
// the kernel walks on from the open folder, not along its path. A library
// that copies file names into buffers of a fixed size (SQLite keeps 512
// bytes) can then work in any folder the system allows.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class CHeldFolder {
public:
    CHeldFolder() = default;
    ~CHeldFolder();
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Opens the folder ("" is the working folder), letting go of one held
    // before. False, with errno set, when it cannot be opened or /proc does
    // not lead to it (ENOENT: no /proc mounted).
    bool Hold(const std::string& folder);
    // Holds the folder open behind the descriptor, by a copy of it: the same
    // open folder, wherever its path leads now. The descriptor stays its
    // owner's. False, with errno set, as for Hold.
    bool HoldOpenFolder(int folder);
    void Release();
    bool IsHeld() const { return _fd >= 0; }

    // The folder's short name, "/proc/self/fd/<n>"; "" when none is held.
    // It names this folder only while the object holds it: the number goes
    // to the next file the process opens.
    const std::string& ShortName() const { return _short_name; }
    // Whether the entry of that name in the folder is a symbolic link.
    bool IsLink(const std::string& name) const;

    // The longest path, in bytes, the system takes for a file.
    static std::size_t LongestPath();
    // Whether the name is a file's in a held folder, "/proc/self/fd/<n>/"
    // followed by the file's own name.
    static bool IsShortName(const char* name);
    // The path a file's short name stands for, by the folder's path as the
    // system knows it now; any other name as it is.
    static std::string LongName(const char* name);

private:
    // Takes the descriptor over once /proc is found to lead to it.
    bool Adopt(int fd);

    int _fd = -1;
    std::string _short_name;
};

} // namespace platform
