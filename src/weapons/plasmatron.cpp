// The plasma kind and its serial-numbered bullets.
#include "weapons/plasmatron.h"

#include "engine/log_file.h"

namespace {
// Shared by every plasma gun in the process and started at 1, so a serial of 0 can mean "no
// bullet".
uint64_t g_next_serial = 1;
}

CParticle* CPlasmaCannon::NewParticle()
{
    // Health, damage and serial are set before ownership moves to PushParticle; the raw pointer is
    // kept for the caller.
    auto bullet = std::make_unique<CSerialBullet>();
    bullet->_health = _desc.health;
    bullet->_damage = _desc.damage;
    bullet->_serial = g_next_serial++;
    CSerialBullet* p = bullet.get();
    PushParticle(std::move(bullet));
    return p;
}

uint64_t CPlasmaCannon::NewestSerial()
{
    const unsigned count = getParticleCount();
    // The last particle is taken as the newest. Without particles, or when it is not a serial
    // bullet, the result is 0.
    const auto* bullet = count == 0 ? nullptr : dynamic_cast<CSerialBullet*>(GetParticle(count - 1));
    return bullet == nullptr ? 0 : bullet->_serial;
}

bool CPlasmaCannon::HasBullet(uint64_t serial)
{
    // This is a linear scan. A serial is never reused, so a removed bullet whose storage now holds
    // a new one no longer matches.
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        const auto* bullet = dynamic_cast<CSerialBullet*>(GetParticle(i));
        if (bullet != nullptr && bullet->_serial == serial) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<IBaseCannon> CPlasmatron::CreateGun(int shell_index)
{
    auto gun = std::make_shared<CPlasmaCannon>();
    gun->Init(_shells[size_t(shell_index)], _owner);
    return gun;
}

void CPlasmatron::ReadShell(const CXMLNode& shell)
{
    ShellDesc desc;
    ReadShellDescEx(shell, desc);
    _shells.push_back(desc);
}

bool CPlasmatron::ApplyShot(int g, float x, float y, const CVector& speed)
{
    if (!CheckGunIndex(g, "(UINT)cannon_index < _cannons.size()", "(UINT)cannon_index < _shots.size()")) {
        return false;
    }
    const PGShotDesc& shot = _shots[size_t(g)];
    if (!::LogAssertCheck(unsigned(shot.shell_index) < _shells.size(),
                         "(UINT)_shots[cannon_index].shell_index < _shells.size()", __FILE__, __LINE__)) {
        return false;
    }
    auto* gun = dynamic_cast<CPlasmaCannon*>(_cannons[size_t(g)].get());
    if (!::LogAssertCheck(gun != nullptr, "cannon != NULL", __FILE__, __LINE__)) {
        return false;
    }
    const ShellDesc& shell = _shells[size_t(shot.shell_index)];
    // The shot's offset moves the firing point: x 100 with dis_x 8 fires from 108.
    if (!gun->Shoot(x + shot.dis_x, y + shot.dis_y, speed.x, speed.y, shot.accel_x, shot.accel_y,
                    shell.rotate_speed, shell.ttl)) {
        return false;
    }
    // find never inserts, so only guns already registered as control shots record the serial of
    // the bullet just fired.
    const auto control = _control_shots.find(g);
    if (control != _control_shots.end()) {
        control->second = gun->NewestSerial();
    }
    return true;
}

bool CPlasmatron::IsControlShotAlive()
{
    // With no control shot, firing is never held back.
    if (_control_shots.empty()) {
        return true;
    }
    for (const auto& [g, serial] : _control_shots) {
        if (!::LogAssertCheck(unsigned(g) < _cannons.size(), "pos->first < _cannons.size()", __FILE__, __LINE__)) {
            continue;
        }
        auto* gun = dynamic_cast<CPlasmaCannon*>(_cannons[size_t(g)].get());
        // A serial of 0 (nothing fired yet) counts as gone. One surviving control bullet among
        // several is enough to return true.
        if (serial != 0 && gun != nullptr && gun->HasBullet(serial)) {
            return true;
        }
    }
    return false;
}

void CPlasmatron::ResetFireTimers()
{
    for (auto& cannon : _cannons) {
        auto* gun = dynamic_cast<CCannon*>(cannon.get());
        if (::LogAssertCheck(gun != nullptr, "cannon != NULL", __FILE__, __LINE__)) {
            gun->ResetFireTimer();
        }
    }
}
