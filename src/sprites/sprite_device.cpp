// The engine's device for the sprite batches; see sprite_device.h.
#include "sprites/sprite_device.h"

#include <utility>

namespace {

SpriteDeviceSource& Source()
{
    static SpriteDeviceSource source;
    return source;
}

} // namespace

platform::IRenderDevice* GetSpriteDevice()
{
    return Source() ? Source()() : nullptr;
}

SpriteDeviceSource SetSpriteDeviceSource(SpriteDeviceSource source)
{
    return std::exchange(Source(), std::move(source));
}
