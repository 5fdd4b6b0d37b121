// The per-frame mouse, keyboard and joystick controllers; see input_devices.h.
#include "engine/input_devices.h"

#include <cstdlib>

#include "engine/direct_input.h"
#include "engine/drawn_cursor.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/virtual_keys.h"

namespace USER_INPUT {

BtnState NextBtnState(BtnState old_state, bool down)
{
    // PRESSED and DOWN mean the button was already down last frame. RELEASED and UP mean it was
    // not.
    const bool was_down = old_state == BTN_DOWN || old_state == BTN_PRESSED;
    // Four frames of down, down, up, up give PRESSED, DOWN, RELEASED, UP. A down right after
    // RELEASED gives PRESSED again.
    if (down)
        return was_down ? BTN_DOWN : BTN_PRESSED;
    return was_down ? BTN_RELEASED : BTN_UP;
}

} // namespace USER_INPUT

using USER_INPUT::BtnState;

void CBaseDInputController::SetDevices(CDInputDevices* devices)
{
    CHECK_NULL_POINTER(devices);
    _devices = devices;
}

// ---- mouse ----

namespace {

// The mouse buttons 0, 1, 2 as the window system's keys.
constexpr int kMouseButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

} // namespace

CMouse::CMouse(platform::CInputState& state, SpeedQuery query_speed)
    : _state(state)
    , _btn_state(3, USER_INPUT::BTN_UP)
{
    // An unreadable speed is reported and replaced; start-up goes on.
    int value = kDefaultSpeed;
    // value is set back to the default after a failed query, so nothing the query left in it is
    // used.
    if (!LOG_VERIFY(query_speed(value)))
        value = kDefaultSpeed;
    // _saved_speed keeps the start-up speed. SetSpeed changes only _speed.
    _saved_speed = value;
    _speed = value;
    // Recording the current press counts keeps presses made before construction from counting as
    // new in the first UpdateButtons.
    for (size_t but = 0; but < _btn_state.size(); ++but)
        _seen_presses[but] = _state.KeyPresses(kMouseButtonKeys[but]);
}

int CMouse::GetX()
{
    // A drawn cursor, when there is one, takes precedence over the pointer position that Update
    // keeps.
    return _cursor ? _cursor->GetX() : _x;
}

int CMouse::GetY()
{
    return _cursor ? _cursor->GetY() : _y;
}

bool CMouse::SetSpeed(unsigned value)
{
    // The argument is unsigned, so only values above 20 fail. They become kMaxSpeed, and the call
    // still returns true.
    if (!LOG_ASSERT(value <= 20))
        value = kMaxSpeed;
    _speed = int(value);
    return true;
}

void CMouse::SetPosition(int x, int y, int z)
{
    _x = x;
    _y = y;
    // The window system's pointer is moved too, so the next Update reads the new place instead of
    // the old one.
    _state.WarpPointer(x, y);
    if (_devices)
        _devices->Mouse().SetPosition(x, y, z, 1.0f);
    // The next Update measures its deltas from the new position, so the warp is not counted as
    // movement. _moved still tells this frame that the position changed.
    _dx = 0;
    _dy = 0;
    _moved = true;
    if (_cursor)
        _cursor->SetPosition(x, y);
}

void CMouse::SetBounds(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z)
{
    if (_devices)
        _devices->Mouse().SetBounds(min_x, min_y, min_z, max_x, max_y, max_z);
}

bool CMouse::ValidButton(int but) const
{
    // The cast turns a negative index into a huge one, so it fails the test like any index past
    // the three buttons.
    return LOG_ASSERT((size_t)but < _btn_state.size());
}

bool CMouse::IsButtonDown(int but)
{
    if (!ValidButton(but))
        return false;
    return State(but) == USER_INPUT::BTN_DOWN || State(but) == USER_INPUT::BTN_PRESSED;
}

bool CMouse::IsButtonPressed(int but)
{
    return ValidButton(but) && State(but) == USER_INPUT::BTN_PRESSED;
}

bool CMouse::IsButtonReleased(int but)
{
    return ValidButton(but) && State(but) == USER_INPUT::BTN_RELEASED;
}

