// The player's input on a game object with fake parts: fire and weapon
// choice by keys, buttons and wheel, pause and hints, the debug keys, the
// controller choice and the demo recordings' files.
#include "game_rig.h"

#include <algorithm>
#include <fstream>

#include "engine/startup_options.h"
#include "gameplay/input_fakes.h"
#include "gameplay/player_input.h"

using namespace game_test;
using input_test::FakeCommands;
using input_test::FakeDevices;

namespace {

// Fixture that builds the rig's game with a real CPlayerInput as its input part. The player is fed
// by fake devices and sends its orders to a FakeCommands hero, so each test sets keys, buttons,
// wheel or positions and then reads the orders back as strings.
class PlayerInput : public GameRig {
protected:
    // There is one FakeDevices object. The pointer goes to the player in SetUp and dev names the
    // same object, so a test changes what the player reads by writing dev's fields between calls.
    std::shared_ptr<FakeDevices> devices = std::make_shared<FakeDevices>();
    FakeDevices& dev = *devices;
    FakeCommands commands;
    // Not owning: once SetUp moves the input into the parts, the game owns it, so this pointer
    // stays good as long as game does.
    CPlayerInput* player = nullptr;
    // Serves as the player's save folder, so the demo recordings a test writes or plants live
    // under this temporary directory.
    test_support::TempDir saves;

    void SetUp() override
    {
        GameRig::SetUp();
        GameParts parts = MakeParts();
        auto made = std::make_unique<CPlayerInput>(*game, devices, 6.0f);
        made->SetHero(&commands);
        made->SetSaveFolder(saves.Path().string() + "/");
        // The raw pointer has to be taken before the move on the next line, because after it made
        // no longer holds the object.
        player = made.get();
        parts.input = std::move(made);
        game->SetParts(std::move(parts));
        settings->values.show_hints = false;
        ASSERT_TRUE(game->Init());
        // Given in the game's backslash form. SavedDemo() names the same file under the save
        // folder with the platform's separators, which is where the demo tests plant or look for
        // it.
        level.demo_file = "Levels\\Demo_0\\Level_0.dat";
        // Drops whatever setup entered in the rig's journal, so a test sees only what its own
        // steps enter.
        journal.clear();
    }
    void TearDown() override
    {
        // g_DebugKeys is a global, and putting it back here keeps a test that turns it on from
        // changing the tests that run after it.
        g_DebugKeys = false;
        GameRig::TearDown();
    }
    // Hands back the orders recorded since the last call and leaves the list empty by swapping, so
    // each check sees only what the step just before it caused.
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(commands.calls);
        return calls;
    }
    std::filesystem::path SavedDemo() const { return saves.Path() / "Levels" / "Demo_0" / "Level_0.dat"; }
};

using Calls = std::vector<std::string>;

// Each case sets all four inputs anew and runs one ProcessInput, so nothing held in one case leaks
// into the next. The mixed case fixes the order as primary, then secondary, then the wheel's
// choice. A held Shift gives nothing here, though it fires through OnKeyDown in a later test.
TEST_F(PlayerInput, HeldButtonsKeysAndWheelFireAndChooseWeapons)
{
    struct Case {
        const char* what;
        std::set<int> keys, mouse, joystick;
        int wheel;
        Calls calls;
    };
    const Case cases[] = {
        {"right ctrl", {163}, {}, {}, 0, {"primary"}},
        {"left ctrl", {162}, {}, {}, 0, {"primary"}},
        {"left mouse button", {}, {0}, {}, 0, {"primary"}},
        {"joystick button 2", {}, {}, {12}, 0, {"primary"}},
        {"right mouse button", {}, {1}, {}, 0, {"secondary"}},
        {"joystick button 0", {}, {}, {10}, 0, {"secondary"}},
        {"wheel back", {}, {}, {}, -120, {"next"}},
        {"wheel forward", {}, {}, {}, 120, {"prev"}},
        {"both guns and wheel", {162}, {1}, {}, -120, {"primary", "secondary", "next"}},
        {"shift is no fire button here", {160}, {}, {}, 0, {}},
    };
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dev.keyboard.held = c.keys;
        dev.mouse.down = c.mouse;
        dev.joystick.down = c.joystick;
        dev.mouse.wheel = c.wheel;
        player->ProcessInput();
        EXPECT_EQ(Take(), c.calls);
    }
}

