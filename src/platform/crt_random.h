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

// A generator of the same kind with a state of its own, for a sequence that
// must not be disturbed by the process-wide one (and the other way round).
class CCrtRandom {
public:
    explicit CCrtRandom(uint32_t seed = 1) : _state(seed) {}
    // The next value, 0..kCrtRandMax.
    int Rand();
    void Srand(uint32_t seed) { _state = seed; }

private:
    uint32_t _state;
};

} // namespace platform
