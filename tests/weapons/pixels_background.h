// The colour the weapons' pictures clear the screen to before every frame:
// a dark blue that fire, beams, smoke and the units' boxes all stand out from.
#pragma once

#include <cstdint>

constexpr uint32_t kBackground = 0xFF102040;
