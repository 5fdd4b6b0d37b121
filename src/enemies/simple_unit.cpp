// Enemy units; see simple_unit.h.
#include "enemies/simple_unit.h"

#include <cmath>
#include <cstdlib>

#include "enemies/enemy_cannon.h"
#include "enemies/enemy_links.h"
#include "enemies/troop_descr.h"
#include "enemies/unit_factory.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"
#include "engine/startup_options.h"
#include "gui/menu_progress_bar.h"
#include "sprites/2d_object.h"
#include "sprites/animation_cache.h"
#include "sprites/polygon.h"
#include "sprites/renderer_keeper.h"
#include "weapons/game_links.h"

namespace {

// Health bars are this many pixels high.
constexpr float kHealthBarHeight = 5.0f;
// A path to the formation point shorter than this is flown straight.
constexpr float kShortArrange = 4.0f;
// The shadow of a flying unit lies this far above it.
constexpr float kShadowRise = -20.0f;
// The shadow offset EnableShadow sets; the first MoveTo replaces it with the moving offset.
constexpr float kInitialShadowOffset = 14.0f;

// One animation cache for all units, created on first use and kept for the process's life.
CAnimationCache& UnitAnimations()
{
    static std::unique_ptr<CAnimationCache> cache = CreateAnimationCache();
    return *cache;
}

} // namespace

std::unique_ptr<CMenuProgressBar> MakeUnitHealthBar(int kind, const FLOAT_RECT& rect)
{
    // The progress-bar kinds are loaded on the first call that finds none.
    if (CMenuProgressBar::GetKinds().empty())
        CMenuProgressBar::LoadKinds();
    if (kind < 0 || size_t(kind) >= CMenuProgressBar::GetKinds().size()) {
        GetLog().Print(LOG_ERROR, "Error: invalid health indicator kind %d, the unit has no health bar!", kind);
        return nullptr;
    }
    auto bar = std::make_unique<CMenuProgressBar>(nullptr);
    bar->SetKind(unsigned(kind), rect);
    bar->setMax(100);
    // The bar starts full; SetState later sets its maximum to the state's health.
    bar->setPos(100);
    return bar;
}

// The picture of a state: its animation file, or one still frame of its
// tex_rect. A still frame collides over its whole rectangle.
CAnimation UnitAnimation(const BaseGraphics& graphics)
{
    if (!graphics.animation_file.empty()) {
        // An animation file that yields an empty animation falls back to the still frame.
        CAnimation animation = UnitAnimations().GetAnimation(graphics.animation_file);
        if (!animation.IsEmpty())
            return animation;
    }
    CAnimation still;
    still.Init(true, 5);
    CPolygon outline;
    outline.SetFromRect(graphics.tex_rect);
    still.AddFrame(graphics.tex_rect, &outline);
    return still;
}

CSimpleUnit::CSimpleUnit() = default;
CSimpleUnit::~CSimpleUnit() = default;

// Replaces the sprite and clears the renderer keeper, so SetState's check fails until
// SetRendererKeeper is called. The troop description is kept.
void CSimpleUnit::Init(const UnitDesc& desc)
{
    _desc = desc;
    _obj = std::make_unique<C2DObject>();
    _progress = 0.0f;
    _health = 0.0f;
    _dead = false;
    _dying = false;
    _health_bar_end = 0;
    _health_bar_max = 0;
    _health_indicator.reset();
    if (_desc.health_bar.present)
        _health_indicator = MakeUnitHealthBar(
            _desc.health_bar.kind, FLOAT_RECT(0.0f, 0.0f, float(_desc.health_bar.width), kHealthBarHeight));
    _look_mode = LOOK_FORWARD;
    _current_angle.Set(0.0f);
    _slow_mode = false;
    _state_name.clear();
    SetPhase(PHASE_GONE);
    _ren_keeper = nullptr;
}

float CSimpleUnit::GetX() const
{
    // The sizes and position read 0 before Init has made a sprite.
    return _obj ? _obj->GetX() : 0.0f;
}

float CSimpleUnit::GetY() const
{
    return _obj ? _obj->GetY() : 0.0f;
}

float CSimpleUnit::GetWidth() const
{
    return _obj ? _obj->GetWidth() : 0.0f;
}

float CSimpleUnit::GetHeight() const
{
    return _obj ? _obj->GetHeight() : 0.0f;
}

CAnimation& CSimpleUnit::GetAnimation()
{
    // Needs the sprite made by Init.
    return *_obj->GetAnimation();
}

