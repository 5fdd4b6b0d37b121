// The player's ship; see game_hero.h.
#include "gameplay/game_hero.h"

#include <cmath>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/startup_options.h"
#include "engine/xml_file.h"
#include "gameplay/content_rect.h"
#include "gameplay/hero_world.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"
#include "sprites/polygon.h"

namespace {

// Fills an empty weapon slot with a default object, so the rest of the class calls the slots
// without null checks.
template <typename T>
void Default(std::unique_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_unique<T>();
}

// Easing toward the target: a third of the way per frame, the last pixel at once.
float Ease(float position, float target)
{
    const float gap = target - position;
    // Example: from 0 toward 30 the steps are 10, 16.67, 21.11 and so on, snapping to 30 once the
    // gap is 1 or less.
    return std::fabs(gap) > 1.0f ? position + gap / 3.0f : target;
}

// Keeps [position, position + size] within [low, high]; the target follows a
// position that had to be moved.
void Clamp(float& position, float& target, float size, float low, float high)
{
    // Example: position 790, size 40, high 800 gives 760; the target is set to 760 too, or the
    // easing would pull the ship back out. In range, both stay as they are.
    if (position > high - size)
        position = high - size;
    else if (position < low)
        position = low;
    else
        return;
    target = position;
}

} // namespace

CGameHero::CGameHero(std::shared_ptr<IHeroWorld> world, HeroWeapons weapons, std::string hero_file,
                     std::string armour_file)
    : _world_owner(std::move(world)), _world(*_world_owner), _hero_file(std::move(hero_file)), _shield(_world), _armour(_world, std::move(armour_file)),
      _weapons(std::move(weapons))
{
    Default(_weapons.primary);
    Default(_weapons.secondary);
    Default(_weapons.extra);
}

CGameHero::~CGameHero() = default;

void CGameHero::ReadDescription()
{
    CXMLFile xml;
    xml.Load(_hero_file);
    _ship_graphics = ReadBaseGraphics(xml.SelectNode("//Hero/Sprites/Ship"));
    const CXMLNode samples = xml.SelectNode("//Hero/Samples");
    _hit_sample = samples.GetAttribute("on_hit");
    _death_sample = samples.GetAttribute("on_die");
    _constraint = ReadContentRect(xml.SelectNode("//Hero/Movement"), "constraint_rect", "");
    const std::string model = xml.SelectNode("//Hero").GetAttribute("damage_model");
    // Any other value, an empty one included, falls back to USE_ARMOUR with a warning.
    if (model == "USE_PG_ENERGY") {
        _damage_model = USE_PG_ENERGY;
    } else {
        if (model != "USE_ARMOUR")
            GetLog().Print(LOG_WARNING, "Warning: invalid damage model %s!", platform::QuotedName(model).c_str());
        _damage_model = USE_ARMOUR;
    }
    _backfire.Init(xml.SelectNode("//Hero/Sprites/BackFire"));
    _ship = std::make_shared<C2DObject>();
    _ship->Create(0.0f, 0.0f, _ship_graphics);
    _ship->SetZ(0.45f);
    _ship->StopAnimation();
    // The middle frame is the level ship; Bank tilts away from it and back.
    _ship->GetAnimation()->SetCurrentFrame(_ship->GetAnimation()->GetFrameCount() / 2);
    _respawn_pending = false;
    _weapons.primary->Init(PrimaryCannonType(0, 0));
    _weapons.secondary->Init();
    _weapons.extra->Init(IHeroExtraCannon::kNone);
    _shield.Init(xml.SelectNode("//Hero/Sprites/Shield"), _ship.get());
}

void CGameHero::Init()
{
    ReadDescription();
    // Hit and death sounds come from the hero file; aliases left empty by missing attributes are
    // skipped.
    for (const std::string& alias : {std::string("shield_end_soon"), std::string("shield_end"), _hit_sample,
                                     _death_sample})
        if (!alias.empty())
            _world.LoadSample(alias);
    _god_mode = false;
    _rapid_fire = false;
    // Reset needs `_ship`, which ReadDescription creates.
    Reset();
}

void CGameHero::Reset()
{
    // `_invulnerable_since` 0 makes Update start the grace period at its next tick.
    _invulnerable = true;
    _invulnerable_since = 0;
    if (_world.IsGroundLevel()) {
        _ship->SetShadowOffset(10.0f, 10.0f);
        _ship->EnableShadow();
    } else {
        _ship->DisableShadow();
    }
    _weapons.primary->Reset();
    _weapons.secondary->ClearBullets();
    _weapons.extra->Reset();
    _weapons.secondary->SelectType(_weapons.secondary->GetFirstTypeWithAmmo());
    _shield.Enable(false);
    _armour.Load(0);
    _weapons.primary->SetBattery(0);
    // Rapid fire is switched off through SetRapidFire so that the primary gun is told as well.
    if (_rapid_fire)
        SetRapidFire(false);
    _flash = HitFlash();
    // The level's clock has started again: the guns count from it.
    _weapons.primary->RestartFireClocks();
    _weapons.secondary->RestartFireClocks();
    _weapons.extra->RestartFireClocks();
    PlaceBelowScreen();
}

