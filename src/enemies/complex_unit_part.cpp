// Parts of complex units; see complex_unit_part.h.
#include "enemies/complex_unit_part.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemies_container.h"
#include "enemies/enemy_cannon.h"
#include "enemies/enemy_cannon_keeper.h"
#include "enemies/enemy_links.h"
#include "enemies/simple_unit.h"
#include "engine/log_file.h"
#include "platform/float_to_int.h"
#include "sprites/polygon.h"
#include "weapons/game_links.h"

namespace {

// The timing of a cannon type the level's table does not reach.
const EnemyCannonDescr kDefaultTiming{500, 50, 1, 50, 0};

} // namespace

CComplexUnitPart::CComplexUnitPart() = default;

CComplexUnitPart::~CComplexUnitPart()
{
    ReleaseHealthPointer();
}

// Resets every piece of run-time state, so a part can be initialised again. The starting health is
// the description's health times EnemyHealthFactor(); for example, 40 with a factor of 1.5 gives
// 60.
void CComplexUnitPart::Init(const ComplexPartDesc& desc)
{
    _desc = desc;
    _initial_health = float(desc.health) * EnemyHealthFactor();
    _health = _initial_health;
    _angle.Set(0.0f);
    _target_angle.Set(0.0f);
    _dead = false;
    _active = false;
    _moving_in = false;
    _dock_queue.clear();

    _obj = std::make_unique<C2DObject>();
    const BaseGraphics& graphics = desc.graphics;
    const CAnimation animation = UnitAnimation(graphics);
    const float w = float(graphics.width);
    const float h = float(graphics.height);
    // Off screen until the unit's first move.
    _obj->SetRect(-w, -h, w, h, &animation);
    _obj->SetColor(graphics.color, 4);
    // The alpha is taken from the top byte of the packed colour.
    _obj->SetAlpha(graphics.color >> 24, 4);
    _obj->SetPivot(desc.rotate_point.x, desc.rotate_point.y);

    // u runs from the start point to the bind point. The fly-in shuttle covers its whole length
    // once, from 0 to u.Length(). The idle shuttle moves around the bind point along the same line
    // by dis_plus and dis_minus.
    const CVector u = desc.bind_point - desc.start_point;
    // The swing is centred on the description's angle plus 270 degrees, the same offset Aim adds
    // to the hero's direction.
    _swing.Init(CAngle(desc.angle.Get() + 270.0f), desc.angle_plus, desc.angle_minus, desc.part_rotate_speed);
    _shuttle.Init(desc.bind_point, u,
                  ShuttleDesc{desc.dis_plus, desc.dis_minus, desc.dis_speed, desc.dis_plus_delay, desc.dis_minus_delay},
                  true);
    _move_in.Init(desc.start_point, u, ShuttleDesc{0.0f, u.Length(), desc.dis_speed, 0, 0}, false);

    // All three phase lists are built, but starting, stopping, shooting, pausing and resuming here
    // only use the dance list.
    BuildCannons(CANNONS_DANCE);
    BuildCannons(CANNONS_ATTACK);
    BuildCannons(CANNONS_APPEAR);
    LoadGameSample(desc.die_sample.c_str());
    _health_pointer.Init(_obj.get());
}

// Fills one phase list from the description's cannon types. The part's own shoot_params entry for
// a type wins over the level's CannonDescr table, which wins over kDefaultTiming. For example,
// type 3 with no own entry and a table of 5 records takes record 3's timing with a zero point;
// with a table of 2 records it keeps kDefaultTiming.
void CComplexUnitPart::BuildCannons(int list)
{
    // An index past the three lists is logged and builds nothing.
    if (!LogAssertCheck(size_t(list) < _cannons.size(), "(size_t)for_state < _cannons.size()", __FILE__, __LINE__))
        return;
    std::vector<EnemyCannonPack>& out = _cannons[size_t(list)];
    out.clear();
    // A description with fewer lists leaves this list empty.
    if (size_t(list) >= _desc.cannons.size())
        return;
    for (int type : _desc.cannons[size_t(list)]) {
        EnemyShootParams params{kDefaultTiming, CVector()};
        if (const auto own = _desc.shoot_params.find(type); own != _desc.shoot_params.end()) {
            params = own->second;
        } else {
            // A negative type is checked as record 0.
            const size_t record = type < 0 ? 0 : size_t(type);
            // A type the level's table does not hold gets no cannon.
            if (!LogAssertCheck(record < size_t(kEnemyCannonTypes), "(size_t)indices[i] < CannonDescr.size()",
                                __FILE__, __LINE__))
                continue;
            // A type below kEnemyCannonTypes that lies past the loaded table keeps the default
            // timing.
            if (record < CannonDescr.size())
                params.timing = CannonDescr[record];
        }
        EnemyCannonPack pack;
        pack.cannon = CEnemyCannonKeeper::Instance()->GetCannon(type);
        pack.timer.SetDesc(params.timing);
        pack.point = params.point;
        out.push_back(std::move(pack));
    }
}

