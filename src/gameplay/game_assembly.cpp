#include "gameplay/game_assembly.h"

#include "enemies/enemy_links.h"
#include "enemies/enemy_ship_guns.h"
#include "gameplay/background.h"
#include "gameplay/background_parts.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_display_parts.h"
#include "gameplay/game_enemies.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/game_input_devices.h"
#include "gameplay/in_game_dialogs.h"

std::unique_ptr<CWeaponLinks> AddGameParts(c3DGame& game, GameParts& parts,
                                           std::shared_ptr<IGameInputDevices> devices)
{
    // Enemy cannons fire shells of the shell base, aimed at the hero.
    InstallEnemyShipGuns();
    // The hero with its weapons and controllers.
    auto weapon_links = AddArmedPlayerParts(game, parts, std::move(devices));
    auto* hero = dynamic_cast<CGameHero*>(parts.hero.get());
    AddDisplayParts(game, parts, hero);
    AddEnemyParts(game, parts);
    // Killed ground units leave their craters on the background.
    EnemyLinks enemy_links = GetEnemyLinks();
    enemy_links.craters = AddBackgroundParts(parts);
    SetEnemyLinks(enemy_links);
    AddDialogParts(game, parts);
    return weapon_links;
}
