// The input devices read once per frame; see direct_input.h.
#include "engine/direct_input.h"

#include "engine/log_file.h"
#include "platform/clock.h"
#include "platform/float_to_int.h"

#include <algorithm>

namespace {

// Milliseconds in 32 bits. The differences taken from it are unsigned, so they stay right across a
// wrap.
uint32_t Now()
{
    return platform::Clock().TickMs();
}

// A hat's bits as a direction in hundredths of a degree, clockwise from up.
uint32_t PovFromHat(int hat)
{
    using Device = platform::CJoystickDevice;
    const bool up = hat & Device::kHatUp;
    const bool down = hat & Device::kHatDown;
    const bool left = hat & Device::kHatLeft;
    const bool right = hat & Device::kHatRight;
    // Diagonals are tested before single directions, so up with right gives 4500. Up with down and
    // no side gives 0, because up is tested first.
    if (up && right) return 4500;
    if (down && right) return 13500;
    if (down && left) return 22500;
    if (up && left) return 31500;
    if (up) return 0;
    if (right) return 9000;
    if (down) return 18000;
    if (left) return 27000;
    return CDInputJoystick::kPovCentred;
}

} // namespace

// ---- keyboard ----

CDInputKeyboard::CDInputKeyboard(platform::CInputState& state)
    : _state(state)
{
}

int32_t CDInputKeyboard::Create()
{
    // The same Open the mouse and CDInputDevices call; the 140 ms repeat delay is set only after
    // it succeeds.
    const int32_t code = platform::CInputState::Open();
    if (code != platform::kInputOk)
        return code;
    MarkCreated();
    _repeat_delay = 140;
    return 0;
}

void CDInputKeyboard::Acquire()
{
    MarkAcquired();
}

void CDInputKeyboard::Release()
{
    MarkReleased();
}

void CDInputKeyboard::Update()
{
    // Without acquisition the last snapshot stays, but IsKeyDown reports every key up.
    if (!_acquired)
        return;
    for (int key = 0; key < kKeyCount; ++key)
        _keys[size_t(key)] = _state.IsKeyDown(key) ? 0x80 : 0;
}

bool CDInputKeyboard::IsKeyDown(int key) const
{
    return _acquired && key >= 0 && key < kKeyCount && (_keys[size_t(key)] & 0x80) != 0;
}

bool CDInputKeyboard::GetRepeatedKey(int* key)
{
    if (!_acquired)
        return false;
    const uint32_t now = Now();
    // At most one key per delay: with the last repeat at 1000 ms and a delay of 140, a call at
    // 1140 gives false and one at 1141 gives true.
    if (now - _last_repeat <= _repeat_delay)
        return false;
    // The lowest-numbered held key is the one reported, and key may be null.
    const auto down = std::find_if(_keys.begin(), _keys.end(), [](uint8_t value) { return (value & 0x80) != 0; });
    if (down == _keys.end())
        return false;
    if (key)
        *key = int(down - _keys.begin());
    _last_repeat = now;
    return true;
}

void CDInputKeyboard::CopyState(std::span<uint8_t, kKeyCount> buffer)
{
    // Refreshes the snapshot first, so the copy is current.
    Update();
    std::copy(_keys.begin(), _keys.end(), buffer.begin());
}

// ---- mouse ----

CDInputMouse::CDInputMouse(platform::CInputState& state)
    : _state(state)
{
}

int32_t CDInputMouse::Create()
{
    const int32_t code = platform::CInputState::Open();
    if (code != platform::kInputOk)
        return code;
    MarkCreated();
    return 0;
}

void CDInputMouse::Acquire()
{
    // Items queued before acquisition are dropped, so they do not move the pointer on the first
    // frame.
    if (MarkAcquired())
        _state.DiscardMouseItems();
}

void CDInputMouse::Release()
{
    MarkReleased();
}

void CDInputMouse::Update()
{
    // Events, double clicks and movement belong to one frame and are cleared before the items are
    // read. The previous position is saved first, so it holds the last frame's value.
    _previous_position = _position;
    _button_event.fill(EVENT_NONE);
    _double_click.fill(false);
    _movement.fill(0);
    if (!_acquired)
        return; // nothing is read; moved keeps its value

    _items.clear();
    // Items are applied in arrival order, so a press and a release in one frame both count and the
    // last one sets the event.
    _state.TakeMouseItems(_items);
    const uint32_t now = Now();
    for (const platform::MouseItem& item : _items) {
        switch (item.kind) {
        case platform::MouseItem::Kind::MoveX: Move(0, item.value); break;
        case platform::MouseItem::Kind::MoveY: Move(1, item.value); break;
        case platform::MouseItem::Kind::Wheel: Move(2, item.value); break;
        case platform::MouseItem::Kind::Button: Button(item.value, item.down, now); break;
        }
    }
    // Moved counts x and y only, not the wheel.
    _moved = _movement[0] != 0 || _movement[1] != 0;
}

