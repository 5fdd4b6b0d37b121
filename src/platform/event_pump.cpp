// SDL event polling handed out to listeners; see event_pump.h.
#include "platform/event_pump.h"

#include "platform/end_signals.h"
#include "platform/virtual_keys.h"
#include "platform/x11_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform {
namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T* item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T>
void RemoveAll(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Calls fn for every listener of a snapshot of the list that is still
// registered when its turn comes, so listeners may come and go meanwhile.
template <typename T, typename Fn>
void ForEachListener(const std::vector<T*>& list, Fn fn)
{
    const std::vector<T*> snapshot = list;
    for (T* listener : snapshot) {
        if (std::find(list.begin(), list.end(), listener) != list.end())
            fn(listener);
    }
}

// SDL takes the window system's events only through here, never once the
// main window is gone (see x11_display.h); false then, without calling `take`.
template <typename Fn>
bool TakeWindowSystemEvents(Fn take)
{
    if (!X11MayTakeEvents())
        return false;
    const CX11EventHold hold;
    take();
    return true;
}

// The next event SDL holds, without letting it take more from the window
// system. SDL's marker of the end of its own polls is no event.
bool NextQueuedEvent(SDL_Event* event)
{
    while (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event->type != SDL_POLLSENTINEL)
            return true;
    }
    return false;
}

std::optional<SystemEvent> Translate(const SDL_Event& event)
{
    SystemEvent out;
    switch (event.type) {
    case SDL_QUIT:
        out.type = SystemEvent::Type::Quit;
        return out;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = event.type == SDL_KEYDOWN ? SystemEvent::Type::KeyDown : SystemEvent::Type::KeyUp;
        out.virtual_key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        out.repeat = event.key.repeat != 0;
        return out;
    case SDL_TEXTINPUT:
        out.type = SystemEvent::Type::Text;
        out.text.assign(event.text.text, strnlen(event.text.text, sizeof(event.text.text)));
        return out;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            out.type = SystemEvent::Type::Activated;
            return out;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out.type = SystemEvent::Type::Deactivated;
            return out;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A signal that asks the program to end is handed out as the quit of a
// closed window, where SDL's own handler would put it.
void QueueEndSignal()
{
    if (TakeEndSignal())
        CEventPump::RequestQuit();
}

} // namespace

void CEventPump::AddListener(IEventListener* listener)
{
    AddOnce(_listeners, listener);
}

void CEventPump::RemoveListener(IEventListener* listener)
{
    RemoveAll(_listeners, listener);
}

void CEventPump::AddListener(ISystemEventListener* listener)
{
    AddOnce(_system_listeners, listener);
}

void CEventPump::RemoveListener(ISystemEventListener* listener)
{
    RemoveAll(_system_listeners, listener);
}

void CEventPump::RequestQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int CEventPump::Pump()
{
    QueueEndSignal();
    // Taken from the window system once, then handed out: a listener may
    // hide the window, which waits for the window system's answer.
    TakeWindowSystemEvents([] { SDL_PumpEvents(); });
    int count = 0;
    SDL_Event event;
    while (NextQueuedEvent(&event)) {
        Dispatch(event);
        ++count;
    }
    FinishPump();
    return count;
}

int CEventPump::WaitAndPump(uint32_t timeout_ms)
{
    QueueEndSignal();
    const int timeout = int(std::min<uint32_t>(timeout_ms, INT32_MAX));
    SDL_Event event;
    bool arrived = false;
    if (!TakeWindowSystemEvents([&] { arrived = SDL_WaitEventTimeout(&event, timeout) == 1; })) {
        // Only what is queued is left; the loop keeps its pace.
        arrived = NextQueuedEvent(&event);
        if (!arrived) {
            SDL_Delay(uint32_t(timeout));
            arrived = NextQueuedEvent(&event);
        }
    }
    if (!arrived) {
        FinishPump();
        return 0;
    }
    Dispatch(event);
    return 1 + Pump();
}

void CEventPump::DiscardKeyEvents()
{
    TakeWindowSystemEvents([] { SDL_PumpEvents(); });
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
        ForEachListener(_listeners, [&event](IEventListener* listener) { listener->OnEvent(event); });
    }
}

void CEventPump::Dispatch(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        _quit = true;
    ForEachListener(_listeners, [&event](IEventListener* listener) { listener->OnEvent(event); });
    if (const auto translated = Translate(event))
        DispatchSystemEvent(*translated);
}

void CEventPump::DispatchSystemEvent(const SystemEvent& event)
{
    ForEachListener(_system_listeners, [&event](ISystemEventListener* listener) { listener->OnSystemEvent(event); });
}

void CEventPump::FinishPump()
{
    ForEachListener(_listeners, [](IEventListener* listener) { listener->OnPumpFinished(); });
}

CEventPump& EventPump()
{
    static CEventPump pump;
    return pump;
}

} // namespace platform
