// One key or button as the window system reports it: down or up, and how many
// times it went down. Readers keep their own copy of the count, so each of them
// sees a press that came and went between two of its reads, once.
#pragma once

#include <cstdint>

namespace platform {

struct PressSlot {
    bool down = false;
    uint32_t presses = 0; // wraps around; only compared for equality

    // Returns true when this is a press (it was up).
    bool Set(bool now_down)
    {
        const bool pressed = now_down && !down;
        if (pressed)
            ++presses;
        down = now_down;
        return pressed;
    }

    // Down now, or went down since the reader's count was taken; updates it.
    bool DownSince(uint32_t& seen_presses) const
    {
        const bool pressed_meanwhile = presses != seen_presses;
        seen_presses = presses;
        return down || pressed_meanwhile;
    }
};

} // namespace platform
