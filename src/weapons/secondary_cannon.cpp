// The secondary gun.
#include "weapons/secondary_cannon.h"

#include <algorithm>
#include <cstdint>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"

namespace {

// shot_count is the number of shots read for this weapon, and Fire charges exactly that much
// ammunition per firing. For example, a Weapon with two shots costs 2 per firing.
CSecondaryCannon::CannonDesc ReadCannonDesc(const CXMLNode& node)
{
    CSecondaryCannon::CannonDesc desc;
    desc.shots = ReadShotList(node);
    desc.shot_count = int(desc.shots.size());
    desc.icon = ReadBaseGraphics(node.SelectNode("Icon"));
    return desc;
}

// At most content_limits::kMaxKinds nodes are requested. An invalid node list yields an empty
// vector rather than an error, so callers must cope with an empty result.
std::vector<CSecondaryCannon::CannonDesc> ReadAll(const CXMLFile& xml, const char* path)
{
    std::vector<CSecondaryCannon::CannonDesc> list;
    const CXMLNodeList nodes = xml.SelectNodes(path, content_limits::kMaxKinds);
    const int count = nodes.IsValid() ? nodes.GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        list.push_back(ReadCannonDesc(nodes[i]));
    }
    return list;
}

} // namespace

// LoadDesc must run before SetType, because SetType checks the type against cannons_desc. _type is
// set to -1 first so that SetType(0) does not return early and does load type 0's shots. With no
// types described, SetType(0) only logs.
void CSecondaryCannon::Init(const WeaponFiles& files)
{
    _files = files;
    CreateKeeper();
    _type = -1;
    LoadDesc();
    SetType(0);
    ResetAmmo();
}

int CSecondaryCannon::LoadDesc()
{
    CXMLFile xml(_files.weapon_user);
    // Descriptions are appended, not replaced, so a second call would double the type list. The
    // assertion flags that case.
    LOG_ASSERT(_desc.cannons_desc.empty());
    for (CannonDesc& desc : ReadAll(xml, "//WeaponUser/SecondaryWeapon/Weapon")) {
        _desc.cannons_desc.push_back(std::move(desc));
    }
    if (_desc.cannons_desc.empty()) {
        GetLog().Print(LOG_ERROR, "Error: no secondary weapon is described; the secondary gun has no types.");
    }
    _desc.super_shots = ReadAll(xml, "//WeaponUser/SecondaryWeapon/SuperShot");
    // Every super shot's frequency is forced to 0, overriding whatever the file gave.
    for (CannonDesc& super : _desc.super_shots) {
        for (PGShotDesc& shot : super.shots) {
            shot.frequency = 0;
        }
    }
    const CXMLNode strategy = xml.SelectNode("//WeaponUser/SecondaryWeapon/Strategies/GetAmmo");
    _desc.reset_other = strategy.GetAttributeBool("reset_other", false);
    _desc.switch_to_type = strategy.GetAttributeBool("switch_to_type", false);
    // resize keeps any existing counters and adds zeros for new types.
    _ammo.resize(_desc.cannons_desc.size(), 0);
    return GetTypeCount();
}

void CSecondaryCannon::SetType(int type)
{
    // Re-selecting the current type does not reload its shots. Init and FireSuperShot set _type to
    // -1 to force a reload.
    if (type == _type) {
        return;
    }
    if (!IsType(type)) {
        GetLog().Print(LOG_ERROR, "Error: trying to create invalid secondary gun #%d! Max type=%d", type,
                       GetTypeCount() - 1);
        return;
    }
    const CannonDesc& desc = _desc.cannons_desc[size_t(type)];
    _shots_per_fire = desc.shot_count;
    SetShots(desc.shots);
    _type = type;
}

void CSecondaryCannon::SelectType(int type)
{
    if (IsType(type)) {
        SetType(type);
    }
}

void CSecondaryCannon::SelectNextType()
{
    // Scans upward for the next type whose counter is non-zero, so a negative count left by
    // SetAmmo also counts. There is no wrap-around: if none is found, the type stays. From _type
    // -1 the scan starts at type 0.
    for (int t = _type + 1; t < GetTypeCount(); ++t) {
        if (_ammo[size_t(t)] != 0) {
            SelectType(t);
            return;
        }
    }
}

