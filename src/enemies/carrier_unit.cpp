// Carriers; see carrier_unit.h.
#include "enemies/carrier_unit.h"

#include <exception>

#include "engine/error_text.h"
#include "engine/log_file.h"
#include "enemies/troop_drops.h"
#include "sprites/2d_object.h"
#include "weapons/game_links.h"

void CCarrierUnit::Init(const CarrierUnitDesc& desc)
{
    // The description is copied first; the troop it carries is changed in place on every drop
    // (start point, main_delay).
    _carrier = desc;
    _drop_started = false;
    _drop_broken = false;
    _drops = 0;
    CSimpleUnit::Init(desc);
    _drop_timer.SetDesc(desc.drop_timing);
    // Drop windows ignore the difficulty setting.
    _drop_timer.SetUseDifficulty(false);
    LoadGameSample(desc.sample.c_str());
}

void CCarrierUnit::SetSlowMode(bool on)
{
    CSimpleUnit::SetSlowMode(on);
    _drop_timer.SetSpeedFactor(on ? kSlowSpeedFactor : 1.0f);
}

void CCarrierUnit::MoveTo(float x, float y)
{
    CSimpleUnit::MoveTo(x, y);
    // Off the playfield nothing happens, not even the timer's start, so the drop clock begins only
    // on the first visible move.
    if (!IsHittable())
        return;
    const uint32_t now = GameTick();
    if (!_drop_started) {
        // That first visible move only starts the timer; no drop comes before the timer's first
        // window.
        _drop_started = true;
        _drop_timer.Start(now);
        return;
    }
    if (_drop_timer.IsTimeToShoot(now))
        Drop(now);
}

void CCarrierUnit::Drop(uint32_t now)
{
    // A troop that failed once is never tried again.
    if (_drop_broken)
        return;
    CTroopDescr& troop = _carrier.troop;
    if (troop.nUnitCount == 0) {
        GetLog().Print(LOG_ERROR, "Error: carrier's drop troop has no units; the carrier drops nothing!");
        _drop_broken = true;
        return;
    }
    ITroopDrops* drops = GetTroopDrops();
    // No drop target is logged but not marked broken, so each later window tries again.
    if (drops == nullptr) {
        GetLog().Print(LOG_ERROR, "Error: no enemies to drop a carrier's troop into!");
        return;
    }
    // Example: drop_offset (0, 10) at angle 0 gives bay (0, -10), so the troop starts 10 below the
    // centre's y; the angle turns the bay with the sprite.
    CVector bay(_carrier.drop_offset.x, -_carrier.drop_offset.y);
    RotateVector(bay, CAngle(_obj->GetAngle()));
    // The first start point is made if missing and always replaced by the bay position.
    if (troop.start_points.empty())
        troop.start_points.emplace_back();
    troop.start_points[0] = CVector(GetX() + GetWidth() / 2.0f + bay.x, GetY() + GetHeight() / 2.0f + bay.y);
    // The troop's own delays count from the drop's tick.
    troop.main_delay = int(now);
    try {
        drops->AddTroop(troop);
    } catch (const std::exception& e) {
        GetLog().Print(LOG_ERROR,
                       "Error: carrier's drop troop GID=%d Type=%d cannot be made (%s); the carrier drops nothing!",
                       troop.unit_GID, troop.unit_type, ExceptionText(e).c_str());
        // A troop the factories reject stops every later drop of this carrier.
        _drop_broken = true;
        return;
    }
    ++_drops;
    PlayGameSample(_carrier.sample.c_str());
}
