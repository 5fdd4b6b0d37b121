// The common base of the player's three weapon slots (primary, secondary and
// extra): a ship cannon keeper of the player's own that turns the slot's
// list of shots into guns and fires them. Every firing goes through the
// keeper with the direction (0, 1), which leaves each shot's speed as written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "weapons/ship_cannon_keeper.h"
#include "weapons/shot_desc.h"

class CPolygon;

// Where the slots read their descriptions.
struct WeaponFiles {
    std::string weapon_user = "Settings\\WeaponUser.xml";
    std::string battery = "Settings\\Battery.xml";
    std::string shell_base = kShellBaseFile;
};

class CWeaponSlot {
public:
    // A new keeper of owner 0 (the player) replaces the previous one.
    void CreateKeeper();
    // Retires the current guns (their bullets fly on) and makes one gun per
    // shot, each with the ship as its shooter.
    void SetShots(const std::vector<PGShotDesc>& shots);
    void Update();
    void Pause();
    void Resume();
    void ClearBullets();
    // At a level's start: every gun's next shot waits its interval from now.
    void RestartFireClocks();
    // An enemy shot met one of the slot's killable bullets, which took it.
    bool HitTest(float damage, const CPolygon* polygon);
    CShipCannonKeeper* GetKeeper() const { return _keeper.get(); }

protected:
    WeaponFiles _files;
    std::shared_ptr<CShipCannonKeeper> _keeper;
};
