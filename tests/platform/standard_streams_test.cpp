// The standard streams a launcher left closed get a stand-in before anything
// opens a file: with the null device, or without one (a sandbox, a bare
// chroot), where a write must still neither block nor end the program.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// The checks a child makes with its standard streams closed, numbered as
// the child's exit status tells the first that failed.
const char* const kStandardStreamsChecks[] = {
    "every check held",
    "a standard stream is still closed",
    "a file opened next took the number of a standard stream",
    "standard input is not an empty input",
    "a write to standard output or error failed otherwise than as a full pipe does",
};

// In a child, between fork and _exit: system calls only. A read or write
// that blocks ends the child by SIGALRM, one that raises SIGPIPE by that.
int StandardStreamsChecked(const char* null_device)
{
    alarm(30);
    signal(SIGPIPE, SIG_DFL);
    for (int fd = 0; fd <= 2; ++fd)
        close(fd);
    platform::OpenClosedStandardStreams(null_device);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0)
            return 1;
    }
    if (open(".", O_RDONLY | O_DIRECTORY) <= 2)
        return 2;
    char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 0)
        return 3;
    // More than a pipe holds, on each.
    static char block[4096];
    for (int fd = 1; fd <= 2; ++fd) {
        for (int written = 0; written < 1 << 20; written += int(sizeof block)) {
            if (write(fd, block, sizeof block) < 0 && errno != EAGAIN)
                return 4;
        }
    }
    return 0;
}

} // namespace

TEST(StandardStreams, ClosedOnesAreHeldWithOrWithoutTheNullDevice)
{
    const test_support::TempDir folder;
    const std::string missing = (folder.Path() / "null").string();
    for (const char* null_device : {"/dev/null", missing.c_str()}) {
        SCOPED_TRACE(null_device);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(StandardStreamsChecked(null_device));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        const int failed = WEXITSTATUS(status);
        ASSERT_LT(failed, int(std::size(kStandardStreamsChecks)));
        EXPECT_EQ(failed, 0) << kStandardStreamsChecks[failed];
    }
}
