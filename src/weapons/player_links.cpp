// The player's links, one set for the process.
#include "weapons/player_links.h"

namespace {
PlayerLinks g_player_links;
}

void SetPlayerLinks(const PlayerLinks& links) { g_player_links = links; }
const PlayerLinks& GetPlayerLinks() { return g_player_links; }
