/*
 * Drives the program between start and exit: Init loads the difficulty list, then Run loads the
 * stored game settings, the language, the music list and the episode count, and loops between the
 * menu, new or resumed games and the demo until the player leaves or something fails. The
 * constructor fills the settings, profiles, loader and version services when they are not given;
 * the game service has no default. PlayGame walks episodes and levels through the game service,
 * writes the outcome to the player's profile and shares the start position through g_StartEpisode,
 * g_StartLevel and g_StartTick. Fail keeps one failure text.
 */
#include "app/vantrel3.h"

#include <cstdlib>
#include <stdexcept>

#include "app/report_exception.h"
#include "app/startup_globals.h"
#include "engine/engine_core.h"
#include "engine/error_text.h"
#include "engine/log_file.h"
#include "engine/sound_keeper.h"
#include "engine/startup_options.h"
#include "engine/whole_numbers.h"
#include "engine/xml_file.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/replay_trace.h"
#include "gui/language_keeper.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"

namespace {

void LogBlank()
{
    GetLog().Print(LOG_INFO, " ");
}

// Empty when there is no language keeper or it has no VersionNumber label; the constructor uses
// this as the default version service.
std::string VersionLabel()
{
    CLanguageKeeper* languages = GetLanguageKeeper();
    if (!languages || !languages->HasLabel("VersionNumber"))
        return std::string();
    return languages->GetLabel("VersionNumber").text;
}

// Music files of the music list: each is decoded and kept for the whole run
// (shipped: 7).
constexpr int kMaxMusicFiles = 64;
// Track starts of one music file: order positions a level may name
// (shipped: 1).
constexpr std::size_t kMaxTrackStarts = 256;

// The track starts of a music entry: numbers split at blanks and commas, a
// piece holding "0x" read as hexadecimal. A piece that is no number is
// logged and left out; past kMaxTrackStarts the rest is cut.
std::vector<int> ReadTrackStarts(const std::string& text, const std::string& file)
{
    std::vector<int> starts;
    std::size_t pos = 0;
    // Example: "0, 0x10  32" gives the pieces "0", "0x10" and "32", read as 0, 16 and 32; strtol
    // in base 16 takes the 0x prefix.
    while (pos < text.size()) {
        const std::size_t begin = text.find_first_not_of(" ,\t", pos);
        if (begin == std::string::npos)
            break;
        std::size_t end = text.find_first_of(" ,\t", begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        const bool hex = piece.find("0x") != std::string::npos || piece.find("0X") != std::string::npos;
        char* stop = nullptr;
        const long value = std::strtol(piece.c_str(), &stop, hex ? 16 : 10);
        // A piece is kept only if strtol read all of it and the value fits 0..65535: "12a" stops
        // at the a and "70000" is too big, so both are logged and left out.
        if (stop == piece.c_str() || *stop != '\0' || value < 0 || value > 0xFFFF)
            GetLog().Print(LOG_WARNING, "Warning: music %s: bad track start %s!", platform::QuotedName(file).c_str(),
                           platform::QuotedName(piece).c_str());
        else
            starts.push_back(static_cast<int>(value));
        pos = end;
    }
    CutList(starts, kMaxTrackStarts, "music " + platform::QuotedName(file) + " patterns");
    return starts;
}

} // namespace

CVantrel3::CVantrel3(Services services) : _s(std::move(services))
{
    if (!_s.settings)
        _s.settings = &g_GameStateKeeper;
    if (!_s.profiles)
        _s.profiles = &g_profiles;
    // The own loader lives as long as this object, so _s.loader stays valid through every game.
    if (!_s.loader) {
        _own_loader = std::make_unique<CLevelLoader>();
        _s.loader = _own_loader.get();
    }
    if (!_s.version)
        _s.version = VersionLabel;
}

CVantrel3::~CVantrel3()
{
    Shutdown();
}

bool CVantrel3::Init()
{
    try {
        g_difficulties.Load();
        return true;
    } catch (...) {
        Fail(ReportException("CVantrel3::Init"));
        return false;
    }
}

bool CVantrel3::Run()
{
    CLogFile& log = GetLog();
    bool run_menu = false;
    try {
        GameSettings settings;
        // A false answer becomes an exception so the catch below records it through Fail.
        if (!_s.settings->LoadGameSettings(settings))
            throw std::runtime_error("Fatal error!");
        run_menu = settings.run_menu;
        if (settings.first_run)
            _s.settings->AutoDetectLanguage();
        else
            _s.settings->SetLanguage(settings.language);
        LogBlank();
        log.Print(LOG_INFO, "Game version: %s", _s.version().c_str());
        LogBlank();

        LoadMusicList();
        g_EpisodeCount = CountEpisodes();
    } catch (...) {
        Fail(ReportException("CVantrel3::Run"));
        return false;
    }
    // Without a menu service every round of the loop below is a new game.
    if (run_menu && !_s.menu) {
        log.Print(LOG_WARNING, "Warning: no menu in this build; games follow each other without it.");
        run_menu = false;
    }

    // -999 means no new high score to publish; it goes to the menu with the last episode played.
    int publish_score = -999;
    int last_episode = 0;
    bool show_progress = false;
    bool game_over = false;
    try {
        // The menu is initialised only when it runs, and the game only when that worked; a failed
        // Init skips the loop.
        bool ready = !run_menu || _s.menu->Init();
        ready = ready && _s.game->Init();
        while (ready) {
            int result = MENU_EXIT;
            if (run_menu) {
                _s.menu->PrepareMenu({show_progress, game_over, publish_score, last_episode});
                show_progress = true;
                LogBlank();
                log.PrintBold(LOG_INFO, "Entering MENU loop...");
                result = _s.menu->MessageLoop();
                log.PrintBold(LOG_INFO, "Leaving MENU loop.");
                // A start episode set by the entry point wins over the menu's choice; PlayGame
                // resets it to not given when it ends, so later rounds take the menu's.
                if (g_StartEpisode == kStartNotGiven) {
                    g_StartEpisode = _s.menu->GetSelectedMission();
                    log.Print(LOG_INFO, "User selected episode #%d", g_StartEpisode);
                }
                game_over = false;
            } else {
                // Without a menu the loop goes on from game to game until PlayGame returns false
                // or an exception ends it.
                result = MENU_NEW_GAME;
                if (g_StartEpisode == kStartNotGiven)
                    g_StartEpisode = 0;
            }

            if (result == MENU_EXIT)
                break;
            // A demo that quits ends the loop; any other end of the demo goes back to the menu
            // with the start episode cleared.
            if (result == MENU_RUN_DEMO) {
                publish_score = -999;
                if (RunDemo() == GAME_EXIT_QUIT)
                    break;
                g_StartEpisode = kStartNotGiven;
            } else if (result == MENU_NEW_GAME || result == MENU_RESUME_GAME) {
                if (!PlayGame(result == MENU_RESUME_GAME, game_over, publish_score, last_episode))
                    break;
            }
        }
    } catch (...) {
        // Whatever throws in the loop is recorded, and the program still goes on to the game's
        // Destroy.
        Fail(ReportException("CVantrel3::Run"));
    }

    LogBlank();
    log.PrintBold(LOG_INFO, "Exiting application...");
    _s.game->Destroy();
    // Run returns false on every path, after a failure as after a normal exit.
    return false;
}

void CVantrel3::Fail(const std::string& what)
{
    // _level_file is set only while a level is set up or played, so only then does the failure
    // name the level.
    _failure = _level_file.empty() ? ErrorText(what)
                                   : ErrorText("the level " + platform::QuotedName(_level_file) + " cannot be played",
                                               what);
    // The program's end shows it on standard error.
    GetLog().PrintToldOnStandardError(LOG_ERROR, _failure);
}

bool CVantrel3::LoadSuspendedGame(GameStateDesc& state)
{
    GetLog().Print(LOG_INFO, "Loading suspended game...");
    const unsigned active_player = _s.profiles->GetActivePlayer();
    return LogVerifyCheck(_s.profiles->GetPlayerSuspendedGame(active_player, state),
                          "g_profiles.GetPlayerSuspendedGame( active_player, game_state )", __FILE__, __LINE__);
}

bool CVantrel3::PlayGame(bool resume, bool& game_over, int& publish_score, int& last_episode)
{
    CLogFile& log = GetLog();
    PROFILES::CUserProfiles& profiles = *_s.profiles;
    // Whichever way the game ends (also one that could not begin), the next
    // one starts where the menu points, not at this one's start.
    struct StartReset {
        ~StartReset()
        {
            g_StartEpisode = kStartNotGiven;
            g_StartLevel = 0;
        }
    } start_reset;
    bool quit = false;
    GameStateDesc state;
    if (resume && !LoadSuspendedGame(state)) {
        // Nothing readable to resume: a new game from where the menu pointed.
        log.Print(LOG_ERROR, "Error: the suspended game cannot be read, a new game starts instead!");
        resume = false;
        state = GameStateDesc();
        if (g_StartEpisode == kStartNotGiven)
            g_StartEpisode = 0;
    }
    // A resumed game takes its episode, level and level tick from the stored state; a new game
    // takes its state from the game service and its tick from the command line's start tick, else
    // 0.
    if (resume) {
        g_StartEpisode = state.episode;
        g_StartLevel = state.level;
        g_StartTick = state.level_timer;
    } else {
        _s.game->GetNewGameState(state);
        g_StartTick = g_StartTickArg != kStartNotGiven ? g_StartTickArg : 0;
    }

    LogBlank();
    log.PrintBold(LOG_INFO, "Starting GAME...");
    log.Print(LOG_INFO, "Updating game state...");
    _s.game->setGameState(state);
    _s.game->StartGameTimer();

    int episode = g_StartEpisode;
    // The unsigned cast also catches negatives: an episode of -999 becomes a huge unsigned value,
    // fails the test and is logged, and the loop below never runs, so began stays false.
    if (static_cast<unsigned>(episode) >= static_cast<unsigned>(g_EpisodeCount))
        log.Print(LOG_ERROR, "Error: Cannot start episode %d! There are %d episodes.", episode, g_EpisodeCount);
    // Whether a level of this game was started: a game that never began
    // (its start lies past the last episode or level) leaves no trace in
    // the profile.
    bool began = false;
    while (static_cast<unsigned>(episode) < static_cast<unsigned>(g_EpisodeCount) && !quit) {
        CEpisodeDescr descr;
        if (!_s.loader->LoadEpisode(episode, descr)) {
            Fail("episode " + std::to_string(episode) + " cannot be loaded (see the log)");
            return false;
        }
        const int level_count = static_cast<int>(descr.levels.size());
        // A level out of range ends the game: quit stops the outer loop at its next check.
        if (static_cast<unsigned>(g_StartLevel) >= static_cast<unsigned>(level_count)) {
            log.Print(LOG_ERROR, "Error: Cannot start episode %d from level %d! Not enough levels.", episode,
                      g_StartLevel);
            quit = true;
            continue;
        }
        // Only a resumed game may start mid-episode on a level without music of its own.
        if (resume)
            InheritLevelMusic(descr, static_cast<unsigned>(g_StartLevel));
        _s.game->StartEpisode(descr);

        for (int level = g_StartLevel; level < level_count;) {
            // Set before InitLevel so a failure while starting or playing the level names it.
            _level_file = platform::ResolveContentPath(FormatLevelPath("Episode", episode, level, "xml"));
            // The third argument is the number of episodes after this one: with 5 episodes,
            // episode 3 gives 1. The second marks the episode's final level; the last false means
            // not a demo.
            if (!_s.game->InitLevel(&descr.levels[level], level == level_count - 1,
                                    static_cast<unsigned>(g_EpisodeCount - episode - 1), false)) {
                Fail("the level cannot be started (see the log)");
                return false;
            }
            began = true;
            LogBlank();
            log.PrintBold(LOG_INFO, "Entering GAME loop...");
            int code = GAME_EXIT_QUIT;
            try {
                code = _s.game->MessageLoop();
            } catch (...) {
                // Play cannot go on: the game is stored as when the player
                // quits, and the program ends as a failure naming the level.
                Fail(ReportException("CVantrel3::Run"));
                code = GAME_EXIT_QUIT;
            }
            log.PrintBold(LOG_INFO, "Leaving GAME loop.");
            // The game may have moved on during its loop, so episode and level are read back from
            // it.
            episode = _s.game->GetEpisode();
            level = _s.game->GetLevel();
            g_StartEpisode = kStartNotGiven;

            const int score = _s.game->GetScore();
            // A score above the stored high score is kept for the menu to publish; -999 otherwise.
            publish_score = IsNewHiScore(score) ? score : -999;
            last_episode = episode;
            const unsigned active_player = profiles.GetActivePlayer();
            // Quitting stores the game as a suspended one too, just as suspending does, so either
            // can be resumed.
            if (code == GAME_EXIT_QUIT || code == GAME_EXIT_SUSPEND) {
                GameStateDesc stored;
                if (LogVerifyCheck(_s.game->getGameState(stored), "Game->getGameState(game_state)", __FILE__,
                                   __LINE__))
                    LogVerifyCheck(profiles.SetPlayerSuspendedGame(active_player, stored),
                                   "g_profiles.SetPlayerSuspendedGame( active_player, game_state )", __FILE__,
                                   __LINE__);
            }
            g_StartTick = 0;
            _s.game->DestroyLevel();
            _level_file.clear();
            game_over = code == GAME_EXIT_LEAVE;

            // Suspend, leave and won end this game; only a suspended game keeps its stored state,
            // the other two erase it.
            if (code == GAME_EXIT_SUSPEND || code == GAME_EXIT_LEAVE || code == GAME_EXIT_WON) {
                quit = true;
                if (code != GAME_EXIT_SUSPEND)
                    LogVerifyCheck(profiles.ErasePlayerSuspendedGame(active_player),
                                   "g_profiles.ErasePlayerSuspendedGame( active_player )", __FILE__, __LINE__);
                break;
            }
            // Quit ends the program, as Run's loop breaks on false. StartReset still resets the
            // start position, but EndGame and the profile update are not run.
            if (code == GAME_EXIT_QUIT)
                return false;
            // Any other code goes on to the next level. On the episode's last level, say level 3
            // of 4, the next episode is opened, episode grows by one and ++level makes 4, which
            // ends the level loop; the outer loop then loads that episode from level 0.
            if (level == level_count - 1) {
                // The last episode has no successor to open. Walking past it
                // (Continue on the game-complete dialog) wins the game as
                // its Exit does: no suspended game is left to resume.
                if (episode + 1 < g_EpisodeCount)
                    LogVerifyCheck(profiles.UpdateEpisodeAvailability(active_player, episode + 1, 1),
                                   "g_profiles.UpdateEpisodeAvailability( g_profiles.GetActivePlayer(), "
                                   "cur_episode + 1, 1 )",
                                   __FILE__, __LINE__);
                else
                    LogVerifyCheck(profiles.ErasePlayerSuspendedGame(active_player),
                                   "g_profiles.ErasePlayerSuspendedGame( active_player )", __FILE__, __LINE__);
                _s.game->StopEpisodeTimer();
                g_StartLevel = 0;
                ++episode;
            }
            ++level;
        }
        // The next episode (if any) starts from its first level.
        g_StartLevel = 0;
    }
    // The profile's standing, rank and high scores change only when a level actually began.
    _s.game->StopEpisodeTimer();
    g_StartLevel = 0;
    _s.game->EndGame();
    if (began)
        UpdatePlayerAfterGame();
    return true;
}

// Returns GAME_EXIT_QUIT only when a demo level quits; every other end, a missing demo included,
// is GAME_EXIT_LEAVE back to the menu.
int CVantrel3::RunDemo()
{
    CEpisodeDescr descr;
    if (!_s.loader->LoadDemo(0, descr))
        return GAME_EXIT_LEAVE;
    // The demo's powerups are kept on the object; each level's start state is built from them and
    // the level's index.
    _demo_powerups = _s.loader->GetDemoPowerups();
    _s.game->StartGameTimer();
    _s.game->StartEpisode(descr);
    for (std::size_t i = 0; i < descr.levels.size(); ++i) {
        bool level_running = false;
        try {
            _s.game->setGameState(DemoStartState(_demo_powerups, i));
            if (!_s.game->InitLevel(&descr.levels[i], false, 0, true))
                return GAME_EXIT_LEAVE;
            // level_running tells the catch whether DestroyLevel is still owed.
            level_running = true;
            const int code = _s.game->MessageLoop();
            level_running = false;
            _s.game->DestroyLevel();
            if (code == GAME_EXIT_LEAVE || code == GAME_EXIT_QUIT) {
                _s.game->EndGame();
                return code;
            }
        } catch (...) {
            // Whatever breaks the demo ends it; the program goes back to the menu.
            ReportException("CVantrel3::RunDemo");
            if (level_running)
                _s.game->DestroyLevel();
            _s.game->EndGame();
            return GAME_EXIT_LEAVE;
        }
    }
    _s.game->EndGame();
    return GAME_EXIT_LEAVE;
}

void CVantrel3::LoadMusicList()
{
    CXMLFile list;
    if (!list.TryLoad("Settings\\Music.xml"))
        return;
    // The given sound service, else the engine core's; with neither, each music file is logged as
    // failed.
    ISoundKeeper* sounds = _s.sounds;
    if (!sounds && g_EngineCore)
        sounds = g_EngineCore->GetSoundKeeper();
    const CXMLNodeList files = list.SelectNodes("//Music/File", kMaxMusicFiles);
    for (int i = 0; i < files.GetCount(); ++i) {
        const CXMLNode node = files.GetNode(i);
        MusicFileDesc desc;
        if (!node.ReadContentName("name", desc.file_name))
            continue; // refused and logged, naming the list
        // Without a patterns attribute the file has one track start, 0.
        desc.track_orders = ReadTrackStarts(node.GetAttribute("patterns", "0"), desc.file_name);
        const std::string alias = node.GetAttribute("alias");
        if (!sounds || !sounds->LoadMusic(desc, alias))
            GetLog().Print(LOG_ERROR, "Error: Failed to load music %s!", platform::QuotedName(desc.file_name).c_str());
    }
}

void CVantrel3::InheritLevelMusic(CEpisodeDescr& episode, unsigned level_index)
{
    LOG_ASSERT_THROW(level_index < episode.levels.size());
    CLevelDescr& start = episode.levels[level_index];
    if (start.music_normal.track != kNoMusicTrack)
        return;
    // Walks down to level 0 on purpose: the earliest level with music wins.
    for (unsigned j = level_index; j-- > 0;) {
        const CLevelDescr& earlier = episode.levels[j];
        if (earlier.music_normal.track == kNoMusicTrack)
            continue;
        start.music_normal = earlier.music_normal;
        start.music_anxious = earlier.music_anxious;
        start.anxiety_min = earlier.anxiety_min;
        start.anxiety_max = earlier.anxiety_max;
        start.anxious_channels = earlier.anxious_channels;
    }
}

bool CVantrel3::IsNewHiScore(int score)
{
    const unsigned active_player = _s.profiles->GetActivePlayer();
    int cur_hi_score = 0;
    // An unreadable high score counts as 0, so any positive score is then new.
    if (!LogVerifyCheck(_s.profiles->GetPlayerHiScore(active_player, cur_hi_score),
                        "g_profiles.GetPlayerHiScore( active_player, cur_hi_score )", __FILE__, __LINE__))
        cur_hi_score = 0;
    return score > cur_hi_score;
}

void CVantrel3::UpdatePlayerAfterGame()
{
    PROFILES::CUserProfiles& profiles = *_s.profiles;
    const int score = _s.game->GetScore();
    // Game time in milliseconds cut to whole seconds: 125999 becomes 125.
    const unsigned seconds = _s.game->GetGameTime() / 1000;
    LOG_ASSERT(profiles.IsPlayerSelected());
    const unsigned active_player = profiles.GetActivePlayer();
    int total_stars = 0;
    LogVerifyCheck(profiles.GetPlayerStars(active_player, total_stars),
                   "g_profiles.GetPlayerStars(active_player, total_stars)", __FILE__, __LINE__);
    int cur_standing = 0;
    // The standing is only updated when it can be read.
    if (profiles.GetPlayerStanding(active_player, cur_standing)) {
        // The seconds of every game add up; a stored total near the int's
        // end stays at it rather than turning negative.
        cur_standing = SaturatingAdd(cur_standing, seconds);
        LogVerifyCheck(profiles.UpdatePlayerStanding(active_player, cur_standing),
                       "g_profiles.UpdatePlayerStanding(active_player, cur_standing)", __FILE__, __LINE__);
    }
    profiles.UpdatePlayerRank(active_player, profiles.ComputeRank(score, total_stars));
    if (score != 0)
        profiles.AddHiScore(active_player, score);
}
