// The score counter, the stopwatch, the fader, the shaker and the level
// music: counting in steps, pauses on a driven clock, fades to their last
// step, the shake's length (also while the game is paused) and the anxious
// layer following the enemies on screen.
#include "game_rig.h"

#include <map>

#include "support/log_capture.h"
#include "gameplay/game_music.h"
#include "gameplay/score_counter.h"
#include "gameplay/screen_fader.h"
#include "gameplay/screen_shaker.h"
#include "gameplay/stopwatch.h"
#include "support/silent_sound_keeper.h"

namespace {

// Steps the counter the given number of times and records the displayed score after each step, so
// element i is the value after i + 1 steps.
std::vector<int> Shown(CScoreCounter& score, int frames)
{
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
        score.Step();
        shown.push_back(score.GetDisplayed());
    }
    return shown;
}

TEST(ScoreCounter, ReachesANewTargetInTwentyStepsUpOrDown)
{
    // The first steps match one twentieth of the distance, cut to a whole number: 2000 / 20 = 100
    // going up and 1500 / 20 = 75 going down. For 0 to 7, the values 0.35, 0.7 and 1.05 give 0, 0
    // and 1.
    struct Case {
        int from, to;
        std::vector<int> first_steps;
    } cases[] = {
        {0, 2000, {100, 200, 300}},
        {2000, 500, {1925, 1850, 1775}},
        {0, 7, {0, 0, 1}},
        {1000, 1000, {1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        CScoreCounter score;
        score.Reset(c.from);
        score.SetTarget(c.to);
        EXPECT_EQ(score.GetTarget(), c.to);
        const std::vector<int> shown = Shown(score, 25);
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 3), c.first_steps) << c.from << " to " << c.to;
        // An unchanged score is never displayed as -1, so this check only bites when the target
        // moves: after 19 steps the display must not yet have arrived.
        EXPECT_NE(shown[18], c.to == c.from ? -1 : c.to) << "not there before the 20th step";
        // The target is reached exactly at the 20th step and held there through step 25.
        EXPECT_EQ(shown[19], c.to) << c.from << " to " << c.to;
        EXPECT_EQ(shown[24], c.to);
    }
}

TEST(ScoreCounter, ResetJumpsAndStopsTheCount)
{
    CScoreCounter score;
    score.SetTarget(2000);
    score.Step();
    // Reset during a count sets the shown value and drops the old target, so two more steps still
    // show 50 instead of moving toward 2000.
    score.Reset(50);
    EXPECT_EQ(Shown(score, 2), (std::vector<int>{50, 50}));
    score.SetTarget(70);
    // Finish jumps straight to the new target without stepping.
    score.Finish();
    EXPECT_EQ(score.GetDisplayed(), 70);
}

// Members are built in declaration order and destroyed in reverse, so the manual clock is in force
// from before watch exists until after it is gone. Every time below is what the test advances, not
// wall time.
class Stopwatch : public testing::Test {
protected:
    platform::CManualClock clock;
    platform::CScopedClock in_force{clock};
    CStopwatch watch;
};

TEST_F(Stopwatch, APauseIsLeftOutOfTheTime)
{
    EXPECT_EQ(watch.GetTime(), 0u);
    watch.Start();
    clock.AdvanceMs(3000);
    watch.Pause();
    EXPECT_EQ(watch.GetState(), CStopwatch::PAUSED);
    clock.AdvanceMs(5000);
    // The 5000 ms that passed while paused do not count.
    EXPECT_EQ(watch.GetTime(), 3000u);
    watch.Resume();
    clock.AdvanceMs(2000);
    EXPECT_EQ(watch.GetTime(), 5000u) << "10 s since the start, 5 s of them paused";
    watch.Resume(); // not paused: nothing
    EXPECT_EQ(watch.GetTime(), 5000u);
    // Stop freezes the time, so the further 1000 ms are not added.
    watch.Stop();
    clock.AdvanceMs(1000);
    EXPECT_EQ(watch.GetTime(), 5000u);
    EXPECT_EQ(watch.GetState(), CStopwatch::STOPPED);
}

TEST_F(Stopwatch, StoppingWhilePausedKeepsThePauseMoment)
{
    watch.Start();
    clock.AdvanceMs(1500);
    watch.Pause();
    clock.AdvanceMs(4000);
    // Stopping while paused keeps the time at the moment of the pause, 1500 ms, without the 4000
    // ms spent paused.
    watch.Stop();
    EXPECT_EQ(watch.GetTime(), 1500u);
    watch.Pause(); // stopped: nothing
    EXPECT_EQ(watch.GetState(), CStopwatch::STOPPED);
    // A new Start after Stop begins again from 0.
    watch.Start();
    EXPECT_EQ(watch.GetTime(), 0u);
}

