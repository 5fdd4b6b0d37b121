// The render device and main window; see d3d_device.h.
#include "engine/d3d_device.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/log_file.h"

using platform::RenderCode;
using platform::RenderState;
using platform::Succeeded;
using platform::TextureStageState;

bool g_DeviceWasReset = false;
bool g_AppActive = false;

// Called by AfterReset after every successful reset.
void OnDeviceReset()
{
    g_DeviceWasReset = true;
}

namespace {

constexpr const char* kWindowTitle = "Vantrel 3";
// Pi over 180, to convert the degree angles that SetWorldTransform takes.
constexpr float kDegreesToRadians = 0.017453292f;

// Diffuse, specular and ambient are grey at the given intensity with zero alpha. The vector is a
// position for a point light and a direction for any other type.
platform::Light MakeLight(platform::LightType type, float diffuse, float specular, float ambient,
                          D3DXVECTOR3 position_or_direction, float range, float attenuation0)
{
    platform::Light light;
    light.type = type;
    light.diffuse = {diffuse, diffuse, diffuse, 0};
    light.specular = {specular, specular, specular, 0};
    light.ambient = {ambient, ambient, ambient, 0};
    if (type == platform::LightType::Point)
        light.position = position_or_direction;
    else
        light.direction = position_or_direction;
    light.range = range;
    light.attenuation0 = attenuation0;
    return light;
}

} // namespace

// The render system's own error text is logged when it gives one; the overload below then logs and
// refuses a null system.
bool CDirect3D::Create()
{
    std::string error;
    auto system = platform::CreateOpenGLRenderSystem(&error);
    if (!system && !error.empty())
        GetLog().Print(LOG_ERROR, "Error: %s", error.c_str());
    return Create(std::move(system));
}

// Takes ownership; adapter information is logged only when a system was given.
bool CDirect3D::Create(std::unique_ptr<platform::IRenderSystem> system)
{
    _system = std::move(system);
    if (!_system) {
        GetLog().Print(LOG_ERROR, "Error: Failed to create Direct3D!");
        return false;
    }
    LogAdapterInfo();
    return true;
}

void CDirect3D::LogAdapterInfo()
{
    CLogFile& log = GetLog();
    log.PrintBold(LOG_TITLE, "D3D Info");
    platform::AdapterIdentifier identifier;
    // Queries adapter 0 only; the driver version is shown as its low 32 bits in hex.
    if (Succeeded(_system->GetAdapterIdentifier(0, &identifier))) {
        log.Print(LOG_TITLE, "Video Adapter : %s", identifier.description.c_str());
        log.Print(LOG_TITLE, "Driver : %s", identifier.driver.c_str());
        log.Print(LOG_TITLE, "Version : %x", unsigned(identifier.driver_version & 0xFFFFFFFFu));
    }
    platform::DeviceCaps caps;
    if (Succeeded(_system->GetDeviceCaps(0, platform::DeviceType::Hardware, &caps)))
        log.Print(LOG_TITLE, "Max Texture Width = %i, Height = %i", int(caps.max_texture_width),
                  int(caps.max_texture_height));
    log.Print(LOG_TITLE, " ");
}

bool CDirect3D::CheckDepthFormat(platform::PixelFormat adapter_format, platform::DepthFormat depth_format) const
{
    const auto type = platform::DeviceType::Reference;
    // Asks adapter 0's reference device about both the depth format and its match with the display
    // format; false without a system.
    return _system && Succeeded(_system->CheckDepthFormat(0, type, adapter_format, depth_format)) &&
           Succeeded(_system->CheckDepthStencilMatch(0, type, adapter_format, adapter_format, depth_format));
}

CRenderDevice::CRenderDevice()
{
    // Identity matrices and an identity ramp hold until Init reads the device's ramp.
    D3DXMatrixIdentity(&_world);
    D3DXMatrixIdentity(&_view);
    D3DXMatrixIdentity(&_projection);
    _saved_ramp = platform::IdentityGammaRamp();
}

CRenderDevice::~CRenderDevice()
{
    Shutdown();
}

