// The devices read once per frame: the mouse's buffered items with scale and
// bounds, the joystick's steps around the dead zone on SDL's virtual joystick,
// the keyboard's repeat, and devices started one by one.
#include "input_rig.h"

#include "support/log_capture.h"

#include <array>

using namespace USER_INPUT;
using test_support::MotionEvent;

class DeviceFrames : public InputRig {};

TEST_F(DeviceFrames, MouseItemsAddUpInOneUpdateAndTheBoundsHold)
{
    StartDevices();
    CDInputMouse& device = devices.Mouse();
    device.SetPosition(790, 10, 0, 1.0f);
    Frame({MotionEvent(0, 0, 0, 3, 0), MotionEvent(0, 0, 0, 2, 0)});
    EXPECT_EQ(device.GetMovement(0), 5);
    EXPECT_EQ(device.GetPosition(0), 795);
    EXPECT_TRUE(device.IsMoved());

    // At the maximum it stays; moving back lowers it at once.
    Frame({MotionEvent(0, 0, 0, 30, 0)});
    EXPECT_EQ(device.GetPosition(0), 800);
    Frame({MotionEvent(0, 0, 0, -4, 0)});
    EXPECT_EQ(device.GetPosition(0), 796);
    Frame();
    EXPECT_FALSE(device.IsMoved());
    EXPECT_EQ(device.GetMovement(0), 0);

    // The scale applies to every axis.
    device.SetPosition(100, 100, 0, 2.0f);
    Frame({MotionEvent(0, 0, 0, 3, -1)});
    EXPECT_EQ(device.GetMovement(0), 6);
    EXPECT_EQ(device.GetPosition(1), 98);

    // A scale too large for any movement: clamped to the int range, the
    // position to its bounds.
    device.SetPosition(100, 100, 0, 1e30f);
    Frame({MotionEvent(0, 0, 0, 3, -1)});
    EXPECT_EQ(device.GetMovement(0), INT_MAX);
    EXPECT_EQ(device.GetMovement(1), INT_MIN);
    EXPECT_EQ(device.GetPosition(0), 800);
    EXPECT_EQ(device.GetPosition(1), 0);
}

TEST_F(DeviceFrames, MouseDoesNotMoveBeforeItsFirstPosition)
{
    StartDevices();
    Frame({MotionEvent(0, 0, 0, 40, 40), test_support::WheelEvent(2)});
    EXPECT_EQ(devices.Mouse().GetPosition(0), 0);
    EXPECT_EQ(devices.Mouse().GetMovement(2), 0);
    EXPECT_FALSE(devices.Mouse().IsMoved());
}

TEST_F(DeviceFrames, MouseItemsWaitingBeforeAcquisitionAreDropped)
{
    ASSERT_EQ(devices.Mouse().Create(), 0);
    devices.Mouse().SetPosition(100, 100, 0, 1.0f);
    Frame({MotionEvent(0, 0, 0, 10, 0)}); // not acquired: nothing read
    EXPECT_EQ(devices.Mouse().GetPosition(0), 100);
    test_support::Push(MotionEvent(0, 0, 0, 10, 0));
    pump.Pump();
    devices.Mouse().Acquire();
    Frame({MotionEvent(0, 0, 0, 1, 0)});
    EXPECT_EQ(devices.Mouse().GetPosition(0), 101);
}

TEST_F(DeviceFrames, KeyboardRepeatsTheLowestKeyDownEvery140Ms)
{
    StartDevices();
    Frame({test_support::KeyEvent(true, SDLK_b, SDL_SCANCODE_B), test_support::KeyEvent(true, SDLK_x, SDL_SCANCODE_X)});
    int key = 0;
    EXPECT_TRUE(devices.Keyboard().IsKeyDown('X'));
    EXPECT_TRUE(devices.Keyboard().GetRepeatedKey(&key));
    EXPECT_EQ(key, 'B');
    clock.AdvanceMs(140);
    EXPECT_FALSE(devices.Keyboard().GetRepeatedKey(&key));
    clock.AdvanceMs(1);
    EXPECT_TRUE(devices.Keyboard().GetRepeatedKey(nullptr));

    std::array<uint8_t, CDInputKeyboard::kKeyCount> copy{};
    devices.Keyboard().CopyState(copy);
    EXPECT_EQ(copy['B'], 0x80);
    EXPECT_EQ(copy['C'], 0);
}

TEST_F(DeviceFrames, DevicesStartOneByOne)
{
    // Only the joystick: the mouse and keyboard stay silent and harmless.
    ASSERT_EQ(devices.Joystick().Create(), 0);
    devices.AcquireAll();
    EXPECT_FALSE(devices.Mouse().IsAcquired());
    EXPECT_TRUE(devices.Joystick().IsAcquired());
    Frame({test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A), test_support::WheelEvent(1)});
    EXPECT_FALSE(devices.Keyboard().IsKeyDown('A'));
    EXPECT_EQ(devices.Mouse().GetMovement(2), 0);

    // Created later, the mouse reads from then on.
    ASSERT_EQ(devices.Mouse().Create(), 0);
    devices.Mouse().Acquire();
    devices.Mouse().SetPosition(0, 0, 0, 1.0f);
    Frame({test_support::WheelEvent(-1)});
    EXPECT_EQ(devices.Mouse().GetMovement(2), -120);
}

