// The main window's decisions about the window manager; see window_state_rules.h.
#include "platform/window_state_rules.h"

#include <utility>

namespace platform {

void CWindowStateRules::Requested(bool fullscreen, uint64_t now_ms)
{
    _fullscreen = fullscreen;
    // A request for the state the manager already shows changes nothing there,
    // so no answer will come; but an earlier request may still be answered.
    _in_flight = _in_flight || fullscreen != _seen;
    _requested_at = now_ms;
}

std::optional<bool> CWindowStateRules::Seen(bool fullscreen, bool minimized, uint64_t now_ms)
{
    if (minimized) {
        _minimized = true;
        return std::nullopt;
    }
    if (std::exchange(_minimized, false)) {
        _in_flight = true;
        _requested_at = now_ms;
    }
    _seen = fullscreen;
    if (_in_flight) {
        if (fullscreen == _fullscreen || now_ms - _requested_at < kRequestPatienceMs) {
            _in_flight = fullscreen != _fullscreen;
            return std::nullopt;
        }
        _in_flight = false; // the manager never carried it out
    }
    if (fullscreen == _fullscreen)
        return std::nullopt;
    return fullscreen;
}

} // namespace platform
