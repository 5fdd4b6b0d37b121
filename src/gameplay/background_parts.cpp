// The background's place among the game's parts; see background_parts.h.
#include "gameplay/background_parts.h"

#include "gameplay/background.h"
#include "gameplay/game_parts.h"

CBackground* AddBackgroundParts(GameParts& parts)
{
    auto background = std::make_unique<CBackground>();
    CBackground* seam = background.get();
    parts.background = std::move(background);
    return seam;
}
