// Letters chosen at random for the names of temporary files: names another
// process cannot guess ahead of a write, made without ever waiting. At the
// very start of a boot the system's generator may not be seeded yet; asked
// plainly it would hold the game there, so it is asked not to wait, and
// when it has nothing yet (or the system lacks it) the letters come from
// /dev/urandom, or at the last from the clock, the process id and a count
// of the calls, mixed.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace platform {

// The system's generator, in getrandom's form (tests put one in its place
// that is interrupted or has nothing to give).
using RandomBytesCall = ssize_t (*)(void* buffer, std::size_t length, unsigned int flags);

// `count` letters of A-Z, a-z and 0-9. The generator is asked with
// GRND_NONBLOCK; a call cut short by a signal (EINTR) is made again, and
// one that gives fewer bytes is asked for the rest.
std::string RandomLetters(std::size_t count, RandomBytesCall call = nullptr);

// Whether `c` is one of the letters RandomLetters draws from.
bool IsRandomLetter(char c);

} // namespace platform
