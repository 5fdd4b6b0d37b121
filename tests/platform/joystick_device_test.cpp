// The joystick device on SDL's virtual joystick: axes in the chosen range with
// the dead zone, buttons pressed between reads, hats, and unplugging.
#include "platform/joystick_device.h"

#include "platform/input_state.h"
#include "support/sdl_test_events.h"

#include <gtest/gtest.h>

namespace {

class JoystickDeviceTest : public testing::Test {
protected:
    test_support::ScopedSdl sdl{SDL_INIT_EVENTS};
    platform::CEventPump pump;
    int device_index = -1;
    SDL_Joystick* handle = nullptr; // the test's own handle, to move the stick

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    }
    void TearDown() override
    {
        if (handle)
            SDL_JoystickClose(handle);
        if (device_index >= 0)
            SDL_JoystickDetachVirtual(device_index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    void Attach()
    {
        device_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
        ASSERT_GE(device_index, 0) << SDL_GetError();
    }
    void Grab()
    {
        handle = SDL_JoystickOpen(device_index);
        ASSERT_NE(handle, nullptr);
    }
};

} // namespace

TEST_F(JoystickDeviceTest, AxesReadInRangeWithDeadZone)
{
    Attach();
    platform::CJoystickDevice device(pump);
    ASSERT_EQ(device.Open(), platform::kInputOk);
    ASSERT_TRUE(device.IsOpen());
    device.SetRange(-1000, 1000);
    device.SetDeadZone(5000);
    Grab();

    struct Case {
        Sint16 raw;
        int value;
    };
    const Case cases[] = {
        {0, 0},
        {16000, 0},      // inside half the range
        {-16383, 0},
        {24575, 500},    // three quarters: half-way out of the dead zone
        {-24575, -500},
        {32767, 1000},   // full
        {-32768, -1000}, // full the other way, not past the range
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(handle, 0, c.raw);
        SDL_JoystickSetVirtualAxis(handle, 1, Sint16(-c.raw / 2));
        pump.Pump();
        EXPECT_EQ(device.Axis(0), c.value) << c.raw;
    }
    EXPECT_EQ(device.Axis(1), 0); // y at a quarter: in the dead zone
    EXPECT_EQ(device.Axis(7), 0); // no such axis: centre
    EXPECT_EQ(device.Axis(-1), 0);
}

TEST_F(JoystickDeviceTest, ButtonsAndHats)
{
    Attach();
    platform::CJoystickDevice device(pump);
    ASSERT_EQ(device.Open(), platform::kInputOk);
    Grab();
    uint32_t seen = 0;
    EXPECT_FALSE(device.WasButtonDownSince(3, seen));

    SDL_JoystickSetVirtualButton(handle, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTUP);
    pump.Pump();
    EXPECT_TRUE(device.IsButtonDown(3));
    EXPECT_EQ(device.Hat(0), platform::CJoystickDevice::kHatLeft | platform::CJoystickDevice::kHatUp);

    // Released and pressed again between two reads, then released: seen once.
    SDL_JoystickSetVirtualButton(handle, 3, SDL_RELEASED);
    pump.Pump();
    EXPECT_TRUE(device.WasButtonDownSince(3, seen));
    SDL_JoystickSetVirtualButton(handle, 3, SDL_PRESSED);
    pump.Pump();
    SDL_JoystickSetVirtualButton(handle, 3, SDL_RELEASED);
    pump.Pump();
    EXPECT_FALSE(device.IsButtonDown(3));
    EXPECT_TRUE(device.WasButtonDownSince(3, seen));
    EXPECT_FALSE(device.WasButtonDownSince(3, seen));
    EXPECT_FALSE(device.IsButtonDown(200));
    EXPECT_FALSE(device.WasButtonDownSince(-1, seen));
}

TEST_F(JoystickDeviceTest, NoJoystickReadsCentredAndAPluggedOneIsTakenUp)
{
    platform::CJoystickDevice device(pump);
    device.SetRange(-1000, 1000);
    ASSERT_EQ(device.Open(), platform::kInputOk);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Axis(0), 0);
    EXPECT_FALSE(device.IsButtonDown(0));

    Attach();
    pump.Pump();
    ASSERT_TRUE(device.IsOpen());
    Grab();
    SDL_JoystickSetVirtualAxis(handle, 0, 32767);
    SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
    pump.Pump();
    EXPECT_EQ(device.Axis(0), 1000);

    // Unplugged while pushed: nothing stays stuck.
    SDL_JoystickClose(handle);
    handle = nullptr;
    SDL_JoystickDetachVirtual(device_index);
    device_index = -1;
    pump.Pump();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Axis(0), 0);
    EXPECT_FALSE(device.IsButtonDown(0));
}