const CAnimation* CSimpleUnit::GetEventAnimation() const
{
    return _obj ? _obj->GetAnimation() : nullptr;
}

CTexturedRect* CSimpleUnit::GetRect()
{
    return _obj.get();
}

C2DObject* CSimpleUnit::GetObject()
{
    return _obj.get();
}

bool CSimpleUnit::GetStateDesc(UnitStateDesc& out) const
{
    const auto state = _desc.states.find(_state_name);
    if (state == _desc.states.end()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid unit state %s!", platform::QuotedName(_state_name).c_str());
        return false;
    }
    out = state->second;
    return true;
}

bool CSimpleUnit::SetState(const std::string& name, const UnitStateDesc& desc)
{
    LogAssertCheck(_ren_keeper != nullptr, "_ren_keeper != NULL", __FILE__, __LINE__);
    LogAssertCheck(!isDead(), "!isDead()", __FILE__, __LINE__);
    LogAssertCheck(!isDying(), "!isDying()", __FILE__, __LINE__);

    // With old state health 200, 50 left and new health 400 (factor 1), the unit goes on with 50 /
    // 200 * 400 = 100. A first state (no name yet) starts at full scaled health.
    float health = float(desc.health) * EnemyHealthFactor();
    UnitStateDesc current;
    if (!_state_name.empty() && GetStateDesc(current)) {
        // The unit keeps the share of health it had in the old state; a state
        // worth no health has no share to keep, so the health stays as it is.
        if (current.health > 0)
            health = _health / float(current.health) * health;
        else
            health = _health;
    }
    // A bar of no range cannot show a share: it stays hidden (Render) and untouched.
    _health_bar_max = platform::TruncateToInt(health);
    if (_health_indicator && _health_bar_max > 0)
        _health_indicator->setMax(_health_bar_max);
    SetHealth(health);
    _state_name = name;

    // The old picture leaves its batch before the new rectangle and animation are set.
    _obj->ReleaseRenderer();
    // The state name and health have already changed, so the unit takes the state without a
    // picture.
    if (desc.graphics.empty()) {
        GetLog().Print(LOG_ERROR, "Error: unit state %s has no graphics!", platform::QuotedName(name).c_str());
        return true;
    }
    const BaseGraphics& graphics = desc.graphics.front();
    const CAnimation animation = UnitAnimation(graphics);
    const float w = float(graphics.width);
    const float h = float(graphics.height);
    // Off screen until the unit's next move.
    _obj->SetRect(-w, -h, w, h, &animation);
    _obj->GetAnimation()->SetRate(_slow_mode ? 2.0f : 1.0f);
    _obj->SetColor(graphics.color, 4);
    // The alpha comes from the top byte of the colour.
    _obj->SetAlpha(graphics.color >> 24, 4);
    if (_ren_keeper != nullptr)
        _obj->SetSharedRenderer(_ren_keeper->GetRenderer(graphics.texture));
    // Loads the death sample now so Die can play it.
    LoadGameSample(desc.die_sample.c_str());
    return true;
}

void CSimpleUnit::SetHealth(float health)
{
    // Negative health is stored as 0, so damage beyond the rest never goes below 0.
    _health = health < 0.0f ? 0.0f : health;
    if (_health_indicator && _health_bar_max > 0)
        _health_indicator->setPos(platform::TruncateToInt(_health));
}

float CSimpleUnit::GetHealth() const
{
    return _health;
}

void CSimpleUnit::SetShadowOffset(float dx, float dy)
{
    _obj->SetShadowOffset(dx, dy);
}

bool CSimpleUnit::HitTest(const CPolygon* polygon)
{
    if (!CHECK_NULL_POINTER(polygon))
        return false;
    // A sprite off the playfield is never hit, whatever its polygon.
    if (IsOutsidePlayfield(_obj.get()))
        return false;
    // The polygon follows the sprite's last move only once it is brought up to date.
    _obj->Update();
    return _obj->GetPolygon()->Intersects(*polygon);
}

bool CSimpleUnit::Damage(float damage, const CPolygon* polygon)
{
    LogAssertCheck(damage >= 0.0f, "_damage >= 0", __FILE__, __LINE__);
    if (!CHECK_NULL_POINTER(polygon))
        return false;
    if (!HitTest(polygon))
        return false;
    // A killing hit or a zero-damage hit still counts as a hit but does not flash.
    SetHealth(_health - damage);
    if (_health > 0.0f && damage != 0.0f)
        OnHit();
    return true;
}

