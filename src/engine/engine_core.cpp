// The engine core and its frame cycle; see engine_core.h.
#include "engine/engine_core.h"

#include <utility>

#include "engine/drawn_cursor.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/screenshot.h"
#include "engine/sound_keeper.h"
#include "engine/static_text_registry.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/virtual_keys.h"

using platform::RenderCode;
using platform::Succeeded;

IEngineCore* g_EngineCore = nullptr;

namespace {

platform::CInputState& StateOf(const CEngineCore::Services& services)
{
    return services.input_state ? *services.input_state : platform::InputState();
}

platform::CEventPump& PumpOf(const CEngineCore::Services& services)
{
    return services.event_pump ? *services.event_pump : platform::EventPump();
}

} // namespace

CEngineCore::CEngineCore() : CEngineCore(Services{}) {}

CEngineCore::CEngineCore(Services services)
    : _render_device(std::make_unique<CRenderDevice>()),
      _input_devices(StateOf(services), PumpOf(services)),
      _mouse(StateOf(services)),
      _keyboard(StateOf(services)),
      _input_state(StateOf(services)),
      _sound_keeper(services.sound_keeper ? std::move(services.sound_keeper) : CreateSoundKeeper()),
      _make_render_system(std::move(services.make_render_system)),
      _screenshot_folder(std::move(services.screenshot_folder)),
      _save_dir(services.save_dir ? *services.save_dir : CSaveDir::Instance()),
      _screenshot_delay_ms(services.screenshot_delay_ms)
{
    for (CCBType type : {CCB_AFTER_RESET, CCB_BEFORE_RESET, CCB_MODE_CHANGED})
        _callbacks[type] = nullptr;
}

CEngineCore::~CEngineCore()
{
    Shutdown();
}

bool CEngineCore::Init(bool windowed)
{
    const bool created = _make_render_system ? _direct3d.Create(_make_render_system()) : _direct3d.Create();
    if (!created)
        return false;
    if (!_render_device->Init(_direct3d.GetDirect3D(), windowed))
        return false;
    // Input failures are logged and the program runs on without that device.
    InitDirectInput();
    _mouse.SetDevices(&_input_devices);
    _keyboard.SetDevices(&_input_devices);
    _joystick.SetDevices(&_input_devices);
    _alt_enter_seen = _input_state.KeyPressesWithAlt(VK_RETURN);
    _alt_enter_pending = false;
    _frame_count = 0;
    return true;
}

bool CEngineCore::InitDirectInput()
{
    return _input_devices.Init(GetScreenWidth(), GetScreenHeight());
}

IEngineCore::Callback CEngineCore::SetCallback(CCBType type, Callback callback)
{
    const auto found = _callbacks.find(type);
    if (!LOG_ASSERT(found != _callbacks.end()))
        return nullptr;
    return std::exchange(found->second, std::move(callback));
}

void CEngineCore::DispatchCallback(CCBType type)
{
    if (!LOG_ASSERT(_callbacks.find(type) != _callbacks.end()))
        return;
    // Copied: a callback may replace itself while it runs.
    const Callback callback = _callbacks[type];
    if (callback)
        callback();
}

void CEngineCore::ResetLostDevice()
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.Print(LOG_INFO, "*********   Device lost... *************");
    DispatchCallback(CCB_BEFORE_RESET);
    _render_device->Reset();
    DispatchCallback(CCB_AFTER_RESET);
    log.Print(LOG_INFO, "********* Device restored *************");
    log.Print(LOG_INFO, " ");
}

bool CEngineCore::BeginFrame()
{
    // Every frame, drawn or not: the log tells repeats by frames.
    GetLog().MarkFrame();
    const RenderCode level = _render_device->TestCooperativeLevel();
    if (level == RenderCode::DeviceLost)
        return false;
    if (level == RenderCode::DeviceNotReset)
        ResetLostDevice();

    _render_device->Clear();
    if (!Succeeded(_render_device->BeginScene()))
        return false;
    _render_device->GetDevice()->SetVertexFormat(platform::kSpriteVertexFormat);

    _input_devices.Update();
    _mouse.Update();
    _joystick.Update();
    _keyboard.Update();
    // The switch is judged by the order of the key events, not by the keys'
    // states at the frame's edges: Alt let go before Enter went down does not
    // switch, Enter pressed under Alt does even if Alt went up before the frame.
    const uint32_t alt_enter = _input_state.KeyPressesWithAlt(VK_RETURN);
    _alt_enter_pending = alt_enter != _alt_enter_seen;
    _alt_enter_seen = alt_enter;
    _in_frame = true;
    return true;
}

