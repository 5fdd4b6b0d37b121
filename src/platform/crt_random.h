// The program's one random generator: the C runtime's rand/srand as the
// Windows runtime has them, so that a seed gives the very sequence the game's
// content was tuned with. 15-bit values (0..32767) from the linear congruential
// step state = state * 214013 + 2531011, value = (state >> 16) & 0x7fff; the
// state starts at 1. One state for the whole process: every draw of every
// subsystem follows from the last seeding. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

// The largest value CrtRand returns.
constexpr int kCrtRandMax = 0x7fff;

// The next value of the sequence, 0..kCrtRandMax.
int CrtRand();

// Restarts the sequence from the given seed.
void CrtSrand(uint32_t seed);

} // namespace platform