void CDInputMouse::Move(int axis, int data)
{
    const size_t a = size_t(axis);
    const int before = _movement[a];
    // The caller's scale may be anything: movement and position stay in the
    // int range (the position within its bounds).
    _movement[a] = platform::TruncateToInt(double(_movement[a]) + double(data) * double(_scale));
    // The position moves by the change in truncated movement, and the sum is clamped in 64 bits.
    // With scale 0.5, items of 3 and 3 make movement 1 then 2 and move the position by 1 each
    // time.
    int64_t position = int64_t(_position[a]) + int64_t(_movement[a]) - before;
    if (position < _minimum[a])
        position = _minimum[a];
    else if (position > _maximum[a])
        position = _maximum[a];
    _position[a] = int(position);
}

void CDInputMouse::Button(int button, bool down, uint32_t now)
{
    if (!ValidButton(button))
        return;
    const size_t b = size_t(button);
    // Held state follows every item, and a release also records its time for the next press.
    _button_down[b] = down;
    if (!down) {
        _button_event[b] = EVENT_RELEASED;
        _release_time[b] = now;
        return;
    }
    // The double-click test needs a recorded release, so a first press is never a double click.
    _button_event[b] = EVENT_PRESSED;
    // Judged at the press itself, so a quick second click whose release comes
    // in the same frame still counts.
    if (_release_time[b] && now - *_release_time[b] < kDoubleClickMs)
        _double_click[b] = true;
}

void CDInputMouse::SetPosition(int x, int y, int z, float scale)
{
    // Also sets the scale; the bounds are not applied until the next Move.
    _position = {x, y, z};
    _scale = scale;
}

void CDInputMouse::SetBounds(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z)
{
    _minimum = {min_x, min_y, min_z};
    _maximum = {max_x, max_y, max_z};
}

int CDInputMouse::GetPosition(int axis) const
{
    return axis >= 0 && axis < 3 ? _position[size_t(axis)] : 0;
}

int CDInputMouse::GetMovement(int axis) const
{
    return axis >= 0 && axis < 3 ? _movement[size_t(axis)] : 0;
}

void CDInputMouse::ClearButtons()
{
    // Clears held state only; this frame's events and double clicks stay.
    _button_down.fill(false);
}

bool CDInputMouse::ValidButton(int button)
{
    // Logs an assertion failure for a button outside 0 to kButtonCount - 1.
    return LOG_ASSERT(button >= 0 && button < kButtonCount);
}

bool CDInputMouse::IsDoubleClick(int button) const
{
    return ValidButton(button) && _double_click[size_t(button)];
}

bool CDInputMouse::IsAnyButtonDown() const
{
    // False while not acquired, whatever the held flags say.
    return _acquired && std::find(_button_down.begin(), _button_down.end(), true) != _button_down.end();
}

CDInputMouse::ButtonEvent CDInputMouse::GetButtonEvent(int button) const
{
    return ValidButton(button) ? _button_event[size_t(button)] : EVENT_NONE;
}

// ---- joystick ----

CDInputJoystick::CDInputJoystick(platform::CEventPump& pump)
    : _pump(pump)
{
}

CDInputJoystick::~CDInputJoystick() = default;

int32_t CDInputJoystick::Create()
{
    // The new device is stored only after it opens, so a failure leaves any earlier device in
    // place. Range and dead zone are set before any read.
    auto device = std::make_unique<platform::CJoystickDevice>(_pump);
    const int32_t code = device->Open();
    if (code != platform::kInputOk)
        return code;
    device->SetRange(-kAxisRange, kAxisRange);
    device->SetDeadZone(kDeadZone);
    _device = std::move(device);
    MarkCreated();
    _step_divisor = 200;
    return 0;
}

void CDInputJoystick::Acquire()
{
    // On a new acquisition, presses made before it are consumed.
    if (MarkAcquired())
        ForgetPresses();
}

void CDInputJoystick::ForgetPresses()
{
    // Each call moves _seen_presses past the presses so far and its result is dropped. It reads
    // through _device, which Create sets.
    for (int button = 0; button < kButtonCount; ++button)
        _device->WasButtonDownSince(button, _seen_presses[size_t(button)]);
}

void CDInputJoystick::Release()
{
    MarkReleased();
    // After this, IsAttached is false and Update reads nothing.
    _device.reset();
}

