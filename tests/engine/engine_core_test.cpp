// The engine core on the recording render system: start-up order and log,
// the frame contract, lost and reset devices with their callbacks, the switch
// between window and full screen (Alt+Enter once per press), per-frame input,
// PrintScreen, activation, the draw counter, static texts, the drawn cursor
// and the order of shutdown. Input arrives through SDL's event queue.
#include "engine/engine_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/drawn_cursor.h"
#include "engine/save_dir.h"
#include "support/log_capture.h"
#include "engine/static_text_registry.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/recording_device.h"
#include "platform/virtual_keys.h"
#include "journal_sound_keeper.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"
#include "support/write_fault.h"

using platform::CRecordingDevice;
using platform::RenderCode;

namespace {

// A render system that says when it goes, and whether its device went first.
class JournalRenderSystem final : public platform::CRecordingRenderSystem {
public:
    // Holds the journal by reference, so the journal has to outlive the render system; the fixture
    // declares the journal before the core, which owns the system.
    explicit JournalRenderSystem(Journal& journal) : _journal(journal) {}
    // CallsOfDestroyedDevices() stays empty until a device made by this system has been destroyed,
    // so the line written here tells whether the system went before or after its device.
    ~JournalRenderSystem() override
    {
        _journal.push_back(CallsOfDestroyedDevices().empty() ? "render system released, device alive"
                                                             : "render system released after its device");
    }

private:
    Journal& _journal;
};

// A drawn cursor that notes each drawing with the number of scenes ended before it.
class JournalCursor final : public IDrawnCursor {
public:
    // The device comes through a function and is looked up at each Render, so the cursor counts on
    // whichever device the system made last, not one fixed when the cursor was built.
    JournalCursor(Journal& journal, std::function<CRecordingDevice*()> device) : _journal(journal), _device(device) {}
    // Fixed coordinates let a test see that the core's mouse answers with the attached cursor's
    // position (123, 45).
    int GetX() override { return 123; }
    int GetY() override { return 45; }
    void SetPosition(int, int) override {}
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    bool SetCursor(const std::string&) override { return true; }
    std::string GetName() override { return "arrow"; }
    // Counting EndScene calls recorded so far shows where in the frame the cursor is drawn: after
    // ClearRecord, "cursor after 0 EndScene" in the first frame means it was drawn before that
    // frame's scene ended.
    void Render() override
    {
        _journal.push_back("cursor after " + std::to_string(_device()->CallsStartingWith("EndScene").size()) +
                           " EndScene");
    }

private:
    Journal& _journal;
    std::function<CRecordingDevice*()> _device;
};

// Remembers whether MarkDirty was called, so a test can see which registered texts the core
// invalidated.
class TextEntry final : public IStaticTextEntry {
public:
    void MarkDirty() override { dirty = true; }
    bool dirty = false;
};

// Members are destroyed in reverse order, so the journal outlives the core and its render system,
// whose destructor still writes to it; TearDown also resets the core explicitly before removing
// the listener.
class EngineCore : public testing::Test {
protected:
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    test_support::TempDir shots;
    platform::CEventPump pump;
    platform::CInputState state;
    Journal journal;
    // Not owning: the core owns the render system, and this only points at the one the factory
    // made last; it stays null until the factory has run.
    JournalRenderSystem* system = nullptr;
    std::unique_ptr<CEngineCore> core;

    void SetUp() override
    {
        // Every test needs SDL's video subsystem; a failed start stops SetUp here.
        ASSERT_TRUE(sdl.Ok());
        // Pumping before the input state listens lets whatever SDL queued at start-up pass without
        // reaching the state.
        pump.Pump();
        pump.AddListener(&state);
        // The factory both builds the journalled render system and records a pointer to it, so
        // Device() can reach the device the core is using.
        core = std::make_unique<CEngineCore>(Services([this] {
            auto made = std::make_unique<JournalRenderSystem>(journal);
            system = made.get();
            return std::unique_ptr<platform::IRenderSystem>(std::move(made));
        }));
    }
    void TearDown() override
    {
        // The core shuts down while the pump still has the input state as a listener and the
        // journal is still alive.
        core.reset();
        pump.RemoveListener(&state);
    }

