// The OpenGL device and its window on a real X server of the test's own
// (Xvfb, skipped where it is not installed), with another client of that
// server doing to the window what a window manager does: the picture follows
// the window's size from the server's notes of each change, without asking
// the server for the size every frame, and a window without the focus (whose
// program draws no frames then) shows its last picture again, fitted, after
// it was resized.
#include "platform/gl_device.h"

#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/event_pump.h"
#include "platform/render_system.h"
#include "platform/sdl_main_window.h"
#include "support/own_x_server.h"
#include "support/test_support.h"

namespace {

// How often the program's own code asked the server for a window's
// geometry, either way Xlib offers, on the window's connection. The video
// library and the drawing library ask on their own account (Mesa's software
// renderer each time it draws), which is not counted: only calls from the
// test program itself, where the program's code is linked.
Display* g_counted_display = nullptr;
int g_geometry_asked = 0;

bool CalledByTheProgram(const void* caller)
{
    Dl_info own{}, theirs{};
    return dladdr(reinterpret_cast<const void*>(&CalledByTheProgram), &own) && dladdr(caller, &theirs) &&
           own.dli_fbase == theirs.dli_fbase;
}

void CountGeometryAsked(Display* display, const void* caller)
{
    if (display == g_counted_display && CalledByTheProgram(caller))
        ++g_geometry_asked;
}

template <typename Function>
Function NextDefinition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" Status XGetWindowAttributes(Display* display, Window window, XWindowAttributes* attributes)
{
    static const auto real =
        NextDefinition<Status (*)(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
    CountGeometryAsked(display, __builtin_return_address(0));
    return real(display, window, attributes);
}

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    static const auto real =
        NextDefinition<Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                  unsigned*)>("XGetGeometry");
    CountGeometryAsked(display, __builtin_return_address(0));
    return real(display, drawable, root, x, y, width, height, border, depth);
}

namespace {

using namespace platform;

// Generous for a loaded machine and the sanitizer build.
constexpr auto kPatience = std::chrono::seconds(20);

using test_support::OwnXServer;

using Rgb = std::array<int, 3>;

class GlDeviceOnX11 : public testing::Test {
protected:
    void SetUp() override
    {
        if (_server.name.empty())
            GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
        _outside = XOpenDisplay(_server.name.c_str());
        ASSERT_NE(_outside, nullptr);
        std::string error;
        _system = CreateOpenGLRenderSystem(&error);
        ASSERT_NE(_system, nullptr) << error;
        ASSERT_TRUE(Succeeded(_system->CreateMainWindow({"Test", {0, 0, 800, 600}, false}, &_window)))
            << _system->LastErrorText();
        PresentParameters parameters;
        parameters.vsync = false;
        ASSERT_TRUE(Succeeded(_system->CreateDevice(0, DeviceType::Hardware, *_window, parameters, &_device)))
            << _system->LastErrorText();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(dynamic_cast<CSdlMainWindow&>(*_window).Handle(), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        g_counted_display = info.info.x11.display;
        _xwindow = info.info.x11.window;
        _window->Show();
        // Nobody gives the window the focus: its program draws no frames.
        XSetInputFocus(_outside, None, RevertToNone, CurrentTime);
        XSync(_outside, False);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(); }));
    }

    void TearDown() override
    {
        _device.reset();
        _window.reset();
        _system.reset();
        g_counted_display = nullptr;
        if (_outside)
            XCloseDisplay(_outside);
    }

    // The last frame: the left half white, the right half blue.
    void DrawFrame()
    {
        auto& device = *_device;
        D3DXMATRIX m;
        device.SetTransform(TransformKind::World, *D3DXMatrixTranslation(&m, -400, -300, 0));
        device.SetTransform(TransformKind::View, *D3DXMatrixScaling(&m, 1, -1, 1));
        device.SetTransform(TransformKind::Projection, *D3DXMatrixOrthoLH(&m, 800, 600, 1.0f, -1.0f));
        device.SetRenderState(RenderState::Lighting, 0);
        device.SetVertexFormat(kSpriteVertexFormat);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        device.Clear(0xFF0000FF);
        const SpriteVertex vertices[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0},
                                          {400, 0, 0, 0xFFFFFFFF, 1, 0},
                                          {0, 600, 0, 0xFFFFFFFF, 0, 1},
                                          {400, 600, 0, 0xFFFFFFFF, 1, 1}};
        BufferPtr buffer;
        ASSERT_TRUE(Succeeded(device.CreateVertexBuffer(sizeof vertices, &buffer)));
        uint8_t* bytes = nullptr;
        buffer->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, vertices, sizeof vertices);
        buffer->Unlock();
        device.SetStreamSource(0, buffer, sizeof(SpriteVertex));
        ASSERT_TRUE(Succeeded(device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2)));
        ASSERT_TRUE(Succeeded(device.EndScene()));
        ASSERT_TRUE(Succeeded(device.Present()));
    }

    // As a window manager resizes it.
    void ResizeFromOutside(int width, int height)
    {
        XResizeWindow(_outside, _xwindow, unsigned(width), unsigned(height));
        XSync(_outside, False);
    }

    // Pumps the window system's events as the loops of a window without the
    // focus do, until the condition holds; false when it never did.
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            EventPump().WaitAndPump(20);
        }
        return true;
    }

    bool Viewable()
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(_outside, _xwindow, &attributes) && attributes.map_state == IsViewable;
    }

    // What the window shows on the server at (x, y).
    Rgb ShownAt(int x, int y)
    {
        XImage* image = XGetImage(_outside, _xwindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return {-1, -1, -1};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    }

    // The frame fitted into a window of 400x500: 400x300 from row 100, the
    // left half white, black above and below.
    bool ShowsTheFrameFittedInto400x500()
    {
        const Rgb black{0, 0, 0}, white{255, 255, 255}, blue{0, 0, 255};
        return ShownAt(100, 50) == black && ShownAt(100, 250) == white && ShownAt(300, 250) == blue &&
               ShownAt(300, 450) == black;
    }

    std::string Describe(int x, int y)
    {
        const Rgb shown = ShownAt(x, y);
        return std::to_string(shown[0]) + "," + std::to_string(shown[1]) + "," + std::to_string(shown[2]);
    }

    RenderCode Present() { return _device->Present(); }
    Display* Outside() { return _outside; }
    CGlDevice& gl() { return dynamic_cast<CGlDevice&>(*_device); }
    IMainWindow& window() { return *_window; }

private:
    OwnXServer _server;
    test_support::ScopedEnv _display{"DISPLAY", _server.name};
    test_support::ScopedEnv _driver{"SDL_VIDEODRIVER", "x11"};
    Display* _outside = nullptr;
    Window _xwindow = 0;
    std::unique_ptr<IRenderSystem> _system;
    std::unique_ptr<IMainWindow> _window;
    std::unique_ptr<IRenderDevice> _device;
};

} // namespace

