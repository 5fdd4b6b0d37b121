// A folder known by what it is rather than by its path: the device and inode
// it had when it was found. It is held open from then on, so that its inode
// cannot pass to a new folder while the program runs (a folder removed
// meanwhile keeps its number until it is let go), and a path can be asked
// whether it still leads to it: a disk mounted over it or over a folder
// above it, or another folder moved into its place, leads elsewhere.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class CFoundFolder {
public:
    // Where a path leads, seen from the folder found.
    enum class PathLeads { ToIt, Elsewhere, Nowhere };

    CFoundFolder() = default;
    ~CFoundFolder();
    CFoundFolder(const CFoundFolder&) = delete;
    CFoundFolder& operator=(const CFoundFolder&) = delete;

    // Opens the folder the path leads to now, letting go of one held
    // before. False, with errno set, when there is none.
    bool Hold(const std::string& path);
    // Holds the folder the other holds, by a copy of its descriptor: the
    // same folder, held as long as this one lives. False when the other
    // holds none.
    bool HoldCopyOf(const CFoundFolder& other);
    void Release();
    bool IsHeld() const { return _fd >= 0; }
    // The folder's descriptor, for opening files in it by their names
    // (openat) whatever its path leads to meanwhile; -1 when none is held.
    int Descriptor() const { return _fd; }

    // Nowhere (errno set) when the path leads to nothing, or through a folder
    // that may not be searched; ToIt when it leads to the folder held, or
    // when none is held; else Elsewhere.
    PathLeads Where(const std::string& path) const;

private:
    int _fd = -1;
    uint64_t _device = 0;
    uint64_t _inode = 0;
};

} // namespace platform