// Fire stays held through both checks. The state goes back to gsDefault between them, so the
// second check is of gsNextLevel alone and not of a pause left in place.
TEST_F(PlayerInput, NothingFiresWhilePausedOrWhileTheLevelEnds)
{
    StartLevel();
    dev.keyboard.held = {162};
    dev.mouse.down = {1};
    game->ChangeGameState(gsPause);
    player->ProcessInput();
    EXPECT_TRUE(Take().empty());
    game->ChangeGameState(gsDefault);
    game->ChangeGameState(gsNextLevel);
    player->ProcessInput();
    EXPECT_TRUE(Take().empty());
}

// The press stays set across both calls, so each ProcessInput sees it: the first pauses and the
// second unpauses, whereas held fire is ignored while paused.
TEST_F(PlayerInput, JoystickPauseButtonTogglesThePauseEvenWhilePaused)
{
    StartLevel();
    dev.joystick.pressed = {13};
    player->ProcessInput();
    EXPECT_EQ(game->GetCurrentState(), gsPause);
    player->ProcessInput();
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
}

TEST_F(PlayerInput, KeysPauseOpenAndCloseHintsAndChooseWeapons)
{
    StartLevel();
    game->OnKeyDown(112); // F1 while playing: hints
    EXPECT_EQ(game->GetCurrentState(), gsHint);
    game->OnKeyDown(27); // Esc in the hints closes them
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    game->OnKeyDown(27);
    EXPECT_EQ(game->GetCurrentState(), gsPause);
    game->OnKeyDown(112); // F1 while paused: nothing
    EXPECT_EQ(game->GetCurrentState(), gsPause);
    // Weapon keys act while paused too; "5" is beyond the four types.
    game->OnKeyDown(50);
    // Only "select 1" comes out of the two keys, because 53 chooses nothing.
    game->OnKeyDown(53);
    EXPECT_EQ(Take(), Calls{"select 1"});
    game->OnKeyDown(27);
    EXPECT_EQ(game->GetCurrentState(), gsDefault);

    // Any key while a Shift is held fires the secondary gun.
    dev.keyboard.held = {161};
    // With Shift held, the Shift key itself fires once, and the next key fires again after making
    // its own choice. That gives the order secondary, select 0, secondary.
    game->OnKeyDown(161);
    game->OnKeyDown(49);
    EXPECT_EQ(Take(), (Calls{"secondary", "select 0", "secondary"}));

    // In gsNextLevel even the weapon key, which still worked while paused, gives nothing.
    game->ChangeGameState(gsNextLevel);
    game->OnKeyDown(49);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PlayerInput, DebugKeysOnlyWhenEnabled)
{
    StartLevel();
    // Each of these keys gives exactly one order once debug keys are on, in the order the keys
    // were pressed, and none before.
    const int keys[] = {116, 117, 33, 34, 36, 35};
    for (int key : keys)
        game->OnKeyDown(key);
    EXPECT_TRUE(Take().empty());
    g_DebugKeys = true;
    for (int key : keys)
        game->OnKeyDown(key);
    EXPECT_EQ(Take(), (Calls{"god on", "god off", "gun 2 4", "gun 2 2", "gun 3 3", "gun 1 3"}));

    dev.keyboard.held = {18, 51}; // Alt and "3"
    player->ProcessInput();
    // The ammo order comes from ProcessInput reading held keys, not from OnKeyDown, and it leaves
    // the exit code at 0.
    EXPECT_EQ(Take(), Calls{"ammo 2 112"});
    EXPECT_EQ(game->GetExitCode(), 0);

    dev.keyboard.held = {120}; // F9: level done
    player->ProcessInput();
    // F9 ends the level but keeps its number, unlike F10 in the next test, which lowers it.
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEVEL_DONE);
    EXPECT_EQ(game->GetLevel(), level.level);
}

