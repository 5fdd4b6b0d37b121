// A tick counter that advances once every `slowdown` frames: a troop counts
// its own time with one (the hero too), so that slow mode can stretch it.
#pragma once

#include <cstdint>

class CTickTimer {
public:
    void SetTicks(uint32_t ticks) { _ticks = ticks; }
    uint32_t GetTicks() const { return _ticks; }
    // One frame; every slowdown-th frame is a tick.
    void Update();
    // Frames per tick become 1 / speed, truncated: the single-precision 0.2
    // of slow mode gives 4 (1 / 0.2f is 4.99999...), 1 gives 1. A speed of 0
    // fails a check that throws; a speed above 1 counts every frame.
    void SetSlowdownFactor(float speed);
    uint32_t GetSlowdown() const { return _slowdown; }

private:
    uint32_t _ticks = 0;
    uint32_t _slowdown = 1;
    uint32_t _frames = 0;
};
