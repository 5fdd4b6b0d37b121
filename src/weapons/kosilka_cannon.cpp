// The chaingun's gun.
#include "weapons/kosilka_cannon.h"

#include <cmath>

#include "platform/float_to_int.h"

// The chaingun description is kept for GetDesc, while the base gun gets only its base-shell part,
// with the width cap set to the picture's width. The flip flag only picks the weave's sign: +10
// when set, -10 otherwise.
void CKosilkaCannon::Init(const KosilkaDesc& desc, int owner)
{
    _kosilka_desc = desc;
    // The bullets are made from a plain shell: no spin, growth, dispersion
    // or damage decay.
    ShellDesc shell;
    static_cast<BaseShellDesc&>(shell) = desc;
    shell.max_width = desc.graphics.width;
    CCannon::Init(shell, owner);
    SetFrequency(3);
    _phase_rate = desc.amp_x;
    _swing = 10.0f * (desc.flip ? 1.0f : -1.0f);
}

bool CKosilkaCannon::Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime)
{
    // Example: fired from y = 400 with vy = -8, the bullet lives trunc(400 / 8) = 50 ticks; with
    // vy = 0 the given lifetime stands.
    if (vy != 0) {
        lifetime = platform::TruncateToInt(y / std::fabs(vy));
    }
    if (!CCannon::Shoot(x, y, vx, vy, ax, ay, spin, lifetime)) {
        return false;
    }
    if (CCannonBullet* bullet = GetBullet(getParticleCount() - 1)) {
        bullet->_growth_dir = platform::TruncateToInt(y);
    }
    return true;
}

void CKosilkaCannon::UpdateBullets()
{
    unsigned i = 0;
    while (i < getParticleCount()) {
        MoveParticle(i);
        CCannonBullet* bullet = GetBullet(i);
        if (bullet == nullptr) {
            ++i;
            continue;
        }
        // Each tick adds a fresh shift to the current x, so the weave builds on itself; at the
        // start height the phase is 10 * pi / 720, about 0.044 rad, a shift of about 0.44 in the
        // swing's direction.
        const float travelled = bullet->GetY() - float(bullet->_growth_dir);
        const float phase = (travelled * _phase_rate + _phase_base) * (_phase_scale * 3.1415927f) / 360.0f;
        bullet->SetPosition(bullet->GetX() + _swing * std::sin(phase), bullet->GetY());
        if (--bullet->lifetime <= 0) {
            RemoveParticle(i);
        } else {
            ++i;
        }
    }
}
