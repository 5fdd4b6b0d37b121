// The engine core: the one object through which the program reaches the
// platform. It owns the render system and the render device with the main
// window, the input devices with the mouse, keyboard and joystick controllers,
// and the sound keeper; it begins and ends every frame, survives a lost
// device, switches between window and full screen with callbacks around the
// switch, and counts frames and draw calls. Callers see it through
// IEngineCore, reached through g_EngineCore.
//
// Frame contract of every loop: BeginFrame (false: draw nothing and do not
// call EndFrame; it updates all input first, so input states are per frame),
// Clear, drawing, EndFrame (cursor, PrintScreen screenshot, present,
// Alt+Enter switch, frame count).
//
// Later layers plug in without changes here: the drawn cursor through
// AttachCursor (engine/drawn_cursor.h), static texts through the registry of
// engine/static_text_registry.h, and owners of device resources (the texture
// cache) through AddReleaseAtExit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d_device.h"
#include "engine/direct_input.h"
#include "engine/input_devices.h"
#include "engine/singleton.h"

class CSaveDir;
class IDrawnCursor;
class ISoundKeeper;

namespace platform {
class CEventPump;
class CInputState;
} // namespace platform

// A PrintScreen press that saved no picture, and why: the run keeps nothing
// in its save folder (the start said so), or the picture could not be
// written (a full disk, a folder taken away).
enum class UnsavedScreenshot { None, RunKeepsNothing, Failed };

class IEngineCore {
public:
    // The kinds of engine callbacks.
    enum CCBType {
        CCB_BEFORE_RESET = 0, // before a reset after loss, and before a window/full-screen switch
        CCB_AFTER_RESET = 1,  // after that reset or switch
        CCB_MODE_CHANGED = 2, // after a window/full-screen switch that succeeded
    };
    // Runs on the main thread inside BeginFrame or ToggleFullscreen.
    using Callback = std::function<void()>;

    virtual ~IEngineCore() = default;

    virtual bool Init(bool windowed) = 0;
    // Stores the callback of a kind (an empty one clears it); the previous one.
    virtual Callback SetCallback(CCBType type, Callback callback) = 0;
    virtual bool BeginFrame() = 0;
    // Clears the screen with the colour; BeginFrame's own colour stays.
    virtual bool Clear(uint32_t argb) = 0;
    // True when the frame was presented.
    virtual bool EndFrame() = 0;
    // Window activation: sound and gamma follow it.
    virtual void SetActive(bool active) = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual void SetGamma(int level) = 0;
    virtual void SetWorldTransform(float angle, float x, float y) = 0;
    // The main window (null before Init).
    virtual platform::IMainWindow* GetHWND() = 0;
    // True when the switch succeeded.
    virtual bool ToggleFullscreen() = 0;
    virtual bool IsFullscreen() = 0;
    virtual CDirect3D* GetDirect3D() = 0;
    virtual CRenderDevice* GetRenderDevice() = 0;
    virtual ISoundKeeper* GetSoundKeeper() = 0;
    virtual IMouseController* GetMouse() = 0;
    virtual IKeyboardController* GetKeyboard() = 0;
    virtual IJoystickController* GetJoystick() = 0;
    // Frames ended since Init, presented or not.
    virtual int GetFrameCount() = 0;
    // The last PrintScreen press since the previous call that saved no
    // picture (None when every one did, or there was none): the scene on
    // screen tells the player, since nothing else shows it.
    virtual UnsavedScreenshot TakeUnsavedScreenshot() { return UnsavedScreenshot::None; }
    // The draw counter: the game resets it at the start of each frame, renderers add their draw calls.
    virtual void ResetDrawCount() { _draw_count = 0; }
    virtual void AddDrawCount(int count) { _draw_count += count; }
    virtual int GetDrawCount() { return _draw_count; }
    // Marks every live static text for printing again (after a language change).
    virtual void InvalidateStaticTexts() = 0;

protected:
    int _draw_count = 0;
};

// The program's engine core; the entry point sets it before anything uses it.
extern IEngineCore* g_EngineCore;