CVector CComplexUnitPart::Center() const
{
    return CVector(_obj->GetX() + _obj->GetWidth() / 2.0f, _obj->GetY() + _obj->GetHeight() / 2.0f);
}

// Turns the angle toward the hero by at most |part_rotate_speed| degrees per call, and snaps to
// the target when it is closer than that. The result tests the gap measured before this turn. So
// with speed 5 and a gap of 22, the part turns 5 degrees and still returns false.
bool CComplexUnitPart::Aim()
{
    const CVector center = Center();
    const CVector to_hero(EnemyHeroCenterX() - center.x, EnemyHeroCenterY() - center.y);
    _target_angle.SetFromVector(to_hero);
    _target_angle.Add(270.0f);
    const float g = _target_angle.Difference(_angle);
    const float speed = std::fabs(_desc.part_rotate_speed);
    if (std::fabs(g) > speed)
        _angle.Add(g < 0.0f ? -speed : speed);
    else
        _angle = _target_angle;
    return std::fabs(g) < kAimGate;
}

// One tick of the part. While flying in, the entry shuttle advances, and when it ends a killable
// part shows its health pointer. Once in, the idle shuttle runs and the part either aims, starting
// or stopping its dance cannons by the aim test, or swings. The sprite is then docked to the
// parent.
void CComplexUnitPart::Update()
{
    if (_moving_in) {
        _moving_in = _move_in.Update();
        if (!_moving_in && IsKillable())
            _health_pointer.Show();
    } else if (_active) {
        _shuttle.Update();
        if (_desc.follow_user) {
            if (Aim())
                StartCannons();
            else
                StopCannons();
        } else {
            _swing.Update();
        }
    }

    // An inactive part uses its start point as its offset.
    CVector p = _desc.start_point;
    if (_active)
        p = _moving_in ? _move_in.GetPoint() : _shuttle.GetPoint();

    // A part without a parent is not docked here.
    if (_parent != nullptr) {
        const C2DObject* anchor = _parent->GetObject();
        if (anchor == nullptr) {
            GetLog().Print(LOG_ERROR, "Error: Unable to add dock position! Timer=%d. (%s)", int(GameTick()),
                           "CComplexUnitPart::Update");
        } else {
            C2DObject::DockPosition pos;
            // The anchor is the parent sprite's centre, with its angle and pivot as they are at
            // this update.
            pos.anchor = CVector(anchor->GetX() + anchor->GetWidth() / 2.0f, anchor->GetY() + anchor->GetHeight() / 2.0f);
            pos.dx = p.x;
            pos.dy = p.y;
            pos.angle = anchor->GetAngle();
            pos.anchor_pivot = anchor->GetPivot();
            _dock_queue.push_back(pos);
        }
        // Positions are queued and applied lag updates later, so the part trails its parent; lag
        // is clamped to 0..kMaxPartLag. With lag 2, three positions are pushed before the first is
        // applied, and from then on each update applies the one from two updates back. Lag 0
        // applies each position at once.
        const size_t lag = size_t(std::clamp(_desc.lag, 0, kMaxPartLag));
        if (_dock_queue.size() > lag) {
            const C2DObject::DockPosition pos = _dock_queue.front();
            _dock_queue.pop_front();
            _obj->Dock(pos);
            CAngle own;
            GetAngle(own);
            // The sprite's angle is the part's own angle plus the parent's angle at the queued
            // moment.
            _obj->SetAngle(own.Get() + pos.angle);
        }
    }
    if (_hit_flash.IsActive())
        _hit_flash.Update(*_obj);
}

// Activating always restarts the fly-in; deactivating leaves _moving_in as it was.
void CComplexUnitPart::SetActive(bool on)
{
    _active = on;
    if (on)
        _moving_in = true;
}

bool CComplexUnitPart::IsKillable() const
{
    return _desc.always_killable || CBaseComplexUnitPart::IsKillable();
}

// Only a live, active, killable part whose outline meets the polygon is hit. A hit flashes the
// part and its children, lowers health with a floor of 0, and kills the part at 0. Returns whether
// the polygon hit.
bool CComplexUnitPart::Damage(float damage, const CPolygon* polygon)
{
    if (_dead || !_active || !IsKillable())
        return false;
    if (!CHECK_NULL_POINTER(polygon))
        return false;
    // The polygon follows the sprite's last move only once it is brought up to date.
    _obj->Update();
    const CPolygon* outline = _obj->GetPolygon();
    if (outline == nullptr || !outline->Intersects(*polygon))
        return false;
    _hit_flash.Start();
    for (CBaseComplexUnitPart* child : _children)
        if (child != nullptr)
            child->OnHit();
    _health -= damage;
    if (_health < 0.0f)
        _health = 0.0f;
    if (_health <= 0.0f)
        Die();
    return true;
}

