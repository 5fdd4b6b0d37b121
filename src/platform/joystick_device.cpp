// The joystick over SDL's joystick events; see joystick_device.h.
#include "platform/joystick_device.h"

#include "platform/input_state.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// True only while SDL's joystick subsystem is initialised; Close, Name and the destructor check it
// so that no joystick call reaches SDL after it has been shut down.
bool JoysticksRunning()
{
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
}

} // namespace

// Registers with the pump, which from then on hands every event to OnEvent.
CJoystickDevice::CJoystickDevice(CEventPump& pump)
    : _pump(pump)
{
    _pump.AddListener(this);
}

// The listener is removed before anything is closed, so the pump no longer hands events to it
// during teardown.
CJoystickDevice::~CJoystickDevice()
{
    _pump.RemoveListener(this);
    Close();
    // After SDL has been shut down as a whole there is nothing left to stop.
    if (_started && JoysticksRunning())
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// _started makes the subsystem start at most once, matched by the single SDL_QuitSubSystem in the
// destructor. Indices are tried in order and the first that opens wins; none opening still returns
// kInputOk.
int32_t CJoystickDevice::Open()
{
    if (!_started) {
        // The device is read whether or not the window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // On failure _started stays false, so a later Open tries again and the destructor quits
        // nothing.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return kInputErrJoystick;
        _started = true;
    }
    if (IsOpen())
        return kInputOk;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (OpenIndex(index))
            break;
    }
    return kInputOk;
}

// Keeps the instance id rather than the device index, because the joystick events compare their
// which field against _instance.
bool CJoystickDevice::OpenIndex(int device_index)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
    if (!joystick)
        return false;
    _instance = SDL_JoystickInstanceID(joystick);
    ReadInitialState();
    return true;
}

// Events report only changes, so the state at opening is read directly; counts beyond the arrays
// are cut off. Buttons get only their down flag written, not Set.
void CJoystickDevice::ReadInitialState()
{
    ClearState();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(_instance);
    if (!joystick)
        return;
    const int axes = std::min(SDL_JoystickNumAxes(joystick), kAxisCount);
    for (int axis = 0; axis < axes; ++axis)
        _raw_axes[size_t(axis)] = SDL_JoystickGetAxis(joystick, axis);
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), kButtonCount);
    for (int button = 0; button < buttons; ++button)
        _buttons[size_t(button)].down = SDL_JoystickGetButton(joystick, button) != 0;
    const int hats = std::min(SDL_JoystickNumHats(joystick), kHatCount);
    for (int hat = 0; hat < hats; ++hat)
        _hats[size_t(hat)] = SDL_JoystickGetHat(joystick, hat);
}

// _instance of -1 makes IsOpen false, and the cleared state makes axes read the centre and buttons
// up.
void CJoystickDevice::Close()
{
    if (IsOpen() && JoysticksRunning()) {
        if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(_instance))
            SDL_JoystickClose(joystick);
    }
    _instance = -1;
    ClearState();
}

void CJoystickDevice::ClearState()
{
    _raw_axes.fill(0);
    _hats.fill(0);
    // Press counts stay: readers compare them with what they saw before.
    for (PressSlot& slot : _buttons)
        slot.down = false;
}

std::string CJoystickDevice::Name() const
{
    if (!IsOpen() || !JoysticksRunning())
        return {};
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(_instance);
    const char* name = joystick ? SDL_JoystickName(joystick) : nullptr;
    return name ? name : "";
}

// Reversed bounds are swapped: SetRange(100, 0) gives 0..100.
void CJoystickDevice::SetRange(int min, int max)
{
    _min = std::min(min, max);
    _max = std::max(min, max);
}

// Values outside 0..10000 are clamped: 12000 becomes 10000, the whole axis dead.
void CJoystickDevice::SetDeadZone(int ten_thousandths)
{
    _dead_zone = std::clamp(ten_thousandths, 0, 10000);
}

// Example: range 0..1000, dead zone 2000, raw 16384. The value is about 0.5, scaled is (0.5 - 0.2)
// / 0.8 = 0.375, and the result is 500 + 187.5, rounded to 688.
int CJoystickDevice::Axis(int axis) const
{
    const double centre = (double(_min) + double(_max)) / 2.0;
    if (!IsOpen() || axis < 0 || axis >= kAxisCount)
        return int(std::lround(centre));
    // A raw -32768 divides to just below -1 and is clamped.
    const double value = std::clamp(_raw_axes[size_t(axis)] / 32767.0, -1.0, 1.0);
    const double dead = _dead_zone / 10000.0;
    const double magnitude = std::fabs(value);
    double scaled = 0.0;
    // With dead equal to 1.0 the division is skipped and every value reads the centre.
    if (magnitude > dead && dead < 1.0)
        scaled = std::copysign((magnitude - dead) / (1.0 - dead), value);
    const double half = (double(_max) - double(_min)) / 2.0;
    return int(std::lround(centre + scaled * half));
}

bool CJoystickDevice::IsButtonDown(int button) const
{
    return button >= 0 && button < kButtonCount && _buttons[size_t(button)].down;
}

bool CJoystickDevice::WasButtonDownSince(int button, uint32_t& seen_presses) const
{
    return button >= 0 && button < kButtonCount && _buttons[size_t(button)].DownSince(seen_presses);
}

int CJoystickDevice::Hat(int hat) const
{
    return hat >= 0 && hat < kHatCount ? _hats[size_t(hat)] : 0;
}

// Events naming another instance, or an axis, button or hat beyond the arrays, are ignored.
void CJoystickDevice::OnEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.which == _instance && event.jaxis.axis < kAxisCount)
            _raw_axes[event.jaxis.axis] = event.jaxis.value;
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which == _instance && event.jbutton.button < kButtonCount)
            _buttons[event.jbutton.button].Set(event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == _instance && event.jhat.hat < kHatCount)
            _hats[event.jhat.hat] = event.jhat.value;
        break;
    // After a removal, joysticks that are still attached stay closed until the next Open call or
    // added event.
    case SDL_JOYDEVICEREMOVED:
        if (event.jdevice.which == _instance)
            Close();
        break;
    case SDL_JOYDEVICEADDED:
        // jdevice.which is a device index here.
        if (_started && !IsOpen())
            OpenIndex(event.jdevice.which);
        break;
    default:
        break;
    }
}

} // namespace platform