    // Starts from the shared journal services and swaps in the test's render system factory, a
    // screenshot folder inside the temporary directory and a zero screenshot delay.
    CEngineCore::Services Services(std::function<std::unique_ptr<platform::IRenderSystem>()> make_render_system)
    {
        CEngineCore::Services services = JournalServices(journal, state, pump);
        services.make_render_system = std::move(make_render_system);
        // The trailing slash is part of the folder as the core reports it; the error row in the
        // screenshot failure test ends with it.
        services.screenshot_folder = [this] { return shots.Path().string() + "/"; };
        services.screenshot_delay_ms = 0;
        return services;
    }

    // An ASSERT in a helper returns only from the helper, so a test that calls Start goes on after
    // a failed Init; the failure is still recorded.
    void Start(bool windowed = true) { ASSERT_TRUE(core->Init(windowed)); }
    // Valid only after Start has made the render system; after a device is made again, this
    // returns the newest one.
    CRecordingDevice& Device() { return *system->LastDevice(); }

    // Key events reach the input state as the program's message loop takes them.
    void Keys(std::initializer_list<std::pair<SDL_Keycode, bool>> keys)
    {
        // All keys go into SDL's queue first and are pumped together, so they reach the input
        // state as one batch before the next frame.
        for (const auto& [key, down] : keys)
            test_support::Push(test_support::KeyEvent(down, key, SDL_GetScancodeFromKey(key)));
        pump.Pump();
    }

    // One whole frame of the contract; false when BeginFrame skipped it.
    bool Frame(uint32_t colour = 0xFF203040)
    {
        // EndFrame is called only after a BeginFrame that succeeded; a refused frame, as with a
        // lost device, gets no Clear and no EndFrame.
        if (!core->BeginFrame())
            return false;
        core->Clear(colour);
        EXPECT_TRUE(core->EndFrame());
        return true;
    }

    // Each callback writes its type number and how many Reset calls the device had seen when it
    // ran, so a test sees both which callback fired and whether the reset had already happened.
    void RecordCallbacks()
    {
        for (auto type : {IEngineCore::CCB_BEFORE_RESET, IEngineCore::CCB_AFTER_RESET, IEngineCore::CCB_MODE_CHANGED})
            core->SetCallback(type, [this, type] {
                journal.push_back("callback " + std::to_string(int(type)) + " after " +
                                  std::to_string(Device().CallsStartingWith("Reset").size()) + " resets");
            });
    }
};

} // namespace

TEST_F(EngineCore, StartsDeviceWindowAndInputInOrderWithTheirLogLines)
{
    CScopedLogCapture log;
    Start();
    EXPECT_EQ(core->GetDirect3D()->GetDirect3D(), system);

    // Only the texts are kept, so positions in the log can be compared with std::find.
    std::vector<std::string> texts;
    for (const auto& entry : log.Entries())
        texts.push_back(entry.text);
    // A text that is missing gives the vector's size, which is larger than any real position; the
    // ordering checks would then still pass for a missing later line.
    const auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    const std::vector<std::string> order = {"D3D Info", "D3DDevice initialization.", "D3DDevice Info",
                                            "DirectInput initialization."};
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i] << " before " << order[i + 1];
    // Because a missing text yields texts.size(), this is what proves the input line was logged at
    // all.
    EXPECT_LT(at("DirectInput initialization."), long(texts.size()));

    // Before any frame the core is windowed, with an 800 by 600 screen and a frame count of zero.
    EXPECT_EQ(core->GetHWND()->GetTitle(), "Vantrel 3");
    EXPECT_FALSE(core->IsFullscreen());
    EXPECT_EQ(core->GetScreenWidth(), 800);
    EXPECT_EQ(core->GetScreenHeight(), 600);
    EXPECT_EQ(core->GetFrameCount(), 0);
}

