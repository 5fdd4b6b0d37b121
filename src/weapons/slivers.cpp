// Sliver bursts.
#include "weapons/slivers.h"

#include <algorithm>
#include <cstdlib>

#include "engine/game_math.h"
#include "engine/log_file.h"
#include "weapons/game_links.h"

namespace {

// Game time in the milliseconds of the game's fixed frame step.
constexpr uint32_t kMsPerTick = 16;
// Beyond the screen's height, the distance a fragment without a set lifetime flies.
constexpr float kExtraFlight = 600.0f;
// More whole speed steps than the generator has values are never drawn.
constexpr int kMaxSpeedSteps = 32768;
// A crawling fragment lives at most this many ticks (about a day of play).
constexpr int kMaxLifetime = 1 << 22;

} // namespace

CSlivers::CSlivers() : _gun(std::make_unique<CKillableCannon>()) {}

CSlivers::~CSlivers()
{
    _gun->Clear();
}

void CSlivers::Init(const SliversDesc& desc)
{
    _desc = desc;
    if (desc.count_max == 0) {
        _active = false;
        return;
    }
    _gun->Init(desc.shell, desc.owner_type);
    _gun->SetFrequency(0);
    _gun->SetBulletHealth(desc.health);
    _gun->SetKillable(desc.sliver_killable);
}

void CSlivers::Start(float x, float y)
{
    if (!_active) {
        return;
    }
    SeedGameRandom(GameTick() * kMsPerTick);
    int count = _desc.count_min;
    if (_desc.count_min != _desc.count_max) {
        count = GameRandomInt(_desc.count_min, _desc.count_max);
    }
    if (count <= 0) {
        return;
    }
    const CAngle step(360.0f / float(count));
    const float screen_height = GetGameLinks().playfield.screen_height;
    for (int i = 0; i < count; ++i) {
        float speed = _desc.speed_max;
        if (_desc.speed_min != _desc.speed_max) {
            // Whole steps above the minimum; a range narrower than one step
            // gives the minimum.
            const float span = std::min(_desc.speed_max - _desc.speed_min, float(kMaxSpeedSteps));
            const int steps = static_cast<int>(span);
            speed = _desc.speed_min + float(steps > 0 ? GameRand() % steps : 0);
        }
        CVector v(0, speed);
        RotateVector(v, CAngle(step.Get() * float(i) + 90));
        const int d = _desc.distort_by_angle;
        if (d != 0) {
            RotateVector(v, CAngle(float(d - GameRand() % std::abs(2 * d))));
        }
        float flight_speed = speed;
        if (!CHECK_ZERO_VALUE(speed, "Invalid Zero Value (CSlivers::Start)")) {
            flight_speed = 1;
        }
        float lifetime = (screen_height + kExtraFlight) / flight_speed;
        if (_desc.ttl_min != 0 || _desc.ttl_max != 0) {
            lifetime = float(_desc.ttl_min == _desc.ttl_max ? _desc.ttl_max
                                                             : GameRandomInt(_desc.ttl_min, _desc.ttl_max));
        }
        _gun->Shoot(x, y, v.x, v.y, 0, 0, _desc.shell.rotate_speed,
                    static_cast<int>(std::min(lifetime, float(kMaxLifetime))));
    }
}

void CSlivers::Update()
{
    if (_active) {
        _gun->Update();
    }
}

int CSlivers::GetSliverCount()
{
    return _active ? _gun->GetBulletCount() : 0;
}

bool CSlivers::HitTest(float damage, const CPolygon* polygon)
{
    return _active && _gun->HitTest(damage, polygon);
}
