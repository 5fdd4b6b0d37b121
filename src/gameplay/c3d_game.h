// The game object: the one object that owns what a running level needs and
// through which the parts of the game reach each other. The application
// drives it: Init once, then per level InitLevel, MessageLoop until an exit
// code comes back, DestroyLevel; Destroy at shutdown.
//
// Inside a level it is a state machine over the game states below;
// ChangeGameState performs every transition with its entry actions. One game
// frame (UpdateFrame) runs in five stages: input and simulation, frame begin,
// world, overlays, frame end with the level-end rules. Game time is counted
// in ticks, one per frame that is not paused; the loop runs a frame every
// 16 ms of the platform clock, without catching up.
//
// What other subsystems build (hero, enemies, bonuses, background, explosions,
// counters and effects, display, dialogs, input, end of episode, settings)
// is reached through the narrow interfaces of GameParts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_math.h"
#include "engine/whole_numbers.h"
#include "engine/frame_timer.h"
#include "gameplay/game_message.h"
#include "gameplay/screenshot_notice.h"
#include "gameplay/game_parts.h"
#include "profiles/game_state_desc.h"

class CEpisodeDescr;
class CLevelDescr;
namespace platform {
class CEventPump;
}

// The scenes that own a message loop (the game and the menu).
class CBaseGame {
public:
    // The main window was activated or deactivated.
    virtual void Activate(bool active) = 0;

protected:
    ~CBaseGame() = default;
};

// Game states; 0 is "no level running".
enum GameState : int {
    gsNone = 0,
    gsDefault = 1,     // playing
    gsNextLevel = 2,   // level finished, a short wait before leaving it
    gsNextEpisode = 3, // episode finished, statistics dialog open
    gsGameOver = 4,    // no lives left, "GameOver" message running
    gsDying = 5,       // the hero exploded, 120 ticks to respawn or game over
    gsPause = 6,       // pause dialog open, world paused
    gsHint = 7,        // hints dialog open, world paused
    gsGameWon = 8,     // game complete dialog open
};

// Results of MessageLoop.
enum GameExitCode : int {
    GAME_EXIT_QUIT = 0,       // the program is asked to end
    GAME_EXIT_SUSPEND = 1,    // back to the menu, game stored as suspended
    GAME_EXIT_LEVEL_DONE = 2, // next level (or episode)
    GAME_EXIT_LEAVE = 3,      // game over or left
    GAME_EXIT_WON = 4,        // game complete
};

class c3DGame final : public CBaseGame {
public:
    // Ticks of the wait rules of a level's end.
    static constexpr int kEndWaitTicks = 50;
    static constexpr unsigned kNextLevelTicks = 90;
    static constexpr unsigned kDyingTicks = 120;
    static constexpr unsigned kScoreBlinkTicks = 150;
    static constexpr int kExtraLifeScore = 100000;
    static constexpr int kExtraLifeBonus = 30;
    static constexpr uint32_t kFrameStepMs = 16;

    c3DGame();
    ~c3DGame();
    c3DGame(const c3DGame&) = delete;
    c3DGame& operator=(const c3DGame&) = delete;

    // Plugs in the parts (empty ones get their defaults). Before Init.
    void SetParts(GameParts parts);
    // The event pump the loop takes the window's events from (default: the process's).
    void SetEventPump(platform::CEventPump* pump) { _pump = pump; }

    bool Init();
    bool Destroy();

