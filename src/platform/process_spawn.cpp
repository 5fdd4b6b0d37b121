// posix_spawn behind the program's small process interface.
#include "platform/process_spawn.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <string_view>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// Process ids of children started by SpawnProgram and not yet reaped; every read and change holds
// g_children_lock.
std::mutex g_children_lock;
std::vector<pid_t> g_children;

} // namespace

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, bool search_path,
                  std::string& error)
{
    // Reaping at each spawn as well as each menu frame keeps ended children from piling up as
    // zombies.
    ReapSpawnedChildren();
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into `words`, so `words` must outlive the spawn call; the null entry ends the
    // list as exec requires.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard input, output and error are opened on /dev/null in place of the
    // parent's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The child gets this process's environment through `environ`.
    const int result = search_path ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                                   : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number rather than setting errno, so `result` itself goes to
    // strerror.
    if (result != 0) {
        error = std::strerror(result);
        return false;
    }
    std::lock_guard<std::mutex> lock(g_children_lock);
    g_children.push_back(pid);
    return true;
}

int ReapSpawnedChildren()
{
    std::lock_guard<std::mutex> lock(g_children_lock);
    int reaped = 0;
    for (auto it = g_children.begin(); it != g_children.end();) {
        int status = 0;
        const pid_t done = ::waitpid(*it, &status, WNOHANG);
        // waitpid returns 0 for a child still running, which stays listed; ECHILD means the pid is
        // no longer a waitable child, so it is dropped and counted like one reaped.
        if (done == *it || (done < 0 && errno == ECHILD)) {
            it = g_children.erase(it);
            ++reaped;
        } else {
            ++it;
        }
    }
    return reaped;
}

int CountSpawnedChildren()
{
    std::lock_guard<std::mutex> lock(g_children_lock);
    return int(g_children.size());
}

std::string OwnProgramPath()
{
    std::error_code error;
    std::string path = std::filesystem::read_symlink(kRunningProgramFile, error).string();
    // An error or an empty result means the /proc link could not be read.
    if (error || path.empty()) {
        // The name given to exec, kept by the kernel where no /proc tells.
        const auto name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        return name != nullptr ? std::filesystem::absolute(name, error).string() : std::string();
    }
    constexpr std::string_view kReplaced = " (deleted)";
    // The kernel appends " (deleted)" to the link's target once the file was removed or replaced;
    // only that mark is cut off.
    if (path.ends_with(kReplaced))
        path.resize(path.size() - kReplaced.size());
    return path;
}

} // namespace platform
