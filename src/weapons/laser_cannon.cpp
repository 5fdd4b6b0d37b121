// The laser's beams: growth, holding, fading and their death at a hit.
#include "weapons/laser_cannon.h"

#include <cmath>

#include "engine/log_file.h"
#include "platform/float_to_int.h"
#include "weapons/bullet_tail_keeper.h"
#include "weapons/game_links.h"
#include "weapons/shooter.h"

namespace {
// Alpha a fading beam loses per tick.
constexpr unsigned kFadeStep = 30;
// A beam grows while its far end stays this far below the screen's bottom.
constexpr float kGrowthMargin = 100.0f;
} // namespace

// The fire interval is set to 0 and the shooter is cleared here, so SetShooter has to come after
// Init for held beams to take an offset from their shooter.
void CLaserCannon::Init(const LaserDesc& desc, int owner)
{
    _owner = owner;
    _laser_desc = desc;
    CreateBulletAnimation(desc, &_bullet_ani);
    LoadRenderer(desc.graphics.texture.c_str());
    SetFaceFlightDirection(true);
    _last_shot = GameTick();
    _tail_keeper = std::make_shared<CBulletTailKeeper>();
    _tail_keeper->Create(this, desc.tail);
    _frequency = 0;
    _damage = desc.damage;
    LoadGameSample(desc.die_sample.c_str());
    _shooter = nullptr;
}

// Every particle is made a CLaserBullet, which GetBeam's cast relies on; a particle of another
// type yields null there.
CParticle* CLaserCannon::NewParticle()
{
    return PushBullet<CLaserBullet>();
}

CLaserBullet* CLaserCannon::GetBeam(unsigned i)
{
    return dynamic_cast<CLaserBullet*>(GetParticle(i));
}

bool CLaserCannon::ShootBeam(float x, float y, float vx, float vy)
{
    const uint32_t now = GameTick();
    // The unsigned difference stays right across a wrap of the tick counter; with an interval of 0
    // only the bullet room stops a shot.
    if (now - _last_shot < _frequency || !HasRoomForBullet()) {
        return false;
    }
    const int w = _laser_desc.graphics.width;
    const int h = _laser_desc.graphics.height;
    // The particle is given its centre: a 15 x 40 picture at (100, 300) centres on (107, 320), the
    // half width cut by integer division.
    if (!CreateParticle(x + float(w / 2), y + float(h / 2), float(w), float(h), vx, vy, 0, 0, 0, 0,
                        _laser_desc.ttl, &_bullet_ani)) {
        return false;
    }
    CLaserBullet* beam = GetBeam(getParticleCount() - 1);
    if (beam == nullptr) {
        return false;
    }
    if (_laser_desc.follow_shooter) {
        beam->_attached = true;
        beam->_shooter = _shooter;
        // The offset is fixed at firing; with no shooter it is zero, and the position update in
        // UpdateBullets skips the beam.
        beam->_offset = _shooter != nullptr ? CVector(x - _shooter->GetX(), y - _shooter->GetY()) : CVector();
        beam->SetPivot(0, -beam->GetHeight() / 2);
    }
    // The growth delay is cut to whole ticks: 12.9 waits 12.
    beam->_grow_at = now + platform::TruncateToInt<uint32_t>(_laser_desc.growth_delay);
    _last_shot = now;
    return true;
}

void CLaserCannon::KillBeam(unsigned i)
{
    PlayGameSample(_laser_desc.die_sample.c_str());
    RemoveParticle(i);
}

void CLaserCannon::OnShooterDie(IShooter* shooter)
{
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        CLaserBullet* beam = GetBeam(i);
        if (beam != nullptr && beam->_shooter == shooter) {
            beam->_attached = false;
        }
    }
}

void CLaserCannon::UpdateBullets()
{
    const uint32_t now = GameTick();
    const float limit = GetGameLinks().playfield.screen_height + kGrowthMargin;
    const float growth = _laser_desc.growth_speed;
    const bool follow = _laser_desc.follow_shooter;
    unsigned i = 0;
    while (i < getParticleCount()) {
        MoveParticle(i);
        CLaserBullet* beam = GetBeam(i);
        if (beam == nullptr) {
            ++i;
            continue;
        }
        // Growth stops once the beam would reach past the limit: with a 600-high screen the limit
        // is 700, so a beam at y = -20, 650 tall, growing by 40 does not grow (20 + 650 + 40 =
        // 710).
        if (now >= beam->_grow_at && limit > std::fabs(beam->GetY()) + beam->GetHeight() + growth) {
            beam->Grow(0, growth);
        }
        if (follow) {
            // The turning point stays on the middle of the top edge as the
            // beam grows, so a held beam keeps standing on its muzzle.
            beam->SetPivot(0, -beam->GetHeight() / 2);
        }
        if (follow && beam->_shooter != nullptr && beam->_attached) {
            beam->SetPosition(beam->_shooter->GetX() + beam->_offset.x, beam->_shooter->GetY() + beam->_offset.y);
        }
        // Fading starts when the remaining lifetime is below ttl * fade_start: with ttl 100 and
        // 0.3, from 29 ticks left; an alpha of 255 then reaches 0 in nine ticks.
        if (float(_laser_desc.ttl) * _laser_desc.fade_start > float(beam->lifetime)) {
            const unsigned alpha = beam->GetAlpha(0);
            beam->SetAlpha(alpha > kFadeStep ? alpha - kFadeStep : 0, 4);
        }
        RotateParticle(beam);
        // A held beam whose shooter died ends here even with lifetime left.
        if (--beam->lifetime < 1 || (follow && !beam->_attached)) {
            KillBeam(i);
        } else {
            ++i;
        }
    }
}

bool CLaserCannon::HitEnemies(unsigned num)
{
    LOG_ASSERT_THROW(num < getParticleCount());
    IEnemyTargets* enemies = GetGameLinks().enemies;
    // False when there is no enemy list; the beam's polygon carries the shell's full damage.
    return enemies != nullptr && enemies->HitUnits(_damage, GetParticle(num)->GetPolygon());
}

void CLaserCannon::OnBulletHit(unsigned i)
{
    LOG_ASSERT_THROW(i < getParticleCount());
    KillBeam(i);
    // Only owner 0's hits go into the stats.
    if (_owner == 0 && GetGameLinks().stats != nullptr) {
        GetGameLinks().stats->AddHits(1);
    }
}
