// Shipped recordings replayed headless through the whole game (the recording
// render device, a silent sound keeper, nobody at the controls), each
// compared tick by tick with the golden trace the recorder wrote beside it.
// Any change of game logic that alters play shows up here as the first tick
// at which the hero's position or the score went another way. Besides the
// idle demonstration, every level of every episode has a recorded
// play-through under the normal rules (record_demo makes them all).
//
// Under the sanitizers a frame of the whole game costs about ten times as
// much: there the play-throughs are replayed for the first level only, the
// others in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_game.h"
#include "app/program_start.h"
#include "app/vantrel3.h"
#include "app/startup_globals.h"
#include "engine/engine_core.h"
#include "engine/save_dir.h"
#include "engine/file_opener.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "gameplay/game_input_devices.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "gameplay/player_input.h"
#include "gameplay/replay_trace.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/recording_device.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/sdl_test_events.h"
#include "support/log_capture.h"
#include "linked_content.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using Sample = CReplayTrace::Sample;

CReplayTrace Trace(std::vector<Sample> samples, CReplayTrace::End end = {5378, 9, 2, 2})
{
    CReplayTrace trace;
    trace.samples = std::move(samples);
    trace.end = end;
    return trace;
}

TEST(ReplayTrace, WrittenTraceReadsBackExactly)
{
    // Positions that need every digit of a float to come back the same.
    const CReplayTrace written = Trace({{1, 66.33333f, 430.0f, 4278}, {2, 0.1f, 1e-7f, -5}, {3, 514.00024f, 40.0f, 0}});
    CReplayTrace read;
    std::string error;
    ASSERT_TRUE(read.Read(written.Write(), error)) << error;
    EXPECT_EQ(read.samples, written.samples);
    EXPECT_EQ(read.end, written.end);
    EXPECT_EQ(read.FirstDifference(written), "");
}

