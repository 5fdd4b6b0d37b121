// Plays one level of an episode through the whole game as the program
// assembles it, with a simple pilot on the keyboard: the fire key held, the
// ship chasing the nearest enemy sideways and dodging now and then.
// Prints a line every 500 ticks (lives, score, kills, units on screen) and the
// end: whether the pilot got through, how long it took, the busiest moment.
// A level the pilot cannot finish on the easier settings is too hard for a
// first try; a last level it finishes without losing a ship is too easy:
//   play_level <data folder> <episode> <level> [difficulty 0..2] [lives]
// The engine runs on the recording render device; set SDL_AUDIODRIVER=dummy
// to keep it quiet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "app/headless_game_engine.h"
#include "enemies/enemies_container.h"
#include "engine/sound_keeper.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_enemies.h"
#include "gameplay/game_hero.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/player_input.h"
#include "gameplay/scripted_game.h"
#include "tool_main.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kLeftCtrl = 162;

// The pilot: the fire key always held; the ship slides under the enemy
// nearest to it sideways (above it on the screen), and sweeps across the
// playfield when there is none. Every 400 ticks it breaks away for 40 ticks,
// toward the wider side, as a player dodges a volley.
std::set<int> Steer(int frame, float hero_x, float hero_y, const std::vector<CUnitCoords>& targets)
{
    std::set<int> keys = {kLeftCtrl};
    if (frame % 400 >= 360) {
        keys.insert(hero_x < float(g_PlayfieldCenter) ? kRight : kLeft);
        return keys;
    }
    const CUnitCoords* chosen = nullptr;
    for (const CUnitCoords& target : targets)
        if (target._pos.y < hero_y - 40.0f &&
            (chosen == nullptr || std::fabs(target._pos.x - hero_x) < std::fabs(chosen->_pos.x - hero_x)))
            chosen = &target;
    float goal = frame % 600 < 300 ? float(g_PlayfieldRight) : float(g_PlayfieldLeft);
    if (chosen != nullptr)
        goal = chosen->_pos.x;
    if (goal > hero_x + 6.0f)
        keys.insert(kRight);
    else if (goal < hero_x - 6.0f)
        keys.insert(kLeft);
    return keys;
}

int PlayLevel(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: play_level <data folder> <episode> <level> [difficulty 0..2] [lives]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const int episode_number = std::atoi(argv[2]);
    const int level_number = std::atoi(argv[3]);
    const int difficulty = argc >= 5 ? std::atoi(argv[4]) : 1;
    const int lives = argc >= 6 ? std::atoi(argv[5]) : 3;
    fs::current_path(data);

    CHeadlessGameEngine engine;
    if (!engine.Ok()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }

    CLevelLoader loader;
    CEpisodeDescr episode;
    if (!loader.LoadEpisode(episode_number, episode) || level_number < 0 ||
        level_number >= int(episode.levels.size())) {
        std::fprintf(stderr, "episode %d level %d does not load\n", episode_number, level_number);
        return 1;
    }
    int result = 0;
    {
        CScriptedGame run;
        c3DGame& game = run.game;
        auto* enemies = dynamic_cast<CGameEnemies*>(game.GetEnemies());
        game.StartEpisode(episode);
        GameStateDesc start;
        start.episode = episode_number;
        start.level = level_number;
        start.difficulty = difficulty;
        start.lives = lives;
        game.setGameState(start);
        CLevelDescr& level = episode.levels[size_t(level_number)];
        // Played as a middle level: the end of an episode wants a stored player.
        const bool last = false;
        if (!game.InitLevel(&level, last, 0, false)) {
            std::fprintf(stderr, "the level does not start\n");
            return 1;
        }
        run.input->SelectController(1); // the keyboard
        int busiest = 0;
        unsigned busiest_tick = 0;
        int lowest_lives = game.GetLives();
        std::vector<CUnitCoords> on_screen;
        int frame = 0;
        for (; frame < 30000 && game.GetExitCode() == 0; ++frame) {
            const auto* hero = dynamic_cast<const CGameHero*>(game.GetHero());
            run.devices->keyboard.held =
                Steer(frame, hero ? hero->GetCenterX() : 0.0f, hero ? hero->GetY() : 0.0f, on_screen);
            game.UpdateFrame();
            on_screen.clear(); // the targets the pilot sees next frame
            if (enemies != nullptr && enemies->GetContainer() != nullptr)
                enemies->GetContainer()->GetTargets(on_screen);
            if (int(on_screen.size()) > busiest) {
                busiest = int(on_screen.size());
                busiest_tick = game.GetTimer();
            }
            lowest_lives = std::min(lowest_lives, game.GetLives());
            if (frame % 500 == 0)
                std::printf("tick %5u  lives %d  score %7d  kills %3d  on screen %2zu  enemy health %5.0f  state %d\n",
                            game.GetTimer(), game.GetLives(), game.GetScore(), game.GetEnemies()->GetKilledCount(),
                            on_screen.size(), enemies ? enemies->GetContainer()->GetHealth() : 0.0f,
                            game.GetCurrentState());
        }
        std::printf("end after %d frames (tick %u): exit code %d, state %d, lives %d (lowest %d), score %d, kills %d "
                    "of %d; busiest: %d units on screen at tick %u\n",
                    frame, game.GetTimer(), game.GetExitCode(), game.GetCurrentState(), game.GetLives(),
                    lowest_lives, game.GetScore(), game.GetEnemies()->GetKilledCount(),
                    game.GetCounter(GameStateDesc::TOTAL_UNITS), busiest, busiest_tick);
        result = game.GetExitCode() == GAME_EXIT_LEVEL_DONE || game.GetExitCode() == GAME_EXIT_WON ? 0 : 3;
        game.DestroyLevel();
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("play_level", [&] { return PlayLevel(argc, argv); });
}
