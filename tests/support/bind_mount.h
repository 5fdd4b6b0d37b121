// A folder bind-mounted over another while the object lives, as a disk
// mounted there; the system may refuse (mount(2) wants privileges), which a
// test then tells and skips.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace test_support {

class ScopedBindMount {
public:
    ScopedBindMount(const std::filesystem::path& disk, const std::filesystem::path& over) : _over(over)
    {
        if (mount(disk.c_str(), over.c_str(), nullptr, MS_BIND, nullptr) != 0)
            refusal = std::strerror(errno);
    }
    ~ScopedBindMount()
    {
        if (refusal.empty())
            umount2(_over.c_str(), MNT_DETACH);
    }
    ScopedBindMount(const ScopedBindMount&) = delete;
    ScopedBindMount& operator=(const ScopedBindMount&) = delete;

    std::string refusal; // empty when it is mounted

private:
    std::filesystem::path _over;
};

} // namespace test_support
