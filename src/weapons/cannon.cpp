// The basic gun: firing, the frame's order, motion and hits of its bullets.
#include "weapons/cannon.h"

#include <algorithm>
#include <cmath>

#include "engine/game_math.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "sprites/animation_cache.h"
#include "weapons/bullet_tail_keeper.h"
#include "weapons/cannon_bullet.h"
#include "weapons/content_limits.h"
#include "weapons/game_links.h"

namespace {

// Degrees in one radian, 180 divided by pi.
constexpr float kDegreesPerRadian = 57.29578f;
// Colour value that means "leave the bullet's colour alone".
constexpr uint32_t kUncoloured = 0xFFFFFF;
constexpr float kBulletDepth = 0.4f;
// Share of the frame size the default collision rectangle leaves out.
constexpr float kPolygonInset = 0.2f;
// Frames cut side by side from one texture: more would be wider than any texture.
constexpr int kMaxDefaultFrames = 1024;

CAnimationCache& GunAnimations()
{
    // Made on first use and shared by every gun in the program.
    static const std::unique_ptr<CAnimationCache> cache = CreateAnimationCache();
    return *cache;
}

// The vector's angle in degrees, measured with y taken as up, in [0, 360).
float DirectionDegrees(float x, float y, float length)
{
    // The clamp keeps rounding from pushing the cosine past ±1, where acos gives NaN. For example,
    // (0, -1) gives 90, negated to -90, which CAngle turns into 270.
    float a = std::acos(std::clamp(x / length, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (y < 0) {
        a = -a;
    }
    return CAngle(a).Get();
}

} // namespace

bool CreateBulletAnimation(const BaseShellDesc& desc, CAnimation* out)
{
    if (!CHECK_NULL_POINTER(out)) {
        return false;
    }
    const BaseGraphics& g = desc.graphics;
    // Any other named file comes from the shared cache, and the result is true whatever the cache
    // returns.
    if (g.animation_file != kBuiltInBulletAnimation && !g.animation_file.empty()) {
        *out = GunAnimations().GetAnimation(g.animation_file);
        return true;
    }
    const float w = float(g.width);
    const float h = float(g.height);
    // A 40 by 20 frame gives a 32 by 16 collision rectangle centred on the bullet's origin.
    const float pw = w - kPolygonInset * w;
    const float ph = h - kPolygonInset * h;
    CPolygon polygon;
    polygon.SetFromRect(FLOAT_RECT(-pw / 2, -ph / 2, pw / 2, ph / 2));
    out->Init(true, g.speed);
    if (g.animation_file.empty()) {
        // No animation named: one still frame of the texture rectangle.
        out->AddFrame(g.tex_rect, &polygon);
        return true;
    }
    int frames = g.frames;
    if (frames > kMaxDefaultFrames) {
        GetLog().Print(LOG_WARNING, "Bullet %s: %d frames cut to %d.", platform::QuotedName(g.texture).c_str(), frames,
                       kMaxDefaultFrames);
        frames = kMaxDefaultFrames;
    }
    for (int i = 0; i < frames; ++i) {
        // Frame i is the w-wide strip starting at x = i * w on the texture's top row: width 16
        // with 3 frames cuts 0-16, 16-32 and 32-48. A count of 0 or less adds no frames.
        out->AddFrame(FLOAT_RECT(float(i) * w, 0, float(i) * w + w, h), &polygon);
    }
    return true;
}

float Disperse(float value, int percent)
{
    // Beyond this the whole-number draw has no meaning (and no int holds it).
    constexpr float kLargest = 1e9f;
    // Written as a negated less-than so that NaN and infinities fail the test and come back
    // unchanged.
    if (!(std::fabs(value) < kLargest)) {
        return value;
    }
    // The readers keep the percentage in this range; past it the spread
    // would turn the value around.
    percent = std::clamp(percent, 0, content_limits::kMaxDispersionPercent);
    // The half-percentage is a whole number: value 200 at 15 % uses 7, so d is 14 and the bounds
    // passed to GameRandomInt are 186 and 215.
    const float d = value / 100.0f * float(percent / 2);
    const int low = static_cast<int>(value - d);
    const int high = static_cast<int>(value + d) + 1;
    return float(GameRandomInt(low, high));
}

CCannon::CCannon()
{
    SetAutoUpdate(false);
}

CCannon::~CCannon()
{
    CCannon::Clear();
}

CParticle* CCannon::NewParticle()
{
    // Particles made through here are CCannonBullets carrying the shell's health and damage, so
    // the cast in GetBullet finds them.
    return PushBullet<CCannonBullet>();
}

CCannonBullet* CCannon::GetBullet(unsigned i)
{
    return dynamic_cast<CCannonBullet*>(GetParticle(i));
}

void CCannon::Init(const ShellDesc& desc, int owner)
{
    _owner = owner;
    _desc = desc;
    // A zero interval lets CanShoot pass on every tick until SetFrequency sets one.
    _frequency = 0;
    CreateBulletAnimation(desc, &_bullet_ani);
    LoadRenderer(desc.graphics.texture.c_str());
    SetFaceFlightDirection(true);
    _tail_keeper = std::make_shared<CBulletTailKeeper>();
    _tail_keeper->Create(this, GetDesc().tail);
    _damage = GetDesc().damage;
    _last_shot = GameTick();
    LoadGameSample(GetDesc().die_sample.c_str());
}

void CCannon::Clear()
{
    CParticlesSys::Clear();
}

bool CCannon::CanShoot() const
{
    // Ticks are unsigned: with interval 10 and the last shot at tick 100, the check fails at 109
    // and passes from 110 on. Free fire skips the wait.
    return _free_fire || GameTick() - _last_shot >= _frequency;
}

void CCannon::RestartFireClock()
{
    _last_shot = GameTick();
    // The tail's spread draws from the game's generator: it keeps time too.
    if (_tail_keeper) {
        _tail_keeper->RestartClock();
    }
}

void CCannon::ResetFireTimer()
{
    // This makes the difference exactly the interval, which the >= in CanShoot accepts.
    _last_shot = GameTick() - _frequency;
}

bool CCannon::HasRoomForBullet()
{
    if (getParticleCount() < kMaxBullets) {
        return true;
    }
    if (!_full_logged) {
        GetLog().Print(LOG_WARNING, "Gun of %s holds %u bullets; it fires no more until some are gone.",
                       platform::QuotedName(GetDesc().graphics.texture).c_str(), kMaxBullets);
        _full_logged = true;
    }
    return false;
}

bool CCannon::Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime)
{
    if (!CanShoot() || !HasRoomForBullet()) {
        return false;
    }
    CVector v(vx, vy);
    if (_desc.speed_dispersion != 0) {
        const float length = v.Length();
        if (length != 0) {
            // The length is redrawn and the vector scaled to it, keeping the direction: length 10
            // at 20 % becomes a draw between the bounds 9 and 12.
            v = v * (Disperse(length, _desc.speed_dispersion) / length);
        }
    }
    if (_desc.shoot_dir_dispersion != 0) {
        const float length = v.Length();
        // A zero-length speed has no direction to spread and is left as it is.
        if (length != 0) {
            const float a = DirectionDegrees(v.x, v.y, length) + 90;
            RotateVector(v, CAngle(Disperse(a, _desc.shoot_dir_dispersion)));
        }
    }
    const BaseGraphics& g = _desc.graphics;
    if (!CreateParticle(x, y, float(g.width), float(g.height), v.x, v.y, ax, ay, 0, spin, lifetime, &_bullet_ani)) {
        return false;
    }
    CCannonBullet* bullet = GetBullet(getParticleCount() - 1);
    if (bullet != nullptr) {
        bullet->_growth_dir = 1;
        bullet->SetZ(kBulletDepth);
        if (g.color != kUncoloured) {
            bullet->SetColor(g.color, 4);
        }
    }
    _last_shot = GameTick();
    return true;
}

void CCannon::Update()
{
    if (_tail_keeper) {
        _tail_keeper->Render();
    }
    if (getParticleCount() > 0) {
        GetBatch().Render();
    }
    // Hits are tested even while the game is paused; only tails and motion stop.
    CheckHits();
    if (IsGamePaused()) {
        return;
    }
    if (_tail_keeper) {
        _tail_keeper->Update();
    }
    UpdateBullets();
}

void CCannon::UpdateBullets()
{
    const float base_width = float(_desc.graphics.width);
    const float max_width = float(_desc.max_width);
    unsigned i = 0;
    // The index moves on only when the bullet stays, because a removal shifts the next bullet into
    // slot i.
    while (i < getParticleCount()) {
        MoveParticle(i);
        CCannonBullet* bullet = GetBullet(i);
        if (bullet == nullptr) {
            ++i;
            continue;
        }
        const float w = bullet->GetWidth();
        if (_desc.growth_reverse) {
            // Reverse growth turns at the limits only after passing them: base 10, max 20 and
            // speed 2 grow to 22, then shrink back down to 8 before growing again.
            if (w > max_width) {
                bullet->_growth_dir = -1;
            }
            if (w < base_width) {
                bullet->_growth_dir = 1;
            }
            const float step = float(bullet->_growth_dir) * _desc.growth_speed;
            bullet->Grow(step, step);
        } else if (w < max_width) {
            bullet->Grow(_desc.growth_speed, _desc.growth_speed);
        }
        // Damage decays by damage_reduce each frame and never goes below 0.
        if (_desc.damage_reduce < bullet->_damage) {
            bullet->_damage -= _desc.damage_reduce;
        } else {
            bullet->_damage = 0;
        }
        // Bullets that age out or leave the playfield go without an explosion or sample.
        if (--bullet->lifetime < 1 || IsOutsidePlayfield(bullet)) {
            RemoveParticle(i);
        } else {
            ++i;
        }
    }
}

void CCannon::CheckHits()
{
    // A bullet killed here lets the next one move into its slot; that one is
    // tested again in the next frame, not in this one.
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        bool hit = false;
        // Owner 0 tests the enemies and owner 1 the hero; any other owner's bullets hit nothing.
        if (_owner == 0) {
            hit = HitEnemies(i);
        } else if (_owner == 1) {
            hit = HitHero(i);
        }
        // Immortal bullets pass through their targets without losing health.
        if (hit && !GetDesc().immortal) {
            OnBulletHit(i);
        }
    }
}