void CGameHero::PlaceBelowScreen()
{
    // The top edge at the screen height puts the ship below sight, horizontally centred; the
    // targets equal the position so the easing holds it still.
    _x = float(g_PlayfieldCenter) - ShipWidth() / 2;
    _y = float(_world.ScreenHeight());
    SetPosition(_x, _y);
    _target_x = _x;
    _target_y = _y;
    CenterController();
}

void CGameHero::CenterController()
{
    // Recentring makes the next Move read only the controller's new displacement.
    _world.SetControllerPosition(_world.ScreenWidth() / 2, _world.ScreenHeight() / 2);
}

void CGameHero::Move()
{
    const float cx = _world.GetControllerX();
    const float cy = _world.GetControllerY();
    const float w2 = float(_world.ScreenWidth() / 2);
    const float h2 = float(_world.ScreenHeight() / 2);
    // The controller acts like a relative pointer: its offset from the screen centre times
    // kSteering moves the target, then it is recentred; e.g. 20 px right adds 20 * kSteering.
    if (cx != w2 || cy != h2) {
        _target_x += (cx - w2) * kSteering;
        _target_y += (cy - h2) * kSteering;
        CenterController();
    }
}

void CGameHero::Bank()
{
    CAnimation* animation = _ship->GetAnimation();
    const int frame = animation->GetCurrentFrame();
    const int middle = animation->GetFrameCount() / 2;
    int next = frame;
    // With no target ahead the frame steps one back toward the middle; otherwise it steps toward
    // the side of motion, comparing the new `_x` with the sprite's position, which SetPosition has
    // not moved yet.
    if (_target_x == _x)
        next = frame < middle ? frame + 1 : frame > middle ? frame - 1 : frame;
    else if (_x > _ship->GetX() && frame < animation->GetFrameCount())
        next = frame + 1;
    else if (_x < _ship->GetX() && frame > 0)
        next = frame - 1;
    if (next == frame)
        return;
    animation->SetCurrentFrame(next);
    // The shadow's frame follows the ship's so both tilt alike.
    if (_ship->IsShadowEnabled())
        _ship->GetShadow()->GetAnimation()->SetCurrentFrame(animation->GetCurrentFrame());
}

void CGameHero::Update()
{
    const unsigned tick = _world.GetTimer();
    if (_world.IsHeroActive()) {
        // The first active frame after Die restores the respawn loadout: secondary type 0 gets
        // (rank + 1) * 10 rounds, e.g. rank 2.7 gives 30.
        if (_respawn_pending) {
            _weapons.primary->ResetPowerUp();
            _weapons.secondary->Reset();
            _weapons.extra->Drop();
            SetSecondaryAmmo(0, (int(_world.GetPlayerRank()) + 1) * 10);
            _respawn_pending = false;
        }
        // A pause stops the steering, but the easing finishes the glide.
        if (!_world.IsPaused())
            Move();
        _x = Ease(_x, _target_x);
        _y = Ease(_y, _target_y);
        Clamp(_x, _target_x, ShipWidth(), _constraint.left, _constraint.right);
        Clamp(_y, _target_y, ShipHeight(), _constraint.top, _constraint.bottom);
        // Banking runs only every fourth tick, so a full tilt takes several frames.
        if (tick % 4 == 0)
            Bank();
        SetPosition(_x, _y);
    }
    // The weapons update whether or not the hero is active.
    _weapons.primary->Update();
    _weapons.extra->Update();
    _weapons.secondary->Update();

    _visible = true;
    if (_invulnerable) {
        if (_invulnerable_since == 0)
            _invulnerable_since = tick;
        // The grace period ends kInvulnerableTicks after its first tick; until then every fifth
        // unpaused tick hides the ship, which makes it blink.
        if (_invulnerable_since + kInvulnerableTicks < tick)
            _invulnerable = false;
        else if (tick % 5 == 0 && !_world.IsPaused())
            _visible = false;
    }
    // Hidden frames also leave the backfire and the hit flash unadvanced.
    if (_visible) {
        _backfire.Update();
        AdvanceHitFlash();
        _ship->Render();
        _shield.Render();
    }
    _armour.Update();

    if (CanBeHit()) {
        float damage = 0.0f;
        // With the shield up the collision is still reported to the enemies, but no damage is
        // taken.
        if (_world.CollideWithHero(damage) && !_shield.IsActive())
            TakeDamage(damage);
    }
}