TEST_F(EngineCore, InitFailsWithoutRenderSystemOrWindow)
{
    using MakeSystem = std::function<std::unique_ptr<platform::IRenderSystem>()>;
    struct Case {
        const char* error;
        MakeSystem make;
    };
    // One case makes no render system at all; the other makes one whose window creation fails.
    // Both must stop Init before input starts.
    const Case cases[] = {
        {"Error: Failed to create Direct3D!", [] { return std::unique_ptr<platform::IRenderSystem>(); }},
        {"Error: Failed to initialize main window!",
         [] {
             auto made = std::make_unique<platform::CRecordingRenderSystem>();
             made->FailWindowCreation(true);
             return std::unique_ptr<platform::IRenderSystem>(std::move(made));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case builds its own core from the fixture's Services; the fixture's core is never
        // started here.
        CEngineCore failing(Services(c.make));
        // The capture starts after the core is built, so only Init's lines are examined.
        CScopedLogCapture log;
        EXPECT_FALSE(failing.Init(true));
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_FALSE(log.Contains("DirectInput initialization."));
        EXPECT_FALSE(failing.BeginFrame()) << "no device, no frame";
    }
}

TEST_F(EngineCore, FrameClearsOpensSceneDrawsCursorAndPresentsInOrder)
{
    Start();
    // The lambda defers the lookup, since Device() depends on the system the started core made.
    JournalCursor cursor(journal, [this] { return &Device(); });
    core->AttachCursor(&cursor);
    platform::BufferPtr triangle;
    ASSERT_EQ(Device().CreateVertexBuffer(3 * sizeof(platform::SpriteVertex), &triangle), RenderCode::Ok);
    Device().SetStreamSource(0, triangle, sizeof(platform::SpriteVertex));
    // Clearing the record leaves only the two frames' calls in the comparison below.
    Device().ClearRecord();

    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(core->BeginFrame());
        EXPECT_TRUE(core->IsInFrame());
        EXPECT_TRUE(core->Clear(0xFF112233));
        Device().DrawPrimitive(platform::PrimitiveType::TriangleList, 0, 1);
        EXPECT_TRUE(core->EndFrame());
        EXPECT_FALSE(core->IsInFrame());
    }

    // BeginFrame clears with the device's own opaque black both times:
    // the caller's colour is lent for one clear only.
    const std::vector<std::string> one_frame = {"Clear(FF000000)", "BeginScene", "SetVertexFormat(322)",
                                                "Clear(FF112233)", "DrawPrimitive(TriangleList, 0, 1)",
                                                "EndScene", "Present"};
    // The expected record is one frame's calls twice: each BeginFrame clears, opens the scene and
    // sets the vertex format before the caller's own clear and draw.
    std::vector<std::string> expected = one_frame;
    expected.insert(expected.end(), one_frame.begin(), one_frame.end());
    EXPECT_EQ(Device().Calls(), expected);
    // The first frame's cursor sees 0 EndScene calls and the second sees 1, so the cursor is drawn
    // inside each frame before its scene is ended.
    EXPECT_EQ(journal, (Journal{"cursor after 0 EndScene", "cursor after 1 EndScene"}));
    EXPECT_EQ(core->GetFrameCount(), 2);
    EXPECT_EQ(core->GetMouse()->GetX(), 123) << "the attached cursor answers the pointer position";
    EXPECT_EQ(core->GetMouse()->GetY(), 45);
}

TEST_F(EngineCore, LostDeviceSkipsFramesAndResetRunsBetweenCallbacksZeroAndOne)
{
    Start();
    RecordCallbacks();
    // The flag is global, so it is cleared first; the check after the reset then proves this reset
    // set it.
    g_DeviceWasReset = false;
    // Started after Start, the capture holds only the lost and restored lines.
    CScopedLogCapture log;
    Device().SetCooperativeLevel(RenderCode::DeviceLost);
    Device().ClearRecord();
    // While the device reports itself lost, each BeginFrame refuses: no frame opens, nothing is
    // recorded, no callback runs and the frame count stays 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Frame());
        EXPECT_FALSE(core->IsInFrame());
    }
    EXPECT_TRUE(Device().Calls().empty()) << "nothing drawn or presented while lost";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(core->GetFrameCount(), 0);

    // A device that can be reset makes the next BeginFrame reset it: callback 0 runs with 0 resets
    // done, callback 1 with 1, then the frame is drawn and presented once.
    Device().SetCooperativeLevel(RenderCode::DeviceNotReset);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(journal, (Journal{"callback 0 after 0 resets", "callback 1 after 1 resets"}));
    EXPECT_TRUE(g_DeviceWasReset);
    EXPECT_EQ(Device().PresentCount(), 1);

    std::vector<std::string> texts;
    for (const auto& entry : log.Entries())
        if (entry.level == LOG_INFO)
            texts.push_back(entry.text);
    // Only info lines are compared: a blank line, the lost banner, the restored banner and another
    // blank line, in that order.
    EXPECT_EQ(texts, (std::vector<std::string>{" ", "*********   Device lost... *************",
                                               "********* Device restored *************", " "}));
}