TEST_F(DeviceFrames, InitLogsAndAcquiresEveryDevice)
{
    CScopedLogCapture capture;
    StartDevices();
    EXPECT_TRUE(capture.Contains("DirectInput initialization."));
    EXPECT_EQ(capture.CountAt(LOG_ERROR), 0u);
    EXPECT_TRUE(devices.Keyboard().IsAcquired());
    EXPECT_TRUE(devices.Mouse().IsAcquired());
    EXPECT_TRUE(devices.Joystick().IsAcquired());
    EXPECT_FALSE(devices.Joystick().IsAttached()); // no joystick here is fine
    EXPECT_FALSE(joystick.IsAttached()) << "the game steers with the mouse then";
}

// With SDL's virtual joystick plugged in before the devices start.
class JoystickFrames : public InputRig {
protected:
    int device_index = -1;
    SDL_Joystick* handle = nullptr;

    void SetUp() override
    {
        InputRig::SetUp();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        device_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
        ASSERT_GE(device_index, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(device_index);
        ASSERT_NE(handle, nullptr);
        StartDevices();
        ASSERT_TRUE(devices.Joystick().IsAttached());
        ASSERT_TRUE(joystick.IsAttached());
    }
    void TearDown() override
    {
        SDL_JoystickClose(handle);
        SDL_JoystickDetachVirtual(device_index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        InputRig::TearDown();
    }
    void Stick(Sint16 x, Sint16 y)
    {
        SDL_JoystickSetVirtualAxis(handle, 0, x);
        SDL_JoystickSetVirtualAxis(handle, 1, y);
    }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? SDL_PRESSED : SDL_RELEASED); }
};

TEST_F(JoystickFrames, AxisStepsAroundTheDeadZone)
{
    struct Case {
        Sint16 raw;
        int step;
    };
    const Case cases[] = {
        {0, 0},
        {16000, 0},  // inside the dead zone of half the range
        {17000, 0},  // just outside: a value below one step
        {20000, 1},
        {24575, 2},  // 500 / 200
        {32767, 5},  // full: 1000 / 200
        {-20000, -1},
        {-32768, -5},
    };
    for (const Case& c : cases) {
        Stick(c.raw, 0);
        Frame();
        EXPECT_EQ(joystick.GetAxisX(), c.step) << c.raw;
        EXPECT_EQ(joystick.GetAxisY(), 0) << c.raw;
        EXPECT_EQ(joystick.IsMoved(), c.step != 0) << c.raw;
        EXPECT_EQ(joystick.IsDown(1), c.step > 0) << c.raw;  // right
        EXPECT_EQ(joystick.IsDown(0), c.step < 0) << c.raw;  // left
        EXPECT_FALSE(joystick.IsDown(2));
        EXPECT_FALSE(joystick.IsDown(3));
    }
    Stick(0, -32768);
    Frame();
    EXPECT_EQ(joystick.GetAxisY(), -5);
    EXPECT_TRUE(joystick.IsDown(2)); // up
}

TEST_F(JoystickFrames, PositionMovesByTheStepFromWhereItWasSet)
{
    joystick.SetPosition(400, 300);
    Stick(32767, 24575);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(joystick.GetX(), 415);
    EXPECT_EQ(joystick.GetY(), 306);
    joystick.SetPosition(400, 300);
    EXPECT_FALSE(joystick.IsMoved()); // the step is cleared with it
    EXPECT_EQ(joystick.GetX(), 400);
}

TEST_F(JoystickFrames, ButtonsAndDirectionsGoThroughTheFourStates)
{
    struct Step {
        bool button3;
        Sint16 x;
        BtnState expected;
    };
    const Step steps[] = {
        {true, 32767, BTN_PRESSED}, {true, 32767, BTN_DOWN}, {false, 0, BTN_RELEASED}, {false, 0, BTN_UP},
    };
    for (const Step& step : steps) {
        Button(3, step.button3);
        Stick(step.x, 0);
        Frame();
        EXPECT_EQ(joystick.GetState(13), step.expected);
        EXPECT_EQ(joystick.GetState(1), step.expected); // right
        EXPECT_EQ(joystick.IsPressed(13), step.expected == BTN_PRESSED);
        EXPECT_EQ(joystick.IsReleased(13), step.expected == BTN_RELEASED);
        EXPECT_EQ(joystick.IsDown(13), step.expected == BTN_PRESSED || step.expected == BTN_DOWN);
    }

    // A tap between two frames is pressed, then released.
    Button(0, true);
    pump.Pump();
    Button(0, false);
    Frame();
    EXPECT_TRUE(joystick.IsPressed(10));
    Frame();
    EXPECT_TRUE(joystick.IsReleased(10));
    // Buttons past the eighth answer IsDown but get no four-state value.
    Button(7, true);
    Frame();
    EXPECT_TRUE(joystick.IsPressed(17));
    EXPECT_EQ(joystick.GetState(18), BTN_UP);
}

TEST_F(JoystickFrames, HatReadsAsADirectionInHundredthsOfADegree)
{
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_RIGHTDOWN);
    Frame();
    EXPECT_EQ(devices.Joystick().GetPov(0), 13500u);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_CENTERED);
    Frame();
    EXPECT_EQ(devices.Joystick().GetPov(0), CDInputJoystick::kPovCentred);
}
