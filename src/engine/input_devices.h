// The per-frame controllers of the mouse, the keyboard and the joystick: the
// rest of the program reads positions, movements and, for every key and
// button, a four-state value that is worked out once per frame, so every reader
// in a frame sees the same edge. The mouse and the keyboard read the window
// system's state (platform input state); the devices of direct_input.h add the
// wheel, double clicks and the whole joystick. The cursor is reached through
// IDrawnCursor. Key codes are Windows virtual-key codes (platform/virtual_keys.h).
#pragma once

#include "platform/input_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDInputDevices;
class IDrawnCursor;

namespace USER_INPUT {

// The state of one key or button in the current frame.
enum BtnState {
    BTN_UP = 0,       // up, and was up in the previous frame
    BTN_DOWN = 1,     // down since an earlier frame
    BTN_RELEASED = 2, // went up in this frame
    BTN_PRESSED = 3,  // went down in this frame
};

// The state of a key in the new frame from whether it is down and its old state.
BtnState NextBtnState(BtnState old_state, bool down);

} // namespace USER_INPUT

class IMouseController {
public:
    // The second click of a double click lands within this many pixels of
    // the first (each way).
    static constexpr int kDoubleClickSpan = 4;
    // A release this many frames back, or fewer, may be the click that took
    // away what was under the pointer.
    static constexpr int kClosingReleaseFrames = 1;

    virtual int GetDX() = 0;
    virtual int GetDY() = 0;
    // The drawn cursor's pointer position (the mouse's own until a cursor is attached).
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    // y of the device position, which the mouse bounds hold in.
    virtual int GetInputY() = 0;
    // Wheel movement of this frame: 120 per notch, positive when turned forward.
    virtual int GetWheel() = 0;
    // The mouse speed 1..20 is kept for the options; it changes no system setting.
    virtual bool SetSpeed(unsigned value) = 0;
    virtual int GetSpeed() = 0;
    virtual void SetPosition(int x, int y, int z) = 0;
    virtual void SetBounds(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z) = 0;
    virtual bool IsMoved() = 0;
    // Buttons: 0 left, 1 right, 2 middle.
    virtual bool IsButtonDown(int but) = 0;
    virtual bool IsButtonPressed(int but) = 0;
    virtual bool IsButtonReleased(int but) = 0;
    virtual bool IsAnyButtonDown() = 0;
    virtual bool IsDoubleClicked(int but) = 0;
    // Holds the button back from its readers: when it is down now (or went
    // up in this frame) it reads as up until it has been let go, its release
    // unseen. When that press, or a release in the last kClosingReleaseFrames
    // frames, is what it is held back from, a press that is the second click
    // of a double click with it (within kDoubleClickSpan pixels of where it
    // was let go; clicks after it too) is held back the same way, until a
    // press that is no such click comes. A press thus stays with whatever took
    // it, even when that went away under it.
    virtual void HoldPress(int but) = 0;
    virtual void Reset() = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() = 0;
    virtual bool SetCursor(const std::string& name) = 0;

protected:
    ~IMouseController() = default;
};

class IKeyboardController {
public:
    // Down at this moment (as of the last events taken from the window system).
    virtual bool IsKeyDownNow(unsigned key_to_test) = 0;
    // Went down since the previous query of this key.
    virtual bool IsKeyToggled(unsigned key_to_test) = 0;
    // Some key went down in this frame; key (when given) gets the highest code.
    virtual bool GetPressedKey(int* key) = 0;
    // A key with a printable code (0x20..0x7E) went down in this frame: the
    // highest such code, and the modifiers held since an earlier frame
    // (1 right Shift, 2 left Shift, 8 either Ctrl).
    virtual bool GetPressedChar(int* character, int* modifiers) = 0;
    virtual bool IsKeyPressed(unsigned key_to_test) = 0;
    virtual bool IsKeyReleased(unsigned key_to_test) = 0;
    // The text typed in this frame under the keyboard layout, UTF-8 (for text entry).
    virtual std::string GetTypedText() = 0;
    // Holds the key back from its readers when it is down now (or went up
    // in this frame): it reads as up until it has been let go.
    virtual void HoldPress(unsigned key) = 0;
    // Held back by HoldPress and not yet let go: its repeats are no new press.
    virtual bool IsHeldBack(unsigned key) = 0;

protected:
    ~IKeyboardController() = default;
};

