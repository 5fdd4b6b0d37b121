// The start and end of a level and of a whole game.
#include "engine/engine_core.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"

namespace {

// Fade time for every music stop here, both when a level names new tracks and when the game ends.
constexpr int kMusicFadeMs = 800;

// Does nothing without an engine or a mouse; InitLevel passes -100 and DestroyLevel passes 0.
void SetMouseBounds(int min_x)
{
    if (!g_EngineCore || !g_EngineCore->GetMouse())
        return;
    g_EngineCore->GetMouse()->SetBounds(min_x, 0, 10000, g_EngineCore->GetScreenWidth(),
                                        g_EngineCore->GetScreenHeight(), -10000);
}

} // namespace

// Returns false only for a null level. The loading screen is stepped after each heavy part, and
// the level starts in gsDefault, or in gsHint when hints are on.
bool c3DGame::InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo)
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_INFO, "Starting level initialization...");
    if (!level) {
        CHECK_NULL_POINTER(level);
        return false;
    }

    // Only the first level of an episode shows a loading screen; it is
    // released on every way out, exceptions included.
    std::unique_ptr<ILoadingScreen> screen;
    if (level->level == 0)
        screen = demo ? _parts.loading_screens->MakePlainScreen()
                      : _parts.loading_screens->MakeEpisodeScreen(level->episode, 5, 3);
    // Steps the screen only when there is one, so the calls below need no check.
    auto step = [&screen] {
        if (screen)
            screen->Step();
    };
    step();

    LevelDesc = level;
    _last_level = last_level;
    _episodes_left = episodes_left;
    // A negative start tick is logged and taken as 0 before it becomes the unsigned _timer, which
    // may start mid-level.
    if (g_StartTick < 0) {
        GetLog().Print(LOG_WARNING, "Warning: start tick %d is negative, the level starts at 0!", g_StartTick);
        g_StartTick = 0;
    }
    _timer = static_cast<unsigned>(g_StartTick);
    _level = level->level;
    _episode = level->episode;
    // The game's logic draws from its own generator, seeded from game time
    // only, so a level replayed from recorded input draws the same numbers.
    GameRandom().Srand(_timer * kFrameStepMs);

    LogVerifyCheck(_parts.player_rank->GetActivePlayerRank(_player_rank),
                   "g_profiles.GetPlayerRank( active_player, _player_rank )", __FILE__, __LINE__);

    // Per-level reset: no exit code, no end wait pending (-1), and the score shown without
    // blinking.
    _exit_code = 0;
    _end_wait_tick = -1;
    _score_visible = true;
    _score_blink_end = 0;

    IGameMusic& music = *_parts.music;
    music.SetAnxietyRange(level->anxiety_min, level->anxiety_max);
    // A level replaces only the tracks it names; kNoMusicTrack leaves the playing track alone.
    if (level->music_normal.track != kNoMusicTrack) {
        music.StopNormal(kMusicFadeMs);
        music.SetMusic(level->music_normal, level->anxious_channels);
        music.PlayNormal();
    }
    if (level->music_anxious.track != kNoMusicTrack) {
        music.StopAnxious(kMusicFadeMs);
        music.SetAnxiousMusic(level->music_anxious);
        music.PlayAnxious();
    }

    _parts.fader->FadeOut(0, 255);
    // Levels are shown to the player counting from 1.
    _level_message.Show("StartingLevel", _level + 1);

    _show_hints = false;
    GameSettingsView settings;
    // Hints come only on the first level of the first episode, and only when the settings load; if
    // they fail to load, the controller stays as it was.
    if (_parts.settings->Load(settings)) {
        if (level->episode == 0 && level->level == 0)
            _show_hints = settings.show_hints;
        _controller_index = settings.controller;
        _parts.input->SelectController(_controller_index);
    }

    _parts.background->Create(level->background, int(_timer));
    step();

    log.Print(LOG_INFO, "Creating Enemies...");
    _parts.enemies->LoadLevel(*level);
    step();

    log.Print(LOG_INFO, "Creating Bonuses...");
    // Bonuses are made anew for every level and freed in DestroyLevel.
    _bonuses = _parts.make_bonuses();
    _bonuses->Init();
    step();

    _level_length = _parts.enemies->GetLevelLength();
    if (_level_length < 1)
        _level_length = 1;

    log.Print(LOG_INFO, "Initializing hero...");
    _parts.hero->Reset();
    step();

    log.Print(LOG_INFO, "Creating EXPLOSION...");
    _explosions = _parts.explosions->Acquire();
    SetMouseBounds(-100);
    if (g_EngineCore && g_EngineCore->GetMouse())
        g_EngineCore->GetMouse()->Reset();

    ShowInfoPage(0, true);
    SetDemoMode(demo, false);
    _demo_duration = static_cast<unsigned>(level->demo_duration < 0 ? 0 : level->demo_duration);
    if (demo || _recorded_input)
        _show_hints = false;

    ChangeGameState(gsDefault);
    if (_show_hints)
        ChangeGameState(gsHint);

    log.PrintBold(LOG_INFO, "Finished level initialization.");
    // Only a non-demo screen waits for a key; the plain demo screen is released at once.
    if (!demo && screen)
        screen->WaitForKey();
    return true;
}

// Undoes InitLevel: frees the bonuses, releases the explosions, puts the mouse bound back, saves a
// recorded demo, and leaves no level description and the state gsNone.
void c3DGame::DestroyLevel()
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_INFO, "Destroying level...");
    log.Print(LOG_INFO, "Complex background ...");
    _parts.background->Destroy();
    log.Print(LOG_INFO, "Enemies ...");
    _parts.enemies->Clear();
    if (_bonuses) {
        _bonuses->Clear();
        _bonuses.reset();
    }
    log.Print(LOG_INFO, "Explosion manager ...");
    _parts.explosions->Release();
    _explosions = nullptr;
    SetMouseBounds(0);
    // Saving also ends demo mode and recording, so the next level records only if asked again.
    if (_record_demo) {
        log.Print(LOG_INFO, "\tSaving demo info ...");
        _parts.input->SaveDemoInfo();
        _demo = false;
        _record_demo = false;
    }
    LevelDesc = nullptr;
    _state = gsNone;
    log.PrintBold(LOG_INFO, "Level destroyed.");
}

// The game watch spans the whole game, from here to EndGame, unlike the mission watch of each
// episode.
void c3DGame::StartGameTimer()
{
    _parts.game_watch->Start();
}

void c3DGame::EndGame()
{
    _parts.music->StopNormal(kMusicFadeMs);
    _parts.music->StopAnxious(kMusicFadeMs);
    _parts.game_watch->Stop();
}