void CGameHero::AdvanceHitFlash()
{
    if (!_flash.active)
        return;
    // The top byte stays 0xFF and the two lower bytes take the value, so at 255 the colour equals
    // the plain 0xFFFFFF set when the flash ends, once the value passes 254.
    const uint32_t value = uint32_t(std::clamp(_flash.value, 0, 255));
    _ship->SetColor(0xFF0000u | value << 8 | value, 4);
    _flash.value += _flash.step;
    if (_flash.value > 254) {
        _flash.active = false;
        _ship->SetColor(0xFFFFFFu, 4);
    }
}

void CGameHero::SetPosition(float x, float y)
{
    // The shadow leans with the distance from the playfield's centre: 100 px left of it gives +10.
    _ship->SetShadowOffset((float(g_PlayfieldCenter) - x) / 10.0f, 7.0f);
    // A smaller y than the sprite's is a move up, which grows the flame; it must be compared
    // before the sprite moves.
    if (y < _ship->GetY())
        _backfire.Grow();
    else
        _backfire.Shrink();
    _ship->SetPosition(x, y);
    const float w = ShipWidth();
    const float h = ShipHeight();
    if (C2DObject* shield = _shield.GetObject())
        _shield.SetPosition(x + w / 2 - shield->GetWidth() / 2, y + h / 2 - shield->GetHeight() / 2);
    _backfire.SetPosition(x + w / 2, _ship->GetY() + h - 18.0f);
    // The extra cannon follows the centre of the ship as it now stands.
    _weapons.extra->SetPosition(GetCenterX(), GetCenterY());
}

float CGameHero::GetCenterX() const
{
    return _ship->GetX() + ShipWidth() / 2;
}

float CGameHero::GetCenterY() const
{
    return _ship->GetY() + ShipHeight() / 2;
}

bool CGameHero::CanBeHit()
{
    return _world.IsHeroActive() && !_invulnerable && !_god_mode && !_flash.active;
}

bool CGameHero::HitTest(float damage, CPolygon* shape)
{
    if (!CanBeHit())
        return false;
    // The polygon follows the sprite when its vertices are brought up to date.
    _ship->GetVertices();
    const CPolygon* own = _ship->GetPolygon();
    // A shot that hits the ship is spent even against the shield or a running flash; it then deals
    // no damage.
    if (shape && own && own->Intersects(*shape)) {
        if (!_shield.IsActive() && !_flash.active)
            TakeDamage(damage);
        return true;
    }
    // Every slot is asked: each may lose a bullet to the shot.
    const bool primary = _weapons.primary->HitTest(damage, shape);
    const bool secondary = _weapons.secondary->HitTest(damage, shape);
    const bool extra = _weapons.extra->HitTest(damage, shape);
    return primary || secondary || extra;
}

void CGameHero::TakeDamage(float damage)
{
    bool dead = false;
    if (_damage_model == USE_ARMOUR) {
        // Damage is truncated after the subtraction, e.g. armour 30 hit for 12.5 becomes 17.
        _armour.SetValue(platform::TruncateToInt(float(_armour.GetValue()) - damage));
        dead = _armour.GetValue() == 0;
    } else if (_damage_model == USE_PG_ENERGY) {
        // The power is read before LosePower, so only a hit taken at power 0 counts as death.
        const int power = _weapons.primary->GetPower(_weapons.primary->GetPrimaryCannonType().type);
        _weapons.primary->LosePower(platform::TruncateToInt(damage));
        dead = power == 0;
    } else {
        GetLog().Print(LOG_WARNING, "Warning: Invalid hero damage model!");
        return;
    }
    if (dead) {
        if (!_death_sample.empty())
            _world.PlaySample(_death_sample);
        Die();
        return;
    }
    // While the flash runs, CanBeHit is false: each hit gives a short grace period.
    _flash.active = true;
    _flash.value = _flash.start;
    if (!_hit_sample.empty())
        _world.PlaySample(_hit_sample);
}

void CGameHero::Die()
{
    // Death restarts the grace period and recharges the battery; the rest of the loadout is
    // restored by Update once the hero is active again.
    _invulnerable = true;
    _invulnerable_since = 0;
    _world.LoseLife();
    // The explosion sits at the ship's centre x, but at `_y`, its top edge.
    _world.CreateExplosion("Men", _ship->GetX() + ShipWidth() / 2, _y);
    _world.OnHeroDeath();
    _armour.Reset();
    _weapons.primary->Recharge(_weapons.primary->GetBatteryCapacity());
    _respawn_pending = true;
    PlaceBelowScreen();
}

