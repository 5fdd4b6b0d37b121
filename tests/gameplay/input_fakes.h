// Mouse, keyboard and joystick whose state a test sets directly, behind the
// device access the game's input code uses.
#pragma once

#include <set>
#include <string>

#include "gameplay/game_input_devices.h"
#include "gameplay/hero_commands.h"
#include "gameplay/scripted_keyboard.h"

namespace input_test {

// A mouse whose position and buttons come straight from its public fields; relative motion,
// releases and double clicks always read as none, and the speed, bounds and cursor setters change
// nothing.
class FakeMouse final : public IMouseController {
public:
    int GetDX() override { return 0; }
    int GetDY() override { return 0; }
    int GetX() override { return x; }
    int GetY() override { return y; }
    // Reports the same y as GetY, so a test sets one field for both.
    int GetInputY() override { return y; }
    int GetWheel() override { return wheel; }
    bool SetSpeed(unsigned) override { return true; }
    int GetSpeed() override { return 10; }
    // The third argument is ignored; only the stored x and y move.
    void SetPosition(int new_x, int new_y, int) override
    {
        x = new_x;
        y = new_y;
    }
    void SetBounds(int, int, int, int, int, int) override {}
    bool IsMoved() override { return false; }
    // A button counts as held while its number is in `down`; `pressed` is read separately, so a
    // fresh press with the button held needs the number in both sets.
    bool IsButtonDown(int but) override { return down.count(but) > 0; }
    bool IsButtonPressed(int but) override { return pressed.count(but) > 0; }
    bool IsButtonReleased(int) override { return false; }
    bool IsAnyButtonDown() override { return !down.empty(); }
    bool IsDoubleClicked(int) override { return false; }
    void HoldPress(int) override {}
    void Reset() override {}
    void ShowCursor(bool) override {}
    bool IsCursorShown() override { return false; }
    bool SetCursor(const std::string&) override { return true; }

    // The start of 400,300 is the middle of the 800 by 600 screen that FakeDevices reports.
    int x = 400;
    int y = 300;
    int wheel = 0;
    std::set<int> down;
    std::set<int> pressed;
};

using FakeKeyboard = CScriptedKeyboard;

// Axes always read 0; the position comes from x and y, and the buttons from the two sets.
class FakeJoystick final : public IJoystickController {
public:
    bool IsMoved() override { return false; }
    int GetAxisX() override { return 0; }
    int GetAxisY() override { return 0; }
    int GetX() override { return x; }
    int GetY() override { return y; }
    void SetPosition(int new_x, int new_y) override
    {
        x = new_x;
        y = new_y;
    }
    bool IsDown(int type) override { return down.count(type) > 0; }
    // The unsigned type is cast to int so presses and holds are looked up by the same numbers.
    bool IsPressed(unsigned type) override { return pressed.count(int(type)) > 0; }
    bool IsReleased(unsigned) override { return false; }
    bool ReservedQuery1(int) override { return false; }
    bool ReservedQuery2(int) override { return false; }
    bool IsAttached() override { return attached; }
    void HoldPress(int) override {}

    // Starts attached, so code that checks IsAttached sees a joystick unless a test clears this.
    bool attached = true;
    int x = 0;
    int y = 0;
    std::set<int> down;
    std::set<int> pressed;
};

// The three devices are members, so each pointer handed out stays valid only as long as this
// object lives.
class FakeDevices final : public IGameInputDevices {
public:
    IMouseController* Mouse() override { return &mouse; }
    IKeyboardController* Keyboard() override { return &keyboard; }
    IJoystickController* Joystick() override { return &joystick; }
    int ScreenWidth() override { return 800; }
    int ScreenHeight() override { return 600; }

    FakeMouse mouse;
    FakeKeyboard keyboard;
    FakeJoystick joystick;
};

// A hero that writes each command into a list.
class FakeCommands final : public IHeroCommands {
public:
    void FirePrimary() override { calls.push_back("primary"); }
    void FireSecondary() override { calls.push_back("secondary"); }
    void SelectSecondary(int n) override { calls.push_back("select " + std::to_string(n)); }
    void NextSecondary() override { calls.push_back("next"); }
    void PrevSecondary() override { calls.push_back("prev"); }
    // Reading calls record nothing; only commands land in `calls`.
    int GetSecondaryCount() override { return 4; }
    // Ammo is derived from the slot, e.g. slot 2 holds 102, and SetSecondaryAmmo only records its
    // call without changing this.
    int GetSecondaryAmmo(int n) override { return 100 + n; }
    void SetSecondaryAmmo(int n, int count) override
    {
        calls.push_back("ammo " + std::to_string(n) + " " + std::to_string(count));
    }
    // Always type 2 at power 3; SetPrimaryCannonType records its call but does not change this.
    PrimaryCannonType GetPrimaryCannonType() override { return {2, 3}; }
    void SetPrimaryCannonType(int type, int power) override
    {
        calls.push_back("gun " + std::to_string(type) + " " + std::to_string(power));
    }
    void SetGodMode(bool on) override { calls.push_back(on ? "god on" : "god off"); }

    std::vector<std::string> calls;
};

} // namespace input_test