bool CMouse::IsAnyButtonDown()
{
    for (int but = 0; but < int(_btn_state.size()); ++but) {
        if (IsButtonDown(but))
            return true;
    }
    return false;
}

bool CMouse::IsDeviceDoubleClick(int but) const
{
    return _devices && _devices->Mouse().IsDoubleClick(but);
}

// The device check comes first and sees any index. The range check then guards the read of _held,
// and a press held back by HoldPress is not reported as a double click.
bool CMouse::IsDoubleClicked(int but)
{
    // The devices judge the index first, as they always did.
    return IsDeviceDoubleClick(but) && size_t(but) < _held.size() && !_held[size_t(but)];
}

void CMouse::HoldPress(int but)
{
    if (!ValidButton(but))
        return;
    const size_t b = size_t(but);
    // Down, or let go in this frame: the press began before the hold.
    const bool in_progress = _btn_state[b] != USER_INPUT::BTN_UP;
    if (in_progress)
        _held[b] = true;
    // A press still in progress, or a release within kClosingReleaseFrames frames, lets
    // UpdateButtons judge the next new press as the second click and hold it back as well.
    _hold_second_click[b] = in_progress || _frames_since_release[b] <= kClosingReleaseFrames;
}

void CMouse::Reset()
{
    if (_devices)
        _devices->Mouse().ClearButtons();
    for (size_t but = 0; but < _btn_state.size(); ++but) {
        _btn_state[but] = USER_INPUT::BTN_UP;
        // Presses made before the reset are forgotten with it.
        _seen_presses[but] = _state.KeyPresses(kMouseButtonKeys[but]);
    }
}

void CMouse::ShowCursor(bool show)
{
    if (_cursor)
        _cursor->SetVisible(show);
    else
        _cursor_shown = show;
}

bool CMouse::IsCursorShown()
{
    return _cursor ? _cursor->IsVisible() : _cursor_shown;
}

bool CMouse::SetCursor(const std::string& name)
{
    if (_cursor)
        return _cursor->SetCursor(name);
    GetLog().Print(LOG_WARNING, "Warning: cursor %s not found!", platform::QuotedName(name).c_str());
    return false;
}

void CMouse::Update()
{
    const int x = _state.PointerX();
    const int y = _state.PointerY();
    _dx = x - _x;
    _dy = y - _y;
    // Wheel movement is read from device axis 2, and 0 without devices.
    _wheel = _devices ? _devices->Mouse().GetMovement(2) : 0;
    _moved = _dx != 0 || _dy != 0;
    _x = x;
    _y = y;
    _input_y = _devices ? _devices->Mouse().GetPosition(1) : 0;
    // Buttons are read after _x and _y are updated, so press and release positions use this
    // frame's pointer or drawn cursor.
    UpdateButtons();
}

void CMouse::UpdateButtons()
{
    for (size_t but = 0; but < _btn_state.size(); ++but) {
        const int key = kMouseButtonKeys[but];
        // A press the window system told since the last frame (a button
        // still down after a reset reads as pressed again without one).
        const bool new_press = _state.KeyPresses(key) != _seen_presses[but];
        const bool down = _state.WasKeyDownSince(key, _seen_presses[but]);
        _btn_state[but] = USER_INPUT::NextBtnState(_btn_state[but], down);
        const std::array<int, 2> at = {GetX(), GetY()};
        if (_btn_state[but] == USER_INPUT::BTN_RELEASED) {
            // The release position is kept so that a later press can be compared with it for the
            // double-click distance.
            _released_at[but] = at;
            _frames_since_release[but] = 0;
        } else if (_frames_since_release[but] <= kClosingReleaseFrames) {
            ++_frames_since_release[but];
        }
        if (_btn_state[but] == USER_INPUT::BTN_UP) {
            _held[but] = false;
        } else if (_btn_state[but] == USER_INPUT::BTN_PRESSED && new_press) {
            // The differences are taken in 64 bits, so subtracting extreme int positions cannot
            // overflow.
            const auto close = [](int a, int b) { return std::llabs(int64_t(a) - int64_t(b)) <= kDoubleClickSpan; };
            const bool near = close(at[0], _released_at[but][0]) && close(at[1], _released_at[but][1]);
            const bool second_click = _hold_second_click[but] && near && IsDeviceDoubleClick(int(but));
            // A press that fails any of the three tests clears both flags, so a hold covers one
            // second click only.
            _held[but] = second_click;
            _hold_second_click[but] = second_click;
        }
    }
}

