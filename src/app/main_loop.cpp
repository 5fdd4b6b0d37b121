// The program's frame loop; see main_loop.h.
#include "app/main_loop.h"

#include "engine/engine_core.h"
#include "platform/event_pump.h"
#include "platform/virtual_keys.h"

namespace {

constexpr uint32_t kBackground = 0xFF102040;

} // namespace

CMainLoop::CMainLoop(IEngineCore& core, platform::CEventPump& events) : _core(core), _events(events) {}

bool CMainLoop::RunPass()
{
    _events.Pump();
    // Escape is judged by its press, not by its state: a quick tap that goes
    // down and up between two passes still ends the program.
    if (_events.QuitRequested() || _core.GetKeyboard()->IsKeyToggled(VK_ESCAPE))
        return false;
    if (_core.BeginFrame()) {
        _core.Clear(kBackground);
        _core.EndFrame();
    }
    return true;
}
