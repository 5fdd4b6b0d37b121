// What the main window asks of a window manager, and which of the manager's
// changes to it are someone else's doing. Kept apart from SDL and X11 so the
// decisions can be followed event by event without a display.
//
// Above others: the full-screen window stays above every other window only
// while it has the focus. Left above after a switch to another program, it
// would hide the window the player switched to, which then takes the keys
// unseen. A manager that carries out full screen itself (it names
// _NET_WM_STATE_FULLSCREEN among what it supports) stacks the focused
// full-screen window above the others by that state alone, and some treat
// "above" and full screen as exclusive (asked for "above", they take full
// screen away): such a manager is never asked.
//
// Full screen: the program asks for full screen or a window itself (Alt+Enter,
// the options, the start), and the manager answers by changing the window's
// state a little later; a manager may also make the window full screen or
// take it out on its own (a key binding, a pager, another program's request).
// A state seen while the program's own request is still on its way is the
// manager catching up, not a change to follow. Neither are the states of a
// minimised window: the video library leaves full screen while the window is
// minimised, writing the window's states itself, and enters it again when the
// window comes back, which counts as a request of the program's mode.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class CWindowStateRules {
public:
    // How long the manager has to carry out a request before a state that
    // differs from it counts as the manager's own change.
    static constexpr uint64_t kRequestPatienceMs = 1000;

    // The program asked for full screen (true) or a window at `now_ms`.
    void Requested(bool fullscreen, uint64_t now_ms);
    // The manager's state read at `now_ms`, with whether the window is
    // minimised (or hidden) then: the mode the manager imposed when it
    // differs from the program's and is no answer to a request in flight.
    std::optional<bool> Seen(bool fullscreen, bool minimized, uint64_t now_ms);

    void SetFocused(bool focused) { _focused = focused; }
    bool Focused() const { return _focused; }
    // Whether the window manager keeps a focused full-screen window above the
    // others by itself.
    void SetManagerStacksFullscreen(bool stacks) { _manager_stacks_fullscreen = stacks; }
    // Whether the program wants the window above others when it has the focus
    // (its full-screen mode).
    void SetTopmostWanted(bool wanted) { _topmost_wanted = wanted; }
    bool KeepAbove() const { return _topmost_wanted && _focused && !_manager_stacks_fullscreen; }

private:
    bool _fullscreen = false;   // the mode the program asked for last
    bool _seen = false;         // the manager's state last read
    bool _in_flight = false;    // a request the manager has not yet answered
    bool _minimized = false;    // when the state was read last
    uint64_t _requested_at = 0;
    bool _focused = false;
    bool _topmost_wanted = false;
    bool _manager_stacks_fullscreen = false;
};

} // namespace platform
