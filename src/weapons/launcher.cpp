// The missile particle system: firing, the frame's order and hits.
#include "weapons/launcher.h"

#include <cmath>

#include "engine/log_file.h"
#include "weapons/bullet_tail_keeper.h"
#include "weapons/cannon.h"
#include "weapons/game_links.h"
#include "weapons/sec_cannon_missile.h"

CLauncher::CLauncher()
{
    // Drawing and movement run through Update, which Render also calls.
    SetAutoUpdate(false);
}

CLauncher::~CLauncher()
{
    // The qualified call runs this class's Clear, which drops the tail keeper before the
    // particles.
    CLauncher::Clear();
}

// The interval is not set here, so it keeps whatever it already holds (0 on a new launcher).
void CLauncher::Init(const LauncherDescr& desc, int owner)
{
    _owner = owner;
    _free_fire = false;
    _desc = desc;
    _homing = desc.homing;
    LoadRenderer(desc.graphics.texture.c_str());
    _tail_keeper = std::make_unique<CBulletTailKeeper>();
    _tail_keeper->Create(this, desc.tail);
    _last_shot = GameTick();
    SetFaceFlightDirection(true);
    CreateBulletAnimation(desc, &_missile_ani);
    LoadGameSample(desc.die_sample.c_str());
    _damage = desc.damage;
}

void CLauncher::RestartFireClock()
{
    _last_shot = GameTick();
    if (_tail_keeper) {
        _tail_keeper->RestartClock();
    }
}

void CLauncher::Clear()
{
    // Dropping the keeper makes Update skip the tails; a second Clear finds no keeper and only
    // clears the particles.
    if (_tail_keeper) {
        _tail_keeper->ClearTail();
        _tail_keeper.reset();
    }
    CParticlesSys::Clear();
}

bool CLauncher::Shoot(float x, float y, float vx, float vy)
{
    const uint32_t now = GameTick();
    // Free fire skips the interval but still moves the fire clock.
    if (!_free_fire && now - _last_shot < _frequency) {
        return false;
    }
    _last_shot = now;
    // Acceleration follows each velocity component's size and is never negative: acceleration 0.05
    // with vx = -4 gives ax = 0.2.
    const float ax = std::fabs(_desc.acceleration * vx);
    const float ay = std::fabs(_desc.acceleration * vy);
    return AddParticle(x, y, float(_desc.graphics.width), float(_desc.graphics.height), vx, vy, ax, ay,
                       kMissileLifetime, &_missile_ani);
}

void CLauncher::Update()
{
    if (_tail_keeper) {
        _tail_keeper->Render();
    }
    if (getParticleCount() > 0) {
        GetBatch().Render();
    }
    // Hits are tested even while the game is paused; only movement and the tails stop.
    CheckHits();
    if (IsGamePaused()) {
        return;
    }
    UpdateMissiles();
    if (_tail_keeper) {
        _tail_keeper->Update();
    }
}

void CLauncher::Explode(unsigned i)
{
    const CParticle* missile = GetParticle(i);
    // The position is read before RemoveParticle takes the missile out.
    const float x = missile->GetX();
    const float y = missile->GetY();
    RemoveParticle(i);
    CreateGameExplosion(kMissileExplosion, x, y);
}

void CLauncher::CheckHits()
{
    const GameLinks& links = GetGameLinks();
    unsigned i = 0;
    while (i < getParticleCount()) {
        auto* missile = dynamic_cast<CSecCannonMissile*>(GetParticle(i));
        LOG_ASSERT_THROW(missile != NULL);  // NOLINT: the logged text
        // Missiles outside the playfield neither hit nor take damage.
        if (IsOutsidePlayfield(missile)) {
            ++i;
            continue;
        }
        bool hit = false;
        if (_owner == 0) {
            // Immortal player missiles never test the enemies at all.
            if (!_desc.immortal && links.enemies != nullptr && links.enemies->HitUnits(_damage, missile->GetPolygon())) {
                if (links.stats != nullptr) {
                    links.stats->AddHits(1);
                }
                hit = true;
            }
        } else if (_owner == 1) {
            hit = links.hero != nullptr && links.hero->CanBeHit() &&
                  links.hero->HitTest(_damage, missile->GetPolygon());
        }
        if (hit) {
            // The missile loses its own damage per hit: health 10 with damage 4 explodes on the
            // third hit (10, 6, 2, -2).
            missile->_health -= _damage;
            if (missile->_health <= 0) {
                // The missile that moves into its slot waits for the next pass.
                Explode(i);
            }
        }
        ++i;
    }
}