void CSecondaryCannon::SelectPrevType()
{
    // From _type 0 or -1 the loop never runs, so nothing changes.
    for (int t = _type - 1; t >= 0; --t) {
        if (_ammo[size_t(t)] != 0) {
            SelectType(t);
            return;
        }
    }
}

int CSecondaryCannon::GetFirstTypeWithAmmo() const
{
    for (size_t t = 0; t < _ammo.size(); ++t) {
        if (_ammo[t] != 0) {
            return int(t);
        }
    }
    // Also returned when no type has ammunition, so callers cannot tell that case from type 0
    // having some.
    return 0;
}

bool CSecondaryCannon::Fire(float x, float y)
{
    if (!IsType(_type)) {
        return false;
    }
    int& ammo = _ammo[size_t(_type)];
    // Example: a type with 3 shots and 2 ammunition switches to the first type with ammunition and
    // returns false. The next call fires the new type.
    if (ammo < _shots_per_fire) {
        SelectType(GetFirstTypeWithAmmo());
        return false;
    }
    if (!_keeper->Fire(x, y, CVector(0, 1))) {
        return false;
    }
    // Ammunition is taken only after the keeper reports a firing, so a firing it refuses costs
    // nothing.
    ammo -= _shots_per_fire;
    return true;
}

void CSecondaryCannon::FireSuperShot(int index, float x, float y)
{
    // The unsigned cast sends negative indices into the same error as ones past the end.
    if (unsigned(index) >= _desc.super_shots.size()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid SG SuperShot index: %d!", index);
        return;
    }
    const int type = _type;
    // The super shot's list replaces the keeper's shots, and the keeper's result is ignored. _type
    // is then cleared so SetType reloads the saved type. When no valid type was selected, the
    // super shot's list stays loaded. _shots_per_fire and ammunition are untouched.
    SetShots(_desc.super_shots[size_t(index)].shots);
    _keeper->Fire(x, y, CVector(0, 1));
    _type = -1;
    if (IsType(type)) {
        SetType(type);
    }
}

void CSecondaryCannon::AddAmmo(int type, int count)
{
    if (!IsType(type)) {
        GetLog().Print(LOG_ERROR, "Error: trying to increase ammo of invalid SG type=%d! Timer=%d", type,
                       int(GameTick()));
        return;
    }
    // Bonuses add up over a game: held within an int.
    _ammo[size_t(type)] = int(std::clamp<int64_t>(int64_t(_ammo[size_t(type)]) + count, INT32_MIN, INT32_MAX));
    if (_desc.switch_to_type) {
        SelectType(type);
    }
    // This runs after the selection, and the picked-up type keeps its own counter.
    if (_desc.reset_other) {
        for (size_t t = 0; t < _ammo.size(); ++t) {
            if (int(t) != type) {
                _ammo[t] = 0;
            }
        }
    }
    const IPlayerGame* game = GetPlayerLinks().game;
    // A demo game always selects the picked-up type, whatever switch_to_type says.
    if (game != nullptr && game->IsDemo()) {
        SelectType(type);
    }
}

void CSecondaryCannon::SetAmmo(int type, int count)
{
    if (!IsType(type)) {
        GetLog().Print(LOG_ERROR, "Error: trying to set ammo of invalid SG type=%d! Max SG type=%d. Timer=%d", type,
                       GetTypeCount() - 1, int(GameTick()));
        return;
    }
    // No clamping is applied, so negative counts are stored as given.
    _ammo[size_t(type)] = count;
}

int CSecondaryCannon::GetAmmo(int type) const
{
    // An out-of-range type reads as 0 after the log line.
    if (!IsType(type)) {
        GetLog().Print(LOG_ERROR, "Error: trying to Get ammo of invalid SG type=%d! Timer=%d", type, int(GameTick()));
        return 0;
    }
    return _ammo[size_t(type)];
}

void CSecondaryCannon::ResetAmmo()
{
    _ammo.assign(_desc.cannons_desc.size(), 0);
}

void CSecondaryCannon::Reset()
{
    // Every counter is now 0, so this selects type 0 whenever any type exists.
    ResetAmmo();
    SelectType(GetFirstTypeWithAmmo());
}
