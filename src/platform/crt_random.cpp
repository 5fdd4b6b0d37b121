// The process-wide linear congruential generator (see crt_random.h).
#include "platform/crt_random.h"

namespace platform {
namespace {

CCrtRandom g_process;

} // namespace

int CCrtRandom::Rand()
{
    // Unsigned arithmetic wraps modulo 2^32, exactly as the runtime's 32-bit state does.
    _state = _state * 214013u + 2531011u;
    return static_cast<int>((_state >> 16) & 0x7fffu);
}

int CrtRand()
{
    return g_process.Rand();
}

void CrtSrand(uint32_t seed)
{
    g_process.Srand(seed);
}

} // namespace platform
