// The program's frame loop until the menus take it over: each pass takes the
// window system's events and draws one frame cleared to one colour. Closing the
// window or pressing Escape ends it. Leans on the engine core for frames and
// keys and on the platform's event pump.
#pragma once

#include <cstdint>

class IEngineCore;

namespace platform {
class CEventPump;
}

class CMainLoop {
public:
    CMainLoop(IEngineCore& core, platform::CEventPump& events);

    // One pass: events, then a frame unless the program is to end. Returns
    // false when it is to end (the window was closed or Escape went down).
    bool RunPass();

private:
    IEngineCore& _core;
    platform::CEventPump& _events;
};
