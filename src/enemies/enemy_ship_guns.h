// The guns of an enemy weapon made of the ship cannon kinds: a keeper of
// owner 1, so that the shells read from the shell base hit the hero, fed
// with the weapon's Shot elements. InstallEnemyShipGuns makes every enemy
// cannon built afterwards fire through such guns.
#pragma once

#include <memory>
#include <string>

#include "enemies/enemy_guns.h"
#include "weapons/ship_cannon_keeper.h"

class CEnemyShipGuns final : public IEnemyGuns {
public:
    explicit CEnemyShipGuns(std::string shell_base = kShellBaseFile);

    void AddShot(const CXMLNode& shot) override;
    void Fire(float x, float y, const CVector& direction) override;
    void Update() override;
    void SetShooter(IShooter* shooter) override;
    void OnShooterDie(IShooter* shooter) override;
    void Pause() override;
    void Resume() override;
    void ClearBullets() override;
    void Clear() override;

    const CShipCannonKeeper& GetKeeper() const { return _keeper; }

private:
    CShipCannonKeeper _keeper;
};

// Registers the maker of CEnemyShipGuns with the enemy cannons.
void InstallEnemyShipGuns();