TEST(ReplayTrace, MalformedTextIsRefusedWithItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 2 3 4\n", "the end line is missing"},
        {"", "the end line is missing"},
        {"1 2 3\nend 0 0 0 0\n", "line 1 is malformed"},
        {"# note\n1 2 x 4\nend 0 0 0 0\n", "line 2 is malformed"},
        {"1 2 3 4 5\nend 0 0 0 0\n", "line 1 is malformed"},
        {"-1 2 3 4\nend 0 0 0 0\n", "line 1 is malformed"},
        {"99999999999 2 3 4\nend 0 0 0 0\n", "line 1 is malformed"},
        {"end 0 0 0\n", "line 1 is malformed"},
        {"end 0 0 0 0\n1 2 3 4\n", "line 2 is malformed"},
        {"end 0 0 0 0\nend 0 0 0 0\n", "line 2 is malformed"},
    };
    for (const auto& c : cases) {
        CReplayTrace trace;
        std::string error;
        EXPECT_FALSE(trace.Read(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ReplayTrace, DifferenceNamesTheFirstTickThatWentAnotherWay)
{
    const CReplayTrace recorded = Trace({{7, 10.0f, 20.0f, 100}, {8, 11.0f, 20.0f, 100}, {9, 12.0f, 20.0f, 150}});
    const struct {
        CReplayTrace replayed;
        const char* report;
    } cases[] = {
        // The score strays at tick 8, the position only later: tick 8 is named.
        {Trace({{7, 10.0f, 20.0f, 100}, {8, 11.0f, 20.0f, 90}, {9, 13.0f, 20.0f, 150}}),
         "desync at tick 8: hero at (11, 20), score 90 (tick 8), recorded hero at (11, 20), score 100"},
        {Trace({{7, 10.0f, 20.5f, 100}, {8, 11.0f, 20.0f, 100}, {9, 12.0f, 20.0f, 150}}),
         "desync at tick 7: hero at (10, 20.5), score 100 (tick 7), recorded hero at (10, 20), score 100"},
        {Trace({{7, 10.0f, 20.0f, 100}, {8, 11.0f, 20.0f, 100}}),
         "desync after tick 8: the replay ran 2 ticks, the recording 3"},
        {Trace(recorded.samples, {5378, 8, 2, 2}),
         "the end differs: score 5378, kills 8, exit code 2, state 2, recorded score 5378, kills 9, exit code 2, "
         "state 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorded.FirstDifference(c.replayed), c.report);
}

// Nobody at the controls: a replay steers from its recording alone.
class CNoDevices final : public IGameInputDevices {
public:
    IMouseController* Mouse() override { return nullptr; }
    IKeyboardController* Keyboard() override { return nullptr; }
    IJoystickController* Joystick() override { return nullptr; }
};

class ShippedReplay : public testing::Test {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    // Time moves a frame step a frame, as it did when the levels were recorded.
    platform::CManualClock clock;
    platform::CScopedClock clock_in_force{clock};
    std::unique_ptr<CEngineCore> core;
    SpriteDeviceSource previous_source;

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        CEngineCore::Services services;
        services.make_render_system = [] {
            // Whole levels are replayed: a record of every frame would take gigabytes.
            auto system = std::make_unique<platform::CRecordingRenderSystem>();
            system->KeepLastFrameOnly(true);
            return system;
        };
        services.sound_keeper = std::make_unique<SilentSoundKeeper>();
        core = std::make_unique<CEngineCore>(std::move(services));
        ASSERT_TRUE(core->Init(true));
        g_EngineCore = core.get();
        g_StartTick = 0;
        previous_source = SetSpriteDeviceSource([this] { return core->GetRenderDevice()->GetDevice(); });
        ReadPlayfieldBounds();
        // The display's labels take their fonts from the selected language.
        GetLanguageKeeper()->SelectLanguage(0);
        // Scores and enemy guns follow the difficulty the demo is played at.
        g_difficulties.Load();
        // The end of an episode shows the players' results: a player plays.
        // The process's save folder was fixed by the first test that asked
        // for it, whose data home may be gone by now.
        std::filesystem::create_directories(CSaveDir::Instance().GetPath());
        g_profiles.Init();
        ASSERT_TRUE(g_profiles.AddPlayer("Pilot"));
        ASSERT_TRUE(g_profiles.SetActivePlayer(0));
    }
    void TearDown() override
    {
        // The players added here go with the test.
        const std::filesystem::path saves = CSaveDir::Instance().GetPath();
        if (!saves.empty() && saves.string().rfind(home.Path().string(), 0) != 0)
            std::filesystem::remove_all(saves);
        if (CTextureKeeper* textures = CTextureKeeper::Instance())
            textures->ReleaseAll();
        SetSpriteDeviceSource(previous_source);
        g_EngineCore = nullptr;
        core.reset();
    }

    // A whole game whose recordings are read from the content folder, or
    // from `save_folder` when that is given.
    struct Game {
        c3DGame game;
        std::unique_ptr<CWeaponLinks> links;
        CPlayerInput* input = nullptr;

        explicit Game(const std::string& save_folder = {})
        {
            GameParts parts;
            links = AddGameParts(game, parts, std::make_shared<CNoDevices>());
            input = static_cast<CPlayerInput*>(parts.input.get());
            if (!save_folder.empty())
                input->SetSaveFolder(save_folder);
            game.SetParts(std::move(parts));
            EXPECT_TRUE(game.Init());
            game.StartGameTimer();
        }
        ~Game() { game.Destroy(); }
    };

    // Replays every level of demo `number` as the idle demonstration does,
    // checks each against its golden trace and returns the last replay.
    CReplayTrace ReplayDemo(int number)
    {
        CLevelLoader loader;
        CEpisodeDescr demo;
        EXPECT_TRUE(loader.LoadDemo(number, demo));
        CReplayTrace replayed;
        Game run;
        c3DGame& game = run.game;
        game.StartEpisode(demo);
        for (size_t i = 0; i < demo.levels.size(); ++i) {
            CLevelDescr& level = demo.levels[i];
            SCOPED_TRACE(level.demo_file);
            CReplayTrace golden;
            EXPECT_TRUE(golden.Load(CReplayTrace::PathBeside(level.demo_file)));
            bool recording = false;
            const auto watch = [&](int frame) { recording = recording || (frame == 0 && game.IsRecordingDemo()); };
            EXPECT_TRUE(PlayDemoLevel(game, level, DemoStartState(loader.GetDemoPowerups(), i),
                                      level.demo_duration + 600, watch, replayed));
            EXPECT_FALSE(recording) << "the shipped recording did not load";
            EXPECT_EQ(golden.FirstDifference(replayed), "")
                << "re-record with record_demo if the change of play is meant";
        }
        return replayed;
    }

    // Replays level `index` of `episode` through `game` and tells whether the
    // level's recording was read.
    // Far more frames than any level takes: a replay that gets stuck ends.
    static constexpr int kPlayThroughFrames = 30000;

    static CReplayTrace ReplayLevel(c3DGame& game, CEpisodeDescr& episode, size_t index, bool& replayed,
                                    int frames = kPlayThroughFrames)
    {
        CReplayTrace trace;
        bool recording = false;
        const auto watch = [&](int frame) { recording = recording || (frame == 0 && game.IsRecordingDemo()); };
        EXPECT_TRUE(PlayRecordedLevel(game, episode, index, frames, watch, trace));
        replayed = !recording;
        return trace;
    }
};

// How each shipped level's recorded play-through ends, written here as well
// as in its trace: a trace re-recorded by mistake does not pass unseen. A
// level added or changed needs its recording (record_demo) and its row here.
struct PlayThroughEnd {
    int episode;
    int level;
    int score;
    int kills;
    int exit_code;
    int state;
};
const PlayThroughEnd kPlayThroughEnds[] = {
    {0, 0, 28920, 171, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {0, 1, 36610, 193, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {0, 2, 113340, 206, 0, gsNextEpisode},
    {1, 0, 35250, 165, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {1, 1, 36690, 194, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {1, 2, 104550, 222, 0, gsNextEpisode},
    {2, 0, 43670, 169, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {2, 1, 49450, 216, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {2, 2, 148170, 227, 0, gsNextEpisode},
    {3, 0, 34610, 161, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {3, 1, 35990, 166, GAME_EXIT_LEVEL_DONE, gsNextLevel},
    {3, 2, 147420, 192, 0, gsNextEpisode},
};

// The golden end of a level, or null.
const PlayThroughEnd* GoldenEnd(int episode, int level)
{
    for (const PlayThroughEnd& end : kPlayThroughEnds)
        if (end.episode == episode && end.level == level)
            return &end;
    return nullptr;
}

// Every shipped level has its golden end, and every golden end its level.
TEST_F(ShippedReplay, EveryLevelHasItsGoldenEnd)
{
    const int episodes = CountEpisodes();
    ASSERT_GT(episodes, 0);
    size_t levels = 0;
    for (int e = 0; e < episodes; ++e) {
        CLevelLoader loader;
        CEpisodeDescr episode;
        ASSERT_TRUE(loader.LoadEpisode(e, episode)) << "episode " << e;
        for (size_t i = 0; i < episode.levels.size(); ++i, ++levels) {
            EXPECT_NE(GoldenEnd(e, int(i)), nullptr) << "a shipped level without its golden end: episode " << e << ", level " << i;
        }
    }
    EXPECT_EQ(levels, std::size(kPlayThroughEnds)) << "golden ends of levels that are not shipped";
}

// One episode's levels replayed, each in a new game as recorded (one after
// another in the same game plays the same too: see the test below). The
// sanitizer configuration replays only the first level of the first episode.
class ShippedEpisodeReplay : public ShippedReplay, public testing::WithParamInterface<int> {};

TEST_P(ShippedEpisodeReplay, EveryLevelReplaysItsRecordedPlayThrough)
{
    const int e = GetParam();
    if (e >= CountEpisodes())
        GTEST_SKIP() << "no episode " << e;
    if (kSanitized && e > 0)
        GTEST_SKIP() << "the sanitizer configuration replays the first level only";
    CLevelLoader loader;
    CEpisodeDescr episode;
    ASSERT_TRUE(loader.LoadEpisode(e, episode)) << "episode " << e;
    for (size_t i = 0; i < episode.levels.size(); ++i) {
        if (kSanitized && i > 0)
            break;
        const CLevelDescr& level = episode.levels[i];
        SCOPED_TRACE(level.demo_file);
        const PlayThroughEnd* golden_end = GoldenEnd(e, int(i));
        CReplayTrace golden;
        EXPECT_TRUE(golden.Load(CReplayTrace::PathBeside(level.demo_file)));
        Game run;
        bool replayed = false;
        const CReplayTrace trace = ReplayLevel(run.game, episode, i, replayed);
        EXPECT_TRUE(replayed) << "the shipped recording did not load";
        EXPECT_EQ(golden.FirstDifference(trace), "")
            << "re-record with record_demo if the change of play is meant";
        if (golden_end != nullptr) {
            EXPECT_EQ(trace.end, (CReplayTrace::End{golden_end->score, golden_end->kills, golden_end->exit_code,
                                                    golden_end->state}));
        }
    }
}

// More episodes than are shipped: the ones past the end skip.
INSTANTIATE_TEST_SUITE_P(Episodes, ShippedEpisodeReplay, testing::Range(0, 6));

// Every level lasts about two to three minutes as the scripted pilot plays
// it, a frame every frame step: shorter is a level whose troops run out (or
// leave a lull it ends in), longer one that drags. Read from the golden traces, so
// the sanitizer configuration checks every level too.
TEST_F(ShippedReplay, EveryPlayThroughLastsTwoToThreeMinutes)
{
    constexpr size_t kShortest = 115 * 1000 / c3DGame::kFrameStepMs;
    constexpr size_t kLongest = 180 * 1000 / c3DGame::kFrameStepMs;
    const int episodes = CountEpisodes();
    ASSERT_GT(episodes, 0);
    for (int e = 0; e < episodes; ++e) {
        CLevelLoader loader;
        CEpisodeDescr episode;
        ASSERT_TRUE(loader.LoadEpisode(e, episode)) << "episode " << e;
        for (const CLevelDescr& level : episode.levels) {
            SCOPED_TRACE(level.demo_file);
            CReplayTrace golden;
            ASSERT_TRUE(golden.Load(CReplayTrace::PathBeside(level.demo_file)));
            EXPECT_GE(golden.samples.size(), kShortest);
            EXPECT_LE(golden.samples.size(), kLongest);
        }
    }
}

TEST_F(ShippedReplay, TamperedPlayThroughNamesTheTickItStraysAt)
{
    // The first level's recording with the ship's target moved aside at one
    // tick: the hero turns there, and the report names that tick.
    const std::string name = FormatLevelPath("Episode", 0, 0, "dat");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FOP::CFileOpener::Instance().ReadFile(name, bytes));
    DemoInfo recording;
    std::string error;
    std::string warning;
    ASSERT_TRUE(DemoInfo::Decode(bytes.data(), bytes.size(), recording, error, warning)) << error;
    constexpr unsigned kTampered = 600;
    ASSERT_GT(recording.positions.size(), kTampered + 1);
    recording.positions[kTampered].x += 200.0f;
    // The tampered copy is read from a save folder, under a name the
    // content folder does not have.
    const test_support::TempDir folder;
    std::filesystem::create_directories(folder.Path() / "Tampered");
    const std::vector<uint8_t> tampered = recording.Encode();
    ASSERT_TRUE(platform::WriteFileAtomically((folder.Path() / "Tampered" / "Level_0.dat").string(), tampered.data(),
                                              tampered.size()));

    CReplayTrace golden;
    ASSERT_TRUE(golden.Load(CReplayTrace::PathBeside(name)));
    CLevelLoader loader;
    CEpisodeDescr episode;
    ASSERT_TRUE(loader.LoadEpisode(0, episode));
    episode.levels[0].demo_file = "Tampered\\Level_0.dat";
    Game run(folder.Path().string() + "/");
    bool replayed = false;
    // Played a little past the tampered tick: the first difference is named
    // before the shorter length is.
    const CReplayTrace trace = ReplayLevel(run.game, episode, 0, replayed, kTampered + 50);
    ASSERT_TRUE(replayed);
    const std::string report = golden.FirstDifference(trace);
    EXPECT_EQ(report.rfind("desync at tick " + std::to_string(kTampered) + ":", 0), 0u) << report;
}

TEST_F(ShippedReplay, ALevelPlaysAsRecordedAfterAnotherInTheSameGame)
{
    // The hero's guns are made before a level starts, on the last level's
    // clock, and the new level's clock starts again at 0. Guns that kept the
    // old tick fired at once where a new game's guns wait an interval (the
    // first kill came a tick early), and bullet tails that kept it drew their
    // spread from the game's generator on other ticks (the play strayed
    // later). A few frames of another level show both.
    CLevelLoader loader;
    CEpisodeDescr episode;
    ASSERT_TRUE(loader.LoadEpisode(0, episode));
    ASSERT_GE(episode.levels.size(), 2u);
    CReplayTrace golden;
    ASSERT_TRUE(golden.Load(CReplayTrace::PathBeside(episode.levels[0].demo_file)));
    Game run;
    CReplayTrace left;
    ASSERT_TRUE(PlayRecordedLevel(run.game, episode, 1, 50, {}, left));
    bool replayed = false;
    const CReplayTrace trace = ReplayLevel(run.game, episode, 0, replayed);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(golden.FirstDifference(trace), "");
}

TEST_F(ShippedReplay, IdleDemonstrationPlaysItsGoldenTraceOnEveryRun)
{
    const CReplayTrace first = ReplayDemo(0);
    // The golden end, written here as well: a trace re-recorded by mistake
    // does not pass unseen. Kills need the enemies of the whole game.
    EXPECT_EQ(first.end.score, 7803);
    EXPECT_EQ(first.end.kills, 19);
    EXPECT_EQ(first.end.exit_code, GAME_EXIT_LEVEL_DONE);
    // Nothing of a run is left over for the next in the same program.
    const CReplayTrace second = ReplayDemo(0);
    EXPECT_EQ(first.FirstDifference(second), "");
}

} // namespace

// A level whose troops cannot be made, played past the start check (which
// refuses such content), ends the program as a failure: status 1, and a
// message that names the level file, the unit type and what failed, and
// says "Error:" once, whatever the text it is built from begins with.
TEST_F(ShippedReplay, ATroopThatCannotBeMadeEndsTheProgramAsAFailureNamingTheLevelAndUnit)
{
    const struct {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        std::string failure;
        const char* logged; // the reader's own line
    } cases[] = {
        {"a unit type the enemy list lacks", "Levels/Episode_0/Level_0.xml", "unit_GID=\"0\" unit_type=\"0\"",
         "unit_GID=\"0\" unit_type=\"99\"",
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: unit type GID=0 Type=99 of "
         "'Settings/Enemies.xml': Unit creation error!",
         "Enemy GID=0 and Type=99 does not exist!"},
        {"a unit picture whose animation file is not there", "Settings/Enemies.xml",
         "Textures\\Enemies\\dart.xml", "Textures\\Enemies\\gone.xml",
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: unit type GID=0 Type=0 of "
         "'Settings/Enemies.xml': can't find file: 'Textures/Enemies/gone.xml'",
         "Error: can't find file: 'Textures/Enemies/gone.xml'"},
    };
    const int start_episode = g_StartEpisode;
    const int start_level = g_StartLevel;
    const int episode_count = g_EpisodeCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app_test::LinkedContent content;
        content.Edit(c.file, c.from, c.to);
        test_support::ScopedWorkingDir in_changed(content.Path());
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;

        c3DGame game;
        GameParts parts;
        const auto links = AddGameParts(game, parts, std::make_shared<CNoDevices>());
        game.SetParts(std::move(parts));
        CGameAdapter adapter(game);
        CVantrel3::Services services;
        services.game = &adapter;
        services.version = [] { return std::string("test"); };
        auto app = std::make_unique<CVantrel3>(std::move(services));
        CScopedLogCapture log;
        std::string failure;
        EXPECT_FALSE(RunApplication(app, g_GameStateKeeper, &failure));
        EXPECT_EQ(failure, c.failure);
        EXPECT_TRUE(log.Contains(c.failure));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(log.Contains("Error: Error:"));
        testing::internal::CaptureStderr();
        EXPECT_EQ(EndProgram(true, failure), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.failure + "\n");
    }
    g_StartEpisode = start_episode;
    g_StartLevel = start_level;
    g_EpisodeCount = episode_count;
}