bool CDInputJoystick::IsAttached() const
{
    return _device && _device->IsOpen();
}

void CDInputJoystick::Update()
{
    if (!_acquired || !_device)
        return;
    _axis_x = _device->Axis(0);
    _axis_y = _device->Axis(1);
    // A button reads down when it was pressed since the last check, so a press and release between
    // two frames still shows for one frame.
    for (int button = 0; button < kButtonCount; ++button)
        _buttons[size_t(button)] = _device->WasButtonDownSince(button, _seen_presses[size_t(button)]) ? 0x80 : 0;
    for (int pov = 0; pov < kPovCount; ++pov)
        _pov[size_t(pov)] = PovFromHat(_device->Hat(pov));

    _previous_position = _position;
    _step.fill(0);
    // Integer division rounds toward zero: a step lies in -5 .. 5.
    _step[0] = _axis_x / _step_divisor;
    _step[1] = _axis_y / _step_divisor;
    _position[0] += _step[0];
    _position[1] += _step[1];
    // Directions follow the steps, so an axis within one divisor of centre gives no direction.
    _direction[DIR_LEFT] = _step[0] < 0;
    _direction[DIR_UP] = _step[1] < 0;
    _direction[DIR_RIGHT] = _step[0] > 0;
    _direction[DIR_DOWN] = _step[1] > 0;
}

void CDInputJoystick::SetPosition(int x, int y, int z)
{
    _position = {x, y, z};
    // IsMoved stays false until the next Update.
    _step.fill(0);
}

bool CDInputJoystick::IsMoved() const
{
    return _step[0] != 0 || _step[1] != 0;
}

int CDInputJoystick::GetStep(int axis) const
{
    return ValidAxis(axis) ? _step[size_t(axis)] : 0;
}

int CDInputJoystick::GetPosition(int axis) const
{
    return ValidAxis(axis) ? _position[size_t(axis)] : 0;
}

bool CDInputJoystick::GetDirection(int direction) const
{
    return direction >= 0 && direction < 4 && _direction[size_t(direction)];
}

bool CDInputJoystick::IsButtonDown(int button) const
{
    return button >= 0 && button < kButtonCount && (_buttons[size_t(button)] & 0x80) != 0;
}

uint32_t CDInputJoystick::GetPov(int pov) const
{
    return pov >= 0 && pov < kPovCount ? _pov[size_t(pov)] : kPovCentred;
}

// ---- all three ----

CDInputDevices::CDInputDevices(platform::CInputState& state, platform::CEventPump& pump)
    : _keyboard(state)
    , _mouse(state)
    , _joystick(pump)
{
}

int32_t CDInputDevices::CreateDirectInput()
{
    return platform::CInputState::Open();
}

bool CDInputDevices::Init(int screen_width, int screen_height)
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, "DirectInput initialization.");
    if (const int32_t code = CreateDirectInput(); code != 0) {
        log.Print(LOG_ERROR, "Error %X: Create DirectInput error", unsigned(code));
        return false;
    }
    // Each device on its own: one that fails leaves the others working.
    bool all = true;
    // Even when a creation fails, the mouse bounds are still set and every device is acquired.
    if (const int32_t code = _keyboard.Create(); code != 0) {
        log.Print(LOG_ERROR, "Error %X: Creating keyboard", unsigned(code));
        all = false;
    }
    if (const int32_t code = _mouse.Create(); code != 0) {
        log.Print(LOG_ERROR, "Error %X: Creating mouse", unsigned(code));
        all = false;
    }
    // The wheel's bounds keep it at 0 or below; its position is never read.
    _mouse.SetBounds(0, 0, 0, screen_width, screen_height, -10000);
    if (const int32_t code = _joystick.Create(); code != 0) {
        log.Print(LOG_ERROR, "Error %X: Creating joystick", unsigned(code));
        all = false;
    }
    AcquireAll();
    // True only when every device was made.
    return all;
}

void CDInputDevices::AcquireAll()
{
    _keyboard.Acquire();
    _mouse.Acquire();
    _joystick.Acquire();
    // Cleared after acquisition so buttons held before it do not read as down.
    _mouse.ClearButtons();
}

void CDInputDevices::UnacquireAll()
{
    _keyboard.Unacquire();
    _mouse.Unacquire();
    _joystick.Unacquire();
}

void CDInputDevices::Release()
{
    // Devices are unacquired first, then released in reverse order of creation.
    UnacquireAll();
    _joystick.Release();
    _mouse.Release();
    _keyboard.Release();
}

void CDInputDevices::Update()
{
    // Keyboard, mouse and joystick are each read once per frame.
    _keyboard.Update();
    _mouse.Update();
    _joystick.Update();
}
