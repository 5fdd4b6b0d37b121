// The application object: applies the language, registers the music, counts
// the episodes and then alternates between the menu and what the player asks
// of it (leave, a new game, the suspended game, the demonstration). A game
// walks the episodes and their levels; after each level the player's profile
// is kept up to date from the level's exit code:
//
//   exit code        suspended game   then
//   0 quit           stored           the program ends
//   1 suspend        stored           back to the menu
//   2 level done     -                next level; after an episode's last
//                                     level the next episode is made available
//                    erased after     after the last episode's last level
//                    the last level   the game ends, won
//   3 leave / lost   erased           back to the menu (game over)
//   4 won            erased           back to the menu
//
// At the end of every game the standing, rank and hiscores are updated; a
// game whose first level could not start is no game and updates nothing.
// Without a menu (settings "run_menu" off, or no menu given) every pass is a
// new game, from the command line's start position the first time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_game.h"
#include "app/app_menu.h"
#include "profiles/game_state_desc.h"

class CEpisodeDescr;
class CGameStateKeeper;
class CLevelLoader;
class ISoundKeeper;
namespace PROFILES {
class CUserProfiles;
}

class CVantrel3 {
public:
    struct Services {
        IAppGame* game = nullptr;             // required
        IAppMenu* menu = nullptr;             // none: games follow each other without a menu
        CGameStateKeeper* settings = nullptr; // default: the program's settings keeper
        PROFILES::CUserProfiles* profiles = nullptr; // default: g_profiles
        CLevelLoader* loader = nullptr;       // default: a loader without loading screens
        ISoundKeeper* sounds = nullptr;       // default: the engine core's, when there is one
        // The text logged as the game version; default: the label "VersionNumber".
        std::function<std::string()> version;
    };

    explicit CVantrel3(Services services);
    ~CVantrel3();
    CVantrel3(const CVantrel3&) = delete;
    CVantrel3& operator=(const CVantrel3&) = delete;

    bool Init();
    // The outer loop; returns false in every case (the caller ignores it).
    bool Run();
    // Why Init or Run ended the program as a failure (an exception that
    // ended play, named with its level file); "" when they ended in order.
    const std::string& GetFailure() const { return _failure; }
    // Plays demo 0; the last level's exit code, GAME_EXIT_LEAVE when every
    // level ran, the demo failed to start or something escaped its loop.
    int RunDemo();
    void LoadMusicList();
    // A resumed start level without music of its own takes that of the
    // earliest level before it that has some.
    static void InheritLevelMusic(CEpisodeDescr& episode, unsigned level_index);
    bool IsNewHiScore(int score);
    void UpdatePlayerAfterGame();
    bool Shutdown() { return true; }

private:
    // One game from the start globals; false when the program is to end.
    bool PlayGame(bool resume, bool& game_over, int& publish_score, int& last_episode);
    // Logs and keeps the failure that ends the program: what failed, and the
    // level file being started or played when there is one.
    void Fail(const std::string& what);
    // The suspended game into state; false (logged) when there is none to read.
    bool LoadSuspendedGame(GameStateDesc& state);

    Services _s;
    std::unique_ptr<CLevelLoader> _own_loader;
    std::string _failure;
    std::string _level_file; // the level being started or played, as on disk
    std::vector<PrimaryCannonType> _demo_powerups;
};
