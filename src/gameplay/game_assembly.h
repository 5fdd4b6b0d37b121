// The whole game as the program plays it: the armed hero with its display,
// the enemies with their ship guns, the background (which takes the craters
// of killed ground units) and the in-game dialogs. The program, the
// recording tools and the replay tests build the same game through here,
// so a recording made by a tool plays the same in the program.
#pragma once

#include <memory>

#include "gameplay/game_weapon_parts.h"

class c3DGame;
class IGameInputDevices;
struct GameParts;

// Fills `parts` for `game`; `devices` as AddPlayerParts takes them (empty:
// the engine's). The returned links keep the weapons joined to the game;
// keep them alive as long as the game runs. The playfield's bounds
// (g_PlayfieldLeft, g_PlayfieldRight) are read before: the weapons take them
// here.
std::unique_ptr<CWeaponLinks> AddGameParts(c3DGame& game, GameParts& parts,
                                           std::shared_ptr<IGameInputDevices> devices = nullptr);
