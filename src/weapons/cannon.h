// The basic gun: a particle system whose particles are bullets of one shell.
// It fires when its interval allows, spreads speed and direction by the
// shell's dispersion, grows, spins and weakens its bullets, tests them against
// the enemies (the player's gun) or the hero (an enemy gun) and lets a bullet
// that is killed by a hit die with its explosion and sample. Bullets that run
// out of life or leave the playfield vanish silently. The base of the
// chaingun, laser, grenade and sliver guns.
//
// Per frame (Update): tails drawn, bullets drawn, hits tested; then, unless
// the game is paused, tails advanced and bullets moved.
#pragma once

#include <cstdint>
#include <memory>

#include "sprites/animation.h"
#include "sprites/particles_sys.h"
#include "weapons/base_cannon.h"
#include "weapons/cannon_bullet.h"
#include "weapons/shell_desc.h"

class CBulletTailKeeper;

// The animation name that gives a gun's picture its frames cut from the
// texture (see CreateBulletAnimation) instead of naming a file.
constexpr const char* kBuiltInBulletAnimation = "default";
// The elements of the description files whose `graphics` child is a picture
// the guns make as bullets are made, so that kBuiltInBulletAnimation is no
// file name there: shells and their tails, slivers, infections, the
// lightning's sparks and branches, the extra cannon's pods. Anywhere else an
// animation named so is read from a file of that name.
constexpr const char* kBulletPictureOwners[] = {"shell", "tail", "Slivers", "Infection", "Emitter", "Edge", "Elt"};

// The animation a gun gives its bullets: for the file name "default", the
// graphics' frames cut side by side from the top of the texture, each with a
// collision rectangle 80 % of the frame; otherwise the animation file from
// the guns' animation cache. False (and "NULL pointer" logged) for a null out.
bool CreateBulletAnimation(const BaseShellDesc& desc, CAnimation* out);

// A whole number near value: within ± (percent / 2) % of it, both ends taken.
float Disperse(float value, int percent);

class CCannon : public CParticlesSys, public IBaseCannon {
public:
    CCannon();
    ~CCannon() override;

    // IBaseCannon. Update is also the particle system's frame step, which a
    // gun never runs on its own: automatic update is off.
    int GetFrequency() override { return static_cast<int>(_frequency); }
    void SetFrequency(int ticks) override { _frequency = static_cast<uint32_t>(ticks); }
    int GetBulletCount() override { return static_cast<int>(getParticleCount()); }
    void Update() override;
    void Clear() override;
    void ClearBullets() override { RemoveAllParticles(); }
    void RestartFireClock() override;
    void Pause() override { StopAnimations(); }
    void Resume() override { PlayAnimations(); }
    bool HitTest(float damage, const CPolygon* polygon) override;

    // The particle system's frame draw is the gun's Update; its motion step is
    // UpdateBullets.
    void Render() override { Update(); }
    CParticle* NewParticle() override;

    virtual void Init(const ShellDesc& desc, int owner);
    virtual void DisableFireRate() { _free_fire = true; }
    virtual void EnableFireRate() { _free_fire = false; }
    // Fires one bullet centred on (x, y) when the interval allows; false when not.
    virtual bool Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime);
    virtual void CheckHits();
    virtual bool HitEnemies(unsigned i);
    virtual bool HitHero(unsigned i);
    virtual void OnBulletHit(unsigned i);
    virtual void KillBullet(unsigned i);
    virtual const BaseShellDesc& GetDesc() const { return _desc; }

    bool CanShoot() const;
    // The next CanShoot is true at once.
    void ResetFireTimer();

    int GetOwner() const { return _owner; }
    float GetDamage() const { return _damage; }
    CCannonBullet* GetBullet(unsigned i);

    // Bullets one gun holds at once, however fast it fires and however long
    // its bullets live.
    static constexpr unsigned kMaxBullets = 4096;

protected:
    // False, with one logged line per gun, once it holds kMaxBullets.
    bool HasRoomForBullet();
    // One frame of motion, growth, damage decay and ageing of every bullet.
    virtual void UpdateBullets();
    // A new bullet of the gun's own kind with the shell's health and damage,
    // appended to the gun.
    template <typename Bullet>
    Bullet* PushBullet()
    {
        auto bullet = std::make_unique<Bullet>();
        bullet->_health = GetDesc().health;
        bullet->_damage = GetDesc().damage;
        Bullet* p = bullet.get();
        PushParticle(std::move(bullet));
        return p;
    }

    ShellDesc _desc;
    std::shared_ptr<CBulletTailKeeper> _tail_keeper;
    CAnimation _bullet_ani;
    int _owner = -1;
    uint32_t _last_shot = 0;
    uint32_t _frequency = 0;
    float _damage = 30.0f;
    bool _free_fire = false;
    bool _full_logged = false;
};
