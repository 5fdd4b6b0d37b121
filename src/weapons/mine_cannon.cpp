// Grenades, their bursts and the infections they leave.
#include "weapons/mine_cannon.h"

#include "engine/log_file.h"
#include "weapons/game_links.h"

namespace {
// Interval of a new grenade gun until its shot sets one.
constexpr uint32_t kFirstInterval = 3;
} // namespace

// CCannon::Init sets the base's state first, so the interval is assigned after it; otherwise the
// base's value would replace it.
void CMineCannon::Init(const MineDesc& desc, int owner)
{
    // The base reads the shell through GetDesc, so the record comes first.
    _mine_desc = desc;
    CCannon::Init(desc.shell, owner);
    _frequency = kFirstInterval;
    _slivers.Init(desc.slivers);
}

CParticle* CMineCannon::NewParticle()
{
    return PushBullet<CGrenade>();
}

bool CMineCannon::ShootGrenade(float x, float y, float vx, float vy, float ax, float ay)
{
    const uint32_t now = GameTick();
    // Unsigned tick arithmetic: with _last_shot 100 and an interval of 3, ticks 101 and 102 are
    // refused and tick 103 fires.
    if (now - _last_shot < _frequency || !HasRoomForBullet()) {
        return false;
    }
    const ShellDesc& shell = _mine_desc.shell;
    if (!CreateParticle(x, y, float(shell.graphics.width), float(shell.graphics.height), vx, vy, ax, ay, 0,
                        shell.rotate_speed, shell.ttl, &_bullet_ani)) {
        return false;
    }
    // The shot's grenade is the last particle, and its fuse is absolute: at tick 500 with
    // explode_at 40 it bursts at tick 540.
    if (auto* grenade = dynamic_cast<CGrenade*>(GetParticle(getParticleCount() - 1))) {
        grenade->_burst_at = now + uint32_t(_mine_desc.explode_at);
    }
    _last_shot = now;
    return true;
}

int CMineCannon::GetBulletCount()
{
    // Fragments are counted even after their grenades are gone, so the gun is busy until they
    // land.
    return int(getParticleCount()) + int(_infections.size()) + _slivers.GetSliverCount();
}

void CMineCannon::Update()
{
    // Infections are only drawn here; their damage, spreading and bursting happen in CheckHits.
    for (auto& infection : _infections) {
        infection->Render();
    }
    _slivers.Update();
    CCannon::Update();
}

void CMineCannon::Clear()
{
    CParticlesSys::Clear();
    _infections.clear();
}

void CMineCannon::ClearBullets()
{
    RemoveAllParticles();
    _infections.clear();
}

void CMineCannon::CheckHits()
{
    if (IsGamePaused()) {
        return;
    }
    UpdateInfections();
    const uint32_t now = GameTick();
    const bool immortal = _mine_desc.shell.immortal;
    // A grenade that goes lets the next one into its slot; that one waits
    // for the next frame, as the basic gun's bullets do.
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        // The fuse is checked before any hit test, so an expired grenade bursts even while over a
        // unit. Owner 1 tests the hero, owner 0 the enemies, and any other owner only bursts on
        // time.
        auto* grenade = dynamic_cast<CGrenade*>(GetParticle(i));
        if (grenade == nullptr || IsOutsidePlayfield(grenade)) {
            continue;
        }
        if (now >= grenade->_burst_at) {
            KillBullet(i);
        } else if (_owner == 1) {
            if (!immortal && HitHero(i)) {
                KillBullet(i);
            }
        } else if (_owner == 0) {
            if (!immortal && HitEnemies(i)) {
                if (GetGameLinks().stats != nullptr) {
                    GetGameLinks().stats->AddHits(1);
                }
                KillBullet(i);
            }
        }
    }
}

bool CMineCannon::HitEnemies(unsigned num)
{
    LOG_ASSERT_THROW(num < getParticleCount());
    IEnemyTargets* enemies = GetGameLinks().enemies;
    if (enemies == nullptr) {
        return false;
    }
    // The grenade's polygon decides the hit. The first target that DamageTarget accepts ends the
    // search, so one grenade damages at most one unit per frame.
    const CPolygon* polygon = GetParticle(num)->GetPolygon();
    std::vector<CUnitCoords> targets;
    enemies->GetTargets(targets);
    for (const CUnitCoords& target : targets) {
        if (!enemies->DamageTarget(target._ref, _damage, polygon)) {
            continue;
        }
        if (_mine_desc.infection.enabled) {
            if (HasInfection(target._ref)) {
                return false;
            }
            AddInfection(target._ref);
        }
        return true;
    }
    return false;
}

void CMineCannon::KillBullet(unsigned i)
{
    LOG_ASSERT_THROW(i < getParticleCount());
    // With exploding infections, a grenade leaves no fragments of its own; the bursts come from
    // UpdateInfections when an infection expires.
    if (_mine_desc.infection.enabled && _mine_desc.infection.explode) {
        // The infection bursts in its place, later.
        RemoveParticle(i);
        return;
    }
    const CParticle* grenade = GetParticle(i);
    // Fragments start at the grenade's centre: x 100 with width 20 gives 110.
    _slivers.Start(grenade->GetX() + grenade->GetWidth() / 2, grenade->GetY() + grenade->GetHeight() / 2);
    CCannon::KillBullet(i);
}

void CMineCannon::AddInfection(const CUnitRef& target)
{
    auto infection = std::make_shared<CInfection>(_mine_desc.infection);
    infection->SetTarget(target);
    _infections.push_back(std::move(infection));
}

bool CMineCannon::HasInfection(const CUnitRef& target) const
{
    for (const auto& infection : _infections) {
        if (infection->GetTarget() == target) {
            return true;
        }
    }
    return false;
}

void CMineCannon::UpdateInfections()
{
    const InfectionDesc& desc = _mine_desc.infection;
    size_t k = 0;
    // k only advances past a living infection; erasing shifts the next one into slot k, which is
    // then tested in turn.
    while (k < _infections.size()) {
        const CInfection& infection = *_infections[k];
        if (infection.IsAlive()) {
            ++k;
            continue;
        }
        // A dead infection bursts only when the shell allows it and the infection has expired;
        // otherwise it simply goes.
        if (desc.explode && infection.IsExpired()) {
            const float x = infection.GetX();
            const float y = infection.GetY();
            _slivers.Start(x, y);
            CreateGameExplosion(_mine_desc.shell.die_expl.c_str(), x, y);
            PlayGameSample(_mine_desc.shell.die_sample.c_str());
        }
        _infections.erase(_infections.begin() + std::ptrdiff_t(k));
        // The ones before it were alive a moment ago and still are.
    }
    // The count is taken first, so infections added while spreading do not spread again in the
    // same pass.
    const size_t n = _infections.size();
    for (size_t j = 0; j < n; ++j) {
        // A placeholder that Spread fills in when it finds a unit; already infected units are
        // skipped.
        CUnitRef ref(-1, -1, -1);
        if (_infections[j]->Spread(ref) && !HasInfection(ref)) {
            AddInfection(ref);
        }
    }
}
