// The OpenGL render system over SDL: adapters are SDL's displays, their modes
// SDL's display modes; windows are SDL windows; devices are OpenGL 3.3 core
// contexts on them (gl_device.h).
#include <SDL.h>

#include "platform/gl_device.h"
#include "platform/gl_programs.h"
#include "platform/render_system.h"
#include "platform/sdl_main_window.h"

namespace platform {

namespace {

PixelFormat FromSdlFormat(Uint32 format)
{
    switch (format) {
    case SDL_PIXELFORMAT_ARGB8888: return PixelFormat::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return PixelFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return PixelFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_RGB24: return PixelFormat::R8G8B8;
    default: break;
    }
    switch (SDL_BITSPERPIXEL(format)) {
    case 32:
    case 24: return SDL_BYTESPERPIXEL(format) == 3 ? PixelFormat::R8G8B8 : PixelFormat::X8R8G8B8;
    case 16: return PixelFormat::R5G6B5;
    case 15: return PixelFormat::X1R5G5B5;
    default: return PixelFormat::Unknown;
    }
}

DisplayMode FromSdlMode(const SDL_DisplayMode& mode)
{
    return {uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate), FromSdlFormat(mode.format)};
}

class CGlRenderSystem : public IRenderSystem {
public:
    ~CGlRenderSystem() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    uint32_t GetAdapterCount() override
    {
        const int count = SDL_GetNumVideoDisplays();
        return count > 0 ? uint32_t(count) : 0;
    }

    RenderCode GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* identifier) override
    {
        if (adapter >= GetAdapterCount() || !identifier)
            return RenderCode::InvalidCall;
        const char* display = SDL_GetDisplayName(int(adapter));
        Probe();
        identifier->description = _renderer.empty() ? std::string(display ? display : "display") : _renderer;
        identifier->driver = std::string("SDL ") + SDL_GetCurrentVideoDriver() + " / OpenGL";
        SDL_version version;
        SDL_GetVersion(&version);
        identifier->driver_version = uint64_t(version.major) << 16 | uint64_t(version.minor) << 8 | version.patch;
        return RenderCode::Ok;
    }

    RenderCode GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) override
    {
        if (adapter >= GetAdapterCount() || !caps)
            return RenderCode::InvalidCall;
        if (type != DeviceType::Hardware)
            return RenderCode::Unsupported; // no reference rasteriser
        if (!Probe())
            return RenderCode::Unsupported;
        *caps = {uint32_t(_max_texture), uint32_t(_max_texture), true};
        return RenderCode::Ok;
    }

    uint32_t GetAdapterModeCount(uint32_t adapter) override
    {
        const int count = SDL_GetNumDisplayModes(int(adapter));
        return count > 0 ? uint32_t(count) : 0;
    }

    RenderCode EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* mode) override
    {
        SDL_DisplayMode sdl_mode;
        if (!mode || SDL_GetDisplayMode(int(adapter), int(index), &sdl_mode) != 0)
            return RenderCode::InvalidCall;
        *mode = FromSdlMode(sdl_mode);
        return RenderCode::Ok;
    }

    RenderCode GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) override
    {
        SDL_DisplayMode sdl_mode;
        if (!mode || SDL_GetDesktopDisplayMode(int(adapter), &sdl_mode) != 0)
            return RenderCode::InvalidCall;
        *mode = FromSdlMode(sdl_mode);
        return RenderCode::Ok;
    }

    // Every back-buffer format is drawn in 32 bits offscreen and presented into
    // whatever the window has, so any of the usual ones is accepted.
    RenderCode CheckDeviceType(uint32_t adapter, DeviceType type, PixelFormat, PixelFormat back_buffer_format,
                               bool) override
    {
        if (adapter >= GetAdapterCount() || type != DeviceType::Hardware)
            return RenderCode::Unsupported;
        const bool usual = back_buffer_format == PixelFormat::X8R8G8B8 ||
                           back_buffer_format == PixelFormat::A8R8G8B8 ||
                           back_buffer_format == PixelFormat::R5G6B5 || back_buffer_format == PixelFormat::X1R5G5B5;
        return usual ? RenderCode::Ok : RenderCode::Unsupported;
    }

    // No depth buffer is ever drawn into; any format is as good as another.
    RenderCode CheckDepthFormat(uint32_t adapter, DeviceType type, PixelFormat, DepthFormat) override
    {
        return adapter < GetAdapterCount() && type == DeviceType::Hardware ? RenderCode::Ok : RenderCode::Unsupported;
    }

    RenderCode CheckDepthStencilMatch(uint32_t adapter, DeviceType type, PixelFormat, PixelFormat,
                                      DepthFormat depth_format) override
    {
        return CheckDepthFormat(adapter, type, PixelFormat::Unknown, depth_format);
    }

    RenderCode CreateMainWindow(const WindowDesc& desc, std::unique_ptr<IMainWindow>* window) override
    {
        if (!window)
            return RenderCode::InvalidCall;
        SetCoreContextAttributes();
        auto made = CSdlMainWindow::Create(desc, &_error);
        if (!made)
            return RenderCode::Failed;
        *window = std::move(made);
        return RenderCode::Ok;
    }

    RenderCode CreateDevice(uint32_t adapter, DeviceType type, IMainWindow& window,
                            const PresentParameters& parameters, std::unique_ptr<IRenderDevice>* device) override
    {
        if (!device || adapter >= GetAdapterCount() || type != DeviceType::Hardware)
            return RenderCode::InvalidCall;
        auto* sdl_window = dynamic_cast<CSdlMainWindow*>(&window);
        if (!sdl_window) {
            _error = "the window was not made by this render system";
            return RenderCode::InvalidCall;
        }
        auto made = CGlDevice::Create(*sdl_window, parameters, &_error);
        if (!made)
            return RenderCode::Failed;
        *device = std::move(made);
        return RenderCode::Ok;
    }

    std::string LastErrorText() const override { return _error; }

private:
    // What only a context can tell (renderer name, texture size limit) is asked
    // once of a hidden window's context, before any device exists.
    bool Probe()
    {
        if (_probed)
            return _max_texture > 0;
        _probed = true;
        // A device may already be drawing: its context is made current again after.
        SDL_Window* current_window = SDL_GL_GetCurrentWindow();
        SDL_GLContext current_context = SDL_GL_GetCurrentContext();
        SetCoreContextAttributes();
        if (auto window = CSdlMainWindow::Create({"probe", {0, 0, 64, 64}, false}, &_error)) {
            if (auto device = CGlDevice::Create(*window, {64, 64}, &_error)) {
                _renderer = device->RendererText();
                _max_texture = device->MaxTextureSize();
            }
        }
        SDL_GL_MakeCurrent(current_window, current_context);
        return _max_texture > 0;
    }

    std::string _error;
    bool _probed = false;
    std::string _renderer;
    int _max_texture = 0;
};

} // namespace

std::unique_ptr<IRenderSystem> CreateOpenGLRenderSystem(std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    // The OpenGL driver stays loaded for the rest of the process: SDL would
    // otherwise load and unload it with every window, which is slow and leaves
    // the driver's own allocations without a module to name them by.
    static const bool driver_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driver_loaded;
    return std::make_unique<CGlRenderSystem>();
}

} // namespace platform
