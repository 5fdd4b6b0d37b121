// The frame timer over the platform clock's counter (see frame_timer.h).
#include "engine/frame_timer.h"

#include "platform/clock.h"

namespace {

// Updates since the last refresh of the measured rate, shared by every timer.
int g_FrameTimerUpdates = 0;

constexpr int kUpdatesPerRefresh = 21;

int64_t ReadCounter()
{
    return static_cast<int64_t>(platform::Clock().Counter());
}

} // namespace

void CFrameTimer::Start(float fps)
{
    _fps = fps;
    _measured_fps = fps;
    _last = ReadCounter();
    _frequency = static_cast<int64_t>(platform::Clock().CounterFrequency());
}

void CFrameTimer::Update()
{
    _now = ReadCounter();
    const long double frame_ticks = static_cast<long double>(_frequency) / _fps;
    _speed = static_cast<float>(static_cast<long double>(_now - _last) / frame_ticks);
    // A frame shorter than one counter tick (or a counter that stepped back)
    // counts as on time; it must not turn the rate into infinity or NaN.
    if (!(_speed > 0.0f)) {
        _speed = 1.0f;
    }
    if (++g_FrameTimerUpdates >= kUpdatesPerRefresh) {
        g_FrameTimerUpdates = 0;
        _measured_fps = _fps / _speed;
    }
    _last = _now;
}
