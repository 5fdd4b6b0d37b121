// Adapters between the game's parts and the weapons.
#include "gameplay/game_weapon_parts.h"

#include "engine/engine_helpers.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/game_parts.h"
#include "weapons/explosion_manager.h"
#include "weapons/extra_cannon.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"
#include "weapons/primary_cannon.h"
#include "weapons/secondary_cannon.h"
#include "weapons/shooter.h"
#include "weapons/ship_gun_factories.h"

namespace {

// Adapts CPrimaryCannon to the hero's primary slot. Each override passes straight to the owned
// cannon, so the slot keeps no state of its own.
class CHeroPrimary final : public IHeroPrimaryGun {
public:
    // Splits the PrimaryCannonType into the separate type and power arguments that the cannon's
    // Init takes.
    void Init(const PrimaryCannonType& type) override { _gun.Init(type.type, type.power); }
    void Reset() override { _gun.Reset(); }
    void RestartFireClocks() override { _gun.RestartFireClocks(); }
    void ResetPowerUp() override { _gun.ResetPowerUp(); }
    void Fire() override { _gun.Fire(); }
    void Update() override { _gun.Update(); }
    void Pause() override { _gun.Pause(); }
    void Resume() override { _gun.Resume(); }
    void SetRapidFire(bool on) override { _gun.SetRapidFire(on); }
    PrimaryCannonType GetPrimaryCannonType() override { return _gun.GetPrimaryCannonType(); }
    void SetPowerUp(int type, int level) override { _gun.SetPowerUp(type, level); }
    int GetPower(int type) override { return _gun.GetPower(type); }
    void AddPower(int type, int amount) override { _gun.AddPower(type, amount); }
    void LosePower(int amount) override { _gun.LosePower(amount); }
    void Recharge(int energy) override { _gun.Recharge(energy); }
    int GetBatteryCapacity() override { return _gun.GetBatteryCapacity(); }
    // The slot's battery reading is the cannon's current energy, read through GetEnergy.
    int GetBattery() override { return _gun.GetEnergy(); }
    int GetBatteryIndex() override { return _gun.GetBatteryIndex(); }
    void SetBattery(int index) override { _gun.SetBattery(index); }
    // True when one of this gun's own bullets took the shot, judged by the cannon.
    bool HitTest(float damage, CPolygon* shape) override { return _gun.HitTest(damage, shape); }

private:
    // Held by value, so the cannon lives and dies with the adapter. MakeHeroWeapons hands the
    // adapter to the hero through HeroWeapons.
    CPrimaryCannon _gun;
};

// Adapts CSecondaryCannon to the hero's secondary slot, forwarding each call unchanged.
class CHeroSecondary final : public IHeroSecondaryGun {
public:
    void Init() override { _gun.Init(); }
    void Reset() override { _gun.Reset(); }
    void RestartFireClocks() override { _gun.RestartFireClocks(); }
    void ClearBullets() override { _gun.ClearBullets(); }
    void Fire(float x, float y) override { _gun.Fire(x, y); }
    void FireSuperShot(int index, float x, float y) override { _gun.FireSuperShot(index, x, y); }
    void Update() override { _gun.Update(); }
    void Pause() override { _gun.Pause(); }
    void Resume() override { _gun.Resume(); }
    int GetTypeCount() override { return _gun.GetTypeCount(); }
    // The selected type is whatever the cannon's GetType reports.
    int GetSelectedType() override { return _gun.GetType(); }
    void SelectType(int type) override { _gun.SelectType(type); }
    void SelectNextType() override { _gun.SelectNextType(); }
    void SelectPrevType() override { _gun.SelectPrevType(); }
    int GetFirstTypeWithAmmo() override { return _gun.GetFirstTypeWithAmmo(); }
    int GetAmmo(int type) override { return _gun.GetAmmo(type); }
    void SetAmmo(int type, int count) override { _gun.SetAmmo(type, count); }
    void AddAmmo(int type, int amount) override { _gun.AddAmmo(type, amount); }
    bool HitTest(float damage, CPolygon* shape) override { return _gun.HitTest(damage, shape); }

private:
    CSecondaryCannon _gun;
};

// Adapts CExtraCannon to the hero's extra slot, forwarding each call unchanged.
class CHeroExtra final : public IHeroExtraCannon {
public:
    void Init(int type) override { _gun.Init(type); }
    void Reset() override { _gun.Reset(); }
    void RestartFireClocks() override { _gun.RestartFireClocks(); }
    void Drop() override { _gun.Drop(); }
    void SetType(int type) override { _gun.SetType(type); }
    void SetPosition(float x, float y) override { _gun.SetPosition(x, y); }
    void Fire() override { _gun.Fire(); }
    void Update() override { _gun.Update(); }
    void Pause() override { _gun.Pause(); }
    void Resume() override { _gun.Resume(); }
    bool HitTest(float damage, CPolygon* shape) override { return _gun.HitTest(damage, shape); }

private:
    CExtraCannon _gun;
};

// One explosion manager per level, made at its start and dropped at its end.
class CLevelExplosions final : public IExplosionsKeeper {
public:
    // Acquire and Release pass through to the explosion module's global manager functions, so the
    // level's manager is the module's one global instance.
    explosion::IExplosionManager* Acquire() override { return explosion::GetExplosionManager(); }
    void Release() override { explosion::ReleaseExplosionManager(); }
    void Update() override
    {
        // Between levels there may be no manager, so the null check turns the per-frame Update
        // into a no-op there.
        if (explosion::IExplosionManager* manager = explosion::GetExplosionManager())
            manager->Update();
    }
};

// The running level's manager, whichever it is; between levels there is none.
class CCurrentExplosions final : public explosion::IExplosionManager {
public:
    // The game must outlive this object. The manager is looked up on every call instead of being
    // cached, because each level brings a different one.
    explicit CCurrentExplosions(c3DGame& game) : _game(game) {}
    void Clear() override
    {
        // Like every method here, this does nothing when the game currently has no manager.
        if (auto* m = _game.GetExplosionManager())
            m->Clear();
    }
    void CreateExplosion(const char* alias, float x, float y) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->CreateExplosion(alias, x, y);
    }
    void Update() override
    {
        if (auto* m = _game.GetExplosionManager())
            m->Update();
    }
    explosion::EmitterId AddEmitter(const char* name, float x, float y) override
    {
        auto* m = _game.GetExplosionManager();
        // With no manager the caller gets kNoEmitter, not an id from a previous level's manager.
        return m ? m->AddEmitter(name, x, y) : explosion::kNoEmitter;
    }
    void SetEmitterPos(explosion::EmitterId id, float x, float y) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->SetEmitterPos(id, x, y);
    }
    void MoveEmitter(explosion::EmitterId id, float dx, float dy) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->MoveEmitter(id, dx, dy);
    }
    bool GetEmitterPos(explosion::EmitterId id, float& x, float& y) override
    {
        auto* m = _game.GetExplosionManager();
        // False with no manager, and x and y are then left untouched.
        return m && m->GetEmitterPos(id, x, y);
    }
    bool EmitterExists(explosion::EmitterId id) override
    {
        auto* m = _game.GetExplosionManager();
        return m && m->EmitterExists(id);
    }
    void RemoveEmitter(explosion::EmitterId id) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->RemoveEmitter(id);
    }
    void RenderEmitters(const std::vector<explosion::EmitterId>& ids) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->RenderEmitters(ids);
    }
    void RenderEmitter(explosion::EmitterId id) override
    {
        if (auto* m = _game.GetExplosionManager())
            m->RenderEmitter(id);
    }
    bool IsLentHere(explosion::EmitterId id) const override
    {
        auto* m = _game.GetExplosionManager();
        // With no manager, no emitter counts as lent here.
        return m && m->IsLentHere(id);
    }