bool CRenderDevice::Init(platform::IRenderSystem* d3d, bool windowed)
{
    // Any previous device is dropped first, so a failed Init leaves none.
    _device.reset();
    _d3d = d3d;
    _windowed = windowed;
    if (!_d3d) {
        GetLog().Print(LOG_ERROR, "Error: Failed to create Direct3D!");
        return false;
    }
    // Both parameter sets are built before the window, because building them enumerates the video
    // modes whose width and height CreateMainWindow uses.
    BuildPresentParams(_windowed_params, false);
    BuildPresentParams(_fullscreen_params, true);

    if (!CreateMainWindow()) {
        GetLog().Print(LOG_ERROR, "Error: Failed to initialize main window!");
        return false;
    }
    _window->Show();

    GetLog().Print(LOG_INFO, "D3DDevice initialization.");
    // The device is made with the current mode's parameters; on failure the window stays created
    // and shown.
    const RenderCode code = _d3d->CreateDevice(uint32_t(_video_modes.GetAdapter()), _video_modes.GetDeviceType(),
                                               *_window, CurrentParams(), &_device);
    if (!Succeeded(code)) {
        GetLog().Print(LOG_ERROR, "Error %X: CreateDevice error", platform::CodeValue(code));
        if (const std::string reason = _d3d->LastErrorText(); !reason.empty())
            GetLog().Print(LOG_ERROR, "Error: %s", reason.c_str());
        _device.reset();
        return false;
    }

    // Read before RestoreStates applies gamma level 0, so Shutdown and RestoreGamma give back the
    // ramp that was in place before the engine changed it.
    _device->GetGammaRamp(&_saved_ramp);
    _gamma_level = 0;
    RestoreStates();

    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_TITLE, "D3DDevice Info");
    // Shifting the byte count right by 20 gives whole megabytes.
    log.Print(LOG_TITLE, "Available Texture Memory : %i Mb", int(_device->GetAvailableTextureMem() >> 20));
    log.PrintRule();
    return true;
}

void CRenderDevice::Shutdown()
{
    // The saved ramp goes back and the texture is unbound while the device still exists. Each step
    // is guarded, so this also runs after a failed Init.
    if (_device) {
        _device->SetGammaRamp(_saved_ramp);
        _device->SetTexture(0, nullptr);
        _device.reset();
    }
    _video_modes.Clear();
    if (_window)
        _window->Hide();
}

void CRenderDevice::BuildPresentParams(platform::PresentParameters& parameters, bool fullscreen)
{
    // Enumerates and picks defaults again on every call, so the windowed set that TryReset
    // rebuilds sees the current desktop.
    _video_modes.Enumerate(_d3d);
    _video_modes.ChooseDefaults();
    parameters = {};
    parameters.back_buffer_width = uint32_t(_video_modes.GetWidth());
    parameters.back_buffer_height = uint32_t(_video_modes.GetHeight());
    // A window takes the desktop's format and refresh rate 0; full screen takes the chosen format
    // and refresh rate.
    parameters.back_buffer_format =
        fullscreen ? _video_modes.GetFullscreenFormat() : _video_modes.GetDesktopMode().format;
    parameters.back_buffer_count = uint32_t(_video_modes.GetBackBufferCount());
    parameters.windowed = !fullscreen;
    parameters.enable_auto_depth_stencil = true;
    parameters.auto_depth_stencil_format = platform::DepthFormat::D16;
    parameters.refresh_rate = fullscreen ? uint32_t(_video_modes.GetRefreshRate()) : 0;
    parameters.vsync = true;
}

bool CRenderDevice::CreateMainWindow()
{
    const int width = _video_modes.GetWidth(), height = _video_modes.GetHeight();
    _fullscreen_rect = {0, 0, width, height};
    // The client area in the middle of the primary screen. The window system
    // adds the frame around it.
    const platform::DisplayMode& desktop = _video_modes.GetDesktopMode();
    // A 1920x1080 desktop with an 800x600 client gives left 560 and top 240, so the rect runs from
    // 560,240 to 1360,840. A desktop smaller than the client gives negative values.
    const int left = (int(desktop.width) - width) / 2, top = (int(desktop.height) - height) / 2;
    _windowed_rect = {left, top, left + width, top + height};

    const platform::WindowDesc desc{kWindowTitle, _windowed ? _windowed_rect : _fullscreen_rect, !_windowed};
    _window.reset();
    if (!Succeeded(_d3d->CreateMainWindow(desc, &_window)) || !_window)
        return false;
    // The handler calls back into this object for every window event.
    _window->SetEventHandler([this](const platform::WindowEvent& event) { HandleWindowEvent(event); });
    return true;
}

void CRenderDevice::ApplyWindowStyle()
{
    // Called only after a successful switch, when _window exists.
    if (_windowed)
        _window->SetPlacement(_windowed_rect, false);
    else
        _window->SetPlacement(_fullscreen_rect, true);
}

