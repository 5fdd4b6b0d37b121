// A piece of a test run as a player runs the game, without privileges: the
// tests run as root here and in CI, and root reads and changes any file
// whatever its mode, which would hide what a player meets.
#pragma once

#include <filesystem>
#include <functional>

namespace test_support {

// The user and group the piece runs as when the tests run as root ("nobody"
// on Debian).
constexpr unsigned kUnprivilegedId = 65534;

// Runs `body` in a child process, as kUnprivilegedId when the tests run as
// root (as the tests' own user otherwise), and gives its result as the
// child's exit status: 0 to 255. -1 when the child could not give up its
// privileges or did not end by itself. The child ends without running exit
// handlers, so nothing of the test program's is done twice; it says on
// standard error what it found wrong.
int RunUnprivileged(const std::function<int()>& body);

// Gives the file or folder to kUnprivilegedId when the tests run as root, so
// a piece run by RunUnprivileged may write into it; the folders above it, up
// to the system's temporary folder, are made searchable by anyone. Nothing
// when the tests run as another user.
void HandToUnprivileged(const std::filesystem::path& path);

} // namespace test_support