    // Level start and end, and the stopwatch of a whole game.
    bool InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo);
    void DestroyLevel();
    void StartGameTimer();
    void EndGame();

    // Runs frames until the exit code is non-zero (returned) or the program is
    // asked to quit (GAME_EXIT_QUIT).
    int MessageLoop();
    // One frame; the exit code (0: go on). A demonstration's level passes
    // to its end (gsNextLevel) once the tick is beyond its length.
    int UpdateFrame();

    void Activate(bool active) override;
    void OnKeyDown(int key);
    // Player input (c3d_game_input.cpp): pause or resume by Esc or the
    // joystick; leave the hints; the pause dialog's own keys; start the
    // running level again (a debug key).
    void RequestPause();
    void CloseHints();
    void PassKeyToPauseDialog(int key);
    void RestartLevel();

    void ChangeGameState(int state);
    void SetExitCode(int code) { _exit_code = code; }
    int GetExitCode() const { return _exit_code; }
    int GetCurrentState() const { return _state; }
    bool IsPaused() const { return _state == gsPause || _state == gsHint; }
    bool IsHeroActive() const { return _state != gsDying && _state != gsGameOver; }
    void GameOver();
    void OnHeroDied();
    void PauseWorld();
    void ResumeWorld();

    unsigned GetTimer() const { return _timer; }
    float GetLevelProgress() const;
    unsigned GetGameTime() { return _parts.game_watch->GetTime(); }
    unsigned GetMissionTime() { return _parts.mission_watch->GetTime(); }

    IGameHero* GetHero() { return _parts.hero.get(); }
    IGameEnemies* GetEnemies() { return _parts.enemies.get(); }
    IGameBonuses* GetBonuses() { return _bonuses.get(); }
    IScreenShaker* GetScreenShaker() { return _parts.shaker.get(); }
    explosion::IExplosionManager* GetExplosionManager() { return _explosions; }
    // The running level; outside a level the failed check is logged and null returned.
    CLevelDescr* GetLevelDesc();
    bool IsGroundLevel() const;
    // The running level's highest primary power-up; (0, 0) outside a level.
    PrimaryCannonType GetMaxPowerUp();
    bool CanRenderEnemies() const { return true; }
    bool IsDemo() const { return _demo; }
    bool IsRecordingDemo() const { return _record_demo; }
    void SetDemoMode(bool demo, bool record);
    // Play-through recording: the levels started while it is on take their
    // input from the level's recording (demo_file) when there is one and
    // record it otherwise, as a demonstration does, but run under the normal
    // rules to their normal end. Hints stay closed, since what closes them
    // is not recorded.
    void SetRecordedInput(bool on) { _recorded_input = on; }

    int GetScore() { return _parts.score->GetTarget(); }
    int GetDisplayedScore() { return _parts.score->GetDisplayed(); }
    void SetScore(int score) { _parts.score->Reset(score); }
    void AddScore(int points);
    bool IsScoreVisible() const { return _score_visible; }
    bool IsScoreBlinking() const { return _timer < _score_blink_end; }
    int GetLives() const { return _lives; }
    void SetLives(int lives) { _lives = lives; }
    int AddLife() { return ++_lives; }
    int LoseLife() { return --_lives; }
    unsigned GetDifficulty() const { return _difficulty; }
    void SetDifficulty(unsigned difficulty);
    int GetEpisode() const { return _episode; }
    int GetLevel() const { return _level; }
    float GetPlayerRank() const { return _player_rank; }
    // The mission counters grow over a whole episode: held in the int range.
    void AddShots(int n) { AddToCounter(GameStateDesc::BULLETS_SHOT, n); }
    void AddHits(int n) { AddToCounter(GameStateDesc::BULLETS_HIT, n); }
    void AddToCounter(int index, int64_t n) { _counters[index] = SaturatingAdd(_counters[index], n); }
    int GetCounter(int index) const { return _counters[index]; }
    // The episode's goals and mission counters (c3d_game_episode.cpp).
    void StartEpisode(const CEpisodeDescr& episode);
    void StopEpisodeTimer() { _parts.mission_watch->Stop(); }
    void ClearStatistics();
    int GetStandingGoal() const { return _standing_goal; }
    int GetCasualtyGoal() const { return _casualty_goal; }
    int GetAccuracyGoal() const { return _accuracy_goal; }
    unsigned GetEpisodesLeft() const { return _episodes_left; }
    void SetPlayerRank(float rank) { _player_rank = rank; }
    // The score factor of the difficulty played.
    float GetScoreFactor() { return _parts.difficulties->GetScoreFactor(int(_difficulty)); }

    void AddBonus(float x, float y, int type);
    bool IsBonusActive(int type);
    void ShowInfoPage(int page, bool forced) { _parts.panels->RequestPage(page, forced); }
    void OnBonusCarrierCreated(int /*type*/) {}
    void OnBonusPicked(int /*type*/) {}

    bool getGameState(GameStateDesc& out);
    bool setGameState(const GameStateDesc& in);
    void GetNewGameState(GameStateDesc& out);

    bool IsLevelMessageVisible() const { return _level_message.IsVisible(); }

private:
    // The five stages of a frame; false from a stage ends the frame.
    void StageInput();
    bool StageBegin();
    void StageWorld();
    void StageOverlays();
    bool StageEnd();
    void RecordDemoTick();
    void RenderWorld();
    void ProcessGameOver();
    void ProcessDying();
    void ProcessStatisticsDialog();
    void ProcessPauseDialog();
    void ProcessHintsDialog();
    void ProcessGameWonDialog();
    void ShowCursor(bool show);
    void PauseWatches();
    void ResumeWatches();
    void ShowDebugInfo();

    GameParts _parts;
    platform::CEventPump* _pump = nullptr;
    bool _active = true;
    int _state = gsNone;
    int _pause_return = gsNone;
    int _hint_return = gsNone;
    int _exit_code = 0;
    CLevelDescr* LevelDesc = nullptr;
    bool _last_level = false;
    unsigned _episodes_left = 0;
    bool _show_debug_info = false;
    bool _show_hints = false;
    bool _demo = false;
    bool _record_demo = false;
    bool _recorded_input = false;
    unsigned _demo_duration = 1200;
    unsigned _dying_end = 0;
    unsigned _timer = 0;
    unsigned _next_level_tick = 0;
    CLevelStartMessage _level_message;
    CGameMessage _game_message;
    // Near the top of the playfield, above the dialogs.
    CScreenshotNotice _screenshot_notice;
    explosion::IExplosionManager* _explosions = nullptr;
    std::unique_ptr<IGameBonuses> _bonuses;
    int _controller_index = 0;
    int32_t _counters[GameStateDesc::COUNTER_COUNT] = {};
    int _lives = 3;
    int _episode = 0;
    int _level = 0;
    unsigned _difficulty = 0;
    int _level_length = 1;
    int _end_wait_tick = -1;
    float _player_rank = 0.0f;
    int _standing_goal = 0; // seconds
    int _casualty_goal = 0; // percent
    int _accuracy_goal = 0; // percent
    bool _score_visible = true;
    unsigned _score_blink_end = 0;
    CFrameTimer _fps;
};

// The game object, made on the first call; null once DestroyGame ended it.
c3DGame* GetGame();
// Ends the game object and its parts. The program calls it on its way out,
// while the registries its parts leave (static texts, batches) still exist.
void DestroyGame();
