// The plasma kind: basic guns (CCannon) of ShellDesc shells. A shot marked
// as the control shot lets the kind's guns fire again as soon as its newest
// bullet is gone (hit, off the playfield or expired) or before it first
// flew; while it flies, the guns keep their intervals. The newest bullet is
// recognised by a serial number, since a new bullet may take the storage of
// a removed one.
#pragma once

#include <cstdint>
#include <vector>

#include "weapons/base_ship_cannon.h"
#include "weapons/cannon.h"

// A plasma bullet with its serial number, unique in the process (from 1).
class CSerialBullet : public CCannonBullet {
public:
    uint64_t _serial = 0;
};

// The plasma kind's gun: a basic gun whose bullets carry serial numbers.
class CPlasmaCannon : public CCannon {
public:
    CParticle* NewParticle() override;
    // Serial of the newest bullet; 0 without bullets.
    uint64_t NewestSerial();
    bool HasBullet(uint64_t serial);
};

class CPlasmatron : public CBaseShipCannon {
public:
    CPlasmatron() : CBaseShipCannon("Plasmatron") {}

    bool IsControlShotAlive() override;
    void ResetFireTimers() override;
    int GetShellCount() const override { return int(_shells.size()); }
    const std::vector<ShellDesc>& GetShells() const { return _shells; }

protected:
    std::shared_ptr<IBaseCannon> CreateGun(int shell_index) override;
    void ReadShell(const CXMLNode& shell) override;
    bool ApplyShot(int g, float x, float y, const CVector& speed) override;

private:
    std::vector<ShellDesc> _shells;
};