bool CEngineCore::Clear(uint32_t argb)
{
    const uint32_t own = _render_device->GetClearColor();
    _render_device->SetClearColor(argb);
    _render_device->Clear();
    _render_device->SetClearColor(own);
    return true;
}

bool CEngineCore::EndFrame()
{
    _mouse.RenderCursor();
    _render_device->EndScene();
    // Held down, it saves one screenshot per frame, paced by the pause before
    // each. A tap that went down and up within the frame (some desktops send
    // PrintScreen only that way) saves one too.
    if (_keyboard.IsKeyDownNow(VK_SNAPSHOT) || _keyboard.IsKeyPressed(VK_SNAPSHOT))
        TakeScreenshot();

    platform::IRenderDevice* device = _render_device->GetDevice();
    const RenderCode presented = device ? device->Present() : RenderCode::Failed;
    _in_frame = false;

    // The window manager's own switch is followed as Alt+Enter is, between frames.
    if (AltEnterPressed() || (!_switching && _render_device->TakeModeChangedOutside()))
        ToggleFullscreen();
    ++_frame_count;
    return Succeeded(presented);
}

bool CEngineCore::AltEnterPressed()
{
    // Inside a switch the frame it closes must not start another one.
    const bool pressed = std::exchange(_alt_enter_pending, false);
    return pressed && !_switching;
}

void CEngineCore::TakeScreenshot()
{
    platform::IRenderDevice* device = _render_device->GetDevice();
    if (!device)
        return;
    if (_screenshot_delay_ms > 0)
        platform::SleepMs(_screenshot_delay_ms);
    // A run that started without its save folder, or whose folder another
    // took the place of, writes nothing into one.
    if (!_screenshot_folder && _save_dir.KeepsNothing()) {
        _unsaved_screenshot = UnsavedScreenshot::RunKeepsNothing;
        return;
    }
    const std::string folder = _screenshot_folder ? _screenshot_folder() : _save_dir.GetPath();
    const bool saved = SaveScreenshot(*device, folder);
    if (!saved) {
        _unsaved_screenshot = UnsavedScreenshot::Failed;
        if (!_screenshot_failing)
            GetLog().Print(LOG_ERROR, "Error: a screenshot could not be saved into %s!",
                           platform::QuotedName(folder).c_str());
    }
    _screenshot_failing = !saved;
}

void CEngineCore::SetActive(bool active)
{
    if (_sound_keeper) {
        if (active)
            _sound_keeper->Start();
        else
            _sound_keeper->Pause();
    }
    if (active)
        _render_device->SetGamma(_render_device->GetGammaLevel());
    else
        _render_device->RestoreGamma();
}

void CEngineCore::SetWorldTransform(float angle, float x, float y)
{
    _render_device->SetWorldTransform(angle, x, y);
}

bool CEngineCore::ToggleFullscreen()
{
    const bool frame_was_open = _in_frame;
    _switching = true;
    if (frame_was_open)
        EndFrame();
    _switching = false;

    DispatchCallback(CCB_BEFORE_RESET);
    const int result = _render_device->ToggleFullscreen();
    DispatchCallback(CCB_AFTER_RESET);

    if (frame_was_open)
        BeginFrame();
    if (result >= 0)
        DispatchCallback(CCB_MODE_CHANGED);
    // The scene takes the activation again (sound, gamma), as after any focus change.
    _render_device->PostActivate(true);
    return result >= 0;
}

void CEngineCore::InvalidateStaticTexts()
{
    ::InvalidateStaticTexts();
}

void CEngineCore::AttachCursor(IDrawnCursor* cursor)
{
    _mouse.AttachCursor(cursor);
    _joystick.AttachCursor(cursor);
}

void CEngineCore::AddReleaseAtExit(std::function<void()> release)
{
    if (release)
        _exit_releases.push_back(std::move(release));
}

void CEngineCore::Shutdown()
{
    if (_shut_down)
        return;
    _shut_down = true;
    if (_sound_keeper) {
        _sound_keeper->FreeAll();
        _sound_keeper.reset();
    }
    for (auto release = _exit_releases.rbegin(); release != _exit_releases.rend(); ++release)
        (*release)();
    _exit_releases.clear();
    _input_devices.Release();
    // The window goes with the device, before the render system that made both.
    _render_device->Shutdown();
    _render_device = std::make_unique<CRenderDevice>();
    _direct3d.Release();
}
