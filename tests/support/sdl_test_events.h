// Builders of SDL events for tests that drive the input code through SDL's
// own queue (SDL_PushEvent), and a scoped start of SDL subsystems.
#pragma once

#include <SDL.h>

#include <cstring>
#include <string>

namespace test_support {

// Starts SDL subsystems for a test's lifetime (offscreen video in tests).
class ScopedSdl {
public:
    // Records whether SDL_InitSubSystem succeeded; only then does the destructor quit the same
    // flags, so a failed start undoes nothing.
    explicit ScopedSdl(Uint32 flags)
        : _flags(flags)
    {
        _ok = SDL_InitSubSystem(flags) == 0;
    }
    ~ScopedSdl()
    {
        if (_ok)
            SDL_QuitSubSystem(_flags);
    }
    ScopedSdl(const ScopedSdl&) = delete;
    ScopedSdl& operator=(const ScopedSdl&) = delete;
    bool Ok() const { return _ok; }

private:
    Uint32 _flags;
    bool _ok = false;
};

// Takes the event by value so a builder's result can be pushed directly; SDL_PushEvent copies it
// into SDL's queue, and its result is ignored.
inline void Push(SDL_Event event)
{
    SDL_PushEvent(&event);
}

inline SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode place, bool repeat = false)
{
    // Zero-initialising the whole union leaves every field not set here, such as the modifier keys
    // and the timestamp, at zero.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = place;
    return event;
}

inline SDL_Event TextEvent(const std::string& text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer, so longer text is cut and the zeroed last byte
    // still ends the string.
    std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
    return event;
}

inline SDL_Event MotionEvent(Uint32 window_id, int x, int y, int xrel, int yrel)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_id;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return event;
}

inline SDL_Event ButtonEvent(bool down, Uint8 sdl_button, Uint32 window_id = 0)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_id;
    event.button.button = sdl_button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Every press and release counts as a single click.
    event.button.clicks = 1;
    return event;
}

inline SDL_Event WheelEvent(int notches, bool flipped = false)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    // preciseY mirrors the whole notches, e.g. 2 notches give y 2 and preciseY 2.0; flipped only
    // marks the direction, and the sign stays as given.
    event.wheel.preciseY = float(notches);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

inline SDL_Event WindowEvent(Uint32 window_id, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_id;
    event.window.event = what;
    return event;
}

} // namespace test_support
