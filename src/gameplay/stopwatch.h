// A pausable stopwatch in milliseconds of the platform clock: stopped,
// running or paused. A pause keeps the time of its moment; a resume moves
// the start on by the length of the pause.
#pragma once

#include <cstdint>

#include "gameplay/game_effect_parts.h"

class CStopwatch final : public IStopwatch {
public:
    enum State { STOPPED = 0, RUNNING = 1, PAUSED = 2 };

    void Start() override;
    // Keeps the time reached; stopping a paused watch keeps the pause's time.
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // Running: the time since the start; otherwise the time kept.
    uint32_t GetTime() override;
    int GetState() const { return _state; }

private:
    uint32_t _start = 0;
    uint32_t _paused_at = 0;
    uint32_t _elapsed = 0;
    int _state = STOPPED;
};