TEST_F(PlayerInput, F10StartsTheSameLevelAgain)
{
    level.level = 3;
    StartLevel();
    g_DebugKeys = true;
    dev.keyboard.held = {121};
    player->ProcessInput();
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEVEL_DONE);
    // F10 gives the same exit code as F9 and sets the level one lower, here from 3 to 2.
    EXPECT_EQ(game->GetLevel(), 2);
}

TEST_F(PlayerInput, GameOverAndDemoPlaybackLeaveOnButtons)
{
    StartLevel();
    game->GameOver();
    dev.keyboard.held = {13};
    // After GameOver, a held key read by ProcessInput leaves the game instead of firing.
    player->ProcessInput();
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEAVE);
}

TEST_F(PlayerInput, ControllerIndexChoosesTheDeviceAndABadOneFallsBackToTheMouse)
{
    dev.mouse.x = 401;
    dev.joystick.x = 402;
    // Index 2 picks the joystick, recognised here by its x of 402. Index 7 is out of range, logs a
    // failed assert and falls back to the mouse's 401. Index -1 falls back to the mouse as well,
    // and GetController gives null for index 3.
    player->SelectController(2);
    EXPECT_EQ(player->GetControllerX(), 402.0f);
    CScopedLogCapture log;
    player->SelectController(7);
    EXPECT_EQ(player->GetControllerX(), 401.0f);
    EXPECT_TRUE(log.Contains("Assert failed"));
    player->SelectController(-1);
    EXPECT_EQ(player->GetControllerX(), 401.0f);
    EXPECT_EQ(player->GetController(3), nullptr);
}

// The joystick chosen in the options and none plugged in: the mouse steers
// (and is the one put back to the centre), the log says so once, and a
// joystick plugged in later takes over again, also said once.
TEST_F(PlayerInput, JoystickChosenWithoutOneSteersWithTheMouseUntilOneIsPluggedIn)
{
    CScopedLogCapture log;
    const std::string missing = "Warning: no joystick attached, steering with the mouse until one is!";
    const std::string attached = "Joystick attached, steering with it.";
    // Counts exact matches instead of asking Contains, so a message logged a second time shows up
    // as 2.
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (const auto& entry : log.Entries())
            n += entry.text == text;
        return n;
    };
    dev.joystick.attached = false;
    player->SelectController(CPlayerInput::kJoystick);
    // Frames 0 and 1 steer by the mouse and log the warning once between them. Frame 2 switches to
    // the joystick and logs the attached line once, frame 3 logs nothing new, and frame 4 loses
    // the joystick again, so the warning comes a second time.
    const struct {
        bool plugged;
        float steered_x, steered_y;  // what the ship follows
        size_t missing_lines, attached_lines;
    } frames[] = {
        {false, 401.0f, 301.0f, 1, 0},
        {false, 401.0f, 301.0f, 1, 0},
        {true, 402.0f, 302.0f, 1, 1},
        {true, 402.0f, 302.0f, 1, 1},
        {false, 401.0f, 301.0f, 2, 1},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        const auto& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        dev.joystick.attached = f.plugged;
        // The positions are set again on each frame because SetControllerPosition below moved one
        // of them to 400.
        dev.mouse.x = 401;
        dev.mouse.y = 301;
        dev.joystick.x = 402;
        dev.joystick.y = 302;
        EXPECT_EQ(player->GetControllerX(), f.steered_x);
        EXPECT_EQ(player->GetControllerY(), f.steered_y);
        // The hero puts the controller it follows back to the centre.
        player->SetControllerPosition(400, 300);
        // Only the controller being followed is moved: unplugged, the mouse goes to 400 and the
        // joystick stays at 402; plugged, it is the other way round.
        EXPECT_EQ(dev.mouse.x, f.plugged ? 401 : 400);
        EXPECT_EQ(dev.joystick.x, f.plugged ? 400 : 402);
        EXPECT_EQ(count(missing), f.missing_lines);
        EXPECT_EQ(count(attached), f.attached_lines);
    }
    // The mouse chosen: a missing joystick is nothing to say.
    player->SelectController(CPlayerInput::kMouse);
    dev.joystick.attached = false;
    // The mouse reads 400 because the last frame centred it. The count stays at 2, so once the
    // mouse is chosen, a missing joystick is no longer reported.
    EXPECT_EQ(player->GetControllerX(), 400.0f);
    EXPECT_EQ(count(missing), 2u);
}

