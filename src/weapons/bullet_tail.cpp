// Sprite trails behind bullets.
#include "weapons/bullet_tail.h"

#include <algorithm>
#include <cstdint>

#include "engine/log_file.h"
#include "platform/escaped_text.h"

CBulletTail::CBulletTail()
{
    // The tail is stepped only when its keeper calls Update.
    SetAutoUpdate(false);
}

bool CBulletTail::Create(const TailDesc& desc)
{
    _desc = desc;
    // A new description may log the full-tail warning once more.
    _full_logged = false;
    const bool loaded = LoadRenderer(desc.graphics.texture.c_str());
    _animation.Init(false, 1);
    _animation.AddFrame(desc.graphics.tex_rect, nullptr);
    SetFaceFlightDirection(false);
    SetAutoUpdate(false);
    // Checked after the texture and frame are set up, because the steps below divide by the
    // lifetime; a zero lifetime makes Create return false.
    if (!CHECK_ZERO_VALUE(desc.ttl, "Invalid Zero Value (CBulletTail::Create)")) {
        return false;
    }
    // Whole-number steps; 64 bits hold any difference of two sizes read.
    _alpha_step = int(std::clamp<int64_t>(int64_t(desc.start_alpha) / desc.ttl, -255, 255));
    // Width 32 shrinking to 8 over 12 ticks loses 2 per tick; over 10 ticks the 2.4 is cut to 2.
    _width_step = float((int64_t(desc.graphics.width) - desc.dest_width) / desc.ttl);
    _height_step = float((int64_t(desc.graphics.height) - desc.dest_height) / desc.ttl);
    return loaded;
}

bool CBulletTail::AddTailParticle(float x, float y, float angle)
{
    const BaseGraphics& g = _desc.graphics;
    if (getParticleCount() >= kMaxSprites) {
        if (!_full_logged) {
            GetLog().Print(LOG_WARNING, "Tail of %s holds %u sprites; new ones are dropped.",
                           platform::QuotedName(g.texture).c_str(),
                           kMaxSprites);
            _full_logged = true;
        }
        return false;
    }
    if (!CreateParticle(x, y, float(g.width), float(g.height), 0, 0, 0, 0, angle, _desc.rotate_speed, _desc.ttl,
                        &_animation)) {
        return false;
    }
    // The sprite just created is the last one; a negative start alpha is drawn as 0.
    GetParticle(getParticleCount() - 1)->SetAlpha(unsigned(std::max(_desc.start_alpha, 0)), 4);
    return true;
}

void CBulletTail::Update()
{
    // Only a change of both sizes shrinks the sprites.
    const bool shrinks = _desc.dest_width != _desc.graphics.width && _desc.dest_height != _desc.graphics.height;
    StepAndSweep([&](unsigned i) {
        MoveParticle(i);
        CParticle* p = GetParticle(i);
        const int alpha = int(p->GetAlpha(0)) - _alpha_step;
        p->SetAlpha(unsigned(std::max(alpha, 0)), 4);
        if (shrinks) {
            p->Grow(-_width_step, -_height_step);
        }
        // False once the aged lifetime drops below 1: a sprite made with lifetime 3 answers true
        // twice, then false on its third tick.
        return --p->lifetime >= 1;
    });
}
