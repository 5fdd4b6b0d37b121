// An enemy unit: a sprite drawn through the level's shared batches, a copy
// of its type's description, a state (graphics, health, score) switched by
// its troop, health with an optional health bar, a hit flash, a facing that
// turns toward a target angle, and three cannon packs for the phases it fires
// in (appear, await, attack). A unit does not move by itself: its troop
// places it along curves, switches its phase and state, makes it shoot and
// kills it. The special kinds and the complex units derive from it and
// override the virtual operations below; "part" arguments exist for complex
// units (a simple unit is its own part 0).
//
// Leans on the sprites (C2DObject in a CRendererKeeper batch), the progress
// bar of the text layer, the enemy cannons, and the game through the
// weapons' and the enemies' links (tick, hero, score, explosions, samples).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_cannon_pack.h"
#include "enemies/hit_flash.h"
#include "enemies/unit_desc.h"
#include "enemies/unit_event.h"
#include "engine/curve.h"
#include "engine/game_math.h"
#include "weapons/shooter.h"
#include "weapons/unit_coords.h"

class C2DObject;
class CAnimation;
class CEnemyCannon;
class CMenuProgressBar;
class CPolygon;
class CRendererKeeper;
class CTexturedRect;
struct CTroopDescr;

// The phases of a unit in its troop's flight.
enum TroopPhase : int {
    PHASE_APPEAR = 0,
    PHASE_ARRANGE = 1,
    PHASE_AWAIT = 2,
    PHASE_ATTACK = 3,
    PHASE_GONE = 4,
    PHASE_WAITING = 5, // before its appear tick
};

class CSimpleUnit : public IShooter, public IUnitEventSubject {
public:
    // Ticks a health bar stays shown after a hit.
    static constexpr uint32_t kHealthBarTicks = 80;
    // Speed factor of units in slow mode (a single-precision 0.2).
    static constexpr float kSlowSpeedFactor = 0.2f;
    // Units whose arrange path would sample more points than this fly the
    // straight line between the end points instead.
    static constexpr int kMaxArrangePoints = 4096;

    CSimpleUnit();
    virtual ~CSimpleUnit();
    CSimpleUnit(const CSimpleUnit&) = delete;
    CSimpleUnit& operator=(const CSimpleUnit&) = delete;

    // Left and top edge of the sprite.
    float GetX() const override;
    float GetY() const override;
    // Fires one cannon from a screen point; direction (0, -1) is straight
    // down the screen. Nothing is fired while the sprite is off the playfield.
    virtual void ShootFrom(CEnemyCannon* cannon, float x, float y, const CVector& direction);
    // The sprite's polygon against the given one (false off the playfield).
    virtual bool HitTest(const CPolygon* polygon);
    // Never below 0; shown on the health bar.
    virtual void SetHealth(float health);
    virtual void SetShadowOffset(float dx, float dy);
    virtual CTexturedRect* GetRect();
    virtual C2DObject* GetObject();
    // Starts the hit flash and shows the health bar for kHealthBarTicks.
    virtual void OnHit();
    virtual void SetSlowMode(bool on);
    // Takes the sprite out of its batch (before the troop deletes the unit).
    virtual void Release();
    // Per frame: the hit flash.
    virtual void Update();
    // Per frame: the health bar (the sprite is drawn by its shared batch).
    virtual void Render();
    virtual float GetHealth() const;
    // Death: explosion, score and sample of the current state.
    virtual void Die();
    // Fires every cannon of the current phase whose timer is due.
    virtual void Shoot();
    // Moves the sprite's top-left corner and turns the unit by its look mode.
    virtual void MoveTo(float x, float y);
    virtual void MoveBy(float dx, float dy);
    // Immediate also sets the current angle.
    virtual void SetTargetAngle(float degrees, bool immediate);
    virtual void SetTroopDesc(const CTroopDescr* desc);
    // Appends one phase's pack: appear, await, attack in this order.
    virtual void AddCannonPack(const std::vector<EnemyCannonPack>& pack);
    virtual void StartCannons();
    virtual void StopCannons();
    // Hit test, then damage; true on a hit.
    virtual bool Damage(float damage, const CPolygon* polygon);
    virtual bool DamagePart(int part, float damage, const CPolygon* polygon);
    // Alive, in play (not waiting or gone) and on the playfield.
    virtual bool IsHittable();
    virtual bool IsComplex() const { return false; }
    // Gives a flying unit its shadow; ground units get none (false).
    virtual bool EnableShadow();
    virtual void Pause();
    virtual void Resume();
    virtual bool SetState(const std::string& name, const UnitStateDesc& desc);
    // Appends the unit as a weapon target (reference 0, 0, 0; the troop and
    // the container fill in their numbers).
    virtual bool CollectTargets(std::vector<CUnitCoords>& targets);
    virtual bool IsTargetable(int part);
    virtual bool GetCenter(int part, float& x, float& y);
    virtual bool GetAngle(int part, float& degrees);

