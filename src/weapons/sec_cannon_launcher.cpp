// Missile targets, the aim point and steering.
#include "weapons/sec_cannon_launcher.h"

#include <algorithm>

#include "engine/log_file.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"

namespace {
// A player's missile flies straight up while its top is below this line.
constexpr float kClimbLine = 500.0f;
// The aim of a missile flying straight up: far above the screen.
constexpr float kFarAbove = -1000.0f;

bool HeroCentre(CVector& out)
{
    IPlayerShip* ship = GetPlayerLinks().ship;
    // Without a ship, `out` keeps whatever the caller put there.
    if (ship == nullptr) {
        return false;
    }
    out = CVector(ship->GetCenterX(), ship->GetCenterY());
    return true;
}
} // namespace

CSecCannonLauncher::~CSecCannonLauncher()
{
    CLauncher::Clear();
}

CParticle* CSecCannonLauncher::NewParticle()
{
    auto missile = std::make_unique<CSecCannonMissile>();
    missile->_health = _desc.health;
    CSecCannonMissile* p = missile.get();
    PushParticle(std::move(missile));
    return p;
}

CSecCannonMissile* CSecCannonLauncher::GetMissile(unsigned i)
{
    return dynamic_cast<CSecCannonMissile*>(GetParticle(i));
}

bool CSecCannonLauncher::Shoot(float x, float y, float vx, float vy)
{
    // The base adds the missile as the last particle; only after it succeeds does that missile get
    // its flag, launch point and target.
    if (!CLauncher::Shoot(x, y, vx, vy)) {
        return false;
    }
    CSecCannonMissile* missile = GetMissile(getParticleCount() - 1);
    LOG_ASSERT_THROW(missile != NULL);  // NOLINT: the logged text
    missile->_homing = _homing;
    missile->_launch_point = CVector(x, y);
    if (_homing) {
        missile->_target = ChooseTarget();
    }
    return true;
}

CUnitRef CSecCannonLauncher::ChooseTarget()
{
    const CUnitRef none(CSecCannonMissile::kNoTarget, CSecCannonMissile::kNoTarget, -1);
    IEnemyTargets* enemies = GetGameLinks().enemies;
    if (enemies == nullptr) {
        return none;
    }
    std::vector<CUnitCoords> targets;
    enemies->GetTargets(targets);
    if (targets.empty()) {
        return none;
    }
    // Sorting is by y rising and the loop runs from the end, so the lowest unit above the hero is
    // tried first. stable_sort keeps ties in the order GetTargets gave.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const CUnitCoords& a, const CUnitCoords& b) { return a._pos.y < b._pos.y; });
    // Without a ship, the hero is taken to stand at the bottom edge of the screen.
    CVector hero(0, GetGameLinks().playfield.screen_height);
    HeroCentre(hero);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!(it->_pos.y < hero.y)) {
            continue;
        }
        bool chased = false;
        // A unit already chased by any missile is passed over; if every unit above the hero is
        // taken, there is no target.
        for (unsigned i = 0; i < getParticleCount() && !chased; ++i) {
            const CSecCannonMissile* missile = GetMissile(i);
            chased = missile != nullptr && missile->_target == it->_ref;
        }
        if (!chased) {
            return it->_ref;
        }
    }
    return none;
}

void CSecCannonLauncher::UpdateTarget(CSecCannonMissile& missile)
{
    // Enemy missiles chase the hero's centre; without a ship, the previous aim stays.
    if (_owner == 1) {
        HeroCentre(_aim);
        return;
    }
    if (_owner != 0) {
        return;
    }
    const CVector up(missile._launch_point.x, kFarAbove);
    // While the missile is below the climb line, it aims straight up above its launch point,
    // whatever its target.
    if (missile.GetY() > kClimbLine) {
        _aim = up;
        return;
    }
    IEnemyTargets* enemies = GetGameLinks().enemies;
    float x = 0;
    float y = 0;
    if (enemies != nullptr && enemies->GetTargetPos(missile._target, x, y)) {
        _aim = CVector(x, y);
        return;
    }
    // A newly chosen target only moves the aim on the next tick. When none is found, the missile
    // climbs.
    missile._target = ChooseTarget();
    if (missile._target.TroopNumber == CSecCannonMissile::kNoTarget ||
        missile._target.UnitNumber == CSecCannonMissile::kNoTarget) {
        _aim = up;
    }
}

void CSecCannonLauncher::Steer(CSecCannonMissile& missile)
{
    if (!missile._homing) {
        return;
    }
    UpdateTarget(missile);
    // _aim is shared by all missiles and rewritten for each one just before use.
    CVector d = _aim - CVector(missile.GetX(), missile.GetY());
    d.Normalize();
    // Each tick adds a step of length witness towards the aim: with witness 0.5 and the aim
    // straight up, speed_y drops by 0.5.
    missile.speed_x += d.x * _desc.witness;
    missile.speed_y += d.y * _desc.witness;
    // Above max_speed, both components shrink by the same factor, so the direction is kept.
    if (FastDistance(missile.speed_x, missile.speed_y) > _desc.max_speed) {
        missile.speed_x *= _desc.speed_dec;
        missile.speed_y *= _desc.speed_dec;
    }
}

void CSecCannonLauncher::UpdateMissiles()
{
    const PlayfieldBounds& screen = GetGameLinks().playfield;
    unsigned i = 0;
    while (i < getParticleCount()) {
        MoveParticle(i);
        CSecCannonMissile* missile = GetMissile(i);
        LOG_ASSERT_THROW(missile != NULL);  // NOLINT: the logged text
        RotateParticle(missile);
        --missile->lifetime;
        Steer(*missile);
        const float w = missile->GetWidth();
        const float h = missile->GetHeight();
        const float x = missile->GetX();
        const float y = missile->GetY();
        // A missile may leave the screen by its own size at the left, top and bottom edges, but
        // not at the right. Explode removes it, so the next missile moves into slot i and i is not
        // advanced.
        if (missile->lifetime < 0 || x < -w || y < -h || x > screen.screen_width || y > screen.screen_height + h) {
            Explode(i);
        } else {
            ++i;
        }
    }
}
