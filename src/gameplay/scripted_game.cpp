/*
 * Builds the game's parts on the scripted devices, keeps the weapon links and the player input,
 * then initialises the game and starts its timer.
 */
#include "gameplay/scripted_game.h"

#include "gameplay/game_parts.h"
#include "gameplay/player_input.h"

CScriptedGame::CScriptedGame(const std::string& save_folder)
{
    GameParts parts;
    links = AddGameParts(game, parts, devices);
    // This must be read before the parts are moved into the game.
    input = static_cast<CPlayerInput*>(parts.input.get());
    if (!save_folder.empty())
        input->SetSaveFolder(save_folder);
    game.SetParts(std::move(parts));
    game.Init();
    game.StartGameTimer();
}

CScriptedGame::~CScriptedGame()
{
    game.Destroy();
}
