// The hero's shield; see hero_shield.h.
#include "gameplay/hero_shield.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/hero_world.h"
#include "weapons/content_limits.h"

namespace {

// The pulse's step is one value for the whole run: a shield switched on
// again goes on pulsing the way it went.
int g_shield_alpha_step = 5;

} // namespace

// The shield's own animation is stopped because Render copies the ship's current frame into it. A
// fresh Init leaves the shield off and not blinking.
void CHeroShield::Init(const CXMLNode& shield, C2DObject* ship)
{
    _hero = ship;
    _rotate_speed = shield.GetAttributeFloat("rotate_speed", 0.0f, -content_limits::kMaxDegrees,
                                             content_limits::kMaxDegrees);
    _shield = std::make_shared<C2DObject>();
    _shield->Create(0.0f, 0.0f, ReadBaseGraphics(shield));
    _shield->StopAnimation();
    _angle = 0.0f;
    _active = false;
    _blinking = false;
}

void CHeroShield::SetPosition(float x, float y)
{
    if (_shield)
        _shield->SetPosition(x, y);
}

void CHeroShield::Enable(bool on)
{
    _active = on;
    _blinking = false;
}

void CHeroShield::Render()
{
    if (!_active || !_shield || !_hero)
        return;
    // The step reverses to −1 at 255 and to +1 at 128 or below, so the alpha swings between 128
    // and 255 one unit per call.
    const unsigned alpha = _shield->GetAlpha(0);
    if (alpha >= 255)
        g_shield_alpha_step = -1;
    else if (alpha <= 128)
        g_shield_alpha_step = 1;
    _shield->SetAlpha(unsigned(std::min(255, int(alpha) + g_shield_alpha_step)), 4);
    // The ship's frame index is copied into the shield, so both animations must have the same
    // frame count.
    LOG_ASSERT(_hero->GetAnimation()->GetFrameCount() == _shield->GetAnimation()->GetFrameCount());
    _shield->GetAnimation()->SetCurrentFrame(_hero->GetAnimation()->GetCurrentFrame());
    _shield->SetAngle(_angle);
    // While blinking, the shield is drawn only when the timer modulo 20 is 11 to 19, which is 9
    // ticks of every 20. The angle still advances on undrawn ticks.
    if (!_blinking || _world.GetTimer() % 20 > 10)
        _shield->Render();
    _angle += _rotate_speed;
}
