// The per-frame controllers driven frame by frame through SDL's event queue:
// the four states of keys and buttons, typed characters, double clicks, the
// wheel, positions on the logical screen, the joystick's steps and buttons,
// and indexes outside the tables.
#include "input_rig.h"

#include "engine/drawn_cursor.h"
#include "support/log_capture.h"
#include "platform/virtual_keys.h"

#include <string>
#include <vector>

using namespace USER_INPUT;
using test_support::ButtonEvent;
using test_support::KeyEvent;
using test_support::MotionEvent;

namespace {

SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode place)
{
    return KeyEvent(down, sym, place);
}

} // namespace

TEST(BtnState, FourStateRule)
{
    struct Case {
        BtnState old_state;
        bool down;
        BtnState next;
    };
    const Case cases[] = {
        {BTN_UP, false, BTN_UP},          {BTN_UP, true, BTN_PRESSED},
        {BTN_PRESSED, true, BTN_DOWN},    {BTN_PRESSED, false, BTN_RELEASED},
        {BTN_DOWN, true, BTN_DOWN},       {BTN_DOWN, false, BTN_RELEASED},
        {BTN_RELEASED, true, BTN_PRESSED}, {BTN_RELEASED, false, BTN_UP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextBtnState(c.old_state, c.down), c.next) << c.old_state << " " << c.down;
}

class InputFrames : public InputRig {};

TEST_F(InputFrames, KeysAndMouseButtonsGoThroughTheFourStatesFrameByFrame)
{
    StartDevices();
    const SDL_Event a_down = Key(true, SDLK_a, SDL_SCANCODE_A);
    const SDL_Event a_up = Key(false, SDLK_a, SDL_SCANCODE_A);
    const SDL_Event left_down = ButtonEvent(true, SDL_BUTTON_LEFT);
    const SDL_Event left_up = ButtonEvent(false, SDL_BUTTON_LEFT);
    struct Step {
        std::vector<SDL_Event> events;
        BtnState expected;
    };
    const std::vector<Step> held = {
        {{a_down, left_down}, BTN_PRESSED}, {{}, BTN_DOWN}, {{}, BTN_DOWN},
        {{a_up, left_up}, BTN_RELEASED},    {{}, BTN_UP},
    };
    // A press and release inside one frame is seen: pressed, then released.
    const std::vector<Step> tapped = {
        {{a_down, a_up, left_down, left_up}, BTN_PRESSED}, {{}, BTN_RELEASED}, {{}, BTN_UP},
    };
    // Released and pressed again inside one frame: held throughout.
    const std::vector<Step> regrip = {
        {{a_down, left_down}, BTN_PRESSED}, {{a_up, a_down, left_up, left_down}, BTN_DOWN},
        {{a_up, left_up}, BTN_RELEASED},
    };
    for (const auto* steps : {&held, &tapped, &regrip}) {
        int frame = 0;
        for (const Step& step : *steps) {
            for (const SDL_Event& event : step.events)
                test_support::Push(event);
            Frame();
            EXPECT_EQ(keyboard.GetKeyState('A'), step.expected) << "frame " << frame;
            EXPECT_EQ(mouse.GetButtonState(0), step.expected) << "frame " << frame;
            EXPECT_EQ(keyboard.IsKeyPressed('A'), step.expected == BTN_PRESSED);
            EXPECT_EQ(keyboard.IsKeyReleased('A'), step.expected == BTN_RELEASED);
            EXPECT_EQ(mouse.IsButtonPressed(0), step.expected == BTN_PRESSED);
            EXPECT_EQ(mouse.IsButtonReleased(0), step.expected == BTN_RELEASED);
            EXPECT_EQ(mouse.IsButtonDown(0), step.expected == BTN_PRESSED || step.expected == BTN_DOWN);
            EXPECT_EQ(mouse.IsAnyButtonDown(), mouse.IsButtonDown(0));
            // The mouse button is key 1 to the keyboard as well.
            EXPECT_EQ(keyboard.GetKeyState(VK_LBUTTON), step.expected);
            ++frame;
        }
    }
}

TEST_F(InputFrames, KeyDownNowAndToggledFollowTheEventsNotTheFrame)
{
    StartDevices();
    Frame({Key(true, SDLK_LALT, SDL_SCANCODE_LALT), Key(true, SDLK_SPACE, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(keyboard.IsKeyDownNow(VK_MENU));
    EXPECT_TRUE(keyboard.IsKeyDownNow(VK_LMENU));
    EXPECT_FALSE(keyboard.IsKeyDownNow(VK_RMENU));
    EXPECT_TRUE(keyboard.IsKeyDownNow(VK_SPACE));
    EXPECT_TRUE(keyboard.IsKeyToggled(VK_SPACE));
    EXPECT_FALSE(keyboard.IsKeyToggled(VK_SPACE));

    // A tap between two frames: never down "now", but toggled.
    Frame({Key(true, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), Key(false, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)});
    EXPECT_FALSE(keyboard.IsKeyDownNow(VK_SNAPSHOT));
    EXPECT_TRUE(keyboard.IsKeyToggled(VK_SNAPSHOT));
    EXPECT_TRUE(keyboard.IsKeyPressed(VK_SNAPSHOT));
}

TEST_F(InputFrames, EnterPressedUnderAltSwitchesTheModeAndIsNeverSeenDown)
{
    // Frame by frame: the events of the frame, then whether Enter reads down
    // now, its state, and the number of switches counted so far.
    struct Step {
        std::vector<SDL_Event> events;
        bool down_now;
        USER_INPUT::BtnState state;
        uint32_t switches;
    };
    const SDL_Event alt_down = Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
    const SDL_Event alt_up = Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
    const SDL_Event enter_down = Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    const SDL_Event enter_up = Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
    const Step steps[] = {
        {{alt_down, enter_down}, false, USER_INPUT::BTN_UP, 1},
        {{alt_up}, false, USER_INPUT::BTN_UP, 1}, // Enter still held after Alt went up
        {{enter_up}, false, USER_INPUT::BTN_UP, 1},
        {{enter_down}, true, USER_INPUT::BTN_PRESSED, 1}, // alone it is a key like any other
        {{alt_down}, true, USER_INPUT::BTN_DOWN, 1},      // Alt under a held Enter switches nothing
        {{enter_up, alt_up}, false, USER_INPUT::BTN_RELEASED, 1},
        {{alt_down, enter_down, enter_up, alt_up}, false, USER_INPUT::BTN_UP, 2},
    };
    StartDevices();
    const uint32_t before = state.KeyPressesWithAlt(VK_RETURN);
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(frame++);
        for (const SDL_Event& event : step.events)
            test_support::Push(event);
        Frame();
        EXPECT_EQ(keyboard.IsKeyDownNow(VK_RETURN), step.down_now);
        EXPECT_EQ(keyboard.GetKeyState(VK_RETURN), step.state);
        EXPECT_EQ(state.KeyPressesWithAlt(VK_RETURN) - before, step.switches);
    }
}

TEST_F(InputFrames, PressedKeyAndCharacterTakeTheHighestCodeAndHeldModifiers)
{
    StartDevices();
    int key = 0;
    int character = 0;
    int modifiers = -1;
    Frame();
    EXPECT_FALSE(keyboard.GetPressedKey(&key));
    EXPECT_FALSE(keyboard.GetPressedChar(&character, &modifiers));

    Frame({Key(true, SDLK_a, SDL_SCANCODE_A), Key(true, SDLK_b, SDL_SCANCODE_B)});
    EXPECT_TRUE(keyboard.GetPressedKey(&key));
    EXPECT_EQ(key, 'B');
    EXPECT_TRUE(keyboard.GetPressedChar(&character, &modifiers));
    EXPECT_EQ(character, 'B');
    EXPECT_EQ(modifiers, 0);

    // Left Shift pressed in the same frame as a key does not count yet...
    Frame({Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), Key(true, SDLK_c, SDL_SCANCODE_C)});
    EXPECT_TRUE(keyboard.GetPressedChar(&character, &modifiers));
    EXPECT_EQ(character, 'C');
    EXPECT_EQ(modifiers, 0);
    EXPECT_TRUE(keyboard.GetPressedKey(&key));
    EXPECT_EQ(key, VK_LSHIFT); // the highest code that went down
    // ...held since an earlier frame, it does; Ctrl on either side adds 8.
    Frame({Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL)});
    Frame({Key(true, SDLK_d, SDL_SCANCODE_D)});
    EXPECT_TRUE(keyboard.GetPressedChar(&character, nullptr));
    EXPECT_TRUE(keyboard.GetPressedChar(nullptr, &modifiers));
    EXPECT_EQ(character, 'D');
    EXPECT_EQ(modifiers, 2 + 8);
    EXPECT_TRUE(keyboard.GetPressedKey(nullptr));

    // Typed text is the frame's own.
    Frame({test_support::TextEvent("d")});
    EXPECT_EQ(keyboard.GetTypedText(), "d");
    Frame();
    EXPECT_EQ(keyboard.GetTypedText(), "");
}

TEST_F(InputFrames, DoubleClickIsAPressWithin200MsOfTheLastRelease)
{
    StartDevices();
    const auto click_down = [this] { Frame({ButtonEvent(true, SDL_BUTTON_LEFT)}); };
    const auto click_up = [this] { Frame({ButtonEvent(false, SDL_BUTTON_LEFT)}); };

    click_down(); // no release before it
    EXPECT_FALSE(mouse.IsDoubleClicked(0));
    click_up();
    clock.AdvanceMs(150);
    click_down();
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    Frame(); // in that frame only
    EXPECT_FALSE(mouse.IsDoubleClicked(0));

    click_up();
    clock.AdvanceMs(199);
    click_down();
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    click_up();
    clock.AdvanceMs(200);
    click_down();
    EXPECT_FALSE(mouse.IsDoubleClicked(0));
    click_up();
    clock.AdvanceMs(250);
    click_down();
    EXPECT_FALSE(mouse.IsDoubleClicked(0));
    EXPECT_FALSE(mouse.IsDoubleClicked(1)); // another button
    click_up();

    // Two quick clicks whose second release comes in the same frame still count.
    clock.AdvanceMs(100);
    Frame({ButtonEvent(true, SDL_BUTTON_LEFT), ButtonEvent(false, SDL_BUTTON_LEFT)});
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    EXPECT_TRUE(mouse.IsButtonPressed(0));

    // The right button has its own release time.
    Frame({ButtonEvent(true, SDL_BUTTON_RIGHT), ButtonEvent(false, SDL_BUTTON_RIGHT)});
    clock.AdvanceMs(300);
    Frame({ButtonEvent(true, SDL_BUTTON_RIGHT)});
    EXPECT_FALSE(mouse.IsDoubleClicked(1));
}

// A press held back stays with whatever took it: a button down when it is
// held back reads as up until let go, its release unseen; so does a second
// click of a double click with the last release, and a third, until a press
// that is no double click; a key held back reads as up until let go.
TEST_F(InputFrames, AHeldBackPressIsUnseenUntilLetGoAndSoIsItsDoubleClick)
{
    StartDevices();
    const auto seen = [this] {
        return std::vector<bool>{mouse.IsButtonDown(0), mouse.IsButtonPressed(0), mouse.IsButtonReleased(0),
                                 mouse.IsDoubleClicked(0), mouse.IsAnyButtonDown()};
    };
    const std::vector<bool> nothing(5, false);
    const SDL_Event down = ButtonEvent(true, SDL_BUTTON_LEFT);
    const SDL_Event up = ButtonEvent(false, SDL_BUTTON_LEFT);

    // Down when held back, in the frame it went down and in a later one.
    for (const bool held_at_press : {true, false}) {
        SCOPED_TRACE(held_at_press ? "held back in its first frame" : "held back later");
        clock.AdvanceMs(1000);
        Frame({down});
        if (!held_at_press)
            Frame();
        mouse.HoldPress(0);
        EXPECT_EQ(seen(), nothing);
        Frame();
        EXPECT_EQ(seen(), nothing);
        Frame({up});
        EXPECT_EQ(seen(), nothing) << "its release";
        clock.AdvanceMs(300);
        Frame({down});
        EXPECT_TRUE(mouse.IsButtonPressed(0)) << "a new press";
        Frame({up});
        EXPECT_TRUE(mouse.IsButtonReleased(0));
    }

    // Let go in the frame it is held back: the release is not seen.
    clock.AdvanceMs(1000);
    Frame({down});
    Frame({up});
    mouse.HoldPress(0);
    EXPECT_EQ(seen(), nothing);

    // The second click of that double click (and a third), in a later frame
    // or with the release in one frame.
    clock.AdvanceMs(120);
    Frame({down});
    EXPECT_EQ(seen(), nothing) << "second click";
    Frame({up});
    EXPECT_EQ(seen(), nothing);
    clock.AdvanceMs(100);
    Frame({down, up});
    EXPECT_EQ(seen(), nothing) << "third click in one frame";
    Frame();
    EXPECT_EQ(seen(), nothing);
    clock.AdvanceMs(250);
    Frame({down});
    EXPECT_TRUE(mouse.IsButtonPressed(0)) << "a press 250 ms after the release";
    Frame({up});
    // That press ended the hold: its own double click is the player's.
    clock.AdvanceMs(100);
    Frame({down});
    EXPECT_TRUE(mouse.IsButtonPressed(0));
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    Frame({up});

    // Held back while up, with no quick click after it: the next press is seen.
    clock.AdvanceMs(1000);
    mouse.HoldPress(0);
    clock.AdvanceMs(10);
    Frame({down});
    EXPECT_TRUE(mouse.IsButtonPressed(0));
    Frame({up});

    // A release two frames before the hold took nothing away: a double
    // click with it is the player's.
    clock.AdvanceMs(1000);
    Frame({down});
    Frame({up});
    Frame();
    Frame();
    mouse.HoldPress(0);
    clock.AdvanceMs(50);
    Frame({down});
    EXPECT_TRUE(mouse.IsButtonPressed(0));
    EXPECT_TRUE(mouse.IsDoubleClicked(0));
    Frame({up});

    // Nor one somewhere else: a second press away from where the first was
    // let go is a click of its own.
    clock.AdvanceMs(1000);
    Frame({MotionEvent(0, 100, 100, 0, 0)});
    Frame({down});
    Frame({up});
    mouse.HoldPress(0);
    clock.AdvanceMs(50);
    Frame({MotionEvent(0, 150, 100, 50, 0), down});
    EXPECT_TRUE(mouse.IsButtonPressed(0));
    Frame({up});

    // A reset does not give a held-back button back while it stays down.
    clock.AdvanceMs(1000);
    Frame({down});
    mouse.HoldPress(0);
    mouse.Reset();
    Frame();
    EXPECT_EQ(seen(), nothing);
    Frame({up});
    Frame();
    EXPECT_EQ(seen(), nothing);

    // Another button is not held back with the left one.
    Frame({ButtonEvent(true, SDL_BUTTON_RIGHT)});
    mouse.HoldPress(0);
    EXPECT_TRUE(mouse.IsButtonDown(1));
    Frame({ButtonEvent(false, SDL_BUTTON_RIGHT)});

    // A key: Enter held back reads as up, its repeats are no new press, and
    // it is given back once let go; another key held with it is not held back.
    Frame({Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN), Key(true, SDLK_a, SDL_SCANCODE_A)});
    keyboard.HoldPress(VK_RETURN);
    EXPECT_FALSE(keyboard.IsKeyDownNow(VK_RETURN));
    EXPECT_FALSE(keyboard.IsKeyPressed(VK_RETURN));
    EXPECT_EQ(keyboard.GetKeyState(VK_RETURN), BTN_UP);
    EXPECT_TRUE(keyboard.IsHeldBack(VK_RETURN));
    EXPECT_TRUE(keyboard.IsKeyDownNow('A'));
    EXPECT_FALSE(keyboard.IsHeldBack('A'));
    Frame();
    EXPECT_FALSE(keyboard.IsKeyDownNow(VK_RETURN));
    Frame({Key(false, SDLK_RETURN, SDL_SCANCODE_RETURN)});
    EXPECT_FALSE(keyboard.IsKeyReleased(VK_RETURN));
    Frame();
    EXPECT_FALSE(keyboard.IsHeldBack(VK_RETURN));
    Frame({Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(keyboard.IsKeyPressed(VK_RETURN));
    EXPECT_TRUE(keyboard.IsKeyDownNow(VK_RETURN));
    // A key that is up is not held back.
    keyboard.HoldPress(VK_ESCAPE);
    EXPECT_FALSE(keyboard.IsHeldBack(VK_ESCAPE));
}

TEST_F(InputFrames, WheelStepsCountOnlyOnceThePositionHasBeenSet)
{
    StartDevices();
    Frame({test_support::WheelEvent(1)});
    EXPECT_EQ(mouse.GetWheel(), 0); // the device's scale is 0 until SetPosition

    mouse.SetPosition(400, 300, 0);
    Frame({test_support::WheelEvent(1)});
    EXPECT_EQ(mouse.GetWheel(), 120);
    Frame({test_support::WheelEvent(-1), test_support::WheelEvent(-1)});
    EXPECT_EQ(mouse.GetWheel(), -240);
    Frame();
    EXPECT_EQ(mouse.GetWheel(), 0);
}

TEST_F(InputFrames, MousePositionIsOnTheLogicalScreenOfAScaledWindow)
{
    StartDevices();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 1600, 1200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);

    Frame({MotionEvent(id, 201, 101, 0, 0)});
    EXPECT_EQ(mouse.GetX(), 100);
    EXPECT_EQ(mouse.GetY(), 50);
    EXPECT_TRUE(mouse.IsMoved());
    Frame({MotionEvent(id, 221, 91, 20, -10)});
    EXPECT_EQ(mouse.GetDX(), 10);
    EXPECT_EQ(mouse.GetDY(), -5);
    Frame();
    EXPECT_FALSE(mouse.IsMoved());
    EXPECT_EQ(mouse.GetDX(), 0);

    // Setting the position: moved for the rest of the frame without movement,
    // and the pointer goes to the matching window point.
    mouse.SetPosition(400, 300, 0);
    EXPECT_TRUE(mouse.IsMoved());
    EXPECT_EQ(mouse.GetDX(), 0);
    EXPECT_EQ(mouse.GetDY(), 0);
    EXPECT_EQ(mouse.GetX(), 400);
    EXPECT_EQ(mouse.GetY(), 300);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 600);
    Frame();
    EXPECT_FALSE(mouse.IsMoved());
    EXPECT_EQ(mouse.GetX(), 400);
    EXPECT_EQ(mouse.GetInputY(), 300);
    SDL_DestroyWindow(window);
}

