// The render system: what the engine asks before it has a device (adapters,
// display modes, format checks), the main window, and device creation. One
// implementation per back end: OpenGL over SDL (CreateOpenGLRenderSystem) and
// the recording one for tests (recording_device.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render_device.h"

namespace platform {

// A window rectangle in desktop pixels (right and bottom exclusive).
struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

bool operator==(const WindowRect& a, const WindowRect& b);

enum class WindowEventKind {
    Activated,      // the window gained the keyboard focus
    Deactivated,    // it lost it
    CloseRequested, // the user or the system asked the window to close
    MouseEntered,   // the pointer moved over the client area
    MouseLeft,      // it left it
    Resized,        // the drawable changed size (width, height in pixels)
    // The window manager made the window full screen or took it out of full
    // screen without the program asking (fullscreen: the state it is in now).
    ModeChangedOutside,
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Activated;
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct WindowDesc {
    std::string title;
    WindowRect rect; // the client area when windowed
    bool topmost = false;
};

// The one main window. Full screen is entered and left by the device
// (present parameters); the window's own placement applies when windowed.
class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual std::string GetTitle() const = 0;

    // Client rectangle in desktop pixels when windowed, and whether the window
    // stays above others.
    virtual void SetPlacement(const WindowRect& rect, bool topmost) = 0;
    virtual WindowRect GetPlacement() const = 0;
    virtual bool IsTopmost() const = 0;
    virtual bool IsFullscreen() const = 0;

    // The system pointer over the client area (the engine draws its own).
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool IsCursorVisible() const = 0;

    // Size of the drawable in pixels (the letterbox is computed from it).
    virtual void GetDrawableSize(int* width, int* height) const = 0;

    // Events of this window reach the handler set here.
    void SetEventHandler(std::function<void(const WindowEvent&)> handler) { _handler = std::move(handler); }
    void DeliverEvent(const WindowEvent& event)
    {
        if (_handler)
            _handler(event);
    }

private:
    std::function<void(const WindowEvent&)> _handler;
};

class IRenderSystem {
public:
    virtual ~IRenderSystem() = default;

    virtual uint32_t GetAdapterCount() = 0;
    virtual RenderCode GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* identifier) = 0;
    virtual RenderCode GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    virtual RenderCode EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* mode) = 0;
    virtual RenderCode GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) = 0;
    // Can a device of this type show this back-buffer format on this display format?
    virtual RenderCode CheckDeviceType(uint32_t adapter, DeviceType type, PixelFormat display_format,
                                       PixelFormat back_buffer_format, bool windowed) = 0;
    // Is the depth format usable with this display format, and with this render target?
    virtual RenderCode CheckDepthFormat(uint32_t adapter, DeviceType type, PixelFormat display_format,
                                        DepthFormat depth_format) = 0;
    virtual RenderCode CheckDepthStencilMatch(uint32_t adapter, DeviceType type, PixelFormat display_format,
                                              PixelFormat render_target_format, DepthFormat depth_format) = 0;

    virtual RenderCode CreateMainWindow(const WindowDesc& desc, std::unique_ptr<IMainWindow>* window) = 0;
    // The device draws into `window`, which must outlive it.
    virtual RenderCode CreateDevice(uint32_t adapter, DeviceType type, IMainWindow& window,
                                    const PresentParameters& parameters, std::unique_ptr<IRenderDevice>* device) = 0;

    // Why the last failed call failed, in words, when the back end knows more
    // than its code says (empty otherwise).
    virtual std::string LastErrorText() const { return {}; }
};

// The OpenGL 3.3 back end over SDL2 (gl_render_system.cpp). Initialises SDL's
// video subsystem; null when that fails (`error` says why).
std::unique_ptr<IRenderSystem> CreateOpenGLRenderSystem(std::string* error);

} // namespace platform
