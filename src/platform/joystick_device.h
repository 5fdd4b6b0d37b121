// The first joystick SDL can open, kept from SDL's joystick events: its axes
// scaled into a chosen range with a dead zone around the centre, its buttons
// (with presses between two reads counted) and its hats. Events are taken
// whether or not the window has the focus. A joystick that is unplugged reads
// as centred and released; when one is plugged in while none is open, it is
// opened. Leans on the event pump for its events.
#pragma once

#include "platform/event_pump.h"
#include "platform/press_slot.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class CJoystickDevice final : public IEventListener {
public:
    static constexpr int kAxisCount = 8;
    static constexpr int kButtonCount = 128;
    static constexpr int kHatCount = 4;
    // Hat values, as bits: a diagonal sets two.
    static constexpr int kHatUp = 1;
    static constexpr int kHatRight = 2;
    static constexpr int kHatDown = 4;
    static constexpr int kHatLeft = 8;

    explicit CJoystickDevice(CEventPump& pump = EventPump());
    ~CJoystickDevice();
    CJoystickDevice(const CJoystickDevice&) = delete;
    CJoystickDevice& operator=(const CJoystickDevice&) = delete;

    // Starts SDL's joystick support and opens the first joystick that opens.
    // kInputOk also when none is attached (IsOpen then stays false);
    // kInputErrJoystick when the support cannot start.
    int32_t Open();
    bool IsOpen() const { return _instance >= 0; }
    std::string Name() const;

    // Axis values run from min to max; the dead zone is in ten-thousandths of
    // the half range: inside it the axis reads the centre, beyond it the value
    // grows evenly to the end of the range.
    void SetRange(int min, int max);
    void SetDeadZone(int ten_thousandths);

    // Axis in the range (the centre when no joystick is open or the axis does
    // not exist).
    int Axis(int axis) const;
    bool IsButtonDown(int button) const;
    // Down now, or went down since the caller last asked with this counter.
    bool WasButtonDownSince(int button, uint32_t& seen_presses) const;
    // Hat bits (0 centred).
    int Hat(int hat) const;

    void OnEvent(const SDL_Event& event) override;

private:
    bool OpenIndex(int device_index);
    void Close();
    void ClearState();
    void ReadInitialState();

    CEventPump& _pump;
    bool _started = false;
    int32_t _instance = -1;
    int _min = -32768;
    int _max = 32767;
    int _dead_zone = 0;
    std::array<int, kAxisCount> _raw_axes{};
    std::array<PressSlot, kButtonCount> _buttons{};
    std::array<int, kHatCount> _hats{};
};

} // namespace platform
