// One family of weapons of one owner (plasma guns, missiles, chainguns,
// lasers, grenades or lightning): it reads its shells from the shell base,
// turns every shot it is given into a gun of its family, fires all its guns
// together in one direction, runs them every frame and retires them when its
// shots are replaced. Retired guns keep flying, drawing and hitting with the
// bullets they have until the last one is gone.
//
// A shot's speed is turned by 90 degrees minus the angle of the firing
// direction, so the player's direction (0, 1) leaves it as written and the
// direction's x runs mirrored. The angle comes from acos and is not exactly
// 90 for (0, 1); the tiny turn is kept.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_math.h"
#include "weapons/base_cannon.h"
#include "weapons/shot_desc.h"

class CPolygon;
class CXMLFile;
class CXMLNode;
class IShooter;

class CBaseShipCannon {
public:
    explicit CBaseShipCannon(std::string name) : _name(std::move(name)) {}
    virtual ~CBaseShipCannon() = default;
    CBaseShipCannon(const CBaseShipCannon&) = delete;
    CBaseShipCannon& operator=(const CBaseShipCannon&) = delete;

    // False when a control shot's newest bullet is gone (or never flew);
    // the keeper then resets the fire timers of all its kinds.
    virtual bool IsControlShotAlive() { return true; }
    virtual void ResetFireTimers() {}
    // Reads every `shell` child of "//ShellBase/<name>" in document order.
    virtual void LoadShells(int owner, const CXMLFile& file);
    // Drops the shots and guns; retired guns and control shots stay.
    virtual void Clear();
    virtual int GetShellCount() const = 0;
    // Retires the guns that still have bullets in flight, drops the rest.
    virtual void ResetShots();
    // A gun for the shot (refused, with a log line, when its shell does not exist).
    virtual void AddShot(const PGShotDesc& shot);
    // Every gun that its interval allows fires; true when any did.
    virtual bool Fire(float x, float y, const CVector& direction);
    virtual void UpdateAll();
    virtual void ClearBullets();
    void RestartFireClocks();
    // Intervals follow the shots' `frequency`: halved (remainder dropped)
    // while rapid fire is on. Guns added later get the same.
    virtual void SetRapidFire(bool on);
    virtual bool HitTest(float damage, const CPolygon* polygon);
    virtual void Pause();
    virtual void Resume();
    virtual void SetShooter(IShooter* shooter);
    virtual void OnShooterDie(IShooter* shooter);

    const std::string& GetName() const { return _name; }
    int GetOwner() const { return _owner; }
    size_t GetGunCount() const { return _cannons.size(); }
    size_t GetDyingGunCount() const { return _dying.size(); }
    // The gun of shot g (null past the end).
    IBaseCannon* GetGun(size_t g) const { return g < _cannons.size() ? _cannons[g].get() : nullptr; }

    // The speed of a shot fired in the direction: (vx, vy) turned by 90
    // degrees minus the direction's angle.
    static CVector TurnShot(float vx, float vy, const CVector& direction);

protected:
    virtual std::shared_ptr<IBaseCannon> CreateGun(int shell_index) = 0;
    virtual void ReadShell(const CXMLNode& /*shell*/) {}
    virtual bool ApplyShot(int g, float x, float y, const CVector& speed) = 0;
    // Logs the gun-index checks every kind makes before firing gun g.
    bool CheckGunIndex(int g, const char* cannons_text, const char* shots_text) const;
    // Active guns first, then the retired ones.
    template <typename F>
    void ForEveryGun(F f)
    {
        for (auto& gun : _cannons) {
            f(*gun);
        }
        for (auto& gun : _dying) {
            f(*gun);
        }
    }
    int IntervalOf(const PGShotDesc& shot) const { return _rapid_fire ? shot.frequency / 2 : shot.frequency; }

    int _owner = 0;
    std::string _name;
    std::vector<PGShotDesc> _shots;
    std::vector<std::shared_ptr<IBaseCannon>> _cannons;
    std::vector<std::shared_ptr<IBaseCannon>> _dying;
    // Gun index -> serial of the newest bullet of that control shot (0: none yet).
    std::map<int, uint64_t> _control_shots;
    bool _rapid_fire = false;
};