class IJoystickController {
public:
    virtual bool IsMoved() = 0;
    // Step of this frame, -5 .. 5.
    virtual int GetAxisX() = 0;
    virtual int GetAxisY() = 0;
    // The joystick position: moved by each frame's step, set by SetPosition.
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual void SetPosition(int x, int y) = 0;
    // Types: 0 left, 1 right, 2 up, 3 down, 10 + n button n.
    virtual bool IsDown(int type) = 0;
    virtual bool IsPressed(unsigned but) = 0;
    virtual bool IsReleased(unsigned but) = 0;
    virtual bool ReservedQuery1(int) = 0;
    virtual bool ReservedQuery2(int) = 0;
    // A joystick is plugged in and open; without one the position stands
    // still wherever it was put.
    virtual bool IsAttached() = 0;
    // Holds a button type (10 + n, n below 8) back from its readers when it
    // is down now: it reads as up until it has been let go.
    virtual void HoldPress(int type) = 0;

protected:
    ~IJoystickController() = default;
};

// What the three controllers share: the devices, bound by the engine after it
// created them (null until then).
class CBaseDInputController {
public:
    void SetDevices(CDInputDevices* devices);
    CDInputDevices* GetDevices() const { return _devices; }

protected:
    CDInputDevices* _devices = nullptr;
};

class CMouse final : public IMouseController, public CBaseDInputController {
public:
    // Reads the system mouse speed; false when that fails.
    using SpeedQuery = bool (*)(int& speed);
    static constexpr int kDefaultSpeed = 10;
    static constexpr unsigned kMaxSpeed = 20;

    explicit CMouse(platform::CInputState& state = platform::InputState(),
                    SpeedQuery query_speed = platform::QueryMouseSpeed);
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;

    int GetDX() override { return _dx; }
    int GetDY() override { return _dy; }
    int GetX() override;
    int GetY() override;
    int GetInputY() override { return _input_y; }
    int GetWheel() override { return _wheel; }
    bool SetSpeed(unsigned value) override;
    int GetSpeed() override { return _speed; }
    void SetPosition(int x, int y, int z) override;
    void SetBounds(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z) override;
    bool IsMoved() override { return _moved; }
    bool IsButtonDown(int but) override;
    bool IsButtonPressed(int but) override;
    bool IsButtonReleased(int but) override;
    bool IsAnyButtonDown() override;
    bool IsDoubleClicked(int but) override;
    void HoldPress(int but) override;
    void Reset() override;
    void ShowCursor(bool show) override;
    bool IsCursorShown() override;
    bool SetCursor(const std::string& name) override;

    // Once per frame, after the devices.
    void Update();
    void UpdateButtons();
    // The button's state in this frame as its readers see it (BTN_UP for a
    // button outside 0..2, or one held back).
    USER_INPUT::BtnState GetButtonState(int but) const;
    // Draws the cursor; at the end of every frame.
    void RenderCursor();
    std::string GetCursorName();
    // The cursor that answers GetX, GetY and the cursor calls (null: none).
    void AttachCursor(IDrawnCursor* cursor) { _cursor = cursor; }
    // The speed found at start-up.
    int GetSavedSpeed() const { return _saved_speed; }

private:
    bool ValidButton(int but) const;
    // As the readers see it: up while held back.
    USER_INPUT::BtnState State(int but) const
    {
        return _held[size_t(but)] ? USER_INPUT::BTN_UP : _btn_state[size_t(but)];
    }
    // The devices saw the press of this frame come soon after the last release.
    bool IsDeviceDoubleClick(int but) const;

