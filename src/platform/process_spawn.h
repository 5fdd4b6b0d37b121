// Starting outside programs without a shell: the program and each argument
// are passed as they are (quotes, semicolons and blanks mean nothing), the
// child's standard input and output go to /dev/null, and the caller never
// waits for it. Children that ended are reaped by ReapSpawnedChildren, which
// the menu calls every frame, and at the next spawn.
#pragma once

#include <string>
#include <vector>

namespace platform {

// A regular file the user may execute (symbolic links followed).
bool IsExecutableFile(const std::string& path);

// Starts `program` with argv[0] = program and then `arguments`. With
// search_path the program name is looked up in PATH (as a shell would), else
// it must name the file. False, with the reason in `error`, when the start
// failed.
bool SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, bool search_path,
                  std::string& error);

// Reaps the spawned children that have ended; never blocks. The number reaped.
int ReapSpawnedChildren();

// Children started and not yet reaped.
int CountSpawnedChildren();

// The file that starts this very program anew: the kernel's link to the
// running program's file, which stays good when that file was replaced or
// deleted since the start (an update, a rebuild).
inline constexpr const char* kRunningProgramFile = "/proc/self/exe";

// The path of this program's own file, to name it in messages and to start
// it when kRunningProgramFile cannot be (no /proc): where that link points,
// less the kernel's " (deleted)" mark, else the name the program was started
// by; empty when neither is known.
std::string OwnProgramPath();

} // namespace platform
