// Where the sprite batches find the engine's device when they load their
// own texture. The engine core sits in a layer below the sprites, so whoever
// brings the core up names the source once; until then the batches get no
// device and draw nothing.
#pragma once

#include <functional>

#include "platform/render_device.h"

using SpriteDeviceSource = std::function<platform::IRenderDevice*()>;

// The engine's device, or null while no source is set.
platform::IRenderDevice* GetSpriteDevice();
// Sets the source (an empty one clears it); returns the previous source.
SpriteDeviceSource SetSpriteDeviceSource(SpriteDeviceSource source);
