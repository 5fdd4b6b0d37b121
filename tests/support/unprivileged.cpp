// Unprivileged pieces of tests; see unprivileged.h.
#include "support/unprivileged.h"

#include <cstdio>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

int RunUnprivileged(const std::function<int()>& body)
{
    // Flushed before fork so output buffered in the parent is not written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Groups, then group id, then user id: once the user id is dropped the process can no
        // longer change its groups; the last geteuid check confirms root is gone.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
                               setuid(kUnprivilegedId) != 0 || geteuid() == 0)) {
            std::fputs("[the child could not give up root]\n", stderr);
            _exit(255);
        }
        const int result = body();
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    // A body that returns 255 reads as -1, the same as the child's own failure.
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

void HandToUnprivileged(const std::filesystem::path& path)
{
    if (geteuid() != 0)
        return;
    namespace fs = std::filesystem;
    const fs::path absolute = fs::absolute(path);
    const fs::path temp = fs::temp_directory_path();
    // Example: under /tmp, /tmp/a/b/c gives search bits to /tmp/a/b and /tmp/a, never to /tmp
    // itself.
    for (fs::path above = absolute.parent_path(); above.string().size() > temp.string().size() &&
                                                   above.string().rfind(temp.string(), 0) == 0;
         above = above.parent_path()) {
        std::error_code error;
        fs::permissions(above, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, error);
    }
    if (chown(absolute.c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
        std::perror(("chown " + absolute.string()).c_str());
}

} // namespace test_support
