// The game object: life cycle, game states, score, lives and the record of a
// game in progress. The frame is in c3d_game_frame.cpp, the level start and
// end in c3d_game_level.cpp.
#include "gameplay/c3d_game.h"

#include <cmath>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/level_descr.h"
#include "platform/event_pump.h"
#include "platform/float_to_int.h"

namespace {

// The height of the notice of a screenshot not saved: above the enemies'
// way in, clear of the level's own messages in the middle.
constexpr float kScreenshotNoticeY = 40.0f;

// Filled by value so the constructor can pass the result straight to _parts, which is declared
// before the three messages; they dereference _parts.labels while being built, so that pointer
// must already be filled.
GameParts WithDefaults(GameParts parts)
{
    parts.FillDefaults();
    return parts;
}

} // namespace

c3DGame::c3DGame()
    : _parts(WithDefaults({})), _level_message(*_parts.labels), _game_message(*_parts.labels),
      _screenshot_notice(*_parts.labels, std::nullopt, kScreenshotNoticeY)
{
}

c3DGame::~c3DGame() = default;

namespace {

// The ended flag outlives the game object, so GetGame cannot bring the game back after
// DestroyGame.
struct GameSlot {
    std::unique_ptr<c3DGame> game;
    bool ended = false;
};

GameSlot& TheGame()
{
    static GameSlot slot;
    return slot;
}

} // namespace

// Makes the game on the first call. Once DestroyGame has run it returns null for the rest of the
// process.
c3DGame* GetGame()
{
    GameSlot& slot = TheGame();
    if (!slot.game && !slot.ended)
        slot.game = std::make_unique<c3DGame>();
    return slot.game.get();
}

void DestroyGame()
{
    GameSlot& slot = TheGame();
    slot.ended = true;
    slot.game.reset();
}

// The messages were bound to the label printer of the parts being replaced, so each one is pointed
// at the new printer after the move.
void c3DGame::SetParts(GameParts parts)
{
    _parts = std::move(parts);
    _parts.FillDefaults();
    _level_message.SetLabelPrinter(*_parts.labels);
    _game_message.SetLabelPrinter(*_parts.labels);
    _screenshot_notice.SetLabelPrinter(*_parts.labels);
}

bool c3DGame::Init()
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_INFO, "Starting GAME main init ...");
    _fps.Start(60.0f);
    GameSettingsView settings;
    // When the settings cannot be read, debug info and hints keep their member defaults (off).
    if (_parts.settings->Load(settings)) {
        _show_debug_info = settings.show_debug_info;
        _show_hints = settings.show_hints;
    }
    log.Print(LOG_INFO, "Creating Hero...");
    _parts.hero->Init();
    _parts.fader->Init(10);
    _parts.shaker->Reset();
    _level_message.Reset();
    _game_message.Reset();
    log.Print(LOG_INFO, "Creating enemies container...");
    log.Print(LOG_INFO, "Creating background container...");

    // The display and the dialogs are described in Dialogs.xml; without the
    // file they keep their defaults and the game still runs.
    CXMLFile dialogs;
    const bool have_dialogs = dialogs.TryLoad("Settings\\Dialogs.xml");
    log.Print(LOG_INFO, "Creating game screen panel...");
    if (have_dialogs)
        _parts.panels->Load(dialogs.SelectNode("//Dialogs/GameDialog"));
    log.Print(LOG_INFO, "Creating interface panels...");
    if (have_dialogs) {
        _parts.pause_dialog->Load(dialogs.SelectNode("//Dialogs/PauseDialog"));
        _parts.statistics_dialog->Load(dialogs.SelectNode("//Dialogs/StatisticsDialog"));
        _parts.hints_dialog->Load(dialogs.SelectNode("//Dialogs/HintsDialog"));
        _parts.game_complete_dialog->Load(dialogs.SelectNode("//Dialogs/GameCompleteDialog"));
    }
    // Starts at the lowest difficulty; SetDifficulty clamps it when the table is empty.
    SetDifficulty(0);
    log.PrintBold(LOG_INFO, "GAME initialized.");
    return true;
}

bool c3DGame::Destroy()
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_INFO, "Destroying GAME...");
    log.Print(LOG_INFO, "Enemies ...");
    _parts.enemies->Clear();
    log.Print(LOG_INFO, "Background ...");
    _parts.background->Destroy();
    log.Print(LOG_INFO, "Bonuses ...");
    // Bonuses may be absent here. After the reset, PauseWorld, AddScore and the other callers see
    // null and skip them.
    if (_bonuses) {
        _bonuses->Clear();
        _bonuses.reset();
    }
    log.Print(LOG_INFO, "Destroying Game screen panels...");
    _parts.panels->ClearControls();
    log.PrintBold(LOG_INFO, "GAME Destroyed.");
    log.Print(LOG_INFO, " ");
    return true;
}