bool CSimpleUnit::DamagePart(int /*part*/, float damage, const CPolygon* polygon)
{
    return Damage(damage, polygon);
}

void CSimpleUnit::OnHit()
{
    // A running flash is not restarted, but each hit extends the bar: a hit at tick 500 shows it
    // while GameTick() is below 580.
    if (!_hit_flash.IsActive())
        _hit_flash.Start();
    _health_bar_end = GameTick() + kHealthBarTicks;
}

bool CSimpleUnit::IsHittable()
{
    if (_dead || _phase == PHASE_WAITING || _phase == PHASE_GONE)
        return false;
    return !IsOutsidePlayfield(_obj.get());
}

void CSimpleUnit::Update()
{
    // A dead unit's flash stops where it was.
    if (!_dead && _hit_flash.IsActive())
        _hit_flash.Update(*_obj);
}

bool CSimpleUnit::IsHealthBarShown()
{
    return _health_indicator && _health_bar_max > 0 && !_dead && IsHittable() && GameTick() < _health_bar_end;
}

void CSimpleUnit::Render()
{
    if (!IsHealthBarShown())
        return;
    // The bar is centred on the sprite. With x 100, width 40 and a bar 30 wide, it starts at 100 +
    // 20 - 15 = 105; an odd bar width is halved in whole numbers first.
    const float x = GetX() + GetWidth() / 2.0f - float(_desc.health_bar.width / 2);
    _health_indicator->SetPosition(x, GetY() + _desc.health_bar.dis_y);
    _health_indicator->Render(false);
}

void CSimpleUnit::MoveTo(float x, float y)
{
    const float old_x = GetX();
    const float old_y = GetY();
    // The shadow falls toward the playfield's middle, more so near its edges.
    SetShadowOffset((float(g_PlayfieldCenter) - x) / 6.0f, kShadowRise);
    _obj->SetPosition(x, y);

    if (_desc.rotate_speed != 0.0f) {
        // A spinning unit ignores its look mode.
        _current_angle.Add(_desc.rotate_speed);
        _obj->SetAngle(_current_angle.Get());
        return;
    }
    switch (_look_mode) {
    case LOOK_FORWARD:
        // A move under 0.00001 pixels keeps the facing, since it gives no direction.
        if (std::fabs(x - old_x) > 0.00001f || std::fabs(y - old_y) > 0.00001f)
            SetTargetAngle(DirectionAngle(x - old_x, y - old_y), false);
        break;
    case LOOK_TO_USER:
        SetTargetAngle(DirectionAngle(EnemyHeroCenterX() - x, EnemyHeroCenterY() - y), false);
        break;
    case LOOK_FIXED:
        // A fixed look sets the angle at once, so TurnToTarget has nothing left to turn.
        if (pDsr != nullptr)
            SetTargetAngle(pDsr->face_angle, true);
        break;
    default:
        break;
    }
    // The facing turns at most one step per move, so it lags behind the target.
    TurnToTarget();
}

void CSimpleUnit::MoveBy(float dx, float dy)
{
    MoveTo(GetX() + dx, GetY() + dy);
}

void CSimpleUnit::SetStartPosition(float x, float y)
{
    _obj->SetPosition(x, y);
}

void CSimpleUnit::HideSprite()
{
    _obj->DetachRenderer();
}

bool CSimpleUnit::TurnToTarget()
{
    const float d = _target_angle.Difference(_current_angle);
    const float speed = _desc.rotate_face_speed;
    bool arrived = true;
    // From 10 degrees toward a target at 50 with speed 15, the angle becomes 25 and the call
    // reports false. Once the difference is within the speed, it snaps to the target.
    if (std::fabs(d) > speed) {
        _current_angle.Add(d < 0.0f ? -speed : speed);
        arrived = false;
    } else {
        _current_angle = _target_angle;
    }
    _obj->SetAngle(_current_angle.Get());
    return arrived;
}

void CSimpleUnit::SetTargetAngle(float degrees, bool immediate)
{
    _target_angle.Set(degrees);
    if (immediate)
        _current_angle = _target_angle;
}

void CSimpleUnit::SetTroopDesc(const CTroopDescr* desc)
{
    // The description is stored even when the check fails.
    LogAssertCheck(desc != nullptr, "pDsr != NULL", __FILE__, __LINE__);
    pDsr = desc;
}

