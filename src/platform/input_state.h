// The keyboard and mouse as the window system reports them, kept from SDL
// events: which keys are down (by Windows virtual-key code, the mouse buttons
// among them), the text typed, the pointer in pixels of the 800x600 logical
// screen (mapped through the window's letterbox), and a buffer of raw mouse
// items (movements, wheel turns, button changes) for the mouse device.
// Leans on the event pump for its events and on letterbox.h for the mapping.
#pragma once

#include "platform/event_pump.h"
#include "platform/press_slot.h"
#include "platform/virtual_keys.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

// One raw mouse item, in the order the mouse reported it.
struct MouseItem {
    enum class Kind { MoveX, MoveY, Wheel, Button };
    Kind kind = Kind::MoveX;
    // MoveX, MoveY: movement in logical pixels; Wheel: kWheelStep per notch,
    // positive when the wheel turns forward; Button: the button's index.
    int value = 0;
    bool down = false; // Button: went down (true) or up
};

// Wheel movement of one notch.
inline constexpr int kWheelStep = 120;
// Mouse buttons the device reports: 0 left, 1 right, 2 middle, 3 and 4 the side
// buttons, 5 to 7 further ones.
inline constexpr int kMouseButtonCount = 8;
// Results of opening an input source.
inline constexpr int32_t kInputOk = 0;
inline constexpr int32_t kInputErrEvents = 0x101;   // SDL's event queue could not start
inline constexpr int32_t kInputErrJoystick = 0x102; // SDL's joystick support could not start

class CInputState final : public IEventListener {
public:
    // Unread mouse items beyond this many push out the oldest.
    static constexpr size_t kMouseItemCapacity = 256;
    // Unread typed text beyond this many bytes is dropped.
    static constexpr size_t kTextCapacity = 1024;

    CInputState() = default;
    CInputState(const CInputState&) = delete;
    CInputState& operator=(const CInputState&) = delete;

    // Makes sure SDL's event queue runs; kInputOk or kInputErrEvents.
    static int32_t Open();

    void OnEvent(const SDL_Event& event) override;
    void OnPumpFinished() override;

    // Keys and mouse buttons by virtual-key code. A code outside 0..255 reads
    // as up and never pressed.
    bool IsKeyDown(int vk) const;
    // Down now, or went down since the caller last asked with the same counter:
    // a press and release between two reads still counts once. Each reader keeps
    // its own counter per key, so readers do not take presses from each other.
    bool WasKeyDownSince(int vk, uint32_t& seen_presses) const;
    // The number of times the key went down so far (wraps around).
    uint32_t KeyPresses(int vk) const;
    // Went down since the previous call for this key; clears the flag.
    bool TakeKeyToggled(int vk);
    // The number of times the key went down while Alt (either side) was down at
    // that moment (wraps around). Judged event by event, so Alt let go before
    // the key went down does not count, even when both happened between two
    // frames. Enter pressed so is the window-mode switch: it is counted here
    // only and reads as up (never pressed, never toggled) until it is let go.
    uint32_t KeyPressesWithAlt(int vk) const;

    // Text typed under the keyboard layout since the previous call, UTF-8.
    std::string TakeText();

    // The pointer in logical pixels (rounded down); 0, 0 until the pointer is seen.
    int PointerX() const;
    int PointerY() const;
    // Puts the pointer at a logical pixel: the window system is asked to move it
    // there through the window's letterbox, and the logical position follows in
    // any case. If the window system refuses, later movement counts from the
    // requested point until the pointer re-enters the window.
    void WarpPointer(int x, int y);

    // Moves the unread mouse items into out (appended) and forgets them.
    void TakeMouseItems(std::vector<MouseItem>& out);
    void DiscardMouseItems();

private:
    struct KeySlot : PressSlot {
        bool toggled = false;
        uint32_t alt_presses = 0;
        bool switching = false; // Enter held since it went down under Alt
    };

    void SetKey(int vk, bool down);
    void OnKey(const SDL_Event& event);
    void OnMotion(const SDL_Event& event);
    void OnButton(const SDL_Event& event);
    void OnWheel(const SDL_Event& event);
    void OnWindow(const SDL_Event& event);
    void PushItem(const MouseItem& item);
    void UpdateLogical();

    std::array<KeySlot, kVirtualKeyCount> _keys{};
    std::string _text;
    std::deque<MouseItem> _mouse_items;

    // The window the pointer was last seen in (0: none known).
    uint32_t _window_id = 0;
    // Last pointer position in window pixels, and the logical position: the
    // window position mapped through the letterbox, plus an offset that only a
    // refused warp leaves non-zero.
    bool _has_pointer = false;
    int _window_x = 0;
    int _window_y = 0;
    double _offset_x = 0.0;
    double _offset_y = 0.0;
    double _logical_x = 0.0;
    double _logical_y = 0.0;
    // Fractions of a logical pixel not yet reported as mouse items.
    double _move_rest_x = 0.0;
    double _move_rest_y = 0.0;
    // A warp asked for but not yet seen in the events; it is taken as refused
    // when the pump after it ends without the pointer arriving there.
    bool _warp_pending = false;
    int _warp_window_x = 0;
    int _warp_window_y = 0;
    int _warp_logical_x = 0;
    int _warp_logical_y = 0;
};

// The process's input state, listening to EventPump().
CInputState& InputState();

// The system's mouse speed on the Windows scale 1..20 (10 neutral). The desktop's
// pointer speed is not the program's to read or change on Linux, so the neutral
// value stands in; false would mean the query failed.
bool QueryMouseSpeed(int& speed);

} // namespace platform
