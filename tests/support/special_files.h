// Entries that are no regular file, made at a file's name as a player's own
// tools leave them there (a named pipe, the socket of a program that ended,
// a device node), and a watch on a folder that tells which of its entries
// anything opened: looking at such an entry must not open it.
#pragma once

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

enum class SpecialFile { Pipe, Socket, Device };

inline const char* SpecialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Pipe:
        return "a named pipe";
    case SpecialFile::Socket:
        return "a socket";
    case SpecialFile::Device:
        return "a device";
    }
    return "?";
}

// Makes the entry at the path, open to anyone. Empty when it is there, else
// why not: a device node wants root (and the right to make one), which a
// test then tells and skips.
inline std::string MakeSpecialFile(const std::filesystem::path& path, SpecialFile kind)
{
    const auto refusal = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    switch (kind) {
    case SpecialFile::Pipe:
        if (mkfifo(path.c_str(), 0666) != 0)
            return refusal("mkfifo");
        break;
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof address.sun_path)
            return "the path is too long for a socket";
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return refusal("socket");
        // The socket's entry outlives the program that bound it.
        const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const std::string why = bound ? "" : refusal("bind");
        close(fd);
        if (!bound)
            return why;
        break;
    }
    case SpecialFile::Device:
        // The null device's numbers: opening it would do no harm either.
        if (geteuid() != 0)
            return "making a device node wants root";
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return refusal("mknod");
        break;
    }
    chmod(path.c_str(), 0666);
    return "";
}

// The names of the folder's entries opened (by any process) from the
// watch's making to each call of Opened.
class CScopedOpenWatch {
public:
    explicit CScopedOpenWatch(const std::filesystem::path& folder)
    {
        _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (_fd >= 0 && inotify_add_watch(_fd, folder.c_str(), IN_OPEN) < 0) {
            close(_fd);
            _fd = -1;
        }
    }
    ~CScopedOpenWatch()
    {
        if (_fd >= 0)
            close(_fd);
    }
    CScopedOpenWatch(const CScopedOpenWatch&) = delete;
    CScopedOpenWatch& operator=(const CScopedOpenWatch&) = delete;

    bool IsWatching() const { return _fd >= 0; }

    std::set<std::string> Opened()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while (_fd >= 0 && (got = read(_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    _opened.insert(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return _opened;
    }

private:
    int _fd = -1;
    std::set<std::string> _opened;
};

} // namespace test_support
