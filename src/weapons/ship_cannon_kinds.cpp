// The chaingun kind and the kinds whose guns come from factories.
#include "weapons/ship_cannon_kinds.h"

#include "engine/log_file.h"

std::shared_ptr<IBaseCannon> CGazonoKosilka::CreateGun(int shell_index)
{
    // shell_index is used without a range check, so callers must pass one below GetShellCount().
    auto gun = std::make_shared<CKosilkaCannon>();
    gun->Init(_shells[size_t(shell_index)], _owner);
    return gun;
}

void CGazonoKosilka::ReadShell(const CXMLNode& shell)
{
    KosilkaDesc desc;
    ReadKosilkaDesc(shell, desc);
    // Shells are appended in the order read, so that order gives each shell its index.
    _shells.push_back(desc);
}

bool CGazonoKosilka::ApplyShot(int g, float x, float y, const CVector& speed)
{
    if (!CheckGunIndex(g, "(UINT)cannon_index < _cannons.size()", "(UINT)cannon_index < _shots.size()")) {
        return false;
    }
    // The cast yields null unless the gun really is a CKosilkaCannon, and that case is logged.
    auto* gun = dynamic_cast<CKosilkaCannon*>(_cannons[size_t(g)].get());
    if (!::LogAssertCheck(gun != nullptr, "cannon != NULL", __FILE__, __LINE__)) {
        return false;
    }
    const PGShotDesc& shot = _shots[size_t(g)];
    return gun->Shoot(x + shot.dis_x, y + shot.dis_y, speed.x, speed.y, 0, 0, 0, 200);
}

template <typename Desc>
std::shared_ptr<IBaseCannon> CFactoryShipCannon<Desc>::CreateGun(int shell_index)
{
    // A null shell_check skips the range check, as for the missile launcher and the grenade
    // thrower.
    if (_traits.shell_check != nullptr &&
        !::LogAssertCheck(unsigned(shell_index) < _shells.size(), _traits.shell_check, __FILE__, __LINE__)) {
        return nullptr;
    }
    const ShipGunFactory<Desc>& factory = _traits.factory();
    // An unset factory gives no gun, without a log line.
    if (!factory) {
        return nullptr;
    }
    return factory(_shells[size_t(shell_index)], _owner);
}

template <typename Desc>
void CFactoryShipCannon<Desc>::ReadShell(const CXMLNode& shell)
{
    // The reader from the traits fills a default-constructed Desc.
    Desc desc;
    _traits.read(shell, desc);
    _shells.push_back(desc);
}

template <typename Desc>
bool CFactoryShipCannon<Desc>::ApplyShot(int g, float x, float y, const CVector& speed)
{
    if (!CheckGunIndex(g, _traits.cannons_check, _traits.shots_check)) {
        return false;
    }
    auto* gun = dynamic_cast<IShipGun*>(_cannons[size_t(g)].get());
    // When the gun is not an IShipGun, the kinds with checks_class log it. The missile launcher
    // returns false without a log line.
    if (gun == nullptr) {
        if (_traits.checks_class) {
            ::LogAssertCheck(false, "cannon != NULL", __FILE__, __LINE__);
        }
        return false;
    }
    const PGShotDesc& shot = _shots[size_t(g)];
    // Only the grenade thrower has uses_accel set, so only its shots pass their acceleration. The
    // others fire with zero.
    const float ax = _traits.uses_accel ? shot.accel_x : 0.0f;
    const float ay = _traits.uses_accel ? shot.accel_y : 0.0f;
    return gun->ShootShot(x + shot.dis_x, y + shot.dis_y, speed.x, speed.y, ax, ay);
}

namespace {
// These are the texts passed to LogAssertCheck for the index checks set in the traits.
constexpr const char* kUintCannons = "(UINT)cannon_index < _cannons.size()";
constexpr const char* kUintShots = "(UINT)cannon_index < _shots.size()";
constexpr const char* kSizeCannons = "(size_t)cannon_index < _cannons.size()";
constexpr const char* kSizeShots = "(size_t)cannon_index < _shots.size()";
} // namespace

// The missile launcher has no shell check, no class check and no acceleration.
CMissileLauncher::CMissileLauncher()
    : CFactoryShipCannon({"MissileLauncher", ReadLauncherDescr, MissileGunFactory, nullptr, kUintCannons,
                          kUintShots, false, false})
{
}

CLaser::CLaser()
    : CFactoryShipCannon({"Laser", ReadLaserDesc, LaserGunFactory, "(size_t)shell_index < _shells.size()",
                          kSizeCannons, kSizeShots, true, false})
{
}

CGrenadeThrower::CGrenadeThrower()
    : CFactoryShipCannon({"GrenadeThrower", ReadMineDesc, GrenadeGunFactory, nullptr, kSizeCannons, kSizeShots,
                          true, true})
{
}

CLightning::CLightning()
    : CFactoryShipCannon({"Lightning", ReadLightningDesc, LightningGunFactory, "(UINT)shell_index < _shells.size()",
                          kSizeCannons, kSizeShots, true, false})
{
}

// The template members are defined in this file, so each Desc used by a kind is instantiated here.
template class CFactoryShipCannon<LauncherDescr>;
template class CFactoryShipCannon<LaserDesc>;
template class CFactoryShipCannon<MineDesc>;
template class CFactoryShipCannon<LightningDesc>;
