// The input devices as the controllers read them, once per frame: a snapshot
// of the keyboard, the mouse from its buffered items (a position moved by the
// items' movement times a scale and held inside bounds, the wheel, eight
// buttons with double clicks) and the joystick (axes in -1000..1000 with a dead
// zone of half the range, read as steps of axis / 200 per frame, and its
// buttons). Each device is created and acquired on its own; one that fails
// leaves the others working. Leans on the platform's input state and joystick
// device, the clock (double clicks, key repeat) and the log.
#pragma once

#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/joystick_device.h"
#include "platform/letterbox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// What every device shares: it reads only while created and acquired.
class CDInputDeviceState {
public:
    bool IsCreated() const { return _created; }
    bool IsAcquired() const { return _acquired; }
    void Unacquire() { _acquired = false; }

protected:
    void MarkCreated() { _created = _enabled = true; }
    void MarkReleased() { _created = _enabled = _acquired = false; }
    // Acquires a created device; true when it was not acquired before.
    bool MarkAcquired()
    {
        const bool newly = _created && !_acquired;
        _acquired = _created;
        return newly;
    }

    bool _created = false;
    bool _acquired = false;
    bool _enabled = false;
};

// Keyboard snapshot, indexed by virtual-key code: bit 0x80 set while down.
class CDInputKeyboard : public CDInputDeviceState {
public:
    static constexpr int kKeyCount = 256;

    explicit CDInputKeyboard(platform::CInputState& state);

    // 0, or the platform's code when the keyboard cannot be read.
    int32_t Create();
    void Acquire();
    void Release();

    void Update();
    bool IsKeyDown(int key) const;
    // The lowest key that is down, at most once every 140 ms.
    bool GetRepeatedKey(int* key);
    // Takes a new snapshot and copies it out.
    void CopyState(std::span<uint8_t, kKeyCount> buffer);

private:
    platform::CInputState& _state;
    uint32_t _repeat_delay = 140;
    std::array<uint8_t, kKeyCount> _keys{};
    uint32_t _last_repeat = 0;
};

class CDInputMouse : public CDInputDeviceState {
public:
    static constexpr int kButtonCount = platform::kMouseButtonCount;
    static constexpr uint32_t kDoubleClickMs = 200;
    enum ButtonEvent { EVENT_NONE = 0, EVENT_PRESSED = 1, EVENT_RELEASED = 2 };

    explicit CDInputMouse(platform::CInputState& state);

    int32_t Create();
    // Starts reading; items that waited while the mouse was not read are dropped.
    void Acquire();
    void Release();

    void Update();
    // Position and scale set as given, not clamped.
    void SetPosition(int x, int y, int z, float scale);
    void SetBounds(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z);
    // Axis 0 x, 1 y, 2 z (the wheel). Other axes read 0.
    int GetPosition(int axis) const;
    int GetMovement(int axis) const;
    bool IsMoved() const { return _moved; }
    void ClearButtons();
    // Pressed in the last update less than 200 ms after its previous release.
    bool IsDoubleClick(int button) const;
    bool IsAnyButtonDown() const;
    ButtonEvent GetButtonEvent(int button) const;

private:
    void Move(int axis, int data);
    void Button(int button, bool down, uint32_t now);
    static bool ValidButton(int button);

    platform::CInputState& _state;
    std::vector<platform::MouseItem> _items;
    // 0 until the first SetPosition: the mouse does not move before that.
    float _scale = 0.0f;
    bool _moved = false;
    std::array<bool, kButtonCount> _button_down{};
    std::array<ButtonEvent, kButtonCount> _button_event{};
    std::array<bool, kButtonCount> _double_click{};
    std::array<std::optional<uint32_t>, kButtonCount> _release_time{};
    std::array<int, 3> _previous_position{};
    // The screen at start; the engine sets its own bounds.
    std::array<int, 3> _minimum{0, 0, 0};
    std::array<int, 3> _maximum{platform::kLogicalWidth, platform::kLogicalHeight, 0};
    std::array<int, 3> _position{};
    std::array<int, 3> _movement{};
};

class CDInputJoystick : public CDInputDeviceState {
public:
    static constexpr int kAxisRange = 1000;     // axes read -1000 .. 1000
    static constexpr int kDeadZone = 5000;      // ten-thousandths: half the range
    static constexpr int kButtonCount = platform::CJoystickDevice::kButtonCount;
    static constexpr int kPovCount = platform::CJoystickDevice::kHatCount;
    static constexpr uint32_t kPovCentred = 0xFFFFFFFFu;
    enum Direction { DIR_LEFT = 0, DIR_UP = 1, DIR_RIGHT = 2, DIR_DOWN = 3 };

    explicit CDInputJoystick(platform::CEventPump& pump);
    ~CDInputJoystick();

    // 0 also when no joystick is attached: the device then reads centred and
    // takes up a joystick plugged in later. The platform's code when joystick
    // support cannot start.
    int32_t Create();
    void Acquire();
    void Release();
    // A joystick is attached and open.
    bool IsAttached() const;

    void Update();
    // Position set, step cleared.
    void SetPosition(int x, int y, int z);
    bool IsMoved() const;
    // Axis 0 x, 1 y, 2 z; other axes read 0.
    int GetStep(int axis) const;
    int GetPosition(int axis) const;
    bool GetDirection(int direction) const;
    bool IsButtonDown(int button) const;
    // A hat in hundredths of a degree clockwise from up; kPovCentred when centred.
    uint32_t GetPov(int pov) const;

private:
    static bool ValidAxis(int axis) { return axis >= 0 && axis < 3; }
    void ForgetPresses();

    platform::CEventPump& _pump;
    std::unique_ptr<platform::CJoystickDevice> _device;
    // The last state read: axes, buttons (bit 0x80 while down, or pressed since
    // the previous read) and hats.
    int _axis_x = 0;
    int _axis_y = 0;
    std::array<uint8_t, kButtonCount> _buttons{};
    std::array<uint32_t, kButtonCount> _seen_presses{};
    std::array<uint32_t, kPovCount> _pov{kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<bool, 4> _direction{};
    int _step_divisor = 200;
    std::array<int, 3> _previous_position{};
    std::array<int, 3> _position{};
    std::array<int, 3> _step{};
};

class CDInputDevices {
public:
    explicit CDInputDevices(platform::CInputState& state = platform::InputState(),
                            platform::CEventPump& pump = platform::EventPump());
    CDInputDevices(const CDInputDevices&) = delete;
    CDInputDevices& operator=(const CDInputDevices&) = delete;

    // Starts the window system's event queue: 0 or the platform's code.
    int32_t CreateDirectInput();
    // Logs "DirectInput initialization.", then creates the keyboard, the mouse
    // and the joystick each on its own, logging each failure with its code;
    // bounds the mouse to the screen and acquires every device that was
    // created. True when everything started.
    bool Init(int screen_width, int screen_height);

    void AcquireAll();
    void UnacquireAll();
    void Release();
    // Once per frame, first of the inputs: keyboard, mouse, joystick.
    void Update();

    CDInputKeyboard& Keyboard() { return _keyboard; }
    CDInputMouse& Mouse() { return _mouse; }
    CDInputJoystick& Joystick() { return _joystick; }

private:
    CDInputKeyboard _keyboard;
    CDInputMouse _mouse;
    CDInputJoystick _joystick;
};