    // Initialises a constructed unit from its type's description; a kind's
    // own Init calls this one first.
    void Init(const UnitDesc& desc);
    void SetRendererKeeper(CRendererKeeper* keeper) { _ren_keeper = keeper; }
    const std::string& GetStateName() const { return _state_name; }
    // A copy of the current state's description; false (logged) for a name
    // the description lacks.
    bool GetStateDesc(UnitStateDesc& out) const;
    const UnitDesc& GetDesc() const { return _desc; }

    bool isDead() const { return _dead; }
    bool isDying() const { return _dying; }
    void SetDying(bool dying) { _dying = dying; }

    float GetWidth() const;
    float GetHeight() const;
    CAnimation& GetAnimation();
    const CAnimation* GetEventAnimation() const override;
    // 0.2 in slow mode, else 1.
    float GetSpeedFactor() const { return _slow_mode ? kSlowSpeedFactor : 1.0f; }
    bool IsSlowMode() const { return _slow_mode; }

    void SetPhase(int phase);
    int GetPhase() const { return _phase; }
    // The pack of the current phase (appear, await or attack), else null.
    std::vector<EnemyCannonPack>* GetCannonPack();
    // Turns the current angle toward the target by at most rotate_face_speed;
    // true when it got there.
    bool TurnToTarget();
    float GetCurrentAngle() const { return _current_angle.Get(); }
    float GetTargetAngle() const { return _target_angle.Get(); }
    int GetLookMode() const { return _look_mode; }
    // Whether a health bar exists and is shown this frame.
    bool HasHealthBar() const { return _health_indicator != nullptr; }
    bool IsHealthBarShown();
    const CMenuProgressBar* GetHealthBar() const { return _health_indicator.get(); }

    // What the troop keeps in its units.
    float GetProgress() const { return _progress; }
    void SetProgress(float progress) { _progress = progress; }
    void AddProgress(float delta) { _progress += delta; }
    uint32_t GetWakeTick() const { return _wake_tick; }
    void SetWakeTick(uint32_t tick) { _wake_tick = tick; }
    void AddWakeTicks(int ticks) { _wake_tick += static_cast<uint32_t>(ticks); }
    void SetFormationPoint(float x, float y) { _formation_point = CVector(x, y); }
    CVector GetFormationPoint() const { return _formation_point; }
    void SetArrangeSpeed(float speed) { _arrange_speed = speed; }
    CCurve& GetAppearCurve() { return _appear_curve; }
    CCurve& GetArrangeCurve() { return _arrange_curve; }
    CCurve& GetAwaitCurve() { return _await_curve; }
    CCurve& GetAttackCurve() { return _attack_curve; }
    // Puts the sprite at (x, y) with no other effect.
    void SetStartPosition(float x, float y);
    // Takes the sprite out of its batch: it is no longer drawn.
    void HideSprite();

protected:
    // The path from the sprite's position to the formation point: straight
    // when they are close, else bent sideways by the troop's curve_height.
    void BuildArrangePath();
    // Every cannon of the three packs.
    void ForEachCannon(const std::function<void(CEnemyCannon&)>& action);

    std::unique_ptr<C2DObject> _obj;
    CRendererKeeper* _ren_keeper = nullptr;
    UnitDesc _desc;
    int _phase = PHASE_GONE;
    CAngle _current_angle;
    CAngle _target_angle;
    std::vector<CVector> _arrange_points;
    bool _slow_mode = false;
    std::string _state_name;
    CHitFlash _hit_flash;
    std::unique_ptr<CMenuProgressBar> _health_indicator;
    uint32_t _health_bar_end = 0;
    int _health_bar_max = 0;
    std::vector<std::vector<EnemyCannonPack>> _cannon_packs;
    const CTroopDescr* pDsr = nullptr;
    bool _dying = false;
    bool _dead = false;
    int _look_mode = 1;
    float _progress = 0.0f;
    uint32_t _wake_tick = 0;
    CCurve _appear_curve;
    CCurve _arrange_curve;
    CCurve _await_curve;
    CCurve _attack_curve;
    CVector _formation_point;
    float _arrange_speed = 0.0f;
    float _health = 0.0f;
};

// The picture of a unit: its animation file, or one still frame of its
// tex_rect when there is none or it does not load.
CAnimation UnitAnimation(const BaseGraphics& graphics);

// A health bar of a progress-bar kind over the rectangle, full at 100; null
// (logged) when the control kinds have no such kind.
std::unique_ptr<CMenuProgressBar> MakeUnitHealthBar(int kind, const FLOAT_RECT& rect);

// Registers the maker of plain units with the simple-unit factories.
void RegisterSimpleUnitCreator();
