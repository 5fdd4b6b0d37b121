// Tick counter; see tick_timer.h.
#include "enemies/tick_timer.h"

#include "engine/log_file.h"

void CTickTimer::Update()
{
    ++_frames;
    if (_frames % _slowdown == 0)
        ++_ticks;
}

void CTickTimer::SetSlowdownFactor(float speed)
{
    LogAssertOrThrow(speed != 0.0f, "val != 0 && \"Invalid timer slowdown factor!\"", __FILE__, __LINE__);
    const double frames = 1.0 / double(speed);
    // Negative or fractional results would stop the count or divide by 0.
    _slowdown = frames >= 1.0 && frames < 4294967296.0 ? uint32_t(frames) : 1u;
}
