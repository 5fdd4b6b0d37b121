// Everything the game object reaches upward, gathered in one record that the
// program fills at start-up (and tests fill with fakes). A part left empty is
// replaced by its do-nothing default, so the game object always runs: over
// an empty world until the subsystems that build the real parts plug in.
#pragma once

#include <functional>
#include <memory>

#include "gameplay/game_effect_parts.h"
#include "gameplay/game_rule_parts.h"
#include "gameplay/game_screen_parts.h"
#include "gameplay/game_world_parts.h"

struct GameParts {
    std::unique_ptr<IGameHero> hero;
    std::unique_ptr<IGameEnemies> enemies;
    std::unique_ptr<IGameBackground> background;
    // A new bonus container for each level.
    std::function<std::unique_ptr<IGameBonuses>()> make_bonuses;
    std::unique_ptr<IExplosionsKeeper> explosions;

    std::unique_ptr<IScoreCounter> score;
    std::unique_ptr<IStopwatch> game_watch;
    std::unique_ptr<IStopwatch> mission_watch;
    std::unique_ptr<IScreenFader> fader;
    std::unique_ptr<IScreenShaker> shaker;
    std::unique_ptr<IGameMusic> music;

    std::unique_ptr<IGamePanels> panels;
    std::unique_ptr<IGameDialog> pause_dialog;
    std::unique_ptr<IGameDialog> statistics_dialog;
    std::unique_ptr<IGameDialog> hints_dialog;
    std::unique_ptr<IGameDialog> game_complete_dialog;
    std::unique_ptr<ILoadingScreens> loading_screens;
    std::unique_ptr<ILabelPrinter> labels;

    std::unique_ptr<IPlayerInput> input;
    std::unique_ptr<IEpisodeEnd> episode_end;
    std::unique_ptr<IGameSettingsSource> settings;
    std::unique_ptr<IDifficultyTable> difficulties;
    std::unique_ptr<IPlayerRankSource> player_rank;

    // Gives every empty part its default: the settings, difficulty and rank
    // sources read the program's stores, the other parts do nothing.
    void FillDefaults();
};

// The settings read through the program's settings keeper (Config.xml).
class CSettingsKeeperSource final : public IGameSettingsSource {
public:
    bool Load(GameSettingsView& out) override;
};

// The program's difficulty list; an index outside it scores by 1.
class CDifficultyListTable final : public IDifficultyTable {
public:
    int GetCount() override;
    float GetScoreFactor(int index) override;
};

// The active player's rank read from the program's profile store.
class CProfileRankSource final : public IPlayerRankSource {
public:
    bool GetActivePlayerRank(float& rank) override;
};