TEST_F(EngineCore, ResetThatFailsThrowsAfterCallbackZero)
{
    Start(false); // full screen: no second try in a window
    RecordCallbacks();
    Device().SetCooperativeLevel(RenderCode::DeviceNotReset);
    // One failed Reset is enough here: with no windowed retry the failure reaches BeginFrame as an
    // exception, after callback 0 and without callback 1.
    Device().FailNextResets({RenderCode::Failed});
    EXPECT_THROW(core->BeginFrame(), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"callback 0 after 0 resets"}));
    EXPECT_FALSE(core->IsInFrame());
}

TEST_F(EngineCore, ModeSwitchCallsModeChangedOnlyAfterASuccessfulSwitch)
{
    Start();
    RecordCallbacks();
    std::vector<bool> activations;
    core->GetRenderDevice()->SetActivationHandler([&](bool active) { activations.push_back(active); });

    // The switch to full screen resets once and runs all three callbacks, the mode change last.
    EXPECT_TRUE(core->ToggleFullscreen());
    EXPECT_TRUE(core->IsFullscreen());
    EXPECT_EQ(journal, (Journal{"callback 0 after 0 resets", "callback 1 after 1 resets",
                                "callback 2 after 1 resets"}));

    // Back to a window fails twice (the window's own retry included); the
    // device returns to full screen.
    journal.clear();
    // Two failures cover the windowed attempt and the window's own retry; the third Reset, back to
    // full screen, succeeds.
    Device().FailNextResets({RenderCode::Failed, RenderCode::Failed});
    EXPECT_FALSE(core->ToggleFullscreen());
    EXPECT_TRUE(core->IsFullscreen());
    // The Reset count goes from 1 to 4: the two failed tries plus the one restoring full screen;
    // callback 2 is absent because the switch failed.
    EXPECT_EQ(journal, (Journal{"callback 0 after 1 resets", "callback 1 after 4 resets"}));
    EXPECT_EQ(activations, (std::vector<bool>{true, true})) << "the scene is activated again after each switch";
}

// A switch with a frame open ends that frame, resets, and opens a new one, so the caller's later
// EndFrame still has a frame to close.
TEST_F(EngineCore, ModeSwitchInsideAnOpenFrameEndsItAndOpensANewOne)
{
    Start();
    CScopedLogCapture log;
    ASSERT_TRUE(core->BeginFrame());
    Device().ClearRecord();

    EXPECT_TRUE(core->ToggleFullscreen());
    EXPECT_TRUE(core->IsInFrame());
    EXPECT_EQ(core->GetFrameCount(), 1);
    std::vector<std::string> frame_calls;
    // rfind(name, 0) == 0 is a prefix test; it keeps just these four calls by name, without their
    // arguments, in the order they were made.
    for (const std::string& call : Device().Calls())
        for (const char* name : {"EndScene", "Present", "Reset", "BeginScene"})
            if (call.rfind(name, 0) == 0)
                frame_calls.push_back(name);
    EXPECT_EQ(frame_calls, (std::vector<std::string>{"EndScene", "Present", "Reset", "BeginScene"}));

    EXPECT_TRUE(core->EndFrame()) << "the caller's EndFrame pairs with the new frame";
    // Two presents: the one ending the first frame inside the switch and the caller's EndFrame.
    EXPECT_EQ(Device().PresentCount(), 2);
    EXPECT_FALSE(log.Contains("Assert failed")) << "no callbacks set is no fault";
}