void CGameHero::FirePrimary()
{
    if (!_world.IsHeroActive())
        return;
    _weapons.primary->Fire();
    _weapons.extra->Fire();
}

void CGameHero::FireSecondary()
{
    if (_world.IsHeroActive())
        _weapons.secondary->Fire(_ship->GetX() + ShipWidth() / 2, _y);
}

void CGameHero::FireSuperShot(int index)
{
    if (_world.IsHeroActive())
        _weapons.secondary->FireSuperShot(index, _ship->GetX() + ShipWidth() / 2, _y);
}

void CGameHero::ApplyBonus(unsigned type, int amount)
{
    // Types 1 to 4 power primary gun types 0 to 3 and types 10 to 22 give ammo to secondary types
    // 0 to 12, e.g. type 12 feeds type 2; types not listed do nothing.
    if (type >= 1 && type <= 4)
        _weapons.primary->AddPower(int(type) - 1, amount);
    else if (type >= 10 && type <= 22)
        _weapons.secondary->AddAmmo(int(type) - 10, amount);
    else if (type == 30)
        _world.AddLife();
    else if (type == 31)
        _world.AddScore(amount);
    else if (type == 32)
        _armour.SetValue(_armour.GetValue() + amount);
    else if (type == 33)
        _armour.Load(_armour.GetLevel() + 1);
    else if (type == 34)
        _weapons.primary->Recharge(amount);
    else if (type == 35)
        _weapons.primary->SetBattery(_weapons.primary->GetBatteryIndex() + 1);
    else if (type == 44)
        FireSuperShot(0);
    else if (type == 46)
        FireSuperShot(1);
}

void CGameHero::SetShield(bool on)
{
    _shield.Enable(on);
    // Only switching the shield off plays a sound.
    if (!on)
        _world.PlaySample("shield_end");
}

void CGameHero::StartShieldBlink()
{
    _shield.StartBlinking();
    _world.PlaySample("shield_end_soon");
}

void CGameHero::SetExtraCannon(int type)
{
    _weapons.extra->SetType(type);
}

void CGameHero::SetRapidFire(bool on)
{
    // Repeated calls with the same state don't tell the gun again.
    if (on == _rapid_fire)
        return;
    _rapid_fire = on;
    _weapons.primary->SetRapidFire(on);
}

void CGameHero::Pause()
{
    _weapons.primary->Pause();
    _weapons.secondary->Pause();
    _weapons.extra->Pause();
    _backfire.Pause();
}

void CGameHero::Resume()
{
    _weapons.primary->Resume();
    _weapons.secondary->Resume();
    _weapons.extra->Resume();
    _backfire.Resume();
}

PrimaryCannonType CGameHero::GetPrimaryCannonType()
{
    return _weapons.primary->GetPrimaryCannonType();
}

void CGameHero::SetPrimaryCannonType(int type, int power)
{
    _weapons.primary->SetPowerUp(type, power);
}

int CGameHero::GetPrimaryEnergy(int type)
{
    return _weapons.primary->GetPower(type);
}

int CGameHero::GetMinPower(int type)
{
    return _weapons.primary->GetMinPower(type);
}

int CGameHero::GetMaxPower(int type)
{
    return _weapons.primary->GetMaxPower(type);
}

int CGameHero::GetBattery()
{
    return _weapons.primary->GetBattery();
}

int CGameHero::GetBatteryCapacity()
{
    return _weapons.primary->GetBatteryCapacity();
}

int CGameHero::GetSelectedSecondary()
{
    return _weapons.secondary->GetSelectedType();
}

void CGameHero::SelectSecondary(int n)
{
    _weapons.secondary->SelectType(n);
}

void CGameHero::NextSecondary()
{
    _weapons.secondary->SelectNextType();
}

void CGameHero::PrevSecondary()
{
    _weapons.secondary->SelectPrevType();
}

int CGameHero::GetSecondaryCount()
{
    return _weapons.secondary->GetTypeCount();
}

int CGameHero::GetSecondaryAmmo(int n)
{
    return _weapons.secondary->GetAmmo(n);
}

void CGameHero::SetSecondaryAmmo(int n, int count)
{
    _weapons.secondary->SetAmmo(n, count);
}

void CGameHero::ResetSecondary()
{
    _weapons.secondary->Reset();
    // After the reset the first type with ammo is selected, as Reset does it.
    _weapons.secondary->SelectType(_weapons.secondary->GetFirstTypeWithAmmo());
}
