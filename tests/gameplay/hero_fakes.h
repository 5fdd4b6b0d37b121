// The world and the weapon slots of a hero under test: state the tests set,
// and a list of what the hero asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gameplay/game_hero.h"
#include "gameplay/hero_world.h"

namespace hero_test {

using Calls = std::vector<std::string>;

// FakeWorld answers each IHeroWorld query from a public field that a test sets before driving the
// hero. It records effects either as counters (lives, score, controller position) or as entries in
// string lists, so a test can check both the resulting state and the order of requests. The screen
// is fixed at 800 by 600.
class FakeWorld final : public IHeroWorld {
public:
    unsigned GetTimer() override { return tick; }
    bool IsPaused() override { return paused; }
    bool IsHeroActive() override { return active; }
    bool IsGroundLevel() override { return ground; }
    float GetPlayerRank() override { return rank; }
    int ScreenWidth() override { return 800; }
    int ScreenHeight() override { return 600; }
    // The controller position is stored as ints and converted on read, so the hero sees
    // whole-pixel coordinates. The next read returns whatever SetControllerPosition last wrote.
    float GetControllerX() override { return float(cx); }
    float GetControllerY() override { return float(cy); }
    void SetControllerPosition(int x, int y) override
    {
        cx = x;
        cy = y;
    }
    void LoseLife() override { --lives; }
    void AddLife() override { ++lives; }
    void AddScore(int points) override { score += points; }
    // Besides logging "death", this clears active, so IsHeroActive reports false from then on.
    void OnHeroDeath() override
    {
        calls.push_back("death");
        active = false;
    }
    // Only the explosion's name is logged and its coordinates are dropped, so tests can match
    // "explode <name>" but not where it happened.
    void CreateExplosion(const std::string& name, float, float) override { calls.push_back("explode " + name); }
    // damage is written on every call, whether or not touching is set; only the return value says
    // whether a collision happened.
    bool CollideWithHero(float& damage) override
    {
        damage = touch_damage;
        return touching;
    }
    // Loaded and played samples go to their own lists, not to calls, so sample traffic can be
    // checked without shifting the order of the other requests.
    void LoadSample(const std::string& alias) override { loaded.push_back(alias); }
    void PlaySample(const std::string& alias) override { played.push_back(alias); }

    // Nothing here advances tick, so time only moves when a test changes it.
    unsigned tick = 1;
    bool paused = false;
    bool active = true;
    bool ground = false;
    float rank = 0.0f;
    int cx = 400;
    int cy = 300;
    int lives = 3;
    int score = 0;
    bool touching = false;
    float touch_damage = 0.0f;
    // The gun fakes take a Calls reference, so handing them this list interleaves their entries
    // with the world's in one sequence.
    Calls calls;
    Calls loaded;
    Calls played;
};

// Fire, ResetPowerUp, AddPower, Recharge and HitTest only log to the shared list. type, power and
// battery are state the test sets and the fake reads back.
class FakePrimary final : public IHeroPrimaryGun {
public:
    explicit FakePrimary(Calls& calls) : _calls(calls) {}
    void ResetPowerUp() override { _calls.push_back("primary reset powerup"); }
    void Fire() override { _calls.push_back("primary fire"); }
    // power is a std::map, so operator[] inserts 0 for a type never set, and such a type reports
    // power 0.
    PrimaryCannonType GetPrimaryCannonType() override { return {type, power[type]}; }
    int GetPower(int t) override { return power[t]; }
    // AddPower only logs, for example "power 2 +10", and leaves the map unchanged, so GetPower
    // does not see it. LosePower, by contrast, changes state.
    void AddPower(int t, int amount) override { _calls.push_back("power " + std::to_string(t) + " +" + std::to_string(amount)); }
    // The result is floored at 0: with power[type] = 2 and amount 5, max(0, -3) stores 0.
    void LosePower(int amount) override { power[type] = std::max(0, power[type] - amount); }
    void Recharge(int energy) override { _calls.push_back("recharge " + std::to_string(energy)); }
    int GetBatteryCapacity() override { return 500; }
    int GetBatteryIndex() override { return battery; }
    void SetBattery(int index) override { battery = index; }
    // Logs the test and always reports no hit.
    bool HitTest(float, CPolygon*) override
    {
        _calls.push_back("primary hittest");
        return false;
    }

    int type = 0;
    std::map<int, int> power;
    int battery = 0;

private:
    // A reference to a list owned elsewhere, which must outlive this fake.
    Calls& _calls;
};

// FakeSecondary keeps ammo as real state through GetAmmo and SetAmmo. Reset, Fire, FireSuperShot
// and AddAmmo only log, and HitTest returns whatever absorbs holds.
class FakeSecondary final : public IHeroSecondaryGun {
public:
    explicit FakeSecondary(Calls& calls) : _calls(calls) {}
    void Reset() override { _calls.push_back("secondary reset"); }
    void Fire(float, float) override { _calls.push_back("secondary fire"); }
    void FireSuperShot(int index, float, float) override { _calls.push_back("super " + std::to_string(index)); }
    // Reading a type never set inserts it with 0 ammo.
    int GetAmmo(int t) override { return ammo[t]; }
    void SetAmmo(int t, int count) override { ammo[t] = count; }
    // Unlike SetAmmo, this only logs and leaves ammo unchanged.
    void AddAmmo(int t, int amount) override { _calls.push_back("ammo " + std::to_string(t) + " +" + std::to_string(amount)); }
    bool HitTest(float, CPolygon*) override
    {
        _calls.push_back("secondary hittest");
        // absorbs lets a test choose whether a hit test on the secondary gun reports a hit.
        return absorbs;
    }

    std::map<int, int> ammo;
    bool absorbs = false;

private:
    Calls& _calls;
};

// FakeExtra only logs each request; its hit test always reports no hit.
class FakeExtra final : public IHeroExtraCannon {
public:
    explicit FakeExtra(Calls& calls) : _calls(calls) {}
    void Drop() override { _calls.push_back("extra drop"); }
    void Fire() override { _calls.push_back("extra fire"); }
    bool HitTest(float, CPolygon*) override
    {
        _calls.push_back("extra hittest");
        return false;
    }

private:
    Calls& _calls;
};

} // namespace hero_test
