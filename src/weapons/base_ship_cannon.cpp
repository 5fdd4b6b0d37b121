// The common rules of the ship cannon kinds.
#include "weapons/base_ship_cannon.h"

#include <algorithm>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"

void CBaseShipCannon::LoadShells(int owner, const CXMLFile& file)
{
    // The owner is stored even when the file has no entry for this cannon kind.
    _owner = owner;
    const CXMLNode kind = file.SelectNode("//ShellBase/" + _name);
    if (!kind.IsValid()) {
        return;
    }
    // At most content_limits::kMaxKinds shells are read.
    const CXMLNodeList shells = kind.SelectNodes("shell", content_limits::kMaxKinds);
    for (int i = 0; i < shells.GetCount(); ++i) {
        ReadShell(shells[i]);
    }
}

void CBaseShipCannon::Clear()
{
    // Guns in _dying and the entries of _control_shots are left as they are.
    _cannons.clear();
    _shots.clear();
}

void CBaseShipCannon::ResetShots()
{
    // Guns with bullets still in flight go to _dying so those bullets keep being updated until
    // they are gone; guns without bullets are dropped.
    for (auto& gun : _cannons) {
        if (gun->GetBulletCount() != 0) {
            _dying.push_back(gun);
        }
    }
    _cannons.clear();
    _shots.clear();
    _control_shots.clear();
}

void CBaseShipCannon::AddShot(const PGShotDesc& shot)
{
    if (shot.shell_index < 0 || shot.shell_index >= GetShellCount()) {
        GetLog().Print(LOG_ERROR, "Error: Adding shot to %s. Shell index=%d, max shell index=%d",
                       platform::EscapedName(_name).c_str(),
                       shot.shell_index, GetShellCount() - 1);
        return;
    }
    // _cannons and _shots grow together, so index g pairs a gun with its shot; a failure adds to
    // neither.
    std::shared_ptr<IBaseCannon> gun = CreateGun(shot.shell_index);
    if (!gun) {
        GetLog().Print(LOG_ERROR, "Error: %s has no gun for shell %d.", platform::EscapedName(_name).c_str(),
                       shot.shell_index);
        return;
    }
    gun->SetFrequency(IntervalOf(shot));
    _cannons.push_back(std::move(gun));
    _shots.push_back(shot);
    if (shot.control_shot) {
        // Keyed by the new gun's index in _cannons.
        _control_shots[int(_cannons.size() - 1)] = 0;
    }
    if (!shot.sample.empty()) {
        LoadGameSample(shot.sample.c_str());
    }
}

CVector CBaseShipCannon::TurnShot(float vx, float vy, const CVector& direction)
{
    CVector v(vx, vy);
    // Rotates the shot's speed by 90 minus the direction's angle: a direction at 90 leaves the
    // speed as written.
    RotateVector(v, CAngle(90.0f - direction.GetAngle().Get()));
    return v;
}

bool CBaseShipCannon::Fire(float x, float y, const CVector& direction)
{
    bool any = false;
    for (size_t g = 0; g < _cannons.size(); ++g) {
        const PGShotDesc& shot = _shots[g];
        if (!ApplyShot(int(g), x, y, TurnShot(shot.speed_x, shot.speed_y, direction))) {
            continue;
        }
        any = true;
        if (!shot.sample.empty()) {
            PlayGameSample(shot.sample.c_str());
        }
        // Owner 0 adds one shot to the game's count for each gun that fired.
        if (_owner == 0 && GetPlayerLinks().game != nullptr) {
            GetPlayerLinks().game->AddShots(1);
        }
    }
    return any;
}

void CBaseShipCannon::UpdateAll()
{
    for (auto& gun : _cannons) {
        gun->Update();
    }
    // Dying guns with no bullets left are dropped before the update, so a gun whose last bullet
    // goes in this update is dropped on the next call.
    std::erase_if(_dying, [](const std::shared_ptr<IBaseCannon>& gun) { return gun->GetBulletCount() == 0; });
    for (auto& gun : _dying) {
        gun->Update();
    }
}

void CBaseShipCannon::ClearBullets()
{
    ForEveryGun([](IBaseCannon& gun) { gun.ClearBullets(); });
}

void CBaseShipCannon::RestartFireClocks()
{
    ForEveryGun([](IBaseCannon& gun) { gun.RestartFireClock(); });
}

void CBaseShipCannon::SetRapidFire(bool on)
{
    // The flag is stored first; each gun then gets the interval IntervalOf gives for its shot.
    _rapid_fire = on;
    for (size_t g = 0; g < _cannons.size(); ++g) {
        _cannons[g]->SetFrequency(IntervalOf(_shots[g]));
    }
}

bool CBaseShipCannon::HitTest(float damage, const CPolygon* polygon)
{
    bool hit = false;
    // gun.HitTest runs before the ||, so every gun is tested even after one reported a hit.
    ForEveryGun([&](IBaseCannon& gun) { hit = gun.HitTest(damage, polygon) || hit; });
    return hit;
}

void CBaseShipCannon::Pause()
{
    ForEveryGun([](IBaseCannon& gun) { gun.Pause(); });
}

void CBaseShipCannon::Resume()
{
    ForEveryGun([](IBaseCannon& gun) { gun.Resume(); });
}

void CBaseShipCannon::SetShooter(IShooter* shooter)
{
    // Only the current guns learn the shooter; guns in _dying do not.
    for (auto& gun : _cannons) {
        gun->SetShooter(shooter);
    }
}

void CBaseShipCannon::OnShooterDie(IShooter* shooter)
{
    for (auto& gun : _cannons) {
        gun->OnShooterDie(shooter);
    }
}

bool CBaseShipCannon::CheckGunIndex(int g, const char* cannons_text, const char* shots_text) const
{
    // Both checks run so both failures are logged; the unsigned cast makes a negative g fail as
    // well.
    const bool cannons_ok = ::LogAssertCheck(unsigned(g) < _cannons.size(), cannons_text, __FILE__, __LINE__);
    const bool shots_ok = ::LogAssertCheck(unsigned(g) < _shots.size(), shots_text, __FILE__, __LINE__);
    return cannons_ok && shots_ok;
}
