// The player's ship. It follows the ship controller with an eased motion
// inside its constraint rectangle, banks while it moves sideways, carries the
// three weapon slots, takes hits by one of two damage models and dies,
// explodes and comes back below the screen.
//
// Settings\Hero.xml:
//   <Hero damage_model="USE_ARMOUR">            (or USE_PG_ENERGY)
//     <Sprites>
//       <Ship><graphics .../></Ship>           banking frames, level flight in the middle
//       <Shield rotate_speed="1.5"><graphics .../></Shield>   as many frames as the ship
//       <BackFire><graphics .../></BackFire>   one flame, used twice
//     </Sprites>
//     <Samples on_hit="hero_hit" on_die="hero_die"/>
//     <Movement constraint_rect="left top right bottom"/>
//   </Hero>
// With USE_ARMOUR hits cost armour and the ship dies at 0; with USE_PG_ENERGY
// hits drain the primary gun's power and a hit at power 0 kills.
#pragma once

#include <memory>
#include <string>

#include "engine/base_graphics.h"
#include "engine/game_math.h"
#include "gameplay/game_world_parts.h"
#include "gameplay/hero_armour.h"
#include "gameplay/hero_back_fire.h"
#include "gameplay/hero_commands.h"
#include "gameplay/hero_shield.h"
#include "gameplay/hero_weapons.h"
#include "sprites/2d_object.h"

class IHeroWorld;
class CPolygon;

struct HeroWeapons {
    std::unique_ptr<IHeroPrimaryGun> primary;
    std::unique_ptr<IHeroSecondaryGun> secondary;
    std::unique_ptr<IHeroExtraCannon> extra;
};

class CGameHero final : public IGameHero, public IHeroCommands {
public:
    enum DamageModel { USE_ARMOUR = 0, USE_PG_ENERGY = 1 };
    // Ticks of blinking invulnerability after a level start or a death.
    static constexpr unsigned kInvulnerableTicks = 250;
    // The target moves this much per pixel of controller displacement.
    static constexpr float kSteering = 1.7f;

    // Empty weapon slots get the do-nothing defaults.
    CGameHero(std::shared_ptr<IHeroWorld> world, HeroWeapons weapons = {},
              std::string hero_file = "Settings\\Hero.xml", std::string armour_file = "Settings\\Armour.xml");
    ~CGameHero() override;

    // IGameHero
    void Init() override;
    void Reset() override;
    void Update() override;
    void Pause() override;
    void Resume() override;
    void CenterController() override;
    PrimaryCannonType GetPrimaryCannonType() override;
    void SetPrimaryCannonType(int type, int power) override;
    int GetSelectedSecondary() override;
    void SelectSecondary(int n) override;
    int GetSecondaryAmmo(int n) override;
    void SetSecondaryAmmo(int n, int count) override;
    void ResetSecondary() override;

    // IHeroCommands
    void FirePrimary() override;
    void FireSecondary() override;
    void NextSecondary() override;
    void PrevSecondary() override;
    int GetSecondaryCount() override;
    void SetGodMode(bool on) override { _god_mode = on; }

    void SetPosition(float x, float y);
    float GetX() const { return _x; }
    float GetY() const { return _y; }
    float GetCenterX() const;
    float GetCenterY() const;
    C2DObject* GetObject() { return _ship.get(); }
    bool CanBeHit();
    // True when the shot hit the ship (shielded or not) or one of the hero's
    // killable bullets.
    bool HitTest(float damage, CPolygon* shape);
    void TakeDamage(float damage);
    void Die();
    void FireSuperShot(int index);
    void ApplyBonus(unsigned type, int amount);
    void SetShield(bool on);
    void StartShieldBlink();
    bool IsShieldActive() const { return _shield.IsActive(); }
    void SetExtraCannon(int type);
    void SetRapidFire(bool on);
    int GetPrimaryEnergy(int type);
    int GetMinPower(int type);
    int GetMaxPower(int type);
    int GetBattery();
    int GetBatteryCapacity();
    int GetArmour() const { return _armour.GetValue(); }
    CHeroArmour& Armour() { return _armour; }
    int GetDamageModel() const { return _damage_model; }
    void SetDamageModel(int model) { _damage_model = model; }
    bool IsInvulnerable() const { return _invulnerable; }
    bool IsVisible() const { return _visible; }
    FLOAT_RECT GetConstraintRect() const { return _constraint; }

private:
    // The tint after a surviving hit: red, with green and blue climbing back.
    struct HitFlash {
        bool active = false;
        int value = 0;
        int step = 4;
        int start = 0;
    };

    // The ship's size from its description. The sprite's own rectangle picks
    // up rounding as it moves, and a replayed level must see the same sizes.
    float ShipWidth() const { return float(_ship_graphics.width); }
    float ShipHeight() const { return float(_ship_graphics.height); }
    void ReadDescription();
    void Move();
    void Bank();
    void AdvanceHitFlash();
    // Below the screen, in the middle of the playfield.
    void PlaceBelowScreen();

    std::shared_ptr<IHeroWorld> _world_owner;
    IHeroWorld& _world;
    std::string _hero_file;
    CHeroShield _shield;
    CHeroBackFire _backfire;
    std::shared_ptr<C2DObject> _ship;
    HitFlash _flash;
    float _x = 0.0f;
    float _y = 0.0f;
    float _target_x = 0.0f;
    float _target_y = 0.0f;
    bool _rapid_fire = false;
    bool _god_mode = false;
    bool _respawn_pending = false;
    CHeroArmour _armour;
    bool _invulnerable = false;
    unsigned _invulnerable_since = 0;
    bool _visible = true;
    BaseGraphics _ship_graphics;
    std::string _hit_sample;
    std::string _death_sample;
    FLOAT_RECT _constraint;
    int _damage_model = USE_ARMOUR;
    HeroWeapons _weapons;
};
