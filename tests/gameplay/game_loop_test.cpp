// The message loop at its 16 ms step with its exit codes, the five stages of
// a frame in order with the checkpoint of a stage that throws, and the rules
// that end a level.
#include "game_rig.h"

using namespace game_test;

namespace {

using GameLoop = GameRig;

TEST_F(GameLoop, OneFrameEverySixteenMillisecondsUntilAnExitCode)
{
    StartLevel();
    std::vector<uint32_t> frame_times;
    // The hook runs inside the hero's Update, so it samples the driven clock once per frame;
    // setting the exit code on the fifth call makes the test expect MessageLoop to return it
    // without starting a sixth frame.
    hero->on_update = [&] {
        frame_times.push_back(clock.TickMs());
        if (frame_times.size() == 5)
            game->SetExitCode(GAME_EXIT_LEVEL_DONE);
    };
    EXPECT_EQ(game->MessageLoop(), GAME_EXIT_LEVEL_DONE);
    // The first sample is 16 and not 0, so the clock has already moved one 16 ms step when the
    // first frame's hero update runs; each later frame adds exactly 16.
    EXPECT_EQ(frame_times, (std::vector<uint32_t>{16, 32, 48, 64, 80}));
    EXPECT_EQ(game->GetTimer(), 5u);
    EXPECT_EQ(Device().PresentCount(), 5);
}

TEST_F(GameLoop, ExitCodesOfTheDialogsAndOfQuitting)
{
    struct Case {
        const char* name;
        int state;
        bool complete; // the game complete dialog, else the pause dialog
        int result;
        int exit_code;
    };
    // Pause results 1 and 4 lead to the same suspend code, while the complete dialog tells
    // continuing (1, level done) from leaving (2, won).
    const Case cases[] = {
        {"pause: exit confirmed", gsPause, false, 1, GAME_EXIT_SUSPEND},
        {"pause: suspend", gsPause, false, 4, GAME_EXIT_SUSPEND},
        {"game complete: continue", gsGameWon, true, 1, GAME_EXIT_LEVEL_DONE},
        {"game complete: exit", gsGameWon, true, 2, GAME_EXIT_WON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        game->ChangeGameState(c.state);
        FakeDialog* dialog = c.complete ? complete_dialog : pause_dialog;
        // FakeDialog::Process sets this result on its next call and then clears it, so the dialog
        // answers once, inside the first frame of the loop.
        dialog->next_result = c.result;
        EXPECT_EQ(game->MessageLoop(), c.exit_code);
        // Once the loop has returned, the dialog's result is expected to read 0 again, so the same
        // fake can answer the next case afresh.
        EXPECT_EQ(dialog->GetResult(), 0);
        game->DestroyLevel();
    }

    // The window closing ends the loop at once, whatever the state, before any frame.
    StartLevel();
    test_support::Push(SDL_Event{SDL_QUIT});
    EXPECT_EQ(game->MessageLoop(), GAME_EXIT_QUIT);
    // A timer of 0 shows that the quit event was taken before any frame ran.
    EXPECT_EQ(game->GetTimer(), 0u);
}

TEST_F(GameLoop, NoFrameRunsWhileTheWindowIsInactive)
{
    StartLevel();
    // While inactive the loop still reads events, so the queued quit ends it, but no frame runs
    // and nothing is presented.
    game->Activate(false);
    test_support::Push(SDL_Event{SDL_QUIT});
    EXPECT_EQ(game->MessageLoop(), GAME_EXIT_QUIT);
    EXPECT_EQ(game->GetTimer(), 0u);
    EXPECT_EQ(Device().PresentCount(), 0);
}

TEST_F(GameLoop, KeysReachTheInputBetweenFrames)
{
    StartLevel();
    test_support::Push(test_support::KeyEvent(true, SDLK_F1, SDL_SCANCODE_F1));
    hero->on_update = [&] { game->SetExitCode(GAME_EXIT_LEAVE); };
    EXPECT_EQ(game->MessageLoop(), GAME_EXIT_LEAVE);
    // The key note comes before the frame's first stage, so the event pump hands the key to the
    // input between frames. The number 112 is taken as the fake recorded it.
    EXPECT_EQ(Only({"input"}), (Journal{"input key 112", "input process"}));
}

TEST_F(GameLoop, FiveStagesInOrder)
{
    StartLevel();
    // With record_demo and the record flag both set, FakeInput::SetDemoMode returns true, which
    // the game needs before stage 5 ("input record") runs.
    input->record_demo = true;
    game->SetDemoMode(true, true);
    journal.clear();
    game->UpdateFrame();
    // The trailing numbers are the checkpoints that the next test expects in the log. No part is
    // called under checkpoint 2, so the journal has nothing to show for it.
    EXPECT_EQ(journal, (Journal{
                           "input process",                                       // 1
                           "enemies update", "bonuses update", "music step",      // 1
                           "background low",                                      // 3
                           "enemies render", "hero update", "bonuses render",     // 3
                           "background high",                                     // 3
                           "fader render", "explosions update", "panels render",  // 4
                           "input record",                                        // 5
                       }));
    // Exactly one BeginScene and one Present per frame: the stages share a single scene.
    EXPECT_EQ(Device().CallsStartingWith("BeginScene").size(), 1u);
    EXPECT_EQ(Device().PresentCount(), 1);
}

TEST_F(GameLoop, AStageThatThrowsIsNamedInTheLogAndPassedOn)
{
    struct Case {
        Noting* part;
        const char* call;
        const char* checkpoint;
    };
    StartLevel();
    input->record_demo = true;
    game->SetDemoMode(true, true);
    const Case cases[] = {
        {input, "process", "Error: checkpoint 1"},
        {background, "low", "Error: checkpoint 3"},
        {panels, "render", "Error: checkpoint 4"},
        {input, "record", "Error: checkpoint 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        // Only the fake calls that go through MaybeThrow can be armed: input process and record,
        // background low and panels render.
        c.part->throw_in = c.call;
        // The capture is built per case, so CountAt sees only the errors of this case's frame.
        CScopedLogCapture log;
        EXPECT_THROW(game->UpdateFrame(), std::runtime_error);
        // Disarmed before the next case, so that each frame has exactly one failing stage.
        c.part->throw_in.clear();
        // A throw between the start and end of a frame can leave the core inside that frame;
        // ending it here lets the next UpdateFrame start a new frame.
        if (core->IsInFrame())
            core->EndFrame();
        EXPECT_TRUE(log.Contains(c.checkpoint));
        EXPECT_EQ(log.CountAt(LOG_ERROR), 1u);
    }
}

TEST_F(GameLoop, AFrameTheDeviceCannotDrawStillCountsItsTick)
{
    StartLevel();
    input->record_demo = true;
    game->SetDemoMode(true, true);
    journal.clear();
    // With the device lost, stages 1 and 5 still run and the tick still counts, but every render
    // stage is skipped and nothing is presented.
    Device().SetCooperativeLevel(platform::RenderCode::DeviceLost);
    EXPECT_EQ(game->UpdateFrame(), 0);
    EXPECT_EQ(game->GetTimer(), 1u);
    EXPECT_EQ(journal, (Journal{"input process", "enemies update", "bonuses update", "music step", "input record"}));
    EXPECT_EQ(Device().PresentCount(), 0);
}

TEST_F(GameLoop, PausedFramesKeepTheTickAndTheWorld)
{
    StartLevel();
    RunFrames(3);
    game->ChangeGameState(gsPause);
    journal.clear();
    // Four paused frames: the timer stays at 3, enemies are drawn but not updated, and the pause
    // dialog is processed once per frame.
    RunFrames(4);
    EXPECT_EQ(game->GetTimer(), 3u);
    EXPECT_FALSE(Noted("enemies update"));
    EXPECT_TRUE(Noted("enemies render"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "pause process"), 4);
}

TEST_F(GameLoop, LevelEndsFiftyOneTicksAfterTheLastTroopAndBonus)
{
    for (bool last_level : {false, true}) {
        SCOPED_TRACE(last_level);
        StartLevel(last_level);
        enemies->troops_finished = true;
        bonuses_on_screen = 1;
        // RunFrames returns early only on an exit code, so these 100 frames all run, and the state
        // stays gsDefault while one bonus remains.
        RunFrames(100);
        EXPECT_EQ(game->GetCurrentState(), gsDefault) << "a bonus on screen holds the level";

        bonuses_on_screen = 0;
        // finished_at is the tick of the first frame that sees no bonus. After 100 frames the
        // timer is 100, so it is 101; the state changes on tick 101 + 51 = 152, after 52 more
        // frames.
        const unsigned finished_at = game->GetTimer() + 1;
        RunFrames(51);
        EXPECT_EQ(game->GetCurrentState(), gsDefault);
        RunFrames(1);
        EXPECT_EQ(game->GetCurrentState(), gsNextLevel);
        EXPECT_EQ(game->GetTimer(), finished_at + 51);

        // In gsNextLevel the exit waits another 91 frames. The 90th leaves the code at 0; the 91st
        // sets GAME_EXIT_LEVEL_DONE, except on the last level, which moves to gsNextEpisode
        // instead.
        RunFrames(90);
        EXPECT_EQ(game->GetExitCode(), 0);
        EXPECT_EQ(game->GetCurrentState(), gsNextLevel);
        RunFrames(1);
        EXPECT_EQ(game->GetExitCode(), last_level ? 0 : GAME_EXIT_LEVEL_DONE);
        EXPECT_EQ(game->GetCurrentState(), last_level ? gsNextEpisode : gsNextLevel);
        game->DestroyLevel();
        // RunFrames runs nothing while an exit code is set, so it is cleared before the next case
        // starts its level.
        game->SetExitCode(0);
    }
}

TEST_F(GameLoop, NewTroopsCallTheLevelBackAndTheWaitStartsAgain)
{
    StartLevel();
    enemies->troops_finished = true;
    // With no bonus on screen the level ends on the 52nd frame, as in the previous test, so 60
    // frames are enough.
    RunFrames(60);
    ASSERT_EQ(game->GetCurrentState(), gsNextLevel);
    enemies->troops_finished = false;
    RunFrames(1);
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    enemies->troops_finished = true;
    // The count starts again from the frame where the troops are finished again: 52 frames, the
    // same as the first time.
    RunFrames(52);
    EXPECT_EQ(game->GetCurrentState(), gsNextLevel);
    // RunFrames stops on the frame that sets the exit code, so its return of 91 is the length of
    // the gsNextLevel wait.
    EXPECT_EQ(RunFrames(200), 91);
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEVEL_DONE);
}

// Whoever drives the frames, the game's own loop or a tool stepping them one
// by one, a demonstration's level ends at its length.
TEST_F(GameLoop, DemoLevelEndsAfterItsDurationWithTroopsLeft)
{
    const struct {
        const char* driver;
        std::function<int()> run;
    } cases[] = {
        {"the message loop", [this] { return game->MessageLoop(); }},
        {"frames stepped directly",
         [this] {
             // Run up to 1000 frames; the loop stops at the exit code, which is returned like
             // MessageLoop's result.
             RunFrames(1000);
             return game->GetExitCode();
         }},
    };
    // The length is set before the loop, and each case's StartLevel reads it when the level
    // starts.
    level.demo_duration = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        StartLevel(false, true);
        enemies->troops_finished = false;
        EXPECT_EQ(c.run(), GAME_EXIT_LEVEL_DONE);
        // Past tick 30 the level ends, then 91 more ticks pass.
        EXPECT_EQ(game->GetTimer(), 31u + 91u);
        game->DestroyLevel();
    }
    // Outside a demonstration the length means nothing.
    StartLevel();
    enemies->troops_finished = false;
    // All 200 frames run and the level stays in gsDefault, because unfinished troops hold it and
    // no length applies.
    EXPECT_EQ(RunFrames(200), 200);
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
}

TEST_F(GameLoop, GameOverMessageRunsItsCourseThenLeaves)
{
    game->SetLives(0);
    StartLevel();
    game->ChangeGameState(gsDying);
    // The count includes the frame that set GAME_EXIT_LEAVE, because RunFrames counts a frame
    // before it checks the exit code.
    const int frames = RunFrames(1000);
    // 120 ticks of dying, then 600 frames opaque and 26 fading.
    EXPECT_EQ(frames, 120 + 600 + 26);
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEAVE);
    // Grown in steps of 3 from 1 past the label's own 24 pixels.
    EXPECT_EQ(labels->last_style.height, 25.0f);
}

TEST_F(GameLoop, LevelMessageWaitsForTheFadeAndSkipsDemosAndPauses)
{
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        StartLevel(false, demo);
        // FakeFader::FadeOut arms five frames and each Render uses one, so the fade is active for
        // exactly five frames. The label is printed on the sixth, and never in a demonstration.
        RunFrames(5); // the fade-in
        EXPECT_FALSE(Noted("label StartingLevel 1"));
        RunFrames(1);
        EXPECT_EQ(Noted("label StartingLevel 1"), !demo);
        game->DestroyLevel();
    }

    StartLevel();
    RunFrames(6);
    game->ChangeGameState(gsPause);
    journal.clear();
    RunFrames(10);
    EXPECT_FALSE(Noted("label StartingLevel 1"));
    // Paused frames print no label, yet the message still counts as visible, so it carries on once
    // play resumes.
    EXPECT_TRUE(game->IsLevelMessageVisible());
}

} // namespace