// Only activation changes the game state; a deactivation is just passed to the engine.
void c3DGame::Activate(bool active)
{
    _active = active;
    if (g_EngineCore)
        g_EngineCore->SetActive(active);
    if (active)
        ChangeGameState(gsPause);
}

void c3DGame::OnKeyDown(int key)
{
    _parts.input->OnKeyDown(key);
}

void c3DGame::ShowCursor(bool show)
{
    if (g_EngineCore && g_EngineCore->GetMouse())
        g_EngineCore->GetMouse()->ShowCursor(show);
}

void c3DGame::PauseWatches()
{
    _parts.mission_watch->Pause();
    _parts.game_watch->Pause();
}

void c3DGame::ResumeWatches()
{
    _parts.mission_watch->Resume();
    _parts.game_watch->Resume();
}

// Asking for the current state does nothing, so entry actions never run twice. The cursor is
// hidden first, and only the dialog states show it again. _state is set last, so each case still
// sees the state being left.
void c3DGame::ChangeGameState(int state)
{
    if (state == _state)
        return;
    ShowCursor(false);
    CLogFile& log = GetLog();
    switch (state) {
    case gsDefault:
        log.Print(LOG_INFO, "Changing game state: gsDefault");
        _parts.hero->CenterController();
        ResumeWorld();
        ResumeWatches();
        break;
    case gsNextLevel:
        log.Print(LOG_INFO, "Changing game state: gsNextLevel");
        // The tick the level ended; the enemy counters are added once per level, on this entry.
        _next_level_tick = _timer;
        AddToCounter(GameStateDesc::TOTAL_UNITS, _parts.enemies->GetAppearedCount(_timer));
        AddToCounter(GameStateDesc::KILLED_UNITS, _parts.enemies->GetKilledCount());
        // A demonstration is nobody's game: its score must not raise the
        // selected pilot's rank in the profile database.
        if (!_demo)
            _parts.episode_end->UpdatePlayerRank();
        break;
    case gsNextEpisode:
        log.Print(LOG_INFO, "Changing game state: gsNextEpisode");
        ShowCursor(true);
        _parts.mission_watch->Stop();
        _parts.episode_end->OnEpisodeFinished();
        break;
    case gsGameOver:
        log.Print(LOG_INFO, "Changing game state: gsGameOver");
        break;
    case gsDying:
        log.Print(LOG_INFO, "Changing game state: gsDying");
        _dying_end = _timer + kDyingTicks;
        break;
    case gsPause:
        // These states have their own dialog or wait. A pause request only shows the cursor and
        // keeps the state.
        if (_state == gsNextLevel || _state == gsGameWon || _state == gsHint || _state == gsNextEpisode) {
            ShowCursor(true);
            return;
        }
        // Pausing a demonstration or a finished game leaves it through the exit code, and the
        // state is not changed.
        if (_demo || _state == gsGameOver) {
            SetExitCode(GAME_EXIT_LEAVE);
            return;
        }
        log.Print(LOG_INFO, "Changing game state: gsPause");
        // A death is settled before pausing. OnHeroDied reenters ChangeGameState and sets _state
        // to gsDefault or gsGameOver, so _pause_return below takes that state rather than gsDying.
        if (_state == gsDying)
            OnHeroDied();
        ShowCursor(true);
        _pause_return = _state;
        PauseWorld();
        PauseWatches();
        _parts.pause_dialog->OnShow();
        break;
    case gsHint:
        log.Print(LOG_INFO, "Changing game state: gsHint");
        ShowCursor(true);
        PauseWorld();
        PauseWatches();
        // Read before _state is overwritten at the end, so closing the hints can return to it.
        _hint_return = _state;
        _parts.hints_dialog->OnShow();
        break;
    case gsGameWon:
        log.Print(LOG_INFO, "Changing game state: gsGameWon");
        ShowCursor(true);
        _parts.game_complete_dialog->OnShow();
        break;
    default:
        break;
    }
    _state = state;
}

// Leaves gsDying: with lives at 0 or below the game ends, otherwise play resumes.
void c3DGame::OnHeroDied()
{
    if (_lives <= 0)
        GameOver();
    else
        ChangeGameState(gsDefault);
}

void c3DGame::GameOver()
{
    _game_message.SetDuration(600);
    _game_message.Show("GameOver");
    ChangeGameState(gsGameOver);
}

void c3DGame::PauseWorld()
{
    _parts.enemies->Pause();
    if (_bonuses)
        _bonuses->PauseAll();
    _parts.hero->Pause();
}

void c3DGame::ResumeWorld()
{
    _parts.enemies->Resume();
    if (_bonuses)
        _bonuses->ResumeAll();
    _parts.hero->Resume();
}

// For example, tick 300 of a 1200-tick level gives 25. A length of 0 or less counts as 1, and the
// result is capped at 100 once the tick passes the end.
float c3DGame::GetLevelProgress() const
{
    const float progress = static_cast<float>(_timer) / static_cast<float>(_level_length > 0 ? _level_length : 1) * 100.0f;
    return progress > 100.0f ? 100.0f : progress;
}

