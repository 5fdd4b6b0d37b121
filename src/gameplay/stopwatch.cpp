// The pausable stopwatch; see stopwatch.h.
#include "gameplay/stopwatch.h"

#include "platform/clock.h"

namespace {

uint32_t Now()
{
    return platform::Clock().TickMs();
}

} // namespace

void CStopwatch::Start()
{
    _state = RUNNING;
    _start = Now();
    _paused_at = 0;
    _elapsed = 0;
}

void CStopwatch::Stop()
{
    if (_state == RUNNING)
        _elapsed = Now() - _start;
    _state = STOPPED;
}

void CStopwatch::Pause()
{
    if (_state != RUNNING)
        return;
    _state = PAUSED;
    _paused_at = Now();
    _elapsed = _paused_at - _start;
}

void CStopwatch::Resume()
{
    if (_state != PAUSED)
        return;
    _state = RUNNING;
    // Started at 1000, paused at 4000 and resumed at 9000, the start moves to 6000, so the time
    // reads 3000 again. Unsigned differences stay right across a wrap of the tick count.
    _start += Now() - _paused_at;
}

uint32_t CStopwatch::GetTime()
{
    return _state == RUNNING ? Now() - _start : _elapsed;
}
