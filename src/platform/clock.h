// The program's clocks: a millisecond tick (menus, dialogs, double clicks,
// music fades) and a high-resolution counter (the frame timer). Everything
// reads time through Clock(), so tests can install a clock they drive by hand.
#pragma once

#include <cstdint>

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit tick count.
    virtual uint32_t TickMs() = 0;
    // A monotonic high-resolution counter and its counts per second.
    virtual uint64_t Counter() = 0;
    virtual uint64_t CounterFrequency() = 0;
    // Blocks for about the given number of milliseconds (SleepMs lands here).
    virtual void Sleep(uint32_t milliseconds);
    // Gives up the processor for a moment while a loop waits for the clock
    // to move on, without the overshoot of a whole sleep.
    virtual void Yield();
};

// The clock in force: the system's monotonic clock unless a test installed another.
IClock& Clock();

// Installs a clock (nullptr restores the system clock). The caller keeps
// ownership and must restore the system clock before the clock is destroyed.
void SetClock(IClock* clock);

// Blocks for about the given number of milliseconds, through the clock in
// force: under a clock driven by a test, sleeping is moving that clock on.
void SleepMs(uint32_t milliseconds);

// A clock that only moves when told to; for tests and replays.
class CManualClock : public IClock {
public:
    uint32_t TickMs() override { return static_cast<uint32_t>(_micros / 1000); }
    uint64_t Counter() override { return _micros; }
    uint64_t CounterFrequency() override { return 1000000; }

    // Sleeping returns at once, the clock having moved on by the time slept.
    void Sleep(uint32_t milliseconds) override { AdvanceMs(milliseconds); }
    // Waiting moves the clock on by a microsecond, so a loop that waits for
    // it always gets there.
    void Yield() override { AdvanceMicros(1); }
    void AdvanceMs(uint32_t milliseconds) { _micros += uint64_t(milliseconds) * 1000; }
    void AdvanceMicros(uint64_t micros) { _micros += micros; }

private:
    uint64_t _micros = 0;
};

// Installs a clock for the lifetime of this object.
class CScopedClock {
public:
    explicit CScopedClock(IClock& clock) { SetClock(&clock); }
    ~CScopedClock() { SetClock(nullptr); }
    CScopedClock(const CScopedClock&) = delete;
    CScopedClock& operator=(const CScopedClock&) = delete;
};

} // namespace platform