RenderCode CRenderDevice::TryReset()
{
    RenderCode code = _device->Reset(CurrentParams());
    // A full-screen failure is returned as is; only a windowed one is retried.
    if (Succeeded(code) || !_windowed)
        return code;
    // The desktop's format may have changed under a window: ask again.
    BuildPresentParams(_windowed_params, false);
    return _device->Reset(_windowed_params);
}

void CRenderDevice::AfterReset()
{
    // Gamma and the default states are set anew, then the flag tells sprite batches to bind the
    // index buffer again.
    RestoreStates();
    OnDeviceReset();
}

bool CRenderDevice::Reset()
{
    // False only without a device; a failed reset throws instead of returning.
    if (!_device)
        return false;
    const RenderCode code = TryReset();
    if (!Succeeded(code)) {
        GetLog().Print(LOG_ERROR, "Error: Failed to reset! Error code: 0x%X", platform::CodeValue(code));
        throw std::runtime_error("Failed to reset D3DDevice");
    }
    AfterReset();
    return true;
}

int CRenderDevice::ToggleFullscreen()
{
    if (!_device)
        return -1;
    _windowed = !_windowed;
    // What the window manager said before this switch is older than it.
    _outside_fullscreen.reset();
    GetLog().Print(LOG_INFO, "Toggling to %s mode...", _windowed ? "windowed" : "fullscreen");
    // Texture, indices and vertex stream are unbound before the reset.
    _device->SetTexture(0, nullptr);
    _device->SetIndices(nullptr, 0);
    _device->SetStreamSource(0, nullptr, sizeof(platform::SpriteVertex));

    const RenderCode code = TryReset();
    if (Succeeded(code)) {
        AfterReset();
        ApplyWindowStyle();
        return 0;
    }
    GetLog().Print(LOG_ERROR, "Error: Failed to reset! Error code: 0x%X", platform::CodeValue(code));
    // The switch failed: go back to the mode the device had, so the caller and
    // the settings keep seeing the truth.
    _windowed = !_windowed;
    // Only a failure of this second reset throws, and the window's placement is left as it was.
    if (!Succeeded(TryReset()))
        throw std::runtime_error("Failed to reset D3DDevice");
    AfterReset();
    return -1;
}

RenderCode CRenderDevice::BeginScene()
{
    // Each of these wrappers gives Failed when there is no device.
    return _device ? _device->BeginScene() : RenderCode::Failed;
}

RenderCode CRenderDevice::EndScene()
{
    return _device ? _device->EndScene() : RenderCode::Failed;
}

RenderCode CRenderDevice::TestCooperativeLevel()
{
    return _device ? _device->TestCooperativeLevel() : RenderCode::Failed;
}

RenderCode CRenderDevice::Present()
{
    return _device ? _device->Present() : RenderCode::Failed;
}

RenderCode CRenderDevice::Clear()
{
    return _device ? _device->Clear(_clear_color) : RenderCode::Failed;
}

void CRenderDevice::SetBlendMode(int mode)
{
    if (!_device || (mode != 0 && mode != 1))
        return;
    // Blending is enabled for both modes; only the two factors differ.
    _device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    _device->SetRenderState(RenderState::SrcBlend, mode == 0 ? platform::BlendSrcAlpha : platform::BlendSrcColor);
    _device->SetRenderState(RenderState::DestBlend, mode == 0 ? platform::BlendInvSrcAlpha : platform::BlendOne);
}

void CRenderDevice::EnableFiltering(bool on)
{
    if (!_device)
        return;
    const uint32_t filter = on ? platform::FilterLinear : platform::FilterNone;
    // Applies to stage 0 only, with the same filter for mip, magnification and minification.
    for (auto state : {TextureStageState::MipFilter, TextureStageState::MagFilter, TextureStageState::MinFilter})
        _device->SetTextureStageState(0, state, filter);
}

void CRenderDevice::SetWorldTransform(float angle, float x, float y)
{
    D3DXMATRIX translation, rotation;
    D3DXMatrixTranslation(&translation, x, y, 0);
    D3DXMatrixRotationZ(&rotation, angle * kDegreesToRadians);
    // With row-vector matrices this translates first and then rotates about the origin; an angle
    // of 90 turns by pi/2. _world is replaced outright, dropping the translation SetDefaultStates
    // sets, and is updated even without a device.
    D3DXMatrixMultiply(&_world, &translation, &rotation);
    if (_device)
        _device->SetTransform(platform::TransformKind::World, _world);
}

