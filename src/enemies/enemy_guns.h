// The guns behind one enemy weapon: the ship cannon kinds of the weapon's
// shots, made for owner 1 (enemy), so that their bullets hit the hero. The
// enemy cannons reach them only through this interface; the weapons library
// registers the maker (SetEnemyGunsMaker) with a keeper of ship cannon kinds.
#pragma once

#include <functional>
#include <memory>

#include "engine/game_math.h"

class CXMLNode;
class IShooter;

class IEnemyGuns {
public:
    virtual ~IEnemyGuns() = default;
    // One Shot element of the weapon; its cannon_id chooses the kind.
    virtual void AddShot(const CXMLNode& shot) = 0;
    // Fires every ready gun from (x, y); shots described as flying down the
    // screen fly along direction (screen y down).
    virtual void Fire(float x, float y, const CVector& direction) = 0;
    virtual void Update() = 0;
    virtual void SetShooter(IShooter* shooter) = 0;
    virtual void OnShooterDie(IShooter* shooter) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void ClearBullets() = 0;
    virtual void Clear() = 0;
};

using EnemyGunsMaker = std::function<std::unique_ptr<IEnemyGuns>()>;
// Empty: enemy weapons are made without guns (logged once per cannon).
void SetEnemyGunsMaker(EnemyGunsMaker maker);
std::unique_ptr<IEnemyGuns> MakeEnemyGuns();

// Where enemy cannons aimed "to_user" point: the hero's centre. The game
// sets it at level start; empty, such cannons fire straight down.
void SetEnemyAimTarget(std::function<CVector()> hero_centre);
bool GetEnemyAimTarget(CVector& hero_centre);