TEST_F(EngineCore, AltEnterSwitchesOncePerPressOfEnterWhileAltIsDown)
{
    Start();
    int switches = 0;
    core->SetCallback(IEngineCore::CCB_MODE_CHANGED, [&] { ++switches; });

    // Repeat defaults to false so that only the repeating Enter step has to say so.
    struct Key {
        SDL_Keycode key;
        bool down;
        bool repeat = false;
    };
    struct Step {
        const char* what;
        std::vector<Key> keys;
        int switches;
    };
    // Each step pushes its keys, pumps them in one batch and runs one frame. The core starts
    // windowed, so an odd number of switches means full screen. Only a fresh Enter press while Alt
    // is down counts: a repeat or a held Enter does not, and within one frame an Alt released
    // before Enter goes down prevents the switch.
    const Step steps[] = {
        {"Alt alone", {{SDLK_LALT, true}}, 0},
        {"Enter while Alt is down", {{SDLK_RETURN, true}}, 1},
        {"both held", {}, 1},
        {"both held, Enter repeating", {{SDLK_RETURN, true, true}}, 1},
        {"both held again", {}, 1},
        {"Enter up", {{SDLK_RETURN, false}}, 1},
        {"Enter again", {{SDLK_RETURN, true}}, 2},
        {"all up", {{SDLK_RETURN, false}, {SDLK_LALT, false}}, 2},
        {"Enter without Alt", {{SDLK_RETURN, true}}, 2},
        {"Enter up", {{SDLK_RETURN, false}}, 2},
        {"right Alt and Enter in one frame", {{SDLK_RALT, true}, {SDLK_RETURN, true}}, 3},
        {"all up again", {{SDLK_RETURN, false}, {SDLK_RALT, false}}, 3},
        // Within one frame the order of the events decides.
        {"Alt tapped, then Enter", {{SDLK_LALT, true}, {SDLK_LALT, false}, {SDLK_RETURN, true}}, 3},
        {"Enter up once more", {{SDLK_RETURN, false}}, 3},
        {"Enter under Alt, then Alt up", {{SDLK_LALT, true}, {SDLK_RETURN, true}, {SDLK_LALT, false}}, 4},
        {"Enter tapped under Alt", {{SDLK_RETURN, false}, {SDLK_LALT, true}, {SDLK_RETURN, true}, {SDLK_RETURN, false}}, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Key& k : step.keys)
            test_support::Push(test_support::KeyEvent(k.down, k.key, SDL_GetScancodeFromKey(k.key), k.repeat));
        pump.Pump();
        EXPECT_TRUE(Frame());
        EXPECT_EQ(switches, step.switches);
        EXPECT_EQ(core->IsFullscreen(), switches % 2 == 1);
    }
}

TEST_F(EngineCore, SwitchAskedForInTheFrameOfAnAltEnterPressIsTheOnlyOne)
{
    Start();
    int switches = 0;
    core->SetCallback(IEngineCore::CCB_MODE_CHANGED, [&] { ++switches; });
    // Alt and Enter both go down before the frame, so this frame's Alt+Enter and the scene's own
    // ToggleFullscreen meet in the same frame.
    Keys({{SDLK_LALT, true}, {SDLK_RETURN, true}});
    ASSERT_TRUE(core->BeginFrame());
    // A scene that switches on the same keys: the frame its switch closes
    // must not switch back.
    EXPECT_TRUE(core->ToggleFullscreen());
    EXPECT_TRUE(core->EndFrame());
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(core->IsFullscreen());
}