// Explodes at the centre and plays the sample. Detaches the part from each of its cannons, adds
// the score, and drops any bonus at the sprite's top-left corner. Then it takes the sprite out of
// its batch, lets the parent show its pointer, and kills the children.
void CComplexUnitPart::Die()
{
    _dead = true;
    const CVector center = Center();
    CreateGameExplosion(_desc.die_expl.c_str(), center.x, center.y);
    PlayGameSample(_desc.die_sample.c_str());
    for (auto& list : _cannons)
        for (EnemyCannonPack& cannon : list)
            if (cannon.cannon != nullptr)
                cannon.cannon->OnShooterDie(this);
    EnemyAddScore(_desc.score);
    if (_desc.bonus != 0)
        EnemyDropBonus(_obj->GetX(), _obj->GetY(), _desc.bonus);
    _obj->DetachRenderer();
    // The parent shows its pointer only if none of its destructible children still live.
    if (_parent != nullptr)
        _parent->ShowHealthPointer();
    for (CBaseComplexUnitPart* child : _children)
        if (child != nullptr)
            child->Kill();
}

// Only takes the sprite out of its batch and zeroes the health: no explosion, sample, score or
// bonus of its own.
void CComplexUnitPart::Kill()
{
    _obj->DetachRenderer();
    _health = 0.0f;
}

void CComplexUnitPart::OnHit()
{
    _hit_flash.Start();
}

void CComplexUnitPart::ShowHealthPointer()
{
    if (!HasLivingDestructibleChild())
        _health_pointer.Show();
}

void CComplexUnitPart::RenderHealthPointer()
{
    // The pointer is drawn until the part dies.
    if (!_dead)
        _health_pointer.Render();
}

void CComplexUnitPart::ReleaseHealthPointer()
{
    _health_pointer.Release();
}

void CComplexUnitPart::SetRenderer(CTexturedRectsList* batch)
{
    _obj->SetSharedRenderer(batch);
}

CTexturedRect* CComplexUnitPart::GetRect()
{
    LogAssertCheck(_obj != nullptr, "_obj.get() != NULL", __FILE__, __LINE__);
    return _obj.get();
}

C2DObject* CComplexUnitPart::GetObject()
{
    LogAssertCheck(_obj != nullptr, "_obj.get() != NULL", __FILE__, __LINE__);
    return _obj.get();
}

// An aiming part reports the angle Aim turns; the others report the swing's angle.
CAngle& CComplexUnitPart::GetAngle(CAngle& out)
{
    out = _desc.follow_user ? _angle : _swing.GetAngle();
    return out;
}

CAngle& CComplexUnitPart::GetSpriteAngle(CAngle& out)
{
    // Unlike GetAngle, this includes the parent's angle added when docking.
    out.Set(_obj->GetAngle());
    return out;
}

// Health as a truncated percentage of the initial health; for example, 37.9 of 60 gives 63. A zero
// initial health is logged and gives 0.
int CComplexUnitPart::HealthLeftPerc() const
{
    if (!CHECK_ZERO_VALUE(_initial_health, "Invalid Zero Value (CComplexUnitPart::HealthLeftPerc)"))
        return 0;
    return platform::TruncateToInt(_health / _initial_health * 100.0f);
}

void CComplexUnitPart::StartCannons()
{
    const uint32_t now = GameTick();
    // Every dance cannon's timer restarts at the same tick.
    for (EnemyCannonPack& cannon : _cannons[CANNONS_DANCE])
        cannon.timer.Start(now);
}

void CComplexUnitPart::StopCannons()
{
    for (EnemyCannonPack& cannon : _cannons[CANNONS_DANCE])
        cannon.timer.Stop();
}

void CComplexUnitPart::Shoot()
{
    // Fires only for a live, active part that has finished flying in, and only cannons whose timer
    // is started and due.
    if (_dead || _moving_in || !_active)
        return;
    const uint32_t now = GameTick();
    for (EnemyCannonPack& cannon : _cannons[CANNONS_DANCE]) {
        if (!cannon.timer.IsStarted() || !cannon.timer.IsTimeToShoot(now))
            continue;
        if (cannon.cannon == nullptr)
            continue;
        // The direction is straight up, turned by the negated sprite angle and then by the negated
        // cannon_angle. The muzzle offset is turned by the sprite angle and added to the centre.
        // With both angles 0, the shot goes along (0, -1) from the centre plus the point.
        const float sprite_angle = _obj->GetAngle();
        CVector direction(0.0f, -1.0f);
        RotateVector(direction, CAngle(-sprite_angle));
        RotateVector(direction, CAngle(-_desc.cannon_angle));
        CVector point = cannon.point;
        RotateVector(point, CAngle(sprite_angle));
        const CVector origin = Center() + point;
        // The cannon is given this part as its shooter right before each shot.
        cannon.cannon->SetShooter(this);
        cannon.cannon->Shoot(origin.x, origin.y, direction.x, direction.y);
    }
}

void CComplexUnitPart::Pause()
{
    // Freezes the sprite's animation and pauses only the dance cannons.
    _obj->StopAnimation();
    for (EnemyCannonPack& cannon : _cannons[CANNONS_DANCE])
        if (cannon.cannon != nullptr)
            cannon.cannon->Pause();
}

void CComplexUnitPart::Resume()
{
    _obj->PlayAnimation();
    for (EnemyCannonPack& cannon : _cannons[CANNONS_DANCE])
        if (cannon.cannon != nullptr)
            cannon.cannon->Resume();
}