void CSimpleUnit::SetPhase(int phase)
{
    _phase = phase;
    // Every phase change restarts the troop's progress along the new phase's curve.
    _progress = 0.0f;
    switch (phase) {
    case PHASE_APPEAR:
        if (pDsr != nullptr)
            _look_mode = pDsr->look_mode_appear;
        break;
    case PHASE_ARRANGE:
        // The arrange path starts at the sprite's current position, so the move into this phase
        // must already be done.
        BuildArrangePath();
        if (pDsr != nullptr)
            _look_mode = pDsr->look_mode_arrange;
        break;
    case PHASE_AWAIT:
        SetTargetAngle(0.0f, false);
        _await_curve.BuildPath(_formation_point.x, _formation_point.y);
        if (pDsr != nullptr)
            _look_mode = pDsr->look_mode_await;
        break;
    case PHASE_ATTACK:
        if (pDsr != nullptr) {
            // Flip type 2 draws the mirroring anew for every attack; any
            // other type but 1 keeps what the last attack had.
            if (pDsr->flip_type == 1)
                _attack_curve.SetMirrorX(true);
            else if (pDsr->flip_type == 2)
                _attack_curve.SetMirrorX(GameRandom().Rand() % 11 > 5);
            _look_mode = pDsr->look_mode_attack;
        }
        // The mirroring is set before the path is built, so the new path uses it.
        _attack_curve.BuildPath(GetX(), GetY());
        break;
    default:
        break;
    }
}

void CSimpleUnit::BuildArrangePath()
{
    const CVector from(GetX(), GetY());
    const CVector to = _formation_point;
    const CVector span(std::fabs(to.x - from.x), std::fabs(to.y - from.y));
    const float distance = span.Length();
    _arrange_points.clear();
    _arrange_points.push_back(from);
    if (distance >= kShortArrange) {
        // The middle of the bounding box is also the midpoint of the two end points.
        CVector middle = span / 2.0f + CVector(std::min(to.x, from.x), std::min(to.y, from.y));
        const float side = 5 - GameRandom().Rand() % 10 < 0 ? -1.0f : 1.0f;
        const float height = pDsr != nullptr ? float(pDsr->curve_height) / 100.0f : 0.0f;
        middle += span.Perpendicular() * distance * height * side;
        _arrange_points.push_back(middle);
    }
    _arrange_points.push_back(to);

    // At arrange speed 2 a path of 100 pixels samples in steps of 0.02; a zero distance takes the
    // whole path in one step.
    const float step = distance != 0.0f ? _arrange_speed / distance : 1.0f;
    if (_arrange_curve.BuildSmoothPath(_arrange_points, step))
        return;
    // A speed of 0 (or too small to sample the path) would never get there:
    // the unit flies straight to its place instead.
    GetLog().Print(LOG_ERROR, "Error: arrange speed %g cannot fly a path of %g pixels; the unit goes straight to its place!",
                   double(_arrange_speed), double(distance));
    CCurve straight;
    straight.AddPoint(0.0f, 0.0f);
    // The curve's points are offsets from the start, placed at from by BuildPath.
    straight.AddPoint(to.x - from.x, to.y - from.y);
    straight.BuildPath(from.x, from.y);
    _arrange_curve = straight;
}

std::vector<EnemyCannonPack>* CSimpleUnit::GetCannonPack()
{
    size_t index = 0;
    // Packs are indexed in the order AddCannonPack received them. Arrange, gone and waiting have
    // no pack, and a unit given fewer packs than its phase needs gets null.
    switch (_phase) {
    case PHASE_APPEAR:
        index = 0;
        break;
    case PHASE_AWAIT:
        index = 1;
        break;
    case PHASE_ATTACK:
        index = 2;
        break;
    default:
        return nullptr;
    }
    return index < _cannon_packs.size() ? &_cannon_packs[index] : nullptr;
}

void CSimpleUnit::AddCannonPack(const std::vector<EnemyCannonPack>& pack)
{
    _cannon_packs.push_back(pack);
}

void CSimpleUnit::StartCannons()
{
    if (std::vector<EnemyCannonPack>* pack = GetCannonPack()) {
        const uint32_t now = GameTick();
        for (EnemyCannonPack& cannon : *pack)
            cannon.timer.Start(now);
    }
}

void CSimpleUnit::StopCannons()
{
    if (std::vector<EnemyCannonPack>* pack = GetCannonPack()) {
        for (EnemyCannonPack& cannon : *pack)
            cannon.timer.Stop();
    }
}