private:
    c3DGame& _game;
};

// One object plays every part of the weapons' view of the game: clock, random generator, hero
// target, statistics, player ship, player game and shooter. Building it publishes itself through
// SetGameLinks and SetPlayerLinks; destroying it clears both, so the weapons see the game only
// while this object exists.
class CGameWeaponLinks final : public CWeaponLinks,
                               IGameClock,
                               IGameRandom,
                               IHeroTarget,
                               IGameStats,
                               IPlayerShip,
                               IPlayerGame,
                               IShooter {
public:
    explicit CGameWeaponLinks(c3DGame& game) : _game(game), _explosions(game)
    {
        // The enemies field is not set here; the code that brings in the enemies fills it in on
        // top of these links.
        GameLinks links;
        links.clock = this;
        links.random = this;
        links.hero = this;
        links.stats = this;
        links.explosions = &_explosions;
        // The playfield edges are copied once, at construction, from the globals g_PlayfieldLeft
        // and g_PlayfieldRight and converted to float.
        links.playfield.left = float(g_PlayfieldLeft);
        links.playfield.right = float(g_PlayfieldRight);
        SetGameLinks(links);
        // This same object fills both members of the player links.
        SetPlayerLinks({this, this});
    }
    ~CGameWeaponLinks() override
    {
        // Links are cut in the reverse order they were set, before any member is destroyed, so no
        // weapon is left holding a pointer to _explosions.
        SetPlayerLinks({});
        SetGameLinks({});
    }

    // Until this is called, _hero is null and the hero queries answer as if there were no ship:
    // CanBeHit and HitTest return false, and the centre is (0, 0).
    void SetHero(CGameHero* hero) { _hero = hero; }

    // IGameClock
    uint32_t GetTimer() const override { return _game.GetTimer(); }
    bool IsPaused() const override { return _game.IsPaused(); }
    // IGameRandom
    int Rand() override { return GameRandom().Rand(); }
    // Rand and Seed both go through GameRandom(), so the weapons' draws come from the game's own
    // sequence, and seeding here reseeds it.
    void Seed(uint32_t seed) override { GameRandom().Srand(seed); }
    // IHeroTarget
    bool CanBeHit() const override { return _hero != nullptr && _hero->CanBeHit(); }
    // The hero brings the shot's polygon up to date before testing it.
    bool HitTest(float damage, const CPolygon* polygon) override
    {
        // The const_cast exists because the hero's HitTest takes a mutable polygon, which it
        // updates before testing.
        return _hero != nullptr && _hero->HitTest(damage, const_cast<CPolygon*>(polygon));
    }
    // IGameStats
    void AddHits(int count) override { _game.AddHits(count); }
    // IPlayerShip and IShooter: the ship's centre is where its shots start.
    float GetCenterX() const override { return _hero != nullptr ? _hero->GetCenterX() : 0.0f; }
    // With no hero set, a shot would start at (0, 0).
    float GetCenterY() const override { return _hero != nullptr ? _hero->GetCenterY() : 0.0f; }
    // The ship's shooter is this same object, whose GetX and GetY return the ship's centre.
    IShooter* GetShooter() override { return this; }
    float GetX() const override { return GetCenterX(); }
    float GetY() const override { return GetCenterY(); }
    // IPlayerGame
    void AddShots(int count) override { _game.AddShots(count); }
    bool IsDemo() const override { return _game.IsDemo(); }

private:
    c3DGame& _game;
    CGameHero* _hero = nullptr;
    // Declared after _game, so it is built after the game reference is bound. links.explosions
    // points at this member.
    CCurrentExplosions _explosions;
};

} // namespace

// Each call builds a fresh set of the three adapters.
HeroWeapons MakeHeroWeapons()
{
    HeroWeapons weapons;
    weapons.primary = std::make_unique<CHeroPrimary>();
    weapons.secondary = std::make_unique<CHeroSecondary>();
    weapons.extra = std::make_unique<CHeroExtra>();
    return weapons;
}

std::unique_ptr<CWeaponLinks> AddArmedPlayerParts(c3DGame& game, GameParts& parts,
                                                  std::shared_ptr<IGameInputDevices> devices)
{
    // The ship guns are registered before any slot or cannon is made.
    RegisterShipGuns();
    parts.explosions = std::make_unique<CLevelExplosions>();
    // The links exist before AddPlayerParts builds the hero, so the slots made during that build
    // can already reach the game. The hero queries still answer "no ship" until SetHero runs on
    // the next line.
    auto links = std::make_unique<CGameWeaponLinks>(game);
    // The caller must keep the returned links alive as long as the weapons run. Dropping them
    // unlinks the weapons from the game.
    links->SetHero(AddPlayerParts(game, parts, MakeHeroWeapons(), std::move(devices)));
    return links;
}