class CEngineCore final : public IEngineCore, public UTILS::Singleton<CEngineCore> {
public:
    // What the core is built on. Empty members take the program's own: the
    // OpenGL render system, the sound keeper of the audio library, the process's
    // input state and event pump, the save folder, a pause of 100 ms before
    // each screenshot (which paces screenshots while PrintScreen is held).
    struct Services {
        std::function<std::unique_ptr<platform::IRenderSystem>()> make_render_system;
        std::unique_ptr<ISoundKeeper> sound_keeper;
        platform::CInputState* input_state = nullptr;
        platform::CEventPump* event_pump = nullptr;
        std::function<std::string()> screenshot_folder;
        // The save folder the screenshots go into when no folder is given
        // above; it may keep nothing of the run (CSaveDir::KeepsNothing).
        const CSaveDir* save_dir = nullptr;
        uint32_t screenshot_delay_ms = 100;
    };

    CEngineCore();
    explicit CEngineCore(Services services);
    // Shutdown.
    ~CEngineCore() override;

    bool Init(bool windowed) override;
    Callback SetCallback(CCBType type, Callback callback) override;
    bool BeginFrame() override;
    bool Clear(uint32_t argb) override;
    bool EndFrame() override;
    void SetActive(bool active) override;
    int GetScreenWidth() override { return _render_device->GetWidth(); }
    int GetScreenHeight() override { return _render_device->GetHeight(); }
    void SetGamma(int level) override { _render_device->SetGamma(level); }
    void SetWorldTransform(float angle, float x, float y) override;
    platform::IMainWindow* GetHWND() override { return _render_device->GetWindow(); }
    bool ToggleFullscreen() override;
    bool IsFullscreen() override { return _render_device->IsFullscreen(); }
    CDirect3D* GetDirect3D() override { return &_direct3d; }
    CRenderDevice* GetRenderDevice() override { return _render_device.get(); }
    ISoundKeeper* GetSoundKeeper() override { return _sound_keeper.get(); }
    IMouseController* GetMouse() override { return &_mouse; }
    IKeyboardController* GetKeyboard() override { return &_keyboard; }
    IJoystickController* GetJoystick() override { return &_joystick; }
    int GetFrameCount() override { return _frame_count; }
    UnsavedScreenshot TakeUnsavedScreenshot() override { return std::exchange(_unsaved_screenshot, {}); }
    void InvalidateStaticTexts() override;

    // The cursor drawn at the end of every frame, which also answers the
    // mouse's and the joystick's positions (null detaches it).
    void AttachCursor(IDrawnCursor* cursor);
    // Releases device resources at shutdown, after the sound and before the
    // device and the window system go; releases run in reverse order of adding.
    void AddReleaseAtExit(std::function<void()> release);
    // Tears down in this order: sound keeper (all sounds freed first), the
    // releases added above, input devices, render device and window, render
    // system. Runs once; the destructor calls it.
    void Shutdown();

    // BeginFrame succeeded and EndFrame has not run yet.
    bool IsInFrame() const { return _in_frame; }

private:
    bool InitDirectInput();
    void DispatchCallback(CCBType type);
    void ResetLostDevice();
    void TakeScreenshot();
    // Enter went down while Alt was down, since the previous drawn frame.
    bool AltEnterPressed();

    std::map<CCBType, Callback> _callbacks;
    CDirect3D _direct3d;
    std::unique_ptr<CRenderDevice> _render_device;
    CDInputDevices _input_devices;
    CMouse _mouse;
    CKeyboard _keyboard;
    CJoystick _joystick;
    platform::CInputState& _input_state;
    // Alt+Enter presses counted by the input state: those seen by the previous
    // frame, and whether the current frame saw a new one.
    uint32_t _alt_enter_seen = 0;
    bool _alt_enter_pending = false;
    bool _in_frame = false;
    int _frame_count = 0;
    std::unique_ptr<ISoundKeeper> _sound_keeper;

    std::function<std::unique_ptr<platform::IRenderSystem>()> _make_render_system;
    std::function<std::string()> _screenshot_folder;
    const CSaveDir& _save_dir;
    UnsavedScreenshot _unsaved_screenshot = UnsavedScreenshot::None;
    // Failures in a row are logged once: a held key tries again every frame.
    bool _screenshot_failing = false;
    uint32_t _screenshot_delay_ms = 100;
    std::vector<std::function<void()>> _exit_releases;
    bool _switching = false;
    bool _shut_down = false;
};
