// The fragments' gun.
#include "weapons/killable_cannon.h"

#include <algorithm>
#include <cstdint>

#include "platform/float_to_int.h"
#include "sprites/polygon.h"
#include "weapons/cannon_bullet.h"
#include "weapons/game_links.h"

// The base gun adds the fragment as its last particle; only when it accepts the shot is that
// fragment's growth word set to the current fragment health, so SetBulletHealth must come before
// firing.
bool CKillableCannon::Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime)
{
    if (!CCannon::Shoot(x, y, vx, vy, ax, ay, spin, lifetime)) {
        return false;
    }
    if (CCannonBullet* bullet = GetBullet(getParticleCount() - 1)) {
        bullet->_growth_dir = _bullet_health;
    }
    return true;
}

void CKillableCannon::UpdateBullets()
{
    const float screen_height = GetGameLinks().playfield.screen_height;
    unsigned i = 0;
    // The index advances only when the fragment stays, because a removal brings the next particle
    // into slot i.
    while (i < getParticleCount()) {
        MoveParticle(i);
        CParticle* p = GetParticle(i);
        if (--p->lifetime <= 0) {
            KillBullet(i);
        } else if (p->GetY() > screen_height || p->GetY() < -p->GetHeight()) {
            RemoveParticle(i);
        } else {
            ++i;
        }
    }
}

bool CKillableCannon::HitTest(float damage, const CPolygon* polygon)
{
    if (!_killable || polygon == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        CCannonBullet* bullet = GetBullet(i);
        CPolygon* own = bullet != nullptr ? bullet->GetPolygon() : nullptr;
        if (own == nullptr || !own->Intersects(*polygon)) {
            continue;
        }
        // Example: health 5 hit by 2.7 leaves 2.3, stored as 2; hit by 4.5 leaves 0.5, stored as 0
        // and killed. The call reports a hit even when the fragment survives.
        const double left = double(bullet->_growth_dir) - double(damage);
        // A NaN damage leaves nothing standing, as an overwhelming one does.
        bullet->_growth_dir = left >= 1 ? platform::TruncateToInt(left) : 0;
        if (bullet->_growth_dir < 1) {
            KillBullet(i);
        }
        return true;
    }
    return false;
}