TEST_F(PlayerInput, MissingRecordingIsRecordedAndSavedUnderTheSaveFolder)
{
    hero->on_update = [this] { player->GetControllerX(); }; // steers like the ship does
    CScopedLogCapture log;
    // No file exists under the save folder yet, so the level starts in record mode and logs why.
    StartLevel(false, true);
    EXPECT_TRUE(game->IsRecordingDemo());
    EXPECT_TRUE(log.Contains("Error: DemoInfo file is corrupted! Entering record demo mode..."));

    dev.mouse.x = 410; // one step right at tick 1
    dev.mouse.down = {0};
    // The held left button is recorded as primary fire at tick 0, and the read of 410 becomes the
    // position stored at index 1.
    game->UpdateFrame();
    dev.keyboard.held = {160}; // a Shift-fired shot between frames is recorded at the frame's tick
    game->OnKeyDown(160);
    dev.keyboard.held.clear();
    dev.mouse.x = 390; // moved after the tick's read: not part of it
    // A later read within the same tick gives the value already read, 410, not the mouse's new
    // 390.
    EXPECT_EQ(player->GetControllerX(), 410.0f);
    dev.mouse.x = 400;
    dev.mouse.down.clear();
    game->UpdateFrame();
    // Destroying the level is what writes the recording: the file is read only after this call,
    // and the unwritable-folder test sees its write error logged here.
    game->DestroyLevel();

    std::ifstream file(SavedDemo(), std::ios::binary);
    ASSERT_TRUE(file) << SavedDemo();
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DemoInfo saved;
    std::string error, warning;
    ASSERT_TRUE(DemoInfo::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), saved, error,
                                 warning))
        << error;
    // Two frames leave three positions, one more than the frames played.
    ASSERT_EQ(saved.positions.size(), 3u);
    EXPECT_EQ(saved.positions[0].x, 400.0f); // never read: the centre
    EXPECT_EQ(saved.positions[1].x, 410.0f); // what tick 1 steered by
    EXPECT_EQ(saved.primary_ticks, std::vector<uint32_t>{0});
    EXPECT_EQ(saved.secondary_ticks, std::vector<uint32_t>{1});

    // The next run replays it from the save folder.
    level.demo_file = "Levels\\Demo_0\\Level_0.dat";
    StartLevel(false, true);
    // The file now exists, so the second start plays it back instead of recording, and it holds
    // the same three positions.
    EXPECT_FALSE(game->IsRecordingDemo());
    EXPECT_EQ(player->GetDemoInfo().positions.size(), 3u);
}

TEST_F(PlayerInput, DamagedRecordingIsLoggedAndRecordedAgain)
{
    std::filesystem::create_directories(SavedDemo().parent_path());
    // These bytes do not decode as a recording. The log then holds a message containing "more
    // than", and the game records afresh.
    std::ofstream(SavedDemo(), std::ios::binary) << std::string("\xFF\xFF\xFF\x7F\x01", 5);
    CScopedLogCapture log;
    StartLevel(false, true);
    EXPECT_TRUE(game->IsRecordingDemo());
    EXPECT_TRUE(log.Contains("more than"));
    EXPECT_TRUE(log.Contains("Entering record demo mode"));
}

