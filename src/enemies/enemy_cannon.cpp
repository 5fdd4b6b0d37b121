// Shared enemy weapons; see enemy_cannon.h.
#include "enemies/enemy_cannon.h"

#include <string>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

namespace {
// The maker every cannon's Init calls; while it is empty, MakeEnemyGuns gives null and each cannon
// made then stays without guns.
EnemyGunsMaker g_guns_maker;
// Called at each "to_user" shot, so the aim follows the hero's centre at the moment of firing.
std::function<CVector()> g_aim_target;
} // namespace

void SetEnemyGunsMaker(EnemyGunsMaker maker)
{
    g_guns_maker = std::move(maker);
}

std::unique_ptr<IEnemyGuns> MakeEnemyGuns()
{
    return g_guns_maker ? g_guns_maker() : nullptr;
}

void SetEnemyAimTarget(std::function<CVector()> hero_centre)
{
    g_aim_target = std::move(hero_centre);
}

bool GetEnemyAimTarget(CVector& hero_centre)
{
    if (!g_aim_target)
        return false;
    hero_centre = g_aim_target();
    return true;
}

void CEnemyCannon::Init(int weapon_index)
{
    // Dropping the old guns first lets a cannon be initialised again without keeping a previous
    // weapon's shots.
    _guns.reset();
    _active = false;
    _weapon_index = weapon_index;
    if (weapon_index == -1)
        return;
    _guns = MakeEnemyGuns();
    if (!CHECK_NULL_POINTER(_guns.get()))
        return;
    // Load feeds the shots into the guns made just above; if the index is out of range, Load drops
    // them again.
    Load();
    _active = true;
}

void CEnemyCannon::Load()
{
    if (_weapon_index == -1)
        return;
    // The index is the weapon's position among at most kMaxKinds Weapon nodes of this file, which
    // is read again at each Load.
    const CXMLFile file(std::string("Settings\\") + "WeaponEnemy.xml");
    const CXMLNodeList weapons = file.SelectNodes("//WeaponEnemy/Weapon", content_limits::kMaxKinds);
    // An index below -1 would be read as a huge one: both are refused alike,
    // and the cannon is left without guns, so it never fires or draws.
    if (_weapon_index < -1 || _weapon_index >= weapons.GetCount()) {
        GetLog().Print(LOG_ERROR, "Error: trying to create invalid enemy cannon #%d!", _weapon_index);
        _guns.reset();
        return;
    }
    const CXMLNode weapon = weapons.GetNode(_weapon_index);
    // Each shot is a gun of its own that fires and updates every frame.
    const CXMLNodeList shots = weapon.SelectNodes("Shot", content_limits::kMaxShots);
    for (int i = 0; i < shots.GetCount(); ++i)
        if (_guns)
            _guns->AddShot(shots.GetNode(i));
    // A value other than "down" or "to_user" falls back to the unit's facing.
    const std::string correction = weapon.GetAttribute("shoot_vector_correction", "down");
    if (correction == "down")
        _correction = SHOOT_CORRECTION_DOWN;
    else if (correction == "to_user")
        _correction = SHOOT_CORRECTION_TO_USER;
    else
        _correction = SHOOT_CORRECTION_DEFAULT;
    _die_with_shooter = weapon.GetAttributeBool("DieWithShooter", false);
}

void CEnemyCannon::Shoot(float x, float y, float dx, float dy)
{
    if (_weapon_index == -1 || !_guns)
        return;
    CVector v(dx, dy);
    if (_correction == SHOOT_CORRECTION_TO_USER) {
        // Without a hero to aim at, such a weapon fires straight down.
        CVector hero;
        // The hero's offset is turned to the facing's y-up form, so all three cases go through the
        // same flip below.
        v = GetEnemyAimTarget(hero) ? CVector(hero.x - x, -(hero.y - y)) : CVector(0.0f, -1.0f);
    } else if (_correction == SHOOT_CORRECTION_DOWN) {
        v = CVector(0.0f, -1.0f);
    }
    // Flipping both components gives the guns their direction: for "down", v = (0, -1) becomes (0,
    // 1), straight down the screen.
    _guns->Fire(x, y, CVector(-v.x, -v.y));
}

void CEnemyCannon::SetShooter(IShooter* shooter)
{
    if (_guns)
        _guns->SetShooter(shooter);
}

void CEnemyCannon::OnShooterDie(IShooter* shooter)
{
    if (_die_with_shooter && _guns)
        _guns->OnShooterDie(shooter);
}

void CEnemyCannon::Update()
{
    // A cannon of index -1 never moves bullets; one whose index was refused has no guns to update.
    if (_weapon_index != -1 && _active && _guns)
        _guns->Update();
}

void CEnemyCannon::Pause()
{
    if (_guns)
        _guns->Pause();
}

void CEnemyCannon::Resume()
{
    if (_guns)
        _guns->Resume();
}

void CEnemyCannon::ClearBullets()
{
    if (_guns)
        _guns->ClearBullets();
}

void CEnemyCannon::Release()
{
    if (!_guns)
        return;
    // The guns clear their bullets before they are destroyed; a later Load adds no shots until
    // Init makes new guns.
    _guns->Clear();
    _guns.reset();
}