void CSimpleUnit::Shoot()
{
    std::vector<EnemyCannonPack>* pack = GetCannonPack();
    if (pack == nullptr)
        return;
    const uint32_t now = GameTick();
    for (EnemyCannonPack& cannon : *pack) {
        // IsTimeToShoot uses up the due shot, so each call fires it at most once.
        if (!cannon.timer.IsStarted() || !cannon.timer.IsTimeToShoot(now))
            continue;
        const CAngle angle(_obj->GetAngle());
        CVector direction(0.0f, -1.0f);
        RotateVector(direction, CAngle(-angle.Get()));
        CVector point = cannon.point;
        RotateVector(point, angle);
        // The muzzle offset is turned with the sprite and added to the sprite's centre.
        ShootFrom(cannon.cannon, GetX() + GetWidth() / 2.0f + point.x, GetY() + GetHeight() / 2.0f + point.y,
                  direction);
    }
}

void CSimpleUnit::ShootFrom(CEnemyCannon* cannon, float x, float y, const CVector& direction)
{
    if (!CHECK_NULL_POINTER(cannon))
        return;
    if (IsOutsidePlayfield(_obj.get()))
        return;
    cannon->SetShooter(this);
    cannon->Shoot(x, y, direction.x, direction.y);
}

void CSimpleUnit::Die()
{
    // The unit is dead and undrawn even when its state is invalid and nothing more happens.
    _dead = true;
    _dying = false;
    _obj->DetachRenderer();
    UnitStateDesc state;
    if (!GetStateDesc(state))
        return;
    float x = 0.0f;
    float y = 0.0f;
    // The qualified call takes this class's centre of the sprite, not an override's.
    CSimpleUnit::GetCenter(0, x, y);
    CreateGameExplosion(state.die_expl.c_str(), x, y);
    EnemyAddScore(state.score);
    PlayGameSample(state.die_sample.c_str());
}

bool CSimpleUnit::CollectTargets(std::vector<CUnitCoords>& targets)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!IsTargetable(0) || !GetCenter(0, x, y))
        return false;
    // Health is truncated, so a unit at 0.5 is listed with 0.
    targets.push_back(MakeTargetRecord(CUnitRef(0, 0, 0), x, y, platform::TruncateToInt(GetHealth())));
    return true;
}

bool CSimpleUnit::IsTargetable(int /*part*/)
{
    return IsHittable();
}

bool CSimpleUnit::GetCenter(int /*part*/, float& x, float& y)
{
    x = GetX() + GetWidth() / 2.0f;
    y = GetY() + GetHeight() / 2.0f;
    return true;
}

bool CSimpleUnit::GetAngle(int /*part*/, float& degrees)
{
    degrees = _obj->GetAngle();
    return true;
}

void CSimpleUnit::SetSlowMode(bool on)
{
    _slow_mode = on;
    // A frame lasts rate times its delay: animations run at half speed.
    _obj->GetAnimation()->SetRate(on ? 2.0f : 1.0f);
}

bool CSimpleUnit::EnableShadow()
{
    // Ground units get no shadow, and their offset is not touched.
    if (_desc.ground_unit)
        return false;
    SetShadowOffset(kInitialShadowOffset, kInitialShadowOffset);
    return _obj->EnableShadow();
}

void CSimpleUnit::ForEachCannon(const std::function<void(CEnemyCannon&)>& action)
{
    for (auto& pack : _cannon_packs)
        for (EnemyCannonPack& cannon : pack)
            if (cannon.cannon != nullptr)
                action(*cannon.cannon);
}

void CSimpleUnit::Pause()
{
    // The shoot timers need no pausing: game ticks stand still meanwhile.
    _obj->StopAnimation();
    ForEachCannon([](CEnemyCannon& cannon) { cannon.Pause(); });
}

void CSimpleUnit::Resume()
{
    _obj->PlayAnimation();
    ForEachCannon([](CEnemyCannon& cannon) { cannon.Resume(); });
}

void CSimpleUnit::Release()
{
    // Only the renderer is released; the sprite stays owned by the unit.
    _obj->ReleaseRenderer();
}

void RegisterSimpleUnitCreator()
{
    CUnitKindFactory<UnitDesc>::SetCreator([](const UnitDesc& desc) {
        auto unit = std::make_unique<CSimpleUnit>();
        unit->Init(desc);
        // The factory's caller receives the raw pointer and owns the unit from then on.
        return unit.release();
    });
}