USER_INPUT::BtnState CMouse::GetButtonState(int but) const
{
    // An index outside the three buttons reads as BTN_UP.
    return ValidButton(but) ? State(but) : USER_INPUT::BTN_UP;
}

void CMouse::RenderCursor()
{
    if (_cursor)
        _cursor->Render();
}

std::string CMouse::GetCursorName()
{
    return _cursor ? _cursor->GetName() : std::string();
}

// ---- keyboard ----

CKeyboard::CKeyboard(platform::CInputState& state)
    : _state(state)
    , _key_state(platform::kVirtualKeyCount, USER_INPUT::BTN_UP)
    , _seen_presses(platform::kVirtualKeyCount, 0)
    , _held(platform::kVirtualKeyCount, false)
{
    for (int key = 0; key < platform::kVirtualKeyCount; ++key)
        _seen_presses[size_t(key)] = _state.KeyPresses(key);
}

bool CKeyboard::ValidKey(unsigned key_to_test) const
{
    return LOG_ASSERT(key_to_test < _key_state.size());
}

bool CKeyboard::IsKeyDownNow(unsigned key_to_test)
{
    // Reads the live key state instead of this frame's state. A key held back by HoldPress reads
    // as up until it is released.
    return ValidKey(key_to_test) && !_held[key_to_test] && _state.IsKeyDown(int(key_to_test));
}

void CKeyboard::HoldPress(unsigned key)
{
    // A key is held back if it is anywhere in its press cycle this frame or down right now.
    if (ValidKey(key) && (_key_state[key] != USER_INPUT::BTN_UP || _state.IsKeyDown(int(key))))
        _held[key] = true;
}

bool CKeyboard::IsHeldBack(unsigned key)
{
    return ValidKey(key) && _held[key];
}

bool CKeyboard::IsKeyToggled(unsigned key_to_test)
{
    return ValidKey(key_to_test) && _state.TakeKeyToggled(int(key_to_test));
}

bool CKeyboard::GetPressedKey(int* key)
{
    // The scan runs from the highest code down, so when several keys qualify the highest code is
    // reported. key may be null.
    for (int code = platform::kVirtualKeyCount - 1; code >= 0; --code) {
        if (Is(code, USER_INPUT::BTN_PRESSED)) {
            if (key)
                *key = code;
            return true;
        }
    }
    return false;
}

bool CKeyboard::GetPressedChar(int* character, int* modifiers)
{
    constexpr int kFirstPrintable = 0x20;
    constexpr int kLastPrintable = 0x7E;
    // Only codes 0x20 to 0x7E are scanned, highest first.
    for (int code = kLastPrintable; code >= kFirstPrintable; --code) {
        if (!Is(code, USER_INPUT::BTN_PRESSED))
            continue;
        // A modifier counts only when it was held before this frame.
        int held = 0;
        // Bits: 1 for right shift, 2 for left shift, 8 for either control. Left shift held with
        // right control gives 10.
        if (Is(VK_RSHIFT, USER_INPUT::BTN_DOWN))
            held += 1;
        if (Is(VK_LSHIFT, USER_INPUT::BTN_DOWN))
            held += 2;
        if (Is(VK_LCONTROL, USER_INPUT::BTN_DOWN) || Is(VK_RCONTROL, USER_INPUT::BTN_DOWN))
            held += 8;
        if (character)
            *character = code;
        if (modifiers)
            *modifiers = held;
        return true;
    }
    return false;
}

bool CKeyboard::IsKeyPressed(unsigned key_to_test)
{
    return ValidKey(key_to_test) && Is(int(key_to_test), USER_INPUT::BTN_PRESSED);
}

bool CKeyboard::IsKeyReleased(unsigned key_to_test)
{
    return ValidKey(key_to_test) && Is(int(key_to_test), USER_INPUT::BTN_RELEASED);
}

