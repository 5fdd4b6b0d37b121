// Whole appends and cuts over POSIX; see file_append.h.
#include "platform/file_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Opens for writing at the end; the descriptor closes with the object.
class CAppendHandle {
public:
    CAppendHandle(const std::string& path, int flags)
        : _fd(open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0600))
    {
    }
    ~CAppendHandle()
    {
        if (_fd >= 0)
            close(_fd);
    }
    CAppendHandle(const CAppendHandle&) = delete;
    CAppendHandle& operator=(const CAppendHandle&) = delete;

    int Fd() const { return _fd; }

private:
    int _fd;
};

} // namespace

std::optional<uint64_t> AppendWhole(const std::string& path, std::string_view bytes)
{
    const CAppendHandle file(path, O_APPEND | O_CREAT);
    if (file.Fd() < 0)
        return std::nullopt;
    // The size before the write is where a write that stops short is cut back
    // to. Only a regular file can be cut; a device (/dev/null) takes all or
    // fails as it likes.
    struct stat before {};
    const bool regular = fstat(file.Fd(), &before) == 0 && S_ISREG(before.st_mode);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(file.Fd(), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    if (done == bytes.size())
        return regular ? static_cast<uint64_t>(before.st_size) : 0;
    if (done > 0 && regular) {
        while (ftruncate(file.Fd(), before.st_size) != 0 && errno == EINTR) {
        }
    }
    return std::nullopt;
}

bool CutFileBack(const std::string& path, uint64_t size, uint64_t new_size)
{
    const CAppendHandle file(path, 0);
    struct stat status {};
    if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (static_cast<uint64_t>(status.st_size) != size || new_size > size)
        return false;
    int result;
    do {
        result = ftruncate(file.Fd(), static_cast<off_t>(new_size));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace platform