bool CCannon::HitEnemies(unsigned num)
{
    LOG_ASSERT_THROW(num < getParticleCount());
    CCannonBullet* bullet = GetBullet(num);
    LOG_ASSERT_THROW(bullet != NULL);  // NOLINT: the logged text
    IEnemyTargets* enemies = GetGameLinks().enemies;
    return enemies != nullptr && enemies->HitUnits(bullet->_damage, bullet->GetPolygon());
}

bool CCannon::HitHero(unsigned num)
{
    LOG_ASSERT_THROW(num < getParticleCount());
    CCannonBullet* bullet = GetBullet(num);
    LOG_ASSERT_THROW(bullet != NULL);  // NOLINT: the logged text
    IHeroTarget* hero = GetGameLinks().hero;
    if (hero == nullptr || !hero->CanBeHit()) {
        return false;
    }
    // Against the hero the shell's full damage counts, while HitEnemies passes the bullet's
    // decayed damage.
    return hero->HitTest(GetDesc().damage, bullet->GetPolygon());
}

void CCannon::OnBulletHit(unsigned i)
{
    LOG_ASSERT_THROW(i < getParticleCount());
    CCannonBullet* bullet = GetBullet(i);
    LOG_ASSERT_THROW(bullet != NULL);  // NOLINT: the logged text
    // Each hit takes the shell's damage from the bullet's health: with health 50 and damage 30, a
    // bullet survives one hit and dies on the second.
    bullet->_health -= GetDesc().damage;
    if (bullet->_health > 0) {
        return;
    }
    KillBullet(i);
    // Only owner 0 adds to the stats' hits, and only when the bullet dies.
    if (_owner == 0 && GetGameLinks().stats != nullptr) {
        GetGameLinks().stats->AddHits(1);
    }
}

void CCannon::KillBullet(unsigned i)
{
    LOG_ASSERT_THROW(i < getParticleCount());
    const CParticle* bullet = GetParticle(i);
    // The centre is read while the particle still exists; the explosion is placed there.
    const float cx = bullet->GetX() + bullet->GetWidth() / 2;
    const float cy = bullet->GetY() + bullet->GetHeight() / 2;
    // The bullet goes first: the explosion may start slivers whose shots
    // reach other guns, never this list while it is half-updated.
    RemoveParticle(i);
    CreateGameExplosion(GetDesc().die_expl.c_str(), cx, cy);
    PlayGameSample(GetDesc().die_sample.c_str());
}

bool CCannon::HitTest(float /*damage*/, const CPolygon* polygon)
{
    // Non-killable shells cannot be shot down. The damage passed in is ignored, each hit costs the
    // shell's own damage, and only the first bullet that intersects is hit.
    if (!GetDesc().killable || polygon == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < getParticleCount(); ++i) {
        CPolygon* own = GetParticle(i)->GetPolygon();
        if (own != nullptr && own->Intersects(*polygon)) {
            OnBulletHit(i);
            return true;
        }
    }
    return false;
}
