// When an enemy cannon fires. Five timing numbers become game ticks: a window
// of A ticks (scaled by the speed factor and the difficulty's cannon factor)
// holding C evenly spread shots, each moved by up to E percent of the spacing,
// opened D ticks after the start and repeated after a pause of B ticks. D
// delays only the first window after a start.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/enemy_cannon_descr.h"

// The current difficulty's factor on enemy cannon periods. The game sets it
// when a level starts and whenever the difficulty changes; 1 until then.
void SetEnemyCannonFactor(float factor);
float GetEnemyCannonFactor();

class CShootTimer {
public:
    // The longest window in ticks, whatever the factors make of A.
    static constexpr uint32_t kMaxPeriod = 1u << 30;

    // Stops the timer and takes the record; a C of 0 is logged and read as 1.
    void SetDesc(const EnemyCannonDescr& desc);
    const EnemyCannonDescr& GetDesc() const { return _cannon_desc; }
    void SetUseDifficulty(bool use) { _use_difficulty = use; }
    void SetSpeedFactor(float factor) { _speed_factor = factor; }

    // Opens the first window from tick (plus D); nothing when already started.
    void Start(uint32_t tick);
    // The scheduled ticks stay until the next Start replaces them.
    void Stop() { _started = false; }
    bool IsStarted() const { return _started; }

    // The window length in ticks, computed anew on every call.
    uint32_t GetPeriod() const;
    // True when a shot is due (its tick lies before now); the shot is used up,
    // so overdue shots come out one per call, also after their window has
    // ended. Opens the next window once the pause after the current one is
    // over.
    bool IsTimeToShoot(uint32_t now);
    // The shot ticks of one window opened at tick.
    void Schedule(uint32_t tick);

    const std::vector<uint32_t>& GetScheduled() const { return _ticks; }

private:
    // Uses up the first scheduled shot before now, in list order.
    bool TakeDueShot(uint32_t now);

    bool _use_difficulty = true;
    float _speed_factor = 1.0f;
    bool _started = false;
    std::vector<uint32_t> _ticks;
    uint32_t _start_tick = 0;
    EnemyCannonDescr _cannon_desc;
};