// Frames drawn until the fade ends, and the alpha it ended on.
std::pair<int, int> RunFade(CScreenFader& fader)
{
    int frames = 0;
    // The 1000-frame cap ends the loop if a fade never stops, so such a case shows as a count of
    // 1000 instead of the test never ending.
    while (fader.IsActive() && frames < 1000) {
        fader.Render();
        ++frames;
    }
    return {frames, fader.GetAlpha()};
}

TEST(ScreenFader, FadesStopAtTheirLastStepNotAtTheEndValue)
{
    CScreenFader fader;
    fader.FadeOut(0, 255);
    EXPECT_FALSE(fader.IsActive()) << "no square before Init";
    // Before Init a fade is not taken up, and Step already reports it as done.
    EXPECT_TRUE(fader.Step());
    fader.Init(10);
    EXPECT_FALSE(fader.IsActive());
    fader.FadeOut(0, 255);
    EXPECT_EQ(fader.GetAlpha(), 255);
    // Fading down from 255 ends on 5, not 0, and fading up from 0 ends on 250, not 255. The 100 to
    // 200 fade lands on 200 itself, in 11 frames.
    EXPECT_EQ(RunFade(fader), std::make_pair(26, 5)) << "the level start's fade";
    fader.FadeIn(0, 255);
    EXPECT_EQ(RunFade(fader), std::make_pair(26, 250));
    fader.FadeIn(100, 200);
    EXPECT_EQ(RunFade(fader), std::make_pair(11, 200));
    fader.Release();
    EXPECT_EQ(fader.GetAlpha(), 0);
}

class ScreenShaker : public game_test::GameRig {
protected:
    // The last world transform set on the device.
    std::string LastWorld()
    {
        std::string last;
        for (const std::string& call : Device().Calls())
            if (call.rfind("SetTransform(World", 0) == 0)
                last = call;
        return last;
    }
    std::string RestWorld()
    {
        // The record is cleared before and after, so the returned string is the resting
        // transform's call alone and the test starts from an empty record.
        Device().ClearRecord();
        core->SetWorldTransform(0.0f, -400.0f, -300.0f);
        const std::string rest = LastWorld();
        Device().ClearRecord();
        return rest;
    }
};

TEST_F(ScreenShaker, ShakesForFiftyFramesThenPutsTheWorldBack)
{
    const std::string rest = RestWorld();
    CScreenShaker shaker;
    // StepShake reports true when there is nothing left to do, so before Start it is already true.
    EXPECT_TRUE(shaker.StepShake()) << "nothing to do before a start";
    shaker.Start();
    int frames = 0;
    std::set<std::string> looks;
    // Counts the frames that report still shaking, and the 100 cap keeps a never-ending shake from
    // hanging the test. The 49 such frames plus the finishing one make 50.
    while (!shaker.StepShake() && frames < 100) {
        ++frames;
        looks.insert(LastWorld());
    }
    EXPECT_EQ(frames + 1, 50);
    EXPECT_FALSE(shaker.IsActive());
    // On the last step the world transform is put back to the resting one, which no shaking frame
    // used.
    EXPECT_EQ(LastWorld(), rest);
    EXPECT_GT(looks.size(), 10u) << "the screen moves while it shakes";
    EXPECT_EQ(looks.count(rest), 0u);
}

TEST_F(ScreenShaker, TheGameStepsItEveryFrameEvenWhilePaused)
{
    GameParts parts = MakeParts();
    parts.shaker = std::make_unique<CScreenShaker>();
    game->SetParts(std::move(parts));
    ASSERT_TRUE(game->Init());
    StartLevel();
    game->ChangeGameState(gsPause);
    game->GetScreenShaker()->Start();
    // Even while paused, 49 frames leave the shake active and the 50th ends it: the same 50 steps
    // as when it is stepped by hand.
    RunFrames(49);
    EXPECT_TRUE(game->GetScreenShaker()->IsActive());
    RunFrames(1);
    EXPECT_FALSE(game->GetScreenShaker()->IsActive());
}