TEST_F(EngineCore, WindowManagersOwnSwitchIsFollowedAtTheFramesEnd)
{
    Start();
    int switches = 0;
    core->SetCallback(IEngineCore::CCB_MODE_CHANGED, [&] { ++switches; });
    platform::IMainWindow& window = *core->GetRenderDevice()->GetWindow();
    // Delivers a mode change made outside the game straight to the window, as if the window
    // manager had moved the window into or out of full screen.
    const auto manager_makes = [&](bool fullscreen) {
        platform::WindowEvent event{platform::WindowEventKind::ModeChangedOutside};
        event.fullscreen = fullscreen;
        window.DeliverEvent(event);
    };

    struct Step {
        const char* what;
        std::function<void()> happen;
        int switches;
        bool fullscreen;
    };
    // The game follows the manager's last word at the frame's end: news of the mode it is already
    // in changes nothing, in then out within one frame nets nothing, and a manager agreeing with
    // an Alt+Enter adds no second switch.
    const Step steps[] = {
        {"full screen made by the manager", [&] { manager_makes(true); }, 1, true},
        {"a frame later, nothing new", [] {}, 1, true},
        {"told again, the game is there already", [&] { manager_makes(true); }, 1, true},
        {"taken out by the manager", [&] { manager_makes(false); }, 2, false},
        {"in and out before the frame ends", [&] {
             manager_makes(true);
             manager_makes(false);
         }, 2, false},
        {"Alt+Enter, then the manager agrees", [&] {
             Keys({{SDLK_LALT, true}, {SDLK_RETURN, true}});
             manager_makes(true);
         }, 3, true},
        {"keys up", [&] { Keys({{SDLK_RETURN, false}, {SDLK_LALT, false}}); }, 3, true},
        // Read before the game's own switch, the manager's state is old news.
        {"the manager's news of full screen, then the game's own switch", [&] {
             // The game is already in full screen here, so the manager's news changes nothing, and
             // the toggle takes the game to a window as the fourth switch.
             manager_makes(true);
             EXPECT_TRUE(core->ToggleFullscreen());
         }, 4, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.happen();
        EXPECT_TRUE(Frame());
        EXPECT_EQ(switches, step.switches);
        EXPECT_EQ(core->IsFullscreen(), step.fullscreen);
    }
}

TEST_F(EngineCore, InputStatesAdvanceOncePerDrawnFrame)
{
    Start();
    IKeyboardController& keys = *core->GetKeyboard();
    IMouseController& mouse = *core->GetMouse();
    // The core's keyboard is read with virtual key codes, not SDL keycodes.
    const int a = VK_A;

    Keys({{SDLK_a, true}});
    test_support::Push(test_support::ButtonEvent(true, SDL_BUTTON_LEFT));
    pump.Pump();
    // Pumped events reach the input state, but the pressed edge appears only when BeginFrame
    // advances the states.
    EXPECT_FALSE(keys.IsKeyPressed(a)) << "states change only when a frame begins";
    ASSERT_TRUE(core->BeginFrame());
    EXPECT_TRUE(keys.IsKeyPressed(a));
    EXPECT_TRUE(mouse.IsButtonPressed(0));
    core->Clear(0xFF000000);
    EXPECT_TRUE(keys.IsKeyPressed(a)) << "every reader in the frame sees the same edge";
    EXPECT_TRUE(core->EndFrame());

    // One frame later the key is no longer pressed and the mouse button is held, not pressed.
    ASSERT_TRUE(core->BeginFrame());
    EXPECT_FALSE(keys.IsKeyPressed(a));
    EXPECT_TRUE(mouse.IsButtonDown(0));
    EXPECT_FALSE(mouse.IsButtonPressed(0));
    EXPECT_TRUE(core->EndFrame());

    Keys({{SDLK_a, false}});
    // The release is pumped while the device is lost, so the skipped frame does not advance the
    // states.
    Device().SetCooperativeLevel(RenderCode::DeviceLost);
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(keys.IsKeyReleased(a)) << "a skipped frame reads no input";
    Device().SetCooperativeLevel(RenderCode::Ok);
    // The next drawn frame takes the release edge; the frame after it sees the key simply up.
    EXPECT_TRUE(Frame());
    ASSERT_TRUE(core->BeginFrame());
    EXPECT_FALSE(keys.IsKeyReleased(a)) << "released in the frame before, up now";
    EXPECT_TRUE(core->EndFrame());
}

TEST_F(EngineCore, PrintScreenSavesTheScreenAtEveryFrameEndWhileHeldAndOnceForATap)
{
    Start();
    // Held over two frames, PrintScreen saves two pictures; after it is released the third frame
    // saves none; a tap between two frames saves one more, and the frame after it none. Names
    // count up from 00000000.
    Keys({{SDLK_PRINTSCREEN, true}});
    Frame(0xFF405060);
    Frame(0xFF405060);
    Keys({{SDLK_PRINTSCREEN, false}});
    Frame(0xFF405060);
    // A tap between two frames.
    Keys({{SDLK_PRINTSCREEN, true}, {SDLK_PRINTSCREEN, false}});
    Frame(0xFF405060);
    Frame(0xFF405060);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"00000000.tga", "00000001.tga", "00000002.tga"}));
    const std::string file = test_support::ReadFile(shots.Path() / "00000001.tga");
    ASSERT_EQ(file.size(), 18u + 800 * 600 * 4);
    // The 18 bytes of header plus 800 by 600 pixels of 4 bytes each; the last pixel holds the
    // clear colour 0xFF405060 with its bytes lowest first.
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\x60\x50\x40\xFF"));
}

