// The engine's render device and main window over the drawing layer: the one
// window ("Vantrel 3", an 800x600 client, windowed or full screen), the one
// device with the fixed 2D rendering model (800x600 logical screen, origin top
// left, y down, no depth test, no lighting, alpha blending), gamma from a
// brightness level, reset after a lost device, and the switch between window
// and full screen. CDirect3D holds the render system the device is made from.
// Leans on the drawing layer (platform/render_system.h), the video-mode choice
// and the log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/video_modes.h"
#include "platform/render_system.h"

// Set after every successful reset; while set, every sprite batch binds the
// shared index buffer before it draws, and the next creation or growth of that
// buffer clears it.
extern bool g_DeviceWasReset;
// The activation state last seen by the main window.
extern bool g_AppActive;

// The private activation message the window reports to the current scene when
// it gains (non-zero) or loses the focus.
constexpr uint32_t WM_APP_ACTIVATE = 0x1634;

// Sets g_DeviceWasReset.
void OnDeviceReset();

class CDirect3D {
public:
    // Makes the OpenGL render system; logs "Error: Failed to create Direct3D!"
    // and gives false when it cannot be made.
    bool Create();
    // Takes the given render system instead (tests give the recording one).
    bool Create(std::unique_ptr<platform::IRenderSystem> system);
    // Logs the adapter's description, driver, version and texture size limit.
    void LogAdapterInfo();
    void Release() { _system.reset(); }
    platform::IRenderSystem* GetDirect3D() const { return _system.get(); }
    // Whether the reference device takes the depth format with this display format.
    bool CheckDepthFormat(platform::PixelFormat adapter_format, platform::DepthFormat depth_format) const;

private:
    std::unique_ptr<platform::IRenderSystem> _system;
};

class CRenderDevice {
public:
    CRenderDevice();
    ~CRenderDevice();
    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;

    // Makes the main window and the device; false (logged) on failure.
    bool Init(platform::IRenderSystem* d3d, bool windowed);
    // Gives the desktop ramp back, releases the device and hides the window.
    void Shutdown();
    // Resets the device with the present parameters of the current mode and
    // sets the states again. Throws std::runtime_error("Failed to reset
    // D3DDevice") when even the retry fails.
    bool Reset();
    // Switches between window and full screen: 0 on success; -1 when the switch
    // failed, in which case the previous mode and flag are kept.
    int ToggleFullscreen();
    bool IsFullscreen() const { return !_windowed; }
    bool IsWindowed() const { return _windowed; }
    // True once, when the window manager put the window into the other mode
    // by itself since the last call: the engine then switches as Alt+Enter
    // does, so that a full screen made by the manager is the game's full
    // screen (scaled picture, the settings' flag, Alt+Enter leaving it).
    bool TakeModeChangedOutside();
    int GetWidth() const { return _video_modes.GetWidth(); }
    int GetHeight() const { return _video_modes.GetHeight(); }
    platform::IRenderDevice* GetDevice() const { return _device.get(); }
    platform::IMainWindow* GetWindow() const { return _window.get(); }
    const CVideoEnums& GetVideoModes() const { return _video_modes; }

    platform::RenderCode BeginScene();
    platform::RenderCode EndScene();
    platform::RenderCode TestCooperativeLevel();
    // Shows the frame (whole screen); Failed without a device.
    platform::RenderCode Present();
    // Clears the whole screen with the clear colour.
    platform::RenderCode Clear();
    void SetClearColor(uint32_t argb) { _clear_color = argb; }
    uint32_t GetClearColor() const { return _clear_color; }

    // 0: alpha blending (source alpha, inverse source alpha); 1: additive
    // (source colour, one); any other value changes nothing.
    void SetBlendMode(int mode);
    void EnableFiltering(bool on);
    // World = translation (x, y) then rotation about z by the angle in degrees.
    void SetWorldTransform(float angle, float x, float y);
    // Ramp entry i = (10 * level + i) * 256, kept within 0..0xFFFF.
    void SetGamma(int level);
    int GetGammaLevel() const { return _gamma_level; }
    // Gives back the ramp found when the device was made.
    void RestoreGamma();
    void SetDefaultStates();
    void SetupLights();
    void RestoreStates();

    // The window procedure: activation, pointer and close events of the main
    // window. Activation updates g_AppActive, hides the system pointer over the
    // active window and is passed to the activation handler (the message loops
    // hand it to the current scene).
    void HandleWindowEvent(const platform::WindowEvent& event);
    void SetActivationHandler(std::function<void(bool active)> handler) { _on_activate = std::move(handler); }
    // Reports activation as the window does (the engine re-activates the scene
    // after a mode switch this way).
    void PostActivate(bool active);

    const D3DXMATRIX& GetWorld() const { return _world; }
    const D3DXMATRIX& GetView() const { return _view; }
    const D3DXMATRIX& GetProjection() const { return _projection; }
    const platform::PresentParameters& GetPresentParams(bool fullscreen) const
    {
        return fullscreen ? _fullscreen_params : _windowed_params;
    }

private:
    bool CreateMainWindow();
    void ApplyWindowStyle();
    void BuildPresentParams(platform::PresentParameters& parameters, bool fullscreen);
    const platform::PresentParameters& CurrentParams() const { return GetPresentParams(!_windowed); }
    // Resets with the current mode's parameters, retrying once with rebuilt
    // windowed parameters; the code of the last attempt.
    platform::RenderCode TryReset();
    void AfterReset();

    platform::IRenderSystem* _d3d = nullptr;
    platform::PresentParameters _fullscreen_params;
    platform::PresentParameters _windowed_params;
    std::unique_ptr<platform::IMainWindow> _window;
    std::unique_ptr<platform::IRenderDevice> _device;
    platform::Light _lights[3];
    CVideoEnums _video_modes;
    bool _windowed = true;
    platform::WindowRect _windowed_rect;
    platform::WindowRect _fullscreen_rect;
    D3DXMATRIX _world, _view, _projection;
    uint32_t _clear_color = 0xFF000000;
    platform::GammaRamp _saved_ramp;
    int _gamma_level = 0;
    std::function<void(bool)> _on_activate;
    // The mode the window manager put the window in last, until taken.
    std::optional<bool> _outside_fullscreen;
};
