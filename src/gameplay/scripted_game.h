// The whole game as the program assembles it, steered by a scripted keyboard:
// what the recording tools, the level judge, the benchmarks and the content
// fuzzer play. Made, it is initialised with its timer started; a level is
// then loaded into `game` as the caller needs. Ends the game before its parts.
#pragma once

#include <memory>
#include <string>

#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "gameplay/scripted_devices.h"

class CPlayerInput;

class CScriptedGame {
public:
    // `save_folder`, when given, is where the hero's input recordings go.
    explicit CScriptedGame(const std::string& save_folder = {});
    ~CScriptedGame();
    CScriptedGame(const CScriptedGame&) = delete;
    CScriptedGame& operator=(const CScriptedGame&) = delete;

    c3DGame game;
    std::shared_ptr<CScriptedDevices> devices = std::make_shared<CScriptedDevices>();
    std::unique_ptr<CWeaponLinks> links;
    CPlayerInput* input = nullptr;
};
