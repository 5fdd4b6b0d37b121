// Mines and their registry; see mine_unit.h.
#include "enemies/mine_unit.h"

#include <algorithm>

#include "enemies/troop_descr.h"
#include "engine/log_file.h"
#include "sprites/2d_object.h"
#include "weapons/game_links.h"

// A function-local static map, built on first use and shared by every mine in the process. Lists
// are keyed by the troop's unit type, and an emptied list keeps its key.
std::map<int, std::vector<CMineUnit*>>& CMineUnit::Registry()
{
    static std::map<int, std::vector<CMineUnit*>> registry;
    return registry;
}

CMineUnit::~CMineUnit()
{
    // A mine deleted without Release (a troop that failed half-way) must not
    // stay listed for the next chain to touch.
    Unregister();
}

// The base Init runs first so the sprite exists; a reused mine is disarmed so an earlier ExplodeAt
// cannot fire it.
void CMineUnit::Init(const MineUnitDesc& desc)
{
    CSimpleUnit::Init(desc);
    _mine = desc;
    _armed = false;
    _explode_tick = 0;
}

void CMineUnit::SetTroopDesc(const CTroopDescr* desc)
{
    if (!CHECK_NULL_POINTER(desc))
        return;
    // A second troop description moves the mine; it is never listed twice.
    Unregister();
    pDsr = desc;
    // operator[] creates the list for a type not seen before.
    Registry()[desc->unit_type].push_back(this);
}

void CMineUnit::Update()
{
    CSimpleUnit::Update();
    // Clearing _armed makes a due mine turn dying only once; it is only marked here and is not
    // killed.
    if (_armed && !_dead && GameTick() >= _explode_tick) {
        _armed = false;
        _dying = true;
    }
}

void CMineUnit::Die()
{
    // A kill type with no list is skipped; each listed type's mines are tested against this mine's
    // outline.
    for (int type : _mine.kill_types) {
        const auto entry = Registry().find(type);
        if (entry != Registry().end())
            ArmTouching(entry->second);
    }
    Unregister();
    CSimpleUnit::Die();
}

// A later call replaces the tick, so the last mine to arm it sets the time.
void CMineUnit::ExplodeAt(uint32_t tick)
{
    _armed = true;
    _explode_tick = tick;
}

void CMineUnit::ArmTouching(const std::vector<CMineUnit*>& mines)
{
    // Brings the polygon up to date with the sprite's last move before it is compared.
    _obj->Update();
    const CPolygon* outline = _obj->GetPolygon();
    if (outline == nullptr)
        return;
    // A mine dying at tick 1000 arms its neighbours for 1015; their Update turns them dying once
    // GameTick() reaches 1015.
    const uint32_t at = GameTick() + kChainDelay;
    for (CMineUnit* mine : mines)
        if (mine != nullptr && mine != this && mine->HitTest(outline))
            mine->ExplodeAt(at);
}

void CMineUnit::Unregister()
{
    // A mine that never got a troop was never listed.
    if (pDsr == nullptr)
        return;
    auto& registry = Registry();
    const auto entry = registry.find(pDsr->unit_type);
    if (entry == registry.end()) {
        GetLog().Print(LOG_WARNING, "Warning: Unregistering MineUnit with non registered type %d!", pDsr->unit_type);
        return;
    }
    auto& mines = entry->second;
    // Only the first match is erased; SetTroopDesc unregisters before it appends, so a mine is
    // listed at most once.
    const auto found = std::find(mines.begin(), mines.end(), this);
    if (found != mines.end())
        mines.erase(found);
}

void CMineUnit::Release()
{
    // Unregister finds nothing on a second call, so a later Die or destructor after Release does
    // no harm.
    CSimpleUnit::Release();
    Unregister();
}