// A press that saves no picture is reported to the scene on screen, which
// tells the player; a key held over a folder that refuses writes fails at
// every frame, and that is logged once, until a picture is saved again.
TEST_F(EngineCore, AScreenshotNotWrittenIsReportedEveryTimeAndLoggedOncePerRunOfFailures)
{
    Start();
    CScopedLogCapture log;
    // The exact row is counted, so other lines in the log do not disturb the count.
    const std::string row = "Error: a screenshot could not be saved into '" + shots.Path().string() + "/'!";
    const auto rows = [&] {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [&](const CScopedLogCapture::Entry& e) { return e.text == row; });
    };
    // Before any press there is nothing to report.
    EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::None);
    Keys({{SDLK_PRINTSCREEN, true}});
    {
        // While the fault holds, each frame with PrintScreen down fails to write. Each failure is
        // reported, and taking the report empties it, yet the log gets one row for the whole run
        // of three failures.
        const test_support::ScopedWriteFault full(shots.Path().string(), ENOSPC);
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::Failed) << frame;
        }
        EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::None) << "taken once";
        EXPECT_EQ(rows(), 1);
    }
    // With the fault lifted the held key saves normally, which ends the run of failures.
    Frame();
    EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::None) << "saved";
    // This fault stays until the test ends; its first failure starts a new run and so logs a
    // second row.
    const test_support::ScopedWriteFault full(shots.Path().string(), ENOSPC);
    Frame();
    EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::Failed);
    EXPECT_EQ(rows(), 2) << "a new run of failures";
    Keys({{SDLK_PRINTSCREEN, false}});
    Frame();
    EXPECT_EQ(core->TakeUnsavedScreenshot(), UnsavedScreenshot::None) << "no press, nothing to tell";
}

// PrintScreen saves into the save folder the start found, also after it was
// moved away and back; once another folder has taken its place, it saves
// nothing, there or anywhere, and the player is told once.
TEST_F(EngineCore, PrintScreenSavesNothingIntoAFolderThatTookTheSaveFoldersPlace)
{
    // The data home places the save folder in a temporary directory, and the save dir finds or
    // makes its folder there.
    test_support::ScopedDataHome home;
    CSaveDir save_dir;
    const std::filesystem::path folder = save_dir.GetPath();
    const std::filesystem::path aside = home.Path() / "aside";
    // The fixture's core goes first, and a new one is built that saves screenshots through the
    // save dir instead of a fixed folder.
    core.reset();
    CEngineCore::Services services = Services([this] {
        auto made = std::make_unique<JournalRenderSystem>(journal);
        system = made.get();
        return std::unique_ptr<platform::IRenderSystem>(std::move(made));
    });
    services.screenshot_folder = nullptr;
    services.save_dir = &save_dir;
    core = std::make_unique<CEngineCore>(std::move(services));
    Start();
    // Called after Start, this fixes the folder found at start-up as the one the screenshots may
    // go into.
    save_dir.HoldTheFolderFound();
    // A tap and two frames: the first frame saves, the second lets the release through, so each
    // call saves at most one picture.
    const auto print_screen = [this] {
        Keys({{SDLK_PRINTSCREEN, true}, {SDLK_PRINTSCREEN, false}});
        Frame();
        Frame();
    };
    std::filesystem::rename(folder, aside);
    std::filesystem::rename(aside, folder);
    // Capturing stderr must be ended by GetCapturedStderr, which collects everything the two
    // attempts printed.
    testing::internal::CaptureStderr();
    print_screen();
    EXPECT_TRUE(std::filesystem::exists(folder / "00000000.tga")) << "the same folder, back";

    std::filesystem::rename(folder, aside);
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "Config.xml") << "the player's";
    // Two presses into a folder that only replaced the save folder: nothing is written in either
    // place, and the message appears once, not twice.
    print_screen();
    print_screen();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test_support::FolderTree(folder), std::set<std::string>{(folder / "Config.xml").string()});
    EXPECT_EQ(test_support::FolderTree(aside), std::set<std::string>{(aside / "00000000.tga").string()});
    const std::string told = "changed while the game ran";
    EXPECT_NE(shown.find(told), std::string::npos) << shown;
    EXPECT_EQ(shown.find(told), shown.rfind(told)) << "told once: " << shown;
}

