// The primary gun.
#include "weapons/primary_cannon.h"

#include <algorithm>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/float_to_int.h"
#include "weapons/content_limits.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"

namespace {

CPrimaryCannon::CannonDesc ReadCannonDesc(const CXMLNode& node)
{
    CPrimaryCannon::CannonDesc desc;
    using content_limits::kMaxEnergy;
    // Charge taken per firing and charge a firing needs: at most a battery's.
    desc.consumption = platform::TruncateToInt(node.GetAttributeFloat("consumption", 0, 0, float(kMaxEnergy)));
    desc.energy_needed = platform::TruncateToInt(node.GetAttributeFloat("energy_needed", 0, 0, float(kMaxEnergy)));
    desc.shots = ReadShotList(node);
    return desc;
}

CVector ShipCentre()
{
    const IPlayerShip* ship = GetPlayerLinks().ship;
    // Without a ship, the gun fires from (0, 0).
    return ship != nullptr ? CVector(ship->GetCenterX(), ship->GetCenterY()) : CVector();
}

} // namespace

void CPrimaryCannon::Init(int type, int level, const WeaponFiles& files)
{
    _files = files;
    // Order matters. The files come first because the keeper and battery read them, and LoadDesc
    // must fill _types before CreatePowerUp indexes it.
    CreateKeeper();
    _power = 0;
    _rapid_fire = false;
    SetBattery(0);
    LoadDesc();
    CreatePowerUp(type, level);
}

int CPrimaryCannon::LoadDesc()
{
    CXMLFile xml(_files.weapon_user);
    // Types are appended to _types, and the returned count includes any types already there. At
    // most kMaxKinds elements are read.
    const CXMLNodeList types = xml.SelectNodes("//WeaponUser/PrimaryWeapon", content_limits::kMaxKinds);
    const int count = types.IsValid() ? types.GetCount() : 0;
    ::LogAssertCheck(count != 0, "types_list.GetLength() != 0", __FILE__, __LINE__);
    for (int t = 0; t < count; ++t) {
        const CXMLNode node = types[t];
        PGTypeDesc desc;
        desc.max_energy = node.GetAttributeInt("max_energy", 0, 0, content_limits::kMaxEnergy);
        const CXMLNodeList powers = node.SelectNodes("PowerUp", content_limits::kMaxKinds);
        const int levels = powers.IsValid() ? powers.GetCount() : 0;
        ::LogAssertCheck(levels != 0, "powers_list.GetLength() != 0", __FILE__, __LINE__);
        for (int l = 0; l < levels; ++l) {
            desc.levels.push_back(ReadCannonDesc(powers[l]));
        }
        desc.super_shot = ReadCannonDesc(node.SelectNode("SuperShot"));
        // Super shots fire all at once, whatever frequency the file gives.
        for (PGShotDesc& shot : desc.super_shot.shots) {
            shot.frequency = 0;
        }
        _types.push_back(std::move(desc));
    }
    return int(_types.size());
}

void CPrimaryCannon::SetBattery(int index)
{
    _battery.Load(index, _files.battery);
}

void CPrimaryCannon::Update()
{
    CWeaponSlot::Update();
    if (!IsGamePaused()) {
        _battery.Update();
    }
}

bool CPrimaryCannon::Fire()
{
    if (_types.empty() || CurrentType().levels.empty()) {
        return false;
    }
    const int consumption = CurrentType().levels[size_t(_current.power)].consumption;
    // The energy must exceed the cost. With a cost of 4, energy 4 is refused and energy 5 fires,
    // leaving 1.
    if (consumption >= _battery.energy) {
        return false;
    }
    const CVector centre = ShipCentre();
    if (!_keeper->Fire(centre.x, centre.y, CVector(0, 1))) {
        return false;
    }
    // The battery is charged only when the keeper actually fired.
    _battery.Consume(consumption);
    return true;
}

void CPrimaryCannon::FireSuperShot()
{
    const CVector centre = ShipCentre();
    // This replaces the slot's shots. CreatePowerUp sets the level's shots again right after
    // calling it, and the battery is not consulted.
    SetShots(CurrentType().super_shot.shots);
    _keeper->Fire(centre.x, centre.y, CVector(0, 1));
}

