// The ship controllers over devices whose state the tests set.
#include <gtest/gtest.h>

#include "gameplay/joystick_ship_controller.h"
#include "gameplay/keyboard_ship_controller.h"
#include "gameplay/mouse_ship_controller.h"
#include "gameplay/input_fakes.h"

using input_test::FakeDevices;

TEST(ShipControllers, MouseAndJoystickReportTheirDevicePositionAndSetIt)
{
    FakeDevices devices;
    CMouseShipController mouse(devices);
    devices.mouse.x = 410;
    devices.mouse.y = 290;
    EXPECT_EQ(mouse.GetX(), 410);
    EXPECT_EQ(mouse.GetY(), 290);
    mouse.SetPosition(400, 300);
    EXPECT_EQ(devices.mouse.x, 400);
    EXPECT_EQ(devices.mouse.y, 300);

    CJoystickShipController joystick(devices);
    devices.joystick.x = 395;
    devices.joystick.y = 305;
    EXPECT_EQ(joystick.GetX(), 395);
    EXPECT_EQ(joystick.GetY(), 305);
    joystick.SetPosition(400, 300);
    EXPECT_EQ(devices.joystick.x, 400);
    EXPECT_EQ(devices.joystick.y, 300);
}

TEST(ShipControllers, WithoutDevicesTheyReadZeroAndIgnorePositions)
{
    // A default-constructed IGameInputDevices has no devices behind it, so the SetPosition(1, 2)
    // calls must change nothing and every read must give 0; the four reads are summed into one
    // check.
    IGameInputDevices none; // no engine: no devices
    CMouseShipController mouse(none);
    CJoystickShipController joystick(none);
    mouse.SetPosition(1, 2);
    joystick.SetPosition(1, 2);
    EXPECT_EQ(mouse.GetX() + mouse.GetY() + joystick.GetX() + joystick.GetY(), 0);
}

// One frame as the hero reads it: x, then y, from the centre.
struct KeyCase {
    const char* what;
    // Key codes held at the moment of the read; as the case names label them, 37 is left, 38 up,
    // 39 right and 40 down.
    std::set<int> held;
    int start_x, start_y;
    // Step size in pixels per read, truncated to an int for each step, so 2.5 moves 2.
    float speed;
    // Expected change from the start after one GetX and then one GetY.
    int dx, dy;
};

TEST(ShipControllers, KeyboardStepsPerFrameFromTheCentreAndAtTheEdge)
{
    // Worked case: "fractional speed" holds right and down at 2.5, giving x 400 to 402 and y 300
    // to 304, since y is stepped by both reads.
    const KeyCase cases[] = {
        {"right", {39}, 400, 300, 6, 6, 0},
        {"left", {37}, 400, 300, 6, -6, 0},
        // Both reads step y: twice the vertical distance.
        {"down", {40}, 400, 300, 6, 0, 12},
        {"up", {38}, 400, 300, 6, 0, -12},
        {"left and right cancel", {37, 39}, 400, 300, 6, 0, 0},
        {"up and down cancel", {38, 40}, 400, 300, 6, 0, 0},
        {"left at 0 does nothing", {37}, 0, 300, 6, 0, 0},
        // 3 - 6 = -3 at the first read, no step at the second (not above 0).
        {"left from 3 stops below 0", {37}, 3, 300, 6, -6, 0},
        {"up from 3 stops below 0", {38}, 400, 3, 6, 0, -6},
        {"fractional speed truncates each step", {39, 40}, 400, 300, 2.5f, 2, 4},
        {"nothing held", {}, 400, 300, 6, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh devices and controller per case, so no position or held key carries over between
        // cases.
        FakeDevices devices;
        devices.keyboard.held = c.held;
        CKeyboardShipController keyboard(devices, c.speed);
        // The start position that the reads step from.
        keyboard.SetPosition(c.start_x, c.start_y);
        // X is read before Y on purpose: both reads step y, so "down" from 300 ends at 312 only
        // when y is read last.
        const int x = keyboard.GetX();
        const int y = keyboard.GetY();
        EXPECT_EQ(x - c.start_x, c.dx);
        EXPECT_EQ(y - c.start_y, c.dy);
    }
}

TEST(ShipControllers, KeyboardSeesOnlyKeysHeldAtTheRead)
{
    // Only the key state present at the read counts, so a press released before it leaves the
    // position at 400, 300.
    FakeDevices devices;
    CKeyboardShipController keyboard(devices, 6);
    keyboard.SetPosition(400, 300);
    devices.keyboard.held = {39};
    devices.keyboard.held.clear(); // pressed and released between two frames
    EXPECT_EQ(keyboard.GetX(), 400);
    EXPECT_EQ(keyboard.GetY(), 300);
}
