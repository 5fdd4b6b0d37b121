// Writes failing on purpose for the life of an object: into a folder, as on
// a read-only file system (EROFS) or a full disk (ENOSPC), since tests run
// as a user whom no folder refuses (see platform::InjectWriteFault); or past
// a file size, as the system itself refuses them.
#pragma once

#include <csignal>
#include <string>

#include <sys/resource.h>

#include "platform/file_system.h"

namespace test_support {

class ScopedWriteFault {
public:
    ScopedWriteFault(const std::string& folder, int error) { platform::InjectWriteFault(folder, error); }
    ~ScopedWriteFault() { platform::InjectWriteFault("", 0); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// Writes past the size fail with EFBIG for the life of the object, as the
// disk being full would stop them part way; SIGXFSZ is ignored meanwhile.
// The limit and the signal's handling are restored at its end.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        _set = getrlimit(RLIMIT_FSIZE, &_saved) == 0;
        rlimit small = _saved;
        small.rlim_cur = bytes;
        _set = _set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (_set)
            setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // Whether the limit is in force.
    bool IsSet() const { return _set; }

private:
    rlimit _saved{};
    bool _set = false;
    void (*_handler)(int) = SIG_DFL;
};

} // namespace test_support
