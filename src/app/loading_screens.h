// The loading screens the level loader and the game object ask for: the
// episode's own screen and the plain spinner.
#pragma once

#include "gameplay/game_screen_parts.h"

namespace platform {
class CEventPump;
}
namespace PROFILES {
class CUserProfiles;
}

class CLoadingScreens final : public ILoadingScreens {
public:
    explicit CLoadingScreens(PROFILES::CUserProfiles& profiles, platform::CEventPump* pump = nullptr)
        : _profiles(profiles), _pump(pump)
    {
    }
    std::unique_ptr<ILoadingScreen> MakeEpisodeScreen(int episode, int range, int position) override;
    std::unique_ptr<ILoadingScreen> MakePlainScreen() override;

private:
    PROFILES::CUserProfiles& _profiles;
    platform::CEventPump* _pump;
};