    platform::CInputState& _state;
    IDrawnCursor* _cursor = nullptr;
    bool _cursor_shown = true; // while no cursor is attached
    int _x = 0;
    int _y = 0;
    int _input_y = 0;
    int _dx = 0;
    int _dy = 0;
    int _wheel = 0;
    bool _moved = false;
    int _saved_speed = kDefaultSpeed;
    int _speed = kDefaultSpeed;
    std::vector<USER_INPUT::BtnState> _btn_state;
    std::array<uint32_t, 3> _seen_presses{};
    // HoldPress: held back until let go; and the second click of a double
    // click with the last release to be held back too.
    std::array<bool, 3> _held{};
    std::array<bool, 3> _hold_second_click{};
    // Where each button was last let go, and how many frames ago (counted
    // up to a cap).
    std::array<std::array<int, 2>, 3> _released_at{};
    std::array<int, 3> _frames_since_release{};
};

class CKeyboard final : public IKeyboardController, public CBaseDInputController {
public:
    explicit CKeyboard(platform::CInputState& state = platform::InputState());
    CKeyboard(const CKeyboard&) = delete;
    CKeyboard& operator=(const CKeyboard&) = delete;

    bool IsKeyDownNow(unsigned key_to_test) override;
    bool IsKeyToggled(unsigned key_to_test) override;
    bool GetPressedKey(int* key) override;
    bool GetPressedChar(int* character, int* modifiers) override;
    bool IsKeyPressed(unsigned key_to_test) override;
    bool IsKeyReleased(unsigned key_to_test) override;
    std::string GetTypedText() override { return _typed_text; }
    void HoldPress(unsigned key) override;
    bool IsHeldBack(unsigned key) override;

    // Once per frame, last of the inputs.
    void Update();
    // The key's state in this frame as its readers see it (BTN_UP for a code
    // outside 0..255, or a key held back).
    USER_INPUT::BtnState GetKeyState(unsigned key_to_test) const;

private:
    bool ValidKey(unsigned key_to_test) const;
    bool Is(int key, USER_INPUT::BtnState state) const
    {
        return (_held[size_t(key)] ? USER_INPUT::BTN_UP : _key_state[size_t(key)]) == state;
    }

    platform::CInputState& _state;
    std::vector<USER_INPUT::BtnState> _key_state;
    std::vector<uint32_t> _seen_presses;
    std::vector<bool> _held; // HoldPress: until let go
    std::string _typed_text;
};

class CJoystick final : public IJoystickController, public CBaseDInputController {
public:
    static constexpr unsigned MAX_BUTTONS = 256;
    // Types of IsDown: the four directions, then the buttons from 10 on.
    static constexpr int kFirstButtonType = 10;
    // Buttons that get a four-state value each frame.
    static constexpr int kTrackedButtons = 8;

    CJoystick() = default;
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    bool IsMoved() override;
    int GetAxisX() override;
    int GetAxisY() override;
    int GetX() override;
    int GetY() override;
    void SetPosition(int x, int y) override;
    bool IsDown(int type) override;
    bool IsPressed(unsigned but) override;
    bool IsReleased(unsigned but) override;
    bool ReservedQuery1(int) override { return false; }
    bool ReservedQuery2(int) override { return false; }
    bool IsAttached() override;
    void HoldPress(int type) override;

    // Once per frame, after the mouse.
    void Update();
    // The state of a type in this frame as its readers see it (BTN_UP for a
    // type outside the table, or a button held back).
    USER_INPUT::BtnState GetState(unsigned but) const;
    // The cursor that SetPosition also moves (null: none).
    void AttachCursor(IDrawnCursor* cursor) { _cursor = cursor; }

private:
    bool ValidButton(unsigned but) const;
    // Down at the device, held back or not.
    bool IsDeviceDown(int type);
    // A button type that gets a four-state value each frame (and so may be held back).
    static bool IsTracked(int type) { return type >= kFirstButtonType && type < kFirstButtonType + kTrackedButtons; }

    IDrawnCursor* _cursor = nullptr;
    // The position while no devices are bound.
    int _x = 0;
    int _y = 0;
    std::array<USER_INPUT::BtnState, MAX_BUTTONS> _btn_state{};
    std::array<bool, MAX_BUTTONS> _held{}; // HoldPress: until let go
};
