// One weapon of Settings\WeaponEnemy.xml, shared by every unit that fires it:
//     <WeaponEnemy><Weapon shoot_vector_correction="to_user" DieWithShooter="1">
//         <Shot cannon_id="0" .../> ...
//     </Weapon></WeaponEnemy>
// A weapon's index is its position in the file. shoot_vector_correction
// (default "down") forms the firing direction: "down" fires the shots as
// described, "to_user" turns what is described as flying down toward the
// hero's centre, "default" along the unit's facing.
#pragma once

#include <memory>

#include "enemies/enemy_guns.h"

class IShooter;

enum : int { SHOOT_CORRECTION_DEFAULT = 0, SHOOT_CORRECTION_TO_USER = 1, SHOOT_CORRECTION_DOWN = 2 };

class CEnemyCannon {
public:
    CEnemyCannon() = default;
    CEnemyCannon(const CEnemyCannon&) = delete;
    CEnemyCannon& operator=(const CEnemyCannon&) = delete;

    // Index -1 is a cannon without a weapon. An index below -1 or beyond the
    // file is logged and gives one too.
    void Init(int weapon_index);
    void Load();
    // (x, y): the firing point on the screen; (dx, dy): the unit's facing
    // with y up, so (0, -1) is straight down the screen.
    void Shoot(float x, float y, float dx, float dy);
    void SetShooter(IShooter* shooter);
    // Tells the guns only when the weapon says its shots die with the shooter.
    void OnShooterDie(IShooter* shooter);
    void Update();
    void Pause();
    void Resume();
    void ClearBullets();
    void Release();

    int GetWeaponIndex() const { return _weapon_index; }
    int GetCorrection() const { return _correction; }
    bool DiesWithShooter() const { return _die_with_shooter; }
    bool HasGuns() const { return _guns != nullptr; }

private:
    int _weapon_index = -1;
    int _correction = SHOOT_CORRECTION_DEFAULT;
    std::unique_ptr<IEnemyGuns> _guns;
    bool _active = false;
    bool _die_with_shooter = false;
};
