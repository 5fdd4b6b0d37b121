// Keeps the window events a message loop acts on (quit, key-downs, window
// activation) in arrival order while the loop runs, so the loop handles them
// one at a time between its frames.
#pragma once

#include <deque>

#include "platform/event_pump.h"

namespace platform {

class CSystemEventQueue final : public ISystemEventListener {
public:
    explicit CSystemEventQueue(CEventPump& pump) : _pump(pump) { _pump.AddListener(this); }
    ~CSystemEventQueue() { _pump.RemoveListener(this); }
    CSystemEventQueue(const CSystemEventQueue&) = delete;
    CSystemEventQueue& operator=(const CSystemEventQueue&) = delete;

    void OnSystemEvent(const SystemEvent& event) override
    {
        using Type = SystemEvent::Type;
        if (event.type == Type::Quit || event.type == Type::KeyDown || event.type == Type::Activated ||
            event.type == Type::Deactivated)
            _events.push_back(event);
    }
    bool Take(SystemEvent& event)
    {
        if (_events.empty())
            return false;
        event = _events.front();
        _events.pop_front();
        return true;
    }

private:
    CEventPump& _pump;
    std::deque<SystemEvent> _events;
};

} // namespace platform