void CKeyboard::Update()
{
    for (size_t key = 0; key < _key_state.size(); ++key) {
        const bool down = _state.WasKeyDownSince(int(key), _seen_presses[key]);
        _key_state[key] = USER_INPUT::NextBtnState(_key_state[key], down);
        // A hold lasts only until the key reaches BTN_UP, after which the key reads normally
        // again.
        if (_key_state[key] == USER_INPUT::BTN_UP)
            _held[key] = false;
    }
    // Each Update replaces the text with what was typed since the previous one.
    _typed_text = _state.TakeText();
}

USER_INPUT::BtnState CKeyboard::GetKeyState(unsigned key_to_test) const
{
    // A held key reads as BTN_UP, as does an index out of range.
    return ValidKey(key_to_test) && !_held[key_to_test] ? _key_state[key_to_test] : USER_INPUT::BTN_UP;
}

// ---- joystick ----

bool CJoystick::IsMoved()
{
    return _devices && _devices->Joystick().IsMoved();
}

int CJoystick::GetAxisX()
{
    return _devices ? _devices->Joystick().GetStep(0) : 0;
}

int CJoystick::GetAxisY()
{
    return _devices ? _devices->Joystick().GetStep(1) : 0;
}

bool CJoystick::IsAttached()
{
    return _devices && _devices->Joystick().IsAttached();
}

int CJoystick::GetX()
{
    // Without devices, the position last given to SetPosition is returned.
    return _devices ? _devices->Joystick().GetPosition(0) : _x;
}

int CJoystick::GetY()
{
    return _devices ? _devices->Joystick().GetPosition(1) : _y;
}

void CJoystick::SetPosition(int x, int y)
{
    _x = x;
    _y = y;
    if (_devices)
        _devices->Joystick().SetPosition(x, y, 0);
    if (_cursor)
        _cursor->SetPosition(x, y);
}

bool CJoystick::IsDown(int type)
{
    // A held type reads as up until the device reports it released.
    if (IsTracked(type) && _held[size_t(type)])
        return false;
    return IsDeviceDown(type);
}

void CJoystick::HoldPress(int type)
{
    if (IsTracked(type) && IsDeviceDown(type))
        _held[size_t(type)] = true;
}

bool CJoystick::IsDeviceDown(int type)
{
    // Button types are checked first, then the four direction types.
    if (type >= kFirstButtonType && type < kFirstButtonType + CDInputJoystick::kButtonCount)
        return _devices && _devices->Joystick().IsButtonDown(type - kFirstButtonType);
    // Types 0 to 3 are the directions of this frame's step.
    constexpr int kDirectionOfType[] = {CDInputJoystick::DIR_LEFT, CDInputJoystick::DIR_RIGHT,
                                        CDInputJoystick::DIR_UP, CDInputJoystick::DIR_DOWN};
    if (type >= 0 && type < 4)
        return _devices && _devices->Joystick().GetDirection(kDirectionOfType[type]);
    // Any other type logs an error and reads as not down.
    GetLog().Print(LOG_ERROR, "Error: invalid joystick axis %d requested!", type);
    return false;
}

bool CJoystick::ValidButton(unsigned but) const
{
    return LOG_ASSERT(MAX_BUTTONS > but);
}

bool CJoystick::IsPressed(unsigned but)
{
    // A held button never reports a press or release.
    return ValidButton(but) && !_held[but] && _btn_state[but] == USER_INPUT::BTN_PRESSED;
}

bool CJoystick::IsReleased(unsigned but)
{
    return ValidButton(but) && !_held[but] && _btn_state[but] == USER_INPUT::BTN_RELEASED;
}

void CJoystick::Update()
{
    const auto update = [this](int type) {
        const bool down = IsDeviceDown(type);
        _btn_state[size_t(type)] = USER_INPUT::NextBtnState(_btn_state[size_t(type)], down);
        // The hold is dropped as soon as the device reads up, in the same frame.
        if (!down)
            _held[size_t(type)] = false;
    };
    // Direction types 0 to 3 come first, then each tracked button type. Both index the same state
    // and hold arrays by type.
    for (int type = 0; type < 4; ++type)
        update(type);
    for (int type = kFirstButtonType; type < kFirstButtonType + kTrackedButtons; ++type)
        update(type);
}

USER_INPUT::BtnState CJoystick::GetState(unsigned but) const
{
    return ValidButton(but) && !_held[but] ? _btn_state[but] : USER_INPUT::BTN_UP;
}
