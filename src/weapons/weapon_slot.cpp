// The common weapon slot.
#include "weapons/weapon_slot.h"

#include "weapons/player_links.h"

void CWeaponSlot::CreateKeeper()
{
    // Replaces _keeper; the previous keeper is released unless something else still shares it.
    _keeper = std::make_shared<CShipCannonKeeper>();
    // Owner 0, with the shell base file taken from the slot's WeaponFiles.
    _keeper->Init(0, _files.shell_base);
}

void CWeaponSlot::SetShots(const std::vector<PGShotDesc>& shots)
{
    // With no ship linked, every gun gets a null shooter.
    IPlayerShip* ship = GetPlayerLinks().ship;
    IShooter* shooter = ship != nullptr ? ship->GetShooter() : nullptr;
    // Reset first so that the new list replaces the old shots instead of adding to them.
    _keeper->ResetShots();
    for (const PGShotDesc& shot : shots) {
        _keeper->AddShot(shot.cannon_id, shot);
        // Set after AddShot, keyed by the shot's cannon kind.
        _keeper->SetShooter(shot.cannon_id, shooter);
    }
}

// Update, ClearBullets and HitTest use _keeper without checking it, so CreateKeeper must run
// first. Pause, Resume and RestartFireClocks allow a missing keeper.
void CWeaponSlot::Update()
{
    _keeper->Update();
}

void CWeaponSlot::Pause()
{
    if (_keeper) {
        _keeper->Pause();
    }
}

void CWeaponSlot::Resume()
{
    if (_keeper) {
        _keeper->Resume();
    }
}

void CWeaponSlot::ClearBullets()
{
    _keeper->ClearBullets();
}

void CWeaponSlot::RestartFireClocks()
{
    if (_keeper) {
        _keeper->RestartFireClocks();
    }
}

bool CWeaponSlot::HitTest(float damage, const CPolygon* polygon)
{
    return _keeper->HitTest(damage, polygon);
}