TEST_F(PlayerInput, PlaybackSteersByTheRecordOfEachTickThenToTheCentre)
{
    DemoInfo info;
    // After each frame the target is the next position, 420 then 380, and once the list runs out
    // it is the centre, 400, 300. Primary fire is listed at tick 1 and secondary at tick 2, so
    // they come out in the second and third frames.
    info.positions = {{400, 300}, {420, 310}, {380, 290}};
    info.primary_ticks = {1};
    info.secondary_ticks = {2};
    std::filesystem::create_directories(SavedDemo().parent_path());
    const std::vector<uint8_t> bytes = info.Encode();
    std::ofstream(SavedDemo(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       std::streamsize(bytes.size()));
    StartLevel(false, true);
    ASSERT_FALSE(game->IsRecordingDemo());
    dev.mouse.x = 123; // live steering is not used
    std::vector<std::pair<float, float>> targets;
    std::vector<Calls> fired;
    for (int frame = 0; frame < 4; ++frame) {
        game->UpdateFrame();
        targets.emplace_back(player->GetControllerX(), player->GetControllerY());
        fired.push_back(Take());
    }
    EXPECT_EQ(targets, (std::vector<std::pair<float, float>>{{420, 310}, {380, 290}, {400, 300}, {400, 300}}));
    // Fire is replayed on the tick it was recorded at, before the tick advances.
    EXPECT_EQ(fired, (std::vector<Calls>{{}, {"primary"}, {"secondary"}, {}}));

    // During playback, a held mouse button 2 ends the level with GAME_EXIT_LEAVE.
    dev.mouse.down = {2};
    game->UpdateFrame();
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEAVE);
}

TEST_F(PlayerInput, UnwritableSaveFolderIsLoggedAndTheGameGoesOn)
{
    // The folder path ends inside an ordinary file, so creating the folder for the recording
    // cannot succeed.
    player->SetSaveFolder((saves.Path() / "file").string() + "/");
    std::ofstream(saves.Path() / "file") << "not a folder";
    StartLevel(false, true);
    game->UpdateFrame();
    // Capture starts only now, so the check covers just what DestroyLevel logs when it tries to
    // write.
    CScopedLogCapture log;
    game->DestroyLevel();
    EXPECT_TRUE(log.Contains("Error: cannot create file"));
}

} // namespace

namespace {

// A replay fires on every tick its lists hold, once however often a tick is
// listed, whatever the order of the file, and again from the start when the
// level is played anew.
TEST_F(PlayerInput, ReplayedFireComesOnEveryListedTickInAnyOrderAndAgainOnTheNextPlay)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> primary;
        std::vector<uint32_t> secondary;
    };
    // A repeated tick must fire only once, an unsorted list must behave like a sorted one, and a
    // tick of 100 lies beyond the 40 frames played and never fires.
    const Case cases[] = {
        {"in order with repeats", {2, 3, 3, 10, 39}, {0, 5, 5, 6}},
        {"out of order", {30, 4, 17, 4}, {12, 1, 0}},
        {"past the end of play", {100}, {}},
        {"no fire", {}, {}},
    };
    constexpr int kFrames = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoInfo info;
        // Every position is the centre, so only the fire orders differ between cases.
        info.positions.assign(kFrames, CVector(400, 300));
        info.primary_ticks = c.primary;
        info.secondary_ticks = c.secondary;
        std::filesystem::create_directories(SavedDemo().parent_path());
        const std::vector<uint8_t> bytes = info.Encode();
        // Each case overwrites the file left by the case before it.
        std::ofstream(SavedDemo(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::vector<Calls> expected;
        for (uint32_t tick = 0; tick < kFrames; ++tick) {
            Calls calls;
            // A tick is marked once if it appears in the list at all, which is why repeats count
            // only once.
            if (std::count(c.primary.begin(), c.primary.end(), tick) > 0)
                calls.push_back("primary");
            if (std::count(c.secondary.begin(), c.secondary.end(), tick) > 0)
                calls.push_back("secondary");
            expected.push_back(calls);
        }
        // Two starts of the same level: the second must replay from tick 0 again, not carry on
        // from where the first one stopped.
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(play);
            StartLevel(false, true);
            ASSERT_FALSE(game->IsRecordingDemo());
            // Drops any orders caused by starting the level, so fired holds only those of the 40
            // frames.
            Take();
            std::vector<Calls> fired;
            for (int frame = 0; frame < kFrames; ++frame) {
                game->UpdateFrame();
                fired.push_back(Take());
            }
            EXPECT_EQ(fired, expected);
            game->DestroyLevel();
        }
    }
}

} // namespace
