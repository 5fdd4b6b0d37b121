// The SDL render system and main window on SDL's offscreen driver: what it
// says about displays, and SDL window events turned into window events.
#include "platform/sdl_main_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform;

// Runs on SDL's offscreen driver, and the returned error text explains a failure to create the
// system.
TEST(OpenGLRenderSystem, DescribesTheDisplaysItFinds)
{
    std::string error;
    auto system = CreateOpenGLRenderSystem(&error);
    ASSERT_NE(system, nullptr) << error;
    ASSERT_GE(system->GetAdapterCount(), 1u);

    DisplayMode current;
    ASSERT_TRUE(Succeeded(system->GetAdapterDisplayMode(0, &current)));
    EXPECT_GT(current.width, 0u);
    EXPECT_NE(current.format, PixelFormat::Unknown);
    DisplayMode listed;
    // A display may list no modes, so mode 0 is read only when the count is above zero. Asking for
    // the index equal to the count must fail either way.
    if (system->GetAdapterModeCount(0) > 0) {
        EXPECT_TRUE(Succeeded(system->EnumAdapterModes(0, 0, &listed)));
    }
    EXPECT_FALSE(Succeeded(system->EnumAdapterModes(0, system->GetAdapterModeCount(0), &listed)));

    AdapterIdentifier identifier;
    ASSERT_TRUE(Succeeded(system->GetAdapterIdentifier(0, &identifier)));
    EXPECT_FALSE(identifier.description.empty());
    DeviceCaps caps;
    ASSERT_TRUE(Succeeded(system->GetDeviceCaps(0, DeviceType::Hardware, &caps)));
    // Hardware caps report textures at least 2048 wide, and the Reference device type is refused.
    // A windowed R5G6B5 back buffer on the current display format is accepted.
    EXPECT_GE(caps.max_texture_width, 2048u);
    EXPECT_FALSE(Succeeded(system->GetDeviceCaps(0, DeviceType::Reference, &caps)));
    EXPECT_TRUE(Succeeded(system->CheckDeviceType(0, DeviceType::Hardware, current.format, PixelFormat::R5G6B5, true)));
}

TEST(SdlMainWindow, TurnsItsSdlEventsIntoWindowEvents)
{
    std::string error;
    auto system = CreateOpenGLRenderSystem(&error);
    ASSERT_NE(system, nullptr) << error;
    std::unique_ptr<IMainWindow> owned;
    ASSERT_TRUE(Succeeded(system->CreateMainWindow({"Vantrel 3", {0, 0, 800, 600}, false}, &owned)));
    auto& window = dynamic_cast<CSdlMainWindow&>(*owned);
    EXPECT_EQ(window.GetTitle(), "Vantrel 3");

    std::vector<WindowEvent> seen;
    window.SetEventHandler([&](const WindowEvent& event) { seen.push_back(event); });
    // A size event tells the size the window really has, read again, not the
    // event's own numbers (which a missing window manager can make wrong).
    window.SetPlacement({0, 0, 1024, 768}, false);
    struct Case {
        Uint8 sdl_event;
        WindowEventKind kind;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventKind::Activated},
        {SDL_WINDOWEVENT_FOCUS_LOST, WindowEventKind::Deactivated},
        {SDL_WINDOWEVENT_CLOSE, WindowEventKind::CloseRequested},
        {SDL_WINDOWEVENT_ENTER, WindowEventKind::MouseEntered},
        {SDL_WINDOWEVENT_LEAVE, WindowEventKind::MouseLeft},
        {SDL_WINDOWEVENT_SIZE_CHANGED, WindowEventKind::Resized},
    };
    // Each SDL window event addressed to this window gives exactly one window event of the
    // matching kind and is reported as handled.
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window.WindowId();
        event.window.event = c.sdl_event;
        event.window.data1 = 1280;
        event.window.data2 = 1024;
        seen.clear();
        EXPECT_TRUE(window.HandleSdlEvent(event));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, c.kind);
    }
    // seen[0] now holds the event from the last case, SIZE_CHANGED, so its size is read back from
    // the window.
    EXPECT_EQ(seen[0].width, 1024);
    EXPECT_EQ(seen[0].height, 768);

    // Events of other windows and other kinds pass by.
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    other.window.windowID = window.WindowId() + 1;
    other.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    seen.clear();
    // An event for another window ID, or any non-window event, is not handled and reaches no
    // handler.
    EXPECT_FALSE(window.HandleSdlEvent(other));
    EXPECT_FALSE(window.HandleSdlEvent(key));
    EXPECT_TRUE(seen.empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT carries no window ID, yet this window handles it as a close request.
    EXPECT_TRUE(window.HandleSdlEvent(quit));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, WindowEventKind::CloseRequested);
}

TEST(SdlMainWindow, HearsItsEventsFromTheEventPump)
{
    std::string error;
    auto system = CreateOpenGLRenderSystem(&error);
    ASSERT_NE(system, nullptr) << error;
    std::unique_ptr<IMainWindow> owned;
    ASSERT_TRUE(Succeeded(system->CreateMainWindow({"Pumped", {0, 0, 800, 600}, false}, &owned)));
    auto& window = dynamic_cast<CSdlMainWindow&>(*owned);
    std::vector<WindowEventKind> seen;
    window.SetEventHandler([&](const WindowEvent& event) { seen.push_back(event.kind); });

    // The first Pump drains what window creation queued, and clearing afterwards leaves only the
    // pushed event to count.
    EventPump().Pump(); // whatever the window system queued on creation
    seen.clear();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.WindowId();
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL_PushEvent returns 1 once the event is queued. The next Pump hands it to the window with
    // that ID, which reports Deactivated.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EventPump().Pump();
    EXPECT_EQ(seen, std::vector<WindowEventKind>{WindowEventKind::Deactivated});
}
