// Hands the menu scene and the loading screens to the program: the loading
// screens join the game's parts, and the menu and a level loader that shows
// the episode screen join the application object's services.
#pragma once

#include <memory>

#include "app/game_menu.h"
#include "app/vantrel3.h"
#include "gameplay/level_loader.h"

struct GameParts;
namespace platform {
class CEventPump;
}

struct ProgramMenu {
    std::unique_ptr<CGameMenu> menu;
    std::unique_ptr<ILoadingScreens> loader_screens;
    std::unique_ptr<CLevelLoader> loader;
};

// Builds the menu (with the background the factory makes; none: a
// background that draws nothing) and fills the parts and the services. The
// menu and the loading screens take the window's events from `pump` (none:
// the process's).
std::unique_ptr<ProgramMenu> AddMenuParts(GameParts& parts, CVantrel3::Services& services,
                                          std::function<std::unique_ptr<IGameBackground>()> make_background = {},
                                          platform::CEventPump* pump = nullptr);
