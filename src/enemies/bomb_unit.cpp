// Bursting units; see bomb_unit.h.
#include "enemies/bomb_unit.h"

#include "enemies/troop_descr.h"
#include "engine/log_file.h"
#include "weapons/game_links.h"

// Base Init runs first; _bomb then keeps the description, whose explode_at the fuse test in Update
// reads on every move.
void CBombUnit::Init(const BombUnitDesc& desc)
{
    CSimpleUnit::Init(desc);
    _bomb = desc;
    _slivers.Init(desc.slivers);
    _exploding = false;
}

void CBombUnit::Release()
{
    CSimpleUnit::Release();
}

void CBombUnit::Update()
{
    CSimpleUnit::Update();
    if (_exploding) {
        // Flying slivers are stepped only after the base update, and the unit counts as dead once
        // the last one is gone.
        _slivers.Update();
        if (_slivers.GetSliverCount() == 0) {
            _exploding = false;
            _dead = true;
        }
    }
    // The fuse is checked only on a living bomb that has one: with kNoFuse, or once dying or
    // bursting, it never lights.
    if (_dying || _dead || _exploding || _bomb.explode_at == kNoFuse)
        return;
    // Example: main_delay 1000 and explode_at 500 make the bomb start dying once the tick passes
    // 1500; a unit without a troop descriptor counts from tick 0.
    const int64_t main_delay = pDsr != nullptr ? pDsr->main_delay : 0;
    if (int64_t(GameTick()) > main_delay + _bomb.explode_at)
        _dying = true;
}

void CBombUnit::Die()
{
    CSimpleUnit::Die();
    _exploding = true;
    // Health back to 1 and _dead cleared after the base Die, so the unit stays in its troop while
    // the slivers it starts at its centre fly.
    SetHealth(1.0f);
    float x = 0.0f;
    float y = 0.0f;
    CSimpleUnit::GetCenter(0, x, y);
    _slivers.Start(x, y);
    _dead = false;
}

bool CBombUnit::Damage(float damage, const CPolygon* polygon)
{
    if (!CHECK_NULL_POINTER(polygon))
        return false;
    // While bursting, hits are tested against the slivers instead of the bomb's own shape.
    if (_exploding)
        return _slivers.HitTest(damage, polygon);
    return CSimpleUnit::Damage(damage, polygon);
}

bool CBombUnit::IsHittable()
{
    return _exploding || CSimpleUnit::IsHittable();
}

bool CBombUnit::IsTargetable(int part)
{
    return !_exploding && CSimpleUnit::IsTargetable(part);
}
