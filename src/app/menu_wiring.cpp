// The menu and loading screens wired into the program.
#include "app/menu_wiring.h"

#include "app/loading_screens.h"
#include "gameplay/game_parts.h"
#include "gameplay/level_loader.h"
#include "profiles/user_profiles.h"

std::unique_ptr<ProgramMenu> AddMenuParts(GameParts& parts, CVantrel3::Services& services,
                                          std::function<std::unique_ptr<IGameBackground>()> make_background,
                                          platform::CEventPump* pump)
{
    auto wired = std::make_unique<ProgramMenu>();
    CGameMenu::Services menu_services;
    menu_services.make_background = std::move(make_background);
    menu_services.pump = pump;
    wired->menu = std::make_unique<CGameMenu>(std::move(menu_services));
    parts.loading_screens = std::make_unique<CLoadingScreens>(g_profiles, pump);
    wired->loader_screens = std::make_unique<CLoadingScreens>(g_profiles, pump);
    wired->loader = std::make_unique<CLevelLoader>(wired->loader_screens.get());
    services.menu = wired->menu.get();
    services.loader = wired->loader.get();
    return wired;
}