void CPrimaryCannon::CreatePowerUp(int type, int level)
{
    _current = {type, level};
    if (_types.empty()) {
        GetLog().Print(LOG_ERROR, "Error: no primary weapon is described; the primary gun has no shots.");
        _current = {0, 0};
        SetShots({});
        return;
    }
    // The unsigned cast makes negative types huge, so they are also replaced by the last type.
    if (unsigned(type) >= _types.size()) {
        GetLog().Print(LOG_INFO, "Warning: trying to create invalid powerup of type #%d. Resetting to last available...",
                       type);
        _current.type = int(_types.size()) - 1;
    }
    const PGTypeDesc& desc = CurrentType();
    if (desc.levels.empty()) {
        _current.power = 0;
        SetShots({});
        return;
    }
    // When the level is in range, _current.power stays as given. With 3 levels, level 5 becomes
    // level 2, fires the super shot, then takes level 2's shots.
    if (unsigned(level) >= desc.levels.size()) {
        _current.power = int(desc.levels.size()) - 1;
        FireSuperShot();
    }
    SetShots(desc.levels[size_t(_current.power)].shots);
}

void CPrimaryCannon::SetPowerUp(int type, int level)
{
    if (type < 0 || level < 0) {
        return;
    }
    CreatePowerUp(type, level);
    if (!_types.empty() && !CurrentType().levels.empty()) {
        _power = CurrentType().levels[size_t(_current.power)].energy_needed;
    }
}

void CPrimaryCannon::ChooseLevel(int bottom)
{
    const auto& levels = CurrentType().levels;
    // This scans from the top level down. With energy_needed 0, 100 and 200 and a power of 150, it
    // picks level 1. If no level at or above `bottom` qualifies, the level is unchanged.
    for (int l = int(levels.size()) - 1; l >= bottom; --l) {
        if (levels[size_t(l)].energy_needed <= _power) {
            _current.power = l;
            return;
        }
    }
}

void CPrimaryCannon::AddPower(int type, int amount)
{
    if (unsigned(type) >= _types.size()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid PG type %d! Max type - %d", type, int(_types.size()));
        return;
    }
    if (type == _current.type) {
        // Reaching max_energy raises the level by one and caps the power: max 300 with 280 + 50
        // gives 300. A raise past the top makes CreatePowerUp fire the super shot.
        _power += amount;
        if (_power >= CurrentType().max_energy) {
            _current.power += 1;
            _power = CurrentType().max_energy;
        } else {
            // The search starts above the current level, so a bonus can only raise it.
            ChooseLevel(_current.power + 1);
        }
    } else {
        _current = {type, 1};
        const auto& levels = CurrentType().levels;
        // A type with a single level has no level 1: its top level stands in.
        const size_t level = std::min<size_t>(1, levels.empty() ? 0 : levels.size() - 1);
        // Switching type starts at level 1 (or the top of a one-level type), with that level's
        // energy_needed as the power.
        _power = levels.empty() ? 0 : levels[level].energy_needed;
    }
    CreatePowerUp(_current.type, _current.power);
}

int CPrimaryCannon::LosePower(int amount)
{
    // Power never goes below 0. ChooseLevel(0) then lets the level fall as low as level 0.
    _power = amount > _power ? 0 : _power - amount;
    if (!_types.empty()) {
        ChooseLevel(0);
    }
    CreatePowerUp(_current.type, _current.power);
    return _power;
}

bool CPrimaryCannon::CheckType(int type) const
{
    if (unsigned(type) < _types.size()) {
        return true;
    }
    GetLog().Print(LOG_ERROR, "Error: Invalid PG type %d! Max type - %d", type, int(_types.size()));
    return false;
}

int CPrimaryCannon::GetMinPower(int type) const
{
    // The type is only checked so that a wrong type is logged; the minimum is always 0.
    CheckType(type);
    return 0;
}

int CPrimaryCannon::GetMaxPower(int type) const
{
    // The reported maximum is one below max_energy.
    return CheckType(type) ? _types[size_t(type)].max_energy - 1 : 0;
}

void CPrimaryCannon::SetRapidFire(bool on)
{
    _keeper->SetRapidFire(on);
    _rapid_fire = on;
}

void CPrimaryCannon::Reset()
{
    ClearBullets();
    _rapid_fire = false;
    // Refills the battery without reloading it.
    _battery.energy = _battery.capacity;
}

const CPrimaryCannon::PGTypeDesc* CPrimaryCannon::GetTypeDesc(int type) const
{
    // Out-of-range types, negative ones included through the unsigned cast, give null.
    return unsigned(type) < _types.size() ? &_types[size_t(type)] : nullptr;
}
