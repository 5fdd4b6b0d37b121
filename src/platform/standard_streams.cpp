// Closed standard streams filled over fcntl, open and pipe; see
// standard_streams.h.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/escaped_text.h"

namespace platform {
namespace {

bool Closed(int fd)
{
    return fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// A pipe's end to stand in for `fd`, or -1. Standard input gets a read end
// whose write end is closed: it reads as the end of the input at once.
// Standard output and error get a write end that never blocks; its read end
// is moved above the standard streams (closed at exec) and held, never
// read, for the program's life, so that no write raises SIGPIPE.
int PipeEnd(int fd)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    if (fd == STDIN_FILENO) {
        close(ends[1]);
        return ends[0];
    }
    const int held = fcntl(ends[0], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(ends[0]);
    const int flags = fcntl(ends[1], F_GETFL);
    if (held < 0 || flags < 0 || fcntl(ends[1], F_SETFL, flags | O_NONBLOCK) != 0) {
        if (held >= 0)
            close(held);
        close(ends[1]);
        return -1;
    }
    return ends[1];
}

} // namespace

void OpenClosedStandardStreams(const char* null_device)
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!Closed(fd))
            continue;
        int opened = open(null_device, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0)
            opened = PipeEnd(fd);
        // The lowest free number is this one, the streams below it being
        // open by now; moved there all the same should it not be (a pipe
        // takes two numbers).
        if (opened > fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void WriteToStandardError(std::string_view text)
{
    std::string shown = EscapedText(text, true);
    if (shown.empty() || shown.back() != '\n')
        shown += '\n';
    std::fputs(shown.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace platform
