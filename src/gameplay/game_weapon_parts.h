// The weapons joined to the game: the hero's three slots over the weapons'
// own primary, secondary and extra cannons, the explosion manager of each
// level, and the weapons' view of the running game (its clock, generator,
// statistics, explosions, the hero as target and as the ship the player's
// guns are mounted on). The enemies are not linked here: whoever brings the
// enemies in sets GameLinks::enemies on top of these links.
#pragma once

#include <memory>

#include "gameplay/game_hero.h"

class c3DGame;
class IGameInputDevices;
struct GameParts;

// Keeps the weapons linked to the game while it lives; cuts them off after.
class CWeaponLinks {
public:
    virtual ~CWeaponLinks() = default;
};

// The hero's slots, ready for the hero's constructor.
HeroWeapons MakeHeroWeapons();

// The player's parts (AddPlayerParts) with the hero armed: registers the
// guns of the aiming weapons, gives the game an explosion manager per level
// and links the weapons to the game and the hero. The links come first, so
// the slots the hero fills while it is made already know their ship.
// `devices`: as AddPlayerParts takes them (empty: the engine's).
std::unique_ptr<CWeaponLinks> AddArmedPlayerParts(c3DGame& game, GameParts& parts,
                                                  std::shared_ptr<IGameInputDevices> devices = nullptr);
