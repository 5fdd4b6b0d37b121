// The single entry to the weapons of one owner (0 the player, 1 an enemy):
// one object of each ship cannon kind in use, created on the first shot of
// that kind, and every request forwarded to all of them. Kinds are indexed
// 0 plasma, 1 missiles, 2 chaingun, 3 laser, 4 grenades, 5 lightning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_math.h"
#include "weapons/base_ship_cannon.h"
#include "weapons/shot_desc.h"

class CPolygon;
class IShooter;

inline constexpr const char* kShellBaseFile = "Settings\\ShellBase.xml";
inline constexpr int kShipCannonKinds = 6;

class CShipCannonKeeper {
public:
    // Six empty entries; kinds made later read their shells from the file.
    void Init(int owner, std::string shell_base = kShellBaseFile);
    // A new kind with its shells loaded; empty (and logged) for an unknown kind.
    std::shared_ptr<CBaseShipCannon> CreateCannon(int kind);
    void AddShot(int kind, const PGShotDesc& shot);
    // Every existing kind is asked; true when any fired.
    bool Fire(float x, float y, const CVector& direction);
    // Every kind's frame; when some control shot is gone, every kind's fire
    // timers are reset.
    void Update();
    bool HitTest(float damage, const CPolygon* polygon);
    void SetShooter(int kind, IShooter* shooter);
    void OnShooterDie(int kind, IShooter* shooter);
    void ClearBullets();
    // Every gun's next shot waits its interval from the current tick.
    void RestartFireClocks();
    // Kinds created later start with the same setting.
    void SetRapidFire(bool on);
    void ResetShots();
    void Pause();
    void Resume();
    // Releases every kind; the keeper has no entries until Init.
    void Clear();
    int GetCount() const { return int(_kinds.size()); }
    // The kind's object (null when not created or out of range).
    CBaseShipCannon* GetKind(int kind) const;

private:
    bool IsKind(int kind) const { return unsigned(kind) < _kinds.size(); }
    template <typename F>
    void ForEachKind(F f)
    {
        for (auto& kind : _kinds) {
            if (kind) {
                f(*kind);
            }
        }
    }

    int _owner = 0;
    std::string _shell_base = kShellBaseFile;
    std::vector<std::shared_ptr<CBaseShipCannon>> _kinds;
    bool _rapid_fire = false;
};
