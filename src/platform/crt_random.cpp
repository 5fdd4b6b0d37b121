// The process-wide linear congruential generator (see crt_random.h).
#include "platform/crt_random.h"

namespace platform {
namespace {

uint32_t g_state = 1;

} // namespace

int CrtRand()
{
    // Unsigned arithmetic wraps modulo 2^32, exactly as the runtime's 32-bit state does.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fffu);
}

void CrtSrand(uint32_t seed)
{
    g_state = seed;
}

} // namespace platform
