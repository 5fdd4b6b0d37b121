// Fading units; see demon_unit.h.
#include "enemies/demon_unit.h"

#include "enemies/troop_descr.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "sprites/2d_object.h"
#include "weapons/game_links.h"

void CDemonUnit::Init(const DemonUnitDesc& desc)
{
    CSimpleUnit::Init(desc);
    // The first switch comes up to 299 ticks from now, unless a troop description replaces it.
    _switch_tick = GameTick() + uint32_t(GameRandom().Rand() % 300);
    _fading = false;
    // A negative velocity means the next fade goes down.
    _alpha_velocity = -desc.alpha_step;
    _visible_interval = desc.visible_interval;
    _invisible_interval = desc.invisible_interval;
    _invul = desc.invul;
    _min_alpha = desc.min_alpha;
    _invulnerable = false;
}

void CDemonUnit::SetTroopDesc(const CTroopDescr* desc)
{
    CSimpleUnit::SetTroopDesc(desc);
    // With a troop, the schedule starts at the troop's main_delay instead.
    if (desc != nullptr)
        _switch_tick = uint32_t(desc->main_delay);
}

void CDemonUnit::Update()
{
    CSimpleUnit::Update();
    const uint32_t now = GameTick();
    if (_fading) {
        // Compared as unsigned numbers: a step below 0 counts as far too high.
        const unsigned next = _obj->GetAlpha(0) + unsigned(_alpha_velocity);
        // For example, alpha 100 with step -10 fades to 90. Once the next value would reach
        // min_alpha or go below it, the direction flips, fading stops and the hold starts now.
        if (next > unsigned(_min_alpha) && next < 255u) {
            _obj->SetAlpha(next, 4);
        } else {
            _alpha_velocity = -_alpha_velocity;
            _fading = false;
            _switch_tick = now;
        }
    }
    if (now > _switch_tick) {
        // Before fading down, the unit waits its visible interval; before fading up, its invisible
        // one.
        const int wait = _alpha_velocity < 0 ? _visible_interval : _invisible_interval;
        if (int64_t(now - _switch_tick) > int64_t(wait))
            _fading = true;
    }
}

bool CDemonUnit::Damage(float damage, const CPolygon* polygon)
{
    if (!CHECK_NULL_POINTER(polygon))
        return false;
    // The flag is refreshed only on hits; IsTargetable reads it in between.
    _invulnerable = int(_obj->GetAlpha(0)) < _invul;
    if (_invulnerable)
        return false;
    return CSimpleUnit::Damage(damage, polygon);
}

bool CDemonUnit::IsTargetable(int part)
{
    return CSimpleUnit::IsTargetable(part) && !_invulnerable;
}
