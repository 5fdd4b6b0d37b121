// The bonuses of a level: those on the screen, in drop order, and the
// running timed effects. Picking a bonus up plays its sample, asks the HUD
// pager for its information page and starts its effect.
//
// Effects by type: 1..4 primary gun power, 10..22 secondary ammunition, 30
// an extra life, 31 score, 32..35 armour and battery, 44 and 46 super shots
// (all carried out by the hero); 41 shield, 42 slow enemies and 43 extra
// cannon are timed. A timed effect has three phases: 0 start, 1 ending soon
// (when a fifth of its duration, truncated, is left), 2 end (the tick after
// its end tick). Picking up the same type again extends it by its full
// active time and starts it again. Type 6 is never on screen: it drops as a
// primary power-up (1) until the gun reaches the level's highest power-up
// level, and as score (31) from then on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/bonus.h"
#include "gameplay/game_world_parts.h"

class CBonusDescTable;
class IBonusWorld;

class CBonusContainer final : public IGameBonuses {
public:
    static constexpr int kShield = 41;
    static constexpr int kSlowMode = 42;
    static constexpr int kExtraCannon = 43;
    static constexpr int kGunOrScore = 6;
    static constexpr const char* kBonusesFile = "Settings\\Bonuses.xml";
    static constexpr const char* kCurveFile = "Curves\\cv_bonus.xml";

    struct TimerDescr {
        bool running = true;
        int type = 0;
        uint32_t end_tick = 0;
        uint32_t duration = 0;
    };

    CBonusContainer(CBonusDescTable& table, std::shared_ptr<IBonusWorld> world);
    ~CBonusContainer() override;

    void Init() override;
    void Clear() override;
    void Update() override;
    void RenderAll() override;
    int GetCount() override { return int(pBonus.size()); }
    void PauseAll() override;
    void ResumeAll() override;
    void Activate(int type, bool from_pick_up) override;
    void Add(float x, float y, int type) override;
    // A timed effect of the type runs; during its last fifth only on ticks
    // with tick % 20 < 10, so its indicator blinks.
    bool IsEffectActive(int type) override;
    bool Remove(unsigned n);
    void OnEffect(int type, unsigned phase);

    const std::vector<std::shared_ptr<CBonus>>& GetBonuses() const { return pBonus; }
    const std::vector<TimerDescr>& GetTimers() const { return _timers; }

private:
    std::vector<std::shared_ptr<CBonus>> pBonus;
    std::vector<TimerDescr> _timers;
    CBonusDescTable& _table;
    std::shared_ptr<IBonusWorld> _world_owner;
    IBonusWorld& _world;
};
