// The hit tint of a unit; see hit_flash.h.
#include "enemies/hit_flash.h"

#include <cstdint>

#include "sprites/2d_object.h"

void CHitFlash::Start()
{
    _value = _start;
    _active = true;
}

void CHitFlash::Update(C2DObject& sprite)
{
    if (!_active)
        return;
    const auto level = static_cast<uint32_t>(_value < 0 ? 0 : (_value > 255 ? 255 : _value));
    // All four vertices; the alpha is left as it is.
    sprite.SetColor(0xFF0000u | (level << 8) | level, 4);
    _value += _step;
    if (_value >= 255)
        _active = false;
}