TEST_F(EngineCore, ActivationPausesAndStartsSoundAndSwapsTheGammaRamp)
{
    Start();
    // Level 5 gives a ramp starting 50*256, 51*256; the desktop ramp starts 0, 257.
    core->SetGamma(5);
    const auto first_entries = [this] {
        platform::GammaRamp ramp;
        Device().GetGammaRamp(&ramp);
        return std::pair<int, int>{ramp.red[0], ramp.red[1]};
    };
    const std::pair<int, int> desktop{0, 257};
    const std::pair<int, int> level5{50 * 256, 51 * 256};
    EXPECT_EQ(first_entries(), level5);

    // Deactivation puts the desktop ramp back and pauses sound; activation restores the game's
    // ramp and starts sound again.
    core->SetActive(false);
    EXPECT_EQ(first_entries(), desktop);
    core->SetActive(true);
    EXPECT_EQ(first_entries(), level5);
    EXPECT_EQ(journal, (Journal{"sound Pause", "sound Start"}));
}

TEST_F(EngineCore, CountersOfDrawsAndFrames)
{
    Start();
    core->ResetDrawCount();
    // 1 + 1 + 3 gives the 5 checked next; a frame does not change this counter.
    for (int batches : {1, 1, 3})
        core->AddDrawCount(batches);
    EXPECT_EQ(core->GetDrawCount(), 5);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(core->GetDrawCount(), 5) << "frames leave the draw counter to the game";
    core->ResetDrawCount();
    EXPECT_EQ(core->GetDrawCount(), 0);

    // A frame whose present fails still counts.
    ASSERT_TRUE(core->BeginFrame());
    // Lost after BeginFrame, the present fails and EndFrame returns false, yet the frame is
    // counted: the frame at 919 and this one make 2.
    Device().SetCooperativeLevel(RenderCode::DeviceLost);
    EXPECT_FALSE(core->EndFrame());
    EXPECT_EQ(core->GetFrameCount(), 2);
}

TEST_F(EngineCore, EveryFrameDrawnOrNotIsAFrameOfTheLogsRepeats)
{
    Start();
    // Frames alone tell the run's end here: time stands still.
    platform::CManualClock clock;
    // The scoped clock holds time still, so only frames can end the run of repeats.
    const platform::CScopedClock scoped_clock(clock);
    const std::string text = "Error: logged in each of five frames of the core";
    // Five frames each log the same error: it is written once and then counted as repeats.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Frame());
        GetLog().Print(LOG_ERROR, "%s", text.c_str());
    }
    // The run ends after a second of frames without it, lost ones too.
    Device().SetCooperativeLevel(RenderCode::DeviceLost);
    // The loop runs kRepeatFrames + 1 frames, lost ones included, which ends the run and writes
    // its summary: 5 prints give 1 written line and "repeated 4 times".
    for (uint64_t i = 0; i <= CLogFile::kRepeatFrames; ++i)
        EXPECT_FALSE(Frame());
    const std::string log = test_support::ReadFile(GetLog().GetPath());
    const size_t first = log.find(text + "</Font>");
    ASSERT_NE(first, std::string::npos) << "written at its first coming";
    EXPECT_EQ(log.find(text + "</Font>", first + 1), std::string::npos) << "and only then";
    EXPECT_NE(log.find(text + " ... repeated 4 times", first), std::string::npos);
}

TEST_F(EngineCore, InvalidateStaticTextsMarksEveryLiveText)
{
    TextEntry first, second, gone;
    // The registry is global and holds pointers to these locals, so every text is unregistered
    // before the test ends.
    for (TextEntry* text : {&first, &second, &gone})
        RegisterStaticText(text);
    UnregisterStaticText(&gone);

    core->InvalidateStaticTexts();
    EXPECT_TRUE(first.dirty);
    EXPECT_TRUE(second.dirty);
    EXPECT_FALSE(gone.dirty);
    UnregisterStaticText(&first);
    UnregisterStaticText(&second);
}

TEST_F(EngineCore, ShutdownReleasesSoundAndTexturesBeforeTheDeviceAndRenderSystem)
{
    Start();
    CEngineCore* engine = core.get();
    // Release callbacks run in reverse order of adding; this one checks that the device is still
    // there when it runs.
    core->AddReleaseAtExit([this, engine] {
        journal.push_back(engine->GetRenderDevice()->GetDevice() ? "textures released, device alive"
                                                                 : "textures released too late");
    });
    core->AddReleaseAtExit([this] { journal.push_back("added later, released first"); });
    core.reset();
    // Sound is freed and its keeper deleted first, then the release callbacks newest first, and
    // the render system only after its device.
    EXPECT_EQ(journal, (Journal{"sound FreeAll", "sound keeper deleted", "added later, released first",
                                "textures released, device alive", "render system released after its device"}));
}
