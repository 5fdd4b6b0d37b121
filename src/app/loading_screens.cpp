// Makes the loading screens.
#include "app/loading_screens.h"

#include "app/vantrel3_load_progress.h"

std::unique_ptr<ILoadingScreen> CLoadingScreens::MakeEpisodeScreen(int episode, int range, int position)
{
    // Passes the episode, the loader's range and position, and the profiles and pump held here;
    // the pump may be null.
    return std::make_unique<CVantrel3LoadProgress>(episode, range, position, _profiles, _pump);
}

std::unique_ptr<ILoadingScreen> CLoadingScreens::MakePlainScreen()
{
    return std::make_unique<CLoadProgress>();
}
