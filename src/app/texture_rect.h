// The texel rectangle of a whole texture, for pictures drawn as they are.
#pragma once

#include <string>

#include "engine/game_math.h"

// (0, 0, width, height) of the texture; the fallback when it does not load.
FLOAT_RECT WholeTextureRect(const std::string& file, const FLOAT_RECT& fallback = FLOAT_RECT());
