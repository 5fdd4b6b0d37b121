// Defaults of the game object's parts; see game_parts.h.
#include "gameplay/game_parts.h"

#include "platform/clock.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"

namespace {

template <typename T>
void Default(std::unique_ptr<T>& part)
{
    // Only an empty slot is filled, so parts set by the program or a test are kept.
    if (!part)
        part = std::make_unique<T>();
}

} // namespace

void GameParts::FillDefaults()
{
    Default(hero);
    Default(enemies);
    Default(background);
    // The bonus factory is a function rather than an object, so its default is a lambda that makes
    // a fresh do-nothing container on each call.
    if (!make_bonuses)
        make_bonuses = [] { return std::make_unique<IGameBonuses>(); };
    Default(explosions);
    Default(score);
    Default(game_watch);
    Default(mission_watch);
    Default(fader);
    Default(shaker);
    Default(music);
    Default(panels);
    Default(pause_dialog);
    Default(statistics_dialog);
    Default(hints_dialog);
    Default(game_complete_dialog);
    Default(loading_screens);
    Default(labels);
    Default(input);
    Default(episode_end);
    // These three get the adapters over the program's stores instead of the bare interfaces.
    if (!settings)
        settings = std::make_unique<CSettingsKeeperSource>();
    if (!difficulties)
        difficulties = std::make_unique<CDifficultyListTable>();
    if (!player_rank)
        player_rank = std::make_unique<CProfileRankSource>();
}

bool CSettingsKeeperSource::Load(GameSettingsView& out)
{
    GameSettings settings;
    // On failure, out is not touched, so the caller keeps its own defaults.
    if (!g_GameStateKeeper.LoadGameSettings(settings))
        return false;
    out.show_debug_info = settings.show_debug_info;
    out.show_hints = settings.show_hints;
    out.controller = settings.controller;
    out.difficulty = settings.difficulty;
    return true;
}

int CDifficultyListTable::GetCount()
{
    return static_cast<int>(g_difficulties.GetCount());
}

float CDifficultyListTable::GetScoreFactor(int index)
{
    // The negative check comes first, so the unsigned cast only sees values of 0 and up. Both -1
    // and an index equal to the count score by 1.0.
    if (index < 0 || static_cast<unsigned>(index) >= g_difficulties.GetCount())
        return 1.0f;
    return g_difficulties.GetDifficulty(static_cast<unsigned>(index)).score_factor;
}

bool CProfileRankSource::GetActivePlayerRank(float& rank)
{
    return g_profiles.GetPlayerRank(g_profiles.GetActivePlayer(), rank);
}

// The stopwatch counts milliseconds of the platform clock, leaving out the
// paused spans; stopping freezes it until the next Start.
void IStopwatch::Start()
{
    _start = platform::Clock().TickMs();
    _running = true;
    _paused = false;
}

void IStopwatch::Stop()
{
    // Only a running, unpaused watch records its stop time here. A watch stopped while paused
    // keeps the time of its pause.
    if (_running && !_paused)
        _paused_at = platform::Clock().TickMs();
    _running = false;
}

void IStopwatch::Pause()
{
    if (_running && !_paused) {
        _paused_at = platform::Clock().TickMs();
        _paused = true;
    }
}

void IStopwatch::Resume()
{
    if (_running && _paused) {
        // Moving the start forward by the paused span removes that span from GetTime. Started at
        // 1000, paused at 1500 and resumed at 2500, the start becomes 2000, so at 3000 GetTime
        // gives 1000.
        _start += platform::Clock().TickMs() - _paused_at;
        _paused = false;
    }
}

uint32_t IStopwatch::GetTime()
{
    // A stopped or paused watch measures up to its frozen time instead of the clock.
    const uint32_t now = (_running && !_paused) ? platform::Clock().TickMs() : _paused_at;
    // A watch that was never started and never frozen reads 0.
    return (_running || _paused_at) ? now - _start : 0;
}
