// Shot scheduling of enemy cannons; see shoot_timer.h.
#include "enemies/shoot_timer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log_file.h"
#include "engine/whole_numbers.h"
#include "platform/float_to_int.h"
#include "weapons/game_links.h"

namespace {
float g_enemy_cannon_factor = 1.0f;
}

void SetEnemyCannonFactor(float factor)
{
    g_enemy_cannon_factor = factor;
}

float GetEnemyCannonFactor()
{
    return g_enemy_cannon_factor;
}

void CShootTimer::SetDesc(const EnemyCannonDescr& desc)
{
    _started = false;
    _cannon_desc = desc;
    if (_cannon_desc.C == 0) {
        CHECK_ZERO_VALUE(0, "Shoot parameter C == 0! Assigning C to 1");
        _cannon_desc.C = 1;
    }
    // The readers keep C in 1..kMaxShotsPerWindow; a record made elsewhere
    // is held to it too, as each shot is a scheduled tick.
    if (_cannon_desc.C < 0 || _cannon_desc.C > kMaxShotsPerWindow) {
        GetLog().Print(LOG_WARNING, "Warning: %d shots in one window cut to %d!", _cannon_desc.C,
                       std::clamp(_cannon_desc.C, 1, kMaxShotsPerWindow));
        _cannon_desc.C = std::clamp(_cannon_desc.C, 1, kMaxShotsPerWindow);
    }
}

void CShootTimer::Start(uint32_t tick)
{
    if (_started)
        return;
    _started = true;
    _start_tick = tick;
    Schedule(tick);
}

uint32_t CShootTimer::GetPeriod() const
{
    // In double precision and truncated toward zero at each step: a speed
    // factor of 0.2f, a little above 0.2, stretches 100 ticks to 499. The
    // difficulty scales the already truncated window.
    // The window is held to kMaxPeriod, so twice a shot's jitter and a tick
    // plus the window, the delay and the pause stay clear of 32 bits.
    uint32_t period = platform::TruncateToInt<uint32_t>(double(uint32_t(_cannon_desc.A)) / double(_speed_factor));
    if (_use_difficulty)
        period = platform::TruncateToInt<uint32_t>(double(g_enemy_cannon_factor) * double(period));
    return std::min(period, kMaxPeriod);
}

void CShootTimer::Schedule(uint32_t t)
{
    _ticks.clear();
    LOG_ASSERT_THROW(_cannon_desc.C != 0 && "Cannon parameter C can't be 0!");
    const uint32_t period = GetPeriod();
    const uint32_t count = uint32_t(_cannon_desc.C);
    const uint32_t delay = uint32_t(_cannon_desc.D);
    const uint32_t step = period / count;
    // E percent of the step, in whole numbers (58 % of 50 is 29, where a
    // floating-point quotient gave 28), held in the tick's range.
    const uint32_t jitter =
        uint32_t(std::clamp<int64_t>(WholeShare(_cannon_desc.E, 100, step), 0, std::numeric_limits<uint32_t>::max()));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t tick = i * step;
        if (jitter != 0)
            tick = tick + uint32_t(uint64_t(uint32_t(GameRand())) % (2 * uint64_t(jitter))) - jitter;
        tick = tick + t + delay;
        // A shot pushed before the window's start by the jitter is dropped.
        if (t <= tick && tick <= t + delay + period)
            _ticks.push_back(tick);
    }
}

bool CShootTimer::TakeDueShot(uint32_t now)
{
    for (auto it = _ticks.begin(); it != _ticks.end(); ++it) {
        if (*it < now) {
            _ticks.erase(it);
            return true;
        }
    }
    return false;
}

bool CShootTimer::IsTimeToShoot(uint32_t now)
{
    if (!_started)
        return false;
    const uint32_t period = GetPeriod();
    const uint32_t delay = uint32_t(_cannon_desc.D);
    if (_start_tick + period + delay < now) {
        // Shots still due when the window has ended come out first, so none
        // is lost: a window of 0 ticks (A = 0) has all its shots at its very
        // end, and jitter may put the last one there too.
        if (TakeDueShot(now))
            return true;
        if (_start_tick + delay + period + uint32_t(_cannon_desc.B) > now)
            return false;
        // The next window is scheduled from now, without the first delay.
        Stop();
        Start(now - delay);
    }
    return TakeDueShot(now);
}
