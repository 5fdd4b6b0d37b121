// Enemy weapons over the ship cannon kinds; see enemy_ship_guns.h.
#include "enemies/enemy_ship_guns.h"

#include "weapons/shot_desc.h"

namespace {
constexpr int kEnemyOwner = 1;
}

CEnemyShipGuns::CEnemyShipGuns(std::string shell_base)
{
    _keeper.Init(kEnemyOwner, std::move(shell_base));
}

void CEnemyShipGuns::AddShot(const CXMLNode& shot)
{
    const PGShotDesc desc = ReadPGShotDesc(shot);
    _keeper.AddShot(desc.cannon_id, desc);
}

void CEnemyShipGuns::Fire(float x, float y, const CVector& direction)
{
    _keeper.Fire(x, y, direction);
}

void CEnemyShipGuns::Update()
{
    _keeper.Update();
}

// The unit firing next, or the one that died, concerns every kind of the
// weapon: the keeper holds only the kinds the weapon's shots made.
void CEnemyShipGuns::SetShooter(IShooter* shooter)
{
    for (int kind = 0; kind < kShipCannonKinds; ++kind)
        _keeper.SetShooter(kind, shooter);
}

void CEnemyShipGuns::OnShooterDie(IShooter* shooter)
{
    for (int kind = 0; kind < kShipCannonKinds; ++kind)
        _keeper.OnShooterDie(kind, shooter);
}

void CEnemyShipGuns::Pause()
{
    _keeper.Pause();
}

void CEnemyShipGuns::Resume()
{
    _keeper.Resume();
}

void CEnemyShipGuns::ClearBullets()
{
    _keeper.ClearBullets();
}

void CEnemyShipGuns::Clear()
{
    _keeper.Clear();
}

void InstallEnemyShipGuns()
{
    SetEnemyGunsMaker([] { return std::make_unique<CEnemyShipGuns>(); });
}