TEST_F(GlDeviceOnX11, TheSizeFollowsANoticeWithNoRoundTripAFrame)
{
    DrawFrame();
    ResizeFromOutside(400, 500);
    ASSERT_TRUE(PumpUntil([&] {
        int width = 0, height = 0;
        window().GetDrawableSize(&width, &height);
        return width == 400 && height == 500;
    })) << "the window's size never followed the server's note";

    g_geometry_asked = 0;
    constexpr int kFrames = 10;
    for (int frame = 0; frame < kFrames; ++frame) {
        EventPump().Pump();
        ASSERT_TRUE(Succeeded(Present()));
    }
    EXPECT_EQ(g_geometry_asked, 0) << "the server was asked for the size while " << kFrames
                                   << " frames were presented";
    ScreenCopy presented;
    ASSERT_TRUE(Succeeded(gl().ReadPresented(&presented)));
    EXPECT_EQ(presented.width, 400u);
    EXPECT_EQ(presented.height, 300u);
    EXPECT_TRUE(ShowsTheFrameFittedInto400x500());
}

TEST_F(GlDeviceOnX11, AnUnfocusedWindowsPictureFollowsItsSize)
{
    DrawFrame();
    ResizeFromOutside(400, 500);
    // No frame is drawn or presented by the test from here on.
    EXPECT_TRUE(PumpUntil([&] { return ShowsTheFrameFittedInto400x500(); }))
        << "shown at (100,50) (100,250) (300,250) (300,450): " << Describe(100, 50) << " " << Describe(100, 250)
        << " " << Describe(300, 250) << " " << Describe(300, 450);
}

TEST_F(GlDeviceOnX11, AnUnfocusedWindowUncoveredShowsItsPictureAgain)
{
    DrawFrame();
    const Rgb white{255, 255, 255}, blue{0, 0, 255};
    ASSERT_TRUE(PumpUntil([&] { return ShownAt(100, 300) == white && ShownAt(600, 300) == blue; }));
    // Another program's window dragged over it, on a server that keeps
    // nothing of what it hid.
    XSetWindowAttributes red{};
    red.background_pixel = 0xFF0000;
    red.override_redirect = True;
    const Window over = XCreateWindow(Outside(), DefaultRootWindow(Outside()), 0, 0, 400, 500, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect,
                                      &red);
    XMapRaised(Outside(), over);
    XSync(Outside(), False);
    XDestroyWindow(Outside(), over);
    XSync(Outside(), False);
    EXPECT_TRUE(PumpUntil([&] { return ShownAt(100, 300) == white && ShownAt(300, 100) == white; }))
        << "shown where the other window was: " << Describe(100, 300) << " " << Describe(300, 100);
}

#endif
