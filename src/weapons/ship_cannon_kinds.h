// The five kinds beyond the plasma gun. The chaingun fires its own guns
// (CKosilkaCannon); the missile launcher, laser, grenade thrower and
// lightning fire guns made by the factories registered in ship_gun.h, which
// they know only as IShipGun. Every kind reads its own shell record.
#pragma once

#include <vector>

#include "weapons/base_ship_cannon.h"
#include "weapons/kosilka_cannon.h"
#include "weapons/ship_gun.h"
#include "weapons/ship_shells.h"

class CGazonoKosilka : public CBaseShipCannon {
public:
    CGazonoKosilka() : CBaseShipCannon("Chaingun") {}
    int GetShellCount() const override { return int(_shells.size()); }
    const std::vector<KosilkaDesc>& GetShells() const { return _shells; }

protected:
    std::shared_ptr<IBaseCannon> CreateGun(int shell_index) override;
    void ReadShell(const CXMLNode& shell) override;
    bool ApplyShot(int g, float x, float y, const CVector& speed) override;

private:
    std::vector<KosilkaDesc> _shells;
};

// A kind whose guns come from a registered factory.
template <typename Desc>
class CFactoryShipCannon : public CBaseShipCannon {
public:
    using Reader = void (*)(const CXMLNode&, Desc&);
    using Factory = const ShipGunFactory<Desc>& (*)();

    struct Traits {
        const char* name;
        Reader read;
        Factory factory;
        // Texts of the index checks; null where the kind does not check.
        const char* shell_check;
        const char* cannons_check;
        const char* shots_check;
        bool checks_class;
        bool uses_accel;
    };

    explicit CFactoryShipCannon(const Traits& traits) : CBaseShipCannon(traits.name), _traits(traits) {}
    int GetShellCount() const override { return int(_shells.size()); }
    const std::vector<Desc>& GetShells() const { return _shells; }

protected:
    std::shared_ptr<IBaseCannon> CreateGun(int shell_index) override;
    void ReadShell(const CXMLNode& shell) override;
    bool ApplyShot(int g, float x, float y, const CVector& speed) override;

private:
    Traits _traits;
    std::vector<Desc> _shells;
};

class CMissileLauncher : public CFactoryShipCannon<LauncherDescr> {
public:
    CMissileLauncher();
};

class CLaser : public CFactoryShipCannon<LaserDesc> {
public:
    CLaser();
};

class CGrenadeThrower : public CFactoryShipCannon<MineDesc> {
public:
    CGrenadeThrower();
};

class CLightning : public CFactoryShipCannon<LightningDesc> {
public:
    CLightning();
};