void CRenderDevice::SetGamma(int level)
{
    if (!_device)
        return;
    platform::GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // Computed in 64 bits so a large level cannot overflow. Level 0 gives i * 256, from 0 to
        // 65280. Level 20 gives (200 + i) * 256, which reaches 65536 at i = 56 and is clamped to
        // 0xFFFF from there. Level -10 clamps the first 100 entries to 0.
        const int64_t value = (10 * int64_t(level) + i) * 256;
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(std::clamp<int64_t>(value, 0, 0xFFFF));
    }
    _device->SetGammaRamp(ramp);
    // The level is stored only when a device took the ramp; RestoreStates applies it again after a
    // reset.
    _gamma_level = level;
}

void CRenderDevice::RestoreGamma()
{
    // The stored level is left unchanged, so a later RestoreStates applies it again.
    if (_device)
        _device->SetGammaRamp(_saved_ramp);
}

void CRenderDevice::SetDefaultStates()
{
    if (!_device)
        return;
    // Maps screen pixels to the centred orthographic view: pixel (0,0) becomes (-400,-300) in the
    // world, the view's y flip makes it (-400,300), and the 800x600 projection puts that at the
    // top left.
    D3DXMatrixTranslation(&_world, -400, -300, 0);
    D3DXMatrixScaling(&_view, 1, -1, 1);
    D3DXMatrixOrthoLH(&_projection, 800, 600, 1.0f, -1.0f);
    _device->SetTransform(platform::TransformKind::World, _world);
    _device->SetTransform(platform::TransformKind::View, _view);
    _device->SetTransform(platform::TransformKind::Projection, _projection);
    _device->SetRenderState(RenderState::ZEnable, 0);
    _device->SetRenderState(RenderState::Lighting, 0);
    _device->SetRenderState(RenderState::Clipping, 0);
    _device->SetTextureStageState(0, TextureStageState::AddressU, platform::AddressClamp);
    _device->SetTextureStageState(0, TextureStageState::AddressV, platform::AddressClamp);
    // The lights are set even though lighting was just turned off.
    SetupLights();
    _device->SetRenderState(RenderState::Ambient, 0x55555555);
    EnableFiltering(true);
    // Alpha is the texture's alpha times the vertex colour's alpha.
    _device->SetTextureStageState(0, TextureStageState::AlphaArg1, platform::ArgTexture);
    _device->SetTextureStageState(0, TextureStageState::AlphaArg2, platform::ArgDiffuse);
    _device->SetTextureStageState(0, TextureStageState::AlphaOp, platform::OpModulate);
    SetBlendMode(0);
}

void CRenderDevice::SetupLights()
{
    if (!_device)
        return;
    using platform::LightType;
    _lights[0] = MakeLight(LightType::Point, 1, 1, 1, {200, 0, -700}, 1000, 1);
    _lights[1] = MakeLight(LightType::Directional, 1, 1, 0, {0, 0, 0.5f}, 0, 0);
    _lights[2] = MakeLight(LightType::Directional, 0.1f, 0.1f, 0, {-3, -1, 1}, 0, 0);
    // Only the light at index 1, the directional one along +z, is switched on.
    const bool enabled[3] = {false, true, false};
    for (uint32_t i = 0; i < 3; ++i) {
        _device->SetLight(i, _lights[i]);
        _device->LightEnable(i, enabled[i]);
    }
}

void CRenderDevice::RestoreStates()
{
    // Gamma is applied first, from the stored level, then the default states.
    SetGamma(_gamma_level);
    SetDefaultStates();
}

void CRenderDevice::HandleWindowEvent(const platform::WindowEvent& event)
{
    switch (event.kind) {
    case platform::WindowEventKind::Activated: PostActivate(true); break;
    case platform::WindowEventKind::Deactivated: PostActivate(false); break;
    // Recorded for TakeModeChangedOutside; a later report overwrites one not yet taken.
    case platform::WindowEventKind::ModeChangedOutside: _outside_fullscreen = event.fullscreen; break;
    default: break; // closing reaches the message loops through the event pump
    }
}

bool CRenderDevice::TakeModeChangedOutside()
{
    // Taking clears the record, so each report gives true at most once, and only when it names the
    // mode the device is not in.
    const std::optional<bool> fullscreen = std::exchange(_outside_fullscreen, std::nullopt);
    return fullscreen && *fullscreen != IsFullscreen();
}

void CRenderDevice::PostActivate(bool active)
{
    // Set before the handler runs, so the handler sees the new state.
    g_AppActive = active;
    // The engine draws its own pointer over the active window.
    if (_window)
        _window->SetCursorVisible(!active);
    if (_on_activate)
        _on_activate(active);
}