CLevelDescr* c3DGame::GetLevelDesc()
{
    LogAssertCheck(LevelDesc != nullptr, "LevelDesc != NULL", __FILE__, __LINE__);
    return LevelDesc;
}

bool c3DGame::IsGroundLevel() const
{
    return LevelDesc && LevelDesc->ground_level;
}

// Outside a level GetLevelDesc logs its failed check, and (0, 0) is returned.
PrimaryCannonType c3DGame::GetMaxPowerUp()
{
    const CLevelDescr* level = GetLevelDesc();
    return level ? level->max_powerup : PrimaryCannonType();
}

void c3DGame::SetDemoMode(bool demo, bool record)
{
    _demo = demo;
    // Input runs in demonstration mode for a demonstration and for play-through recording. Whether
    // it records is what the input part answers, not the flag passed in.
    _record_demo = _parts.input->SetDemoMode(demo || _recorded_input, record);
}

// Clamps to the last row of the table. With 3 rows, 5 becomes 2; with no rows, any value becomes
// 0.
void c3DGame::SetDifficulty(unsigned difficulty)
{
    const int count = _parts.difficulties->GetCount();
    const unsigned last = count > 0 ? unsigned(count - 1) : 0u;
    _difficulty = difficulty > last ? last : difficulty;
}

void c3DGame::AddScore(int points)
{
    // The factor scales the points and the sum is truncated. Before and after are counted from the
    // target score, not the one displayed.
    const double gain = static_cast<double>(points) * GetScoreFactor();
    const int before = GetScore() / kExtraLifeScore;
    // Kill scores and bonuses add up over a game: the sum is held within an int.
    _parts.score->SetTarget(platform::TruncateToInt(double(GetScore()) + std::trunc(gain)));
    const int after = GetScore() / kExtraLifeScore;
    // One extra life for every boundary the gain crossed, however large it was.
    if (after > before) {
        for (int life = before; life < after; ++life) {
            if (_bonuses)
                _bonuses->Activate(kExtraLifeBonus, true);
        }
        _score_blink_end = _timer + kScoreBlinkTicks;
    }
}

void c3DGame::AddBonus(float x, float y, int type)
{
    if (_bonuses)
        _bonuses->Add(x, y, type);
}

bool c3DGame::IsBonusActive(int type)
{
    return _bonuses && _bonuses->IsEffectActive(type);
}

// Only the selected secondary's ammunition is stored. The level position is the enemies' resume
// position, not the level tick. The call always succeeds.
bool c3DGame::getGameState(GameStateDesc& out)
{
    out.lives = _lives;
    out.pg_power = _parts.hero->GetPrimaryCannonType();
    out.difficulty = static_cast<int32_t>(_difficulty);
    out.episode = _episode;
    out.level = _level;
    out.level_timer = _parts.enemies->GetResumePosition();
    out.score = GetScore();
    out.active_sg = _parts.hero->GetSelectedSecondary();
    out.sg_count = _parts.hero->GetSecondaryAmmo(out.active_sg);
    for (int i = 0; i < GameStateDesc::COUNTER_COUNT; ++i)
        out.counters[i] = _counters[i];
    return true;
}

// Episode, level, level position and counters are not restored here. The secondary is selected and
// reset before its ammunition is set, so the stored count is the one that stays.
bool c3DGame::setGameState(const GameStateDesc& in)
{
    SetLives(in.lives);
    SetDifficulty(static_cast<unsigned>(in.difficulty));
    SetScore(in.score);
    _parts.hero->SetPrimaryCannonType(in.pg_power.type, in.pg_power.power);
    _parts.hero->SelectSecondary(in.active_sg);
    _parts.hero->ResetSecondary();
    _parts.hero->SetSecondaryAmmo(in.active_sg, in.sg_count);
    return true;
}

void c3DGame::GetNewGameState(GameStateDesc& out)
{
    out.pg_power = PrimaryCannonType(0, 0);
    out.active_sg = 0;
    float rank = 0.0f;
    // A rank that cannot be read counts as 0, giving 10 rounds.
    if (!LogVerifyCheck(_parts.player_rank->GetActivePlayerRank(rank),
                        "g_profiles.GetPlayerRank( active_player, player_rank )", __FILE__, __LINE__))
        rank = 0.0f;
    // The rank is truncated. For example, rank 2.7 gives (2 + 1) * 10 = 30 rounds.
    out.sg_count = (static_cast<int>(rank) + 1) * 10;
    out.lives = 3;
    out.score = 0;
    GameSettingsView settings;
    // Difficulty comes from the settings, or 0 when they cannot be read. Episode, level and
    // counters are left as the caller passed them.
    out.difficulty = _parts.settings->Load(settings) ? settings.difficulty : 0;
}