TEST_F(InputFrames, PositionFollowsARefusedWarp)
{
    StartDevices();
    // No window known to the input state: the warp cannot happen.
    Frame({MotionEvent(0, 100, 100, 0, 0)});
    mouse.SetPosition(400, 300, 0);
    Frame();
    EXPECT_EQ(mouse.GetX(), 400);
    EXPECT_FALSE(mouse.IsMoved());
    Frame({MotionEvent(0, 103, 100, 3, 0)});
    EXPECT_EQ(mouse.GetX(), 403);
    EXPECT_EQ(mouse.GetDX(), 3);
}

TEST_F(InputFrames, InputPositionStaysInsideTheBounds)
{
    StartDevices();
    mouse.SetBounds(-100, 0, 10000, 800, 600, -10000);
    mouse.SetPosition(400, 590, 0);
    Frame({MotionEvent(0, 400, 610, 0, 20)});
    EXPECT_EQ(mouse.GetInputY(), 600);
    Frame({MotionEvent(0, 400, 605, 0, -5)}); // back at once, not after 20
    EXPECT_EQ(mouse.GetInputY(), 595);
    Frame({MotionEvent(0, 400, 0, 0, -900)});
    EXPECT_EQ(mouse.GetInputY(), 0);
}

TEST_F(InputFrames, ResetForgetsButtonsUntilTheyGoDownAgain)
{
    StartDevices();
    Frame({ButtonEvent(true, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(mouse.IsButtonPressed(1));
    mouse.Reset();
    EXPECT_EQ(mouse.GetButtonState(1), BTN_UP);
    // Still held: seen as a new press in the next frame.
    Frame();
    EXPECT_EQ(mouse.GetButtonState(1), BTN_PRESSED);
    // A tap that no frame has read yet is forgotten with a reset.
    Frame({ButtonEvent(false, SDL_BUTTON_RIGHT)});
    test_support::Push(ButtonEvent(true, SDL_BUTTON_MIDDLE));
    test_support::Push(ButtonEvent(false, SDL_BUTTON_MIDDLE));
    pump.Pump();
    mouse.Reset();
    Frame();
    EXPECT_EQ(mouse.GetButtonState(2), BTN_UP);
}

TEST_F(InputFrames, IndexesOutsideTheTablesAreReportedAndReadFalse)
{
    StartDevices();
    Frame();
    CScopedLogCapture capture;
    EXPECT_FALSE(mouse.IsButtonPressed(3));
    EXPECT_FALSE(mouse.IsButtonReleased(-1));
    EXPECT_FALSE(mouse.IsButtonDown(7));
    EXPECT_FALSE(mouse.IsDoubleClicked(8));
    EXPECT_FALSE(keyboard.IsKeyPressed(256));
    EXPECT_FALSE(keyboard.IsKeyReleased(1000));
    EXPECT_FALSE(keyboard.IsKeyDownNow(unsigned(-1)));
    EXPECT_FALSE(keyboard.IsKeyToggled(256));
    EXPECT_FALSE(joystick.IsPressed(256));
    EXPECT_FALSE(joystick.IsReleased(1u << 31));
    EXPECT_FALSE(joystick.IsDown(5));
    EXPECT_FALSE(joystick.IsDown(-1));

    const std::vector<std::string> expected = {
        "Assert failed: '(size_t)but < _btn_state.size()'",
        "Assert failed: '(size_t)but < _btn_state.size()'",
        "Assert failed: '(size_t)but < _btn_state.size()'",
        "Assert failed: 'button >= 0 && button < kButtonCount'",
        "Assert failed: 'key_to_test < _key_state.size()'",
        "Assert failed: 'key_to_test < _key_state.size()'",
        "Assert failed: 'key_to_test < _key_state.size()'",
        "Assert failed: 'key_to_test < _key_state.size()'",
        "Assert failed: 'MAX_BUTTONS > but'",
        "Assert failed: 'MAX_BUTTONS > but'",
        "Error: invalid joystick axis 5 requested!",
        "Error: invalid joystick axis -1 requested!",
    };
    ASSERT_EQ(capture.Entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(capture.Entries()[i].text.rfind(expected[i], 0), 0u) << capture.Entries()[i].text;
}

TEST_F(InputFrames, WithoutDevicesPositionAndButtonsStillWork)
{
    // Nothing bound: the window system's state alone.
    Frame({MotionEvent(0, 10, 20, 0, 0), ButtonEvent(true, SDL_BUTTON_MIDDLE), test_support::WheelEvent(1)});
    EXPECT_EQ(mouse.GetX(), 10);
    EXPECT_TRUE(mouse.IsButtonPressed(2));
    EXPECT_EQ(mouse.GetWheel(), 0);
    EXPECT_EQ(mouse.GetInputY(), 0);
    EXPECT_FALSE(mouse.IsDoubleClicked(2));
    EXPECT_FALSE(joystick.IsMoved());
    EXPECT_FALSE(joystick.IsDown(10));
    EXPECT_EQ(joystick.GetAxisX(), 0);
    joystick.SetPosition(400, 300);
    EXPECT_EQ(joystick.GetX(), 400);
    EXPECT_EQ(joystick.GetY(), 300);
}

TEST_F(InputFrames, MouseSpeedIsKeptAndCappedAndAFailedQueryFallsBack)
{
    CScopedLogCapture capture;
    EXPECT_EQ(mouse.GetSpeed(), 10);
    EXPECT_TRUE(mouse.SetSpeed(7));
    EXPECT_EQ(mouse.GetSpeed(), 7);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(mouse.SetSpeed(25));
    EXPECT_EQ(mouse.GetSpeed(), 20);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text.rfind("Assert failed: 'value <= 20'", 0), 0u);

    capture.Clear();
    const auto failing = [](int&) { return false; };
    CMouse unread(state, failing);
    EXPECT_EQ(unread.GetSpeed(), CMouse::kDefaultSpeed);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LOG_WARNING);
    EXPECT_EQ(capture.Entries()[0].text.rfind("Verify failed:", 0), 0u);
}

namespace {

struct RecordingCursor final : IDrawnCursor {
    int x = 0;
    int y = 0;
    bool visible = true;
    std::string name = "default";
    int renders = 0;
    int GetX() override { return x; }
    int GetY() override { return y; }
    void SetPosition(int new_x, int new_y) override
    {
        x = new_x;
        y = new_y;
    }
    void SetVisible(bool show) override { visible = show; }
    bool IsVisible() override { return visible; }
    bool SetCursor(const std::string& new_name) override
    {
        if (new_name != "hand")
            return false;
        name = new_name;
        return true;
    }
    std::string GetName() override { return name; }
    void Render() override { ++renders; }
};

} // namespace

TEST_F(InputFrames, AnAttachedCursorAnswersForThePointer)
{
    StartDevices();
    RecordingCursor cursor;
    cursor.x = 77;
    cursor.y = 88;
    mouse.AttachCursor(&cursor);
    joystick.AttachCursor(&cursor);

    Frame({MotionEvent(0, 10, 20, 0, 0)});
    EXPECT_EQ(mouse.GetX(), 77); // the drawn cursor, which follows at the frame's end
    EXPECT_EQ(mouse.GetY(), 88);
    mouse.RenderCursor();
    EXPECT_EQ(cursor.renders, 1);
    mouse.ShowCursor(false);
    EXPECT_FALSE(cursor.visible);
    EXPECT_FALSE(mouse.IsCursorShown());
    EXPECT_TRUE(mouse.SetCursor("hand"));
    EXPECT_FALSE(mouse.SetCursor("missing"));
    EXPECT_EQ(mouse.GetCursorName(), "hand");
    mouse.SetPosition(300, 200, 0);
    EXPECT_EQ(cursor.x, 300);
    joystick.SetPosition(400, 300);
    EXPECT_EQ(cursor.y, 300);

    // Without one, the mouse answers itself.
    mouse.AttachCursor(nullptr);
    CScopedLogCapture capture;
    EXPECT_EQ(mouse.GetX(), 300);
    EXPECT_TRUE(mouse.IsCursorShown());
    EXPECT_FALSE(mouse.SetCursor("hand"));
    EXPECT_TRUE(capture.Contains("Warning: cursor 'hand' not found!"));
    EXPECT_EQ(mouse.GetCursorName(), "");
}
