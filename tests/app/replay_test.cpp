// Shipped recordings replayed headless through the whole game (the recording
// render device, a silent sound keeper, nobody at the controls), each
// compared tick by tick with the golden trace the recorder wrote beside it.
// Any change of game logic that alters play shows up here as the first tick
// at which the hero's position or the score went another way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program_start.h"
#include "engine/engine_core.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "gameplay/game_input_devices.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "gameplay/replay_trace.h"
#include "platform/recording_device.h"
#include "profiles/difficulty_list.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/sdl_test_events.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

namespace {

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
    std::unique_ptr<CEngineCore> core;
    SpriteDeviceSource previous_source;

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        CEngineCore::Services services;
        services.make_render_system = [] { return std::make_unique<platform::CRecordingRenderSystem>(); };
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
    }
    void TearDown() override
    {
        if (CTextureKeeper* textures = CTextureKeeper::Instance())
            textures->ReleaseAll();
        SetSpriteDeviceSource(previous_source);
        g_EngineCore = nullptr;
        core.reset();
    }

    // Replays every level of demo `number` as the idle demonstration does,
    // checks each against its golden trace and returns the last replay.
    CReplayTrace ReplayDemo(int number)
    {
        CLevelLoader loader;
        CEpisodeDescr demo;
        EXPECT_TRUE(loader.LoadDemo(number, demo));
        CReplayTrace replayed;
        c3DGame game;
        GameParts parts;
        const auto links = AddGameParts(game, parts, std::make_shared<CNoDevices>());
        game.SetParts(std::move(parts));
        EXPECT_TRUE(game.Init());
        game.StartGameTimer();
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
        game.Destroy();
        return replayed;
    }
};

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
