// System clock over std::chrono's steady clock; see clock.h.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// Both readings come from steady_clock, which never goes backwards, so TickMs and Counter share
// one starting point.
class CSystemClock : public IClock {
public:
    uint32_t TickMs() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps only the low 32 bits of the millisecond count, so the tick wraps after
        // about 49.7 days.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    uint64_t Counter() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
    }
    uint64_t CounterFrequency() override { return 1000000000ull; }
};

CSystemClock& SystemClock()
{
    // Built on the first call, so Clock() works even from another static object's initialiser.
    static CSystemClock clock;
    return clock;
}

std::atomic<IClock*> g_installed{nullptr};

} // namespace

IClock& Clock()
{
    // The acquire load pairs with SetClock's release store, so a thread that sees the pointer also
    // sees the installed clock fully built.
    IClock* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : SystemClock();
}

void SetClock(IClock* clock)
{
    g_installed.store(clock, std::memory_order_release);
}

void IClock::Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void IClock::Yield()
{
    std::this_thread::yield();
}

void SleepMs(uint32_t milliseconds)
{
    Clock().Sleep(milliseconds);
}

} // namespace platform
