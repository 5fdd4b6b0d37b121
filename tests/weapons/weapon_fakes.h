// Small fakes of the game that the weapons reach through their links: a
// clock the test steps, the game generator, the hero and the enemies as
// targets that record what hit them, the statistics, an explosion manager
// and a sound keeper that write down what they were asked. WeaponRig plugs
// them in over a recording device and unplugs them afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/crt_random.h"
#include "sprites/polygon.h"
#include "sprites/recording_rig.h"
#include "support/silent_sound_keeper.h"
#include "support/xml_text.h"
#include "weapons/explosion_manager.h"
#include "weapons/game_links.h"

struct FakeClock : IGameClock {
    uint32_t GetTimer() const override { return tick; }
    bool IsPaused() const override { return paused; }
    uint32_t tick = 1000;
    bool paused = false;
};

struct FakeRandom : IGameRandom {
    int Rand() override { return platform::CrtRand(); }
    void Seed(uint32_t seed) override
    {
        seeds.push_back(seed);
        platform::CrtSrand(seed);
    }
    std::vector<uint32_t> seeds;
};

// A target box: whatever polygon meets it is a hit, and each hit's damage is noted.
struct FakeTargets : IHeroTarget, IEnemyTargets {
    bool CanBeHit() const override { return can_be_hit; }
    bool HitTest(float damage, const CPolygon* polygon) override { return Hit(damage, polygon); }
    bool HitUnits(float damage, const CPolygon* polygon) override { return Hit(damage, polygon); }

    bool Hit(float damage, const CPolygon* polygon)
    {
        if (polygon == nullptr || !box.Intersects(*polygon)) {
            return false;
        }
        damages.push_back(damage);
        return true;
    }
    // Places the target box (screen pixels).
    void PlaceBox(float left, float top, float right, float bottom)
    {
        box.SetVertices({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    }

    bool can_be_hit = true;
    CPolygon box;
    std::vector<float> damages;
};

struct FakeStats : IGameStats {
    void AddHits(int count) override { hits += count; }
    int hits = 0;
};

struct ExplosionCall {
    std::string alias;
    float x;
    float y;
};

struct FakeExplosions : explosion::IExplosionManager {
    void Clear() override {}
    void CreateExplosion(const char* alias, float x, float y) override
    {
        if (*alias != '\0') {
            calls.push_back({alias, x, y});
        }
    }
    void Update() override {}
    explosion::EmitterId AddEmitter(const char*, float x, float y) override
    {
        positions.push_back({x, y});
        live.push_back(true);
        return explosion::EmitterId(positions.size() - 1);
    }
    void SetEmitterPos(explosion::EmitterId id, float x, float y) override { positions.at(id) = {x, y}; }
    void MoveEmitter(explosion::EmitterId, float, float) override {}
    bool GetEmitterPos(explosion::EmitterId, float&, float&) override { return false; }
    bool EmitterExists(explosion::EmitterId id) override { return id < live.size() && live[id]; }
    void RemoveEmitter(explosion::EmitterId id) override { live.at(id) = false; }
    void RenderEmitters(const std::vector<explosion::EmitterId>& ids) override { rendered.push_back(ids); }
    void RenderEmitter(explosion::EmitterId) override {}
    bool IsLentHere(explosion::EmitterId id) const override { return id < live.size(); }

    std::vector<ExplosionCall> calls;
    std::vector<CVector> positions;
    std::vector<bool> live;
    std::vector<std::vector<explosion::EmitterId>> rendered;
};

class SampleJournal final : public SilentSoundKeeper {
public:
    bool LoadSample(const std::string& alias) override { return Note("load " + alias); }
    SoundChannel PlaySample(const std::string& alias) override { return Note("play " + alias) ? 1 : 0; }

    std::vector<std::string> journal;

private:
    bool Note(std::string what)
    {
        journal.push_back(std::move(what));
        return true;
    }
};

class WeaponRig : public RecordingRig {
protected:
    WeaponRig()
    {
        _links.clock = &clock;
        _links.random = &random;
        _links.hero = &hero;
        _links.enemies = &enemies;
        _links.stats = &stats;
        _links.explosions = &explosions;
        _links.sounds = &sounds;
        SetGameLinks(_links);
        platform::CrtSrand(1);
    }
    ~WeaponRig() override { SetGameLinks(GameLinks{}); }

    // Points the enemies link elsewhere (null: no enemies).
    void UseEnemies(IEnemyTargets* targets)
    {
        _links.enemies = targets;
        SetGameLinks(_links);
    }
    // Points the explosion link at another manager (null: none).
    void UseExplosions(explosion::IExplosionManager* manager)
    {
        _links.explosions = manager;
        SetGameLinks(_links);
    }

    static std::string SquareTexture() { return Texture("Textures/Common/square.tga"); }

    FakeClock clock;
    FakeRandom random;
    FakeTargets hero;
    FakeTargets enemies;
    FakeStats stats;
    FakeExplosions explosions;
    SampleJournal sounds;

private:
    GameLinks _links;
};
