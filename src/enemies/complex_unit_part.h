// The one concrete part of a complex unit: a sprite docked to its parent
// (lag updates late), flying in from its start point when activated, then
// shuttling along its entry line and swinging its angle or turning to aim at
// the hero, firing its own await ("dance") cannons, flashing when hit and
// dying with its own explosion, sample, score and bonus. Parts of the same
// texture share one batch of their unit's sprite cache.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "enemies/angle_swing.h"
#include "enemies/base_complex_unit_part.h"
#include "enemies/enemy_cannon_pack.h"
#include "enemies/health_pointer.h"
#include "enemies/hit_flash.h"
#include "enemies/shuttle.h"
#include "enemies/unit_desc.h"
#include "sprites/2d_object.h"
#include "weapons/shooter.h"

class CComplexUnitPart final : public IShooter, public CBaseComplexUnitPart {
public:
    // An aiming part fires only within this many degrees of the hero.
    static constexpr float kAimGate = 20.0f;

    CComplexUnitPart();
    ~CComplexUnitPart() override;

    void Init(const ComplexPartDesc& desc) override;
    void Update() override;
    void SetActive(bool on) override;
    bool IsActive() const override { return _active; }
    bool IsDead() const override { return _dead; }
    bool IsIndestructible() const override { return !_desc.active; }
    bool IsKillable() const override;
    void RenderHealthPointer() override;
    void ShowHealthPointer() override;
    void Kill() override;
    void OnHit() override;
    void SetRenderer(CTexturedRectsList* batch) override;
    CTexturedRect* GetRect() override;
    C2DObject* GetObject() override;
    CAngle& GetAngle(CAngle& out) override;
    CAngle& GetSpriteAngle(CAngle& out) override;
    void ReleaseHealthPointer() override;
    float GetHealth() const override { return _health; }
    bool Damage(float damage, const CPolygon* polygon) override;
    void StartCannons() override;
    void StopCannons() override;
    void Shoot() override;
    void Pause() override;
    void Resume() override;

    float GetX() const override { return _obj ? _obj->GetX() : 0.0f; }
    float GetY() const override { return _obj ? _obj->GetY() : 0.0f; }

    int HealthLeftPerc() const;
    bool IsMovingIn() const { return _moving_in; }
    bool IsPointerShown() const { return _health_pointer.IsShown(); }
    const ComplexPartDesc& GetDesc() const { return _desc; }
    // The cannons of a phase list: 0 appear, 1 dance, 2 attack.
    const std::vector<EnemyCannonPack>& GetCannons(int list) const { return _cannons[size_t(list)]; }

private:
    void BuildCannons(int list);
    void Die();
    // Aims at the hero; true when the part points within kAimGate of him.
    bool Aim();
    CVector Center() const;

    ComplexPartDesc _desc;
    std::unique_ptr<C2DObject> _obj;
    CHitFlash _hit_flash;
    CAngle _angle;
    CAngleSwing _swing;
    CAngle _target_angle;
    CShuttle _shuttle;
    CShuttle _move_in;
    CHealthPointer _health_pointer;
    bool _dead = false;
    bool _active = false;
    bool _moving_in = false;
    std::deque<C2DObject::DockPosition> _dock_queue;
    float _health = 0.0f;
    float _initial_health = 0.0f;
    std::vector<std::vector<EnemyCannonPack>> _cannons{{}, {}, {}};
};