// Sound keeper that records each music call as a line of text and reports success. Its music
// volume can be set, and the sound volume is fixed at 50.
class NotingMusicKeeper final : public SilentSoundKeeper {
public:
    explicit NotingMusicKeeper(std::vector<std::string>& calls) : _calls(calls) {}
    bool PlayMusic(const std::string& name, unsigned track) override
    {
        return Note("play " + name + " " + std::to_string(track));
    }
    bool StopMusic(const std::string& name, unsigned fade) override
    {
        return Note("stop " + name + " " + std::to_string(fade));
    }
    bool SetMusicVolume(const std::string& name, int volume) override
    {
        return Note("volume " + name + " " + std::to_string(volume));
    }
    bool SetMusicChannelVolume(const std::string& name, int channel, int volume) override
    {
        return Note("channel " + name + " " + std::to_string(channel) + " " + std::to_string(volume));
    }
    bool GetVolumes(int* music, int* sound) override
    {
        *music = music_volume;
        *sound = 50;
        return true;
    }
    int music_volume = 16;

private:
    bool Note(const std::string& call)
    {
        _calls.push_back(call);
        return true;
    }
    std::vector<std::string>& _calls;
};

// The music reaches the keeper and the health through lambdas, so a test can change health between
// Step calls and the next Step sees the new value.
class GameMusic : public testing::Test {
protected:
    std::vector<std::string> calls;
    NotingMusicKeeper keeper{calls};
    int health = 0;
    CGameMusic music{[this] { return static_cast<ISoundKeeper*>(&keeper); }, [this] { return health; }};
};

TEST_F(GameMusic, TheAnxiousVolumeFollowsTheVisibleHealth)
{
    // Within a range, the target is 16 times the fraction of the range covered, cut down to a
    // whole number. For 100..300 at 200 that is 16 * 100 / 200 = 8, at 150 it is 4, and for
    // 0..1000 at 999 it is 15.98, cut to 15. Below the minimum it is 0, and at or above the
    // maximum it is 16.
    struct Case {
        int min, max, health, target;
    } cases[] = {
        {100, 300, 200, 8},   {100, 300, 150, 4},   {100, 300, 99, 0},     {100, 300, 100, 0},
        {100, 300, 300, 16},  {100, 300, 5000, 16}, {0, 1000, 999, 15},
        // A range that is not one: full volume from its minimum on.
        {300, 300, 299, 0},   {300, 300, 300, 16},  {300, 100, 200, 0},    {300, 100, 301, 16},
    };
    CScopedLogCapture log;
    for (const Case& c : cases) {
        music.SetAnxietyRange(c.min, c.max);
        EXPECT_EQ(music.TargetVolume(uint32_t(c.health)), c.target)
            << c.min << ".." << c.max << " at " << c.health;
    }
    // An empty or reversed range logs this failed assert, while the cases above still get their
    // volumes.
    EXPECT_TRUE(log.Contains("_anxiety_max > _anxiety_min"));
}

TEST_F(GameMusic, TheAnxiousLayerMovesOneUnitPerFrame)
{
    music.SetAnxietyRange(100, 300);
    music.SetMusic({"level", 2}, {});
    music.SetAnxiousMusic({"anxious", 5});
    music.PlayNormal();
    music.PlayAnxious();
    // The anxious layer starts at volume 0 right after it is played.
    EXPECT_EQ(calls, (std::vector<std::string>{"play level 2", "play anxious 5", "volume anxious 0"}));
    calls.clear();
    health = 200;
    for (int i = 0; i < 12; ++i)
        music.Step();
    // Health 200 sets a target of 8. Moving one unit per Step gives 8 calls in the first 8 steps
    // and none in the last 4, once the target is reached.
    EXPECT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls.back(), "volume anxious 8");
    EXPECT_EQ(music.GetAnxiousVolume(), 8);
    calls.clear();
    health = 0;
    music.Step();
    // Falling health brings the volume down one unit at a time too, from 8 to 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"volume anxious 7"}));
}

TEST_F(GameMusic, ALayerOfTheNormalPieceIsSetChannelByChannel)
{
    music.SetAnxietyRange(0, 100);
    // The second list names channels of the normal piece. With no anxious piece set, Step moves
    // those channels one by one, each by one unit to 1.
    music.SetMusic({"level", 0}, {2, 3});
    health = 100;
    music.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"channel level 2 1", "channel level 3 1"}));
    calls.clear();
    music.StopNormal(800);
    music.StopAnxious(800);
    music.Clear();
    // After Clear, Step sends nothing and PlayNormal only logs a failed assert, so the calls are
    // just the two stops. The anxious stop names no piece because none was ever set.
    music.Step();
    CScopedLogCapture log;
    music.PlayNormal();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop level 800", "stop  800"}));
    EXPECT_TRUE(log.Contains("_musics.size() > MUSIC_NORMAL"));
}

} // namespace
