// The one place where the window system's events are taken from SDL's queue.
// Each event goes to every registered listener: platform code (the window, the
// input state, the joystick) listens to the raw SDL event; code above the
// platform listens to the short translated form, SystemEvent, which carries
// Windows virtual-key codes and no SDL types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

// A raw SDL event listener; platform code only.
class IEventListener {
public:
    virtual void OnEvent(const SDL_Event& event) = 0;
    // Called once after each pump, when every waiting event has been handed out.
    virtual void OnPumpFinished() {}

protected:
    ~IEventListener() = default;
};

// What the message loops above the platform need of the window system.
struct SystemEvent {
    enum class Type {
        Quit,        // the window was closed or the process was asked to end
        KeyDown,     // a key went down, or repeats while held (repeat true)
        KeyUp,
        Text,        // text typed under the keyboard layout, UTF-8
        Activated,   // the window gained the keyboard focus
        Deactivated, // the window lost it
    };
    Type type = Type::Quit;
    int virtual_key = 0;
    bool repeat = false;
    std::string text;
};

class ISystemEventListener {
public:
    virtual void OnSystemEvent(const SystemEvent& event) = 0;

protected:
    ~ISystemEventListener() = default;
};

class CEventPump {
public:
    CEventPump() = default;
    CEventPump(const CEventPump&) = delete;
    CEventPump& operator=(const CEventPump&) = delete;

    // A listener may remove itself or others while an event is being handed
    // out; a listener added then first hears the next event.
    void AddListener(IEventListener* listener);
    void RemoveListener(IEventListener* listener);
    void AddListener(ISystemEventListener* listener);
    void RemoveListener(ISystemEventListener* listener);

    // Hands out every waiting event; returns how many there were. A signal
    // that asked the program to end (end_signals.h) since the last pump
    // comes out as a quit event, here and in WaitAndPump.
    int Pump();
    // Waits up to timeout_ms for an event to arrive, then pumps; for loops that
    // sleep while the window is inactive.
    int WaitAndPump(uint32_t timeout_ms);
    // Drops every waiting key-down and key-up event for the system-event
    // listeners (the message loops). The raw listeners still get them, so the
    // key state never misses a release.
    void DiscardKeyEvents();

    // Queues a quit event, as if the window had been closed.
    static void RequestQuit();

    // True once a quit event has been seen.
    bool QuitRequested() const { return _quit; }
    void ClearQuit() { _quit = false; }

private:
    void Dispatch(const SDL_Event& event);
    void DispatchSystemEvent(const SystemEvent& event);
    void FinishPump();

    std::vector<IEventListener*> _listeners;
    std::vector<ISystemEventListener*> _system_listeners;
    bool _quit = false;
};

// The process's event pump.
CEventPump& EventPump();

} // namespace platform
