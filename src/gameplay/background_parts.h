// Puts the program's background into the game's parts.
#pragma once

struct GameParts;
class CBackground;

// The game's background (read from the crater catalogue now, filled at each
// level start). The result is the background's crater seam for the troops;
// it lives as long as the game object that takes the parts.
CBackground* AddBackgroundParts(GameParts& parts);
