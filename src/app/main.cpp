// Program entry point. For now it brings the engine core up, opens the window
// and runs the frame loop (main_loop.h), drawing the game's own mouse cursor,
// until the window is closed or Escape is pressed. The menus and the game join
// it as they are built.
#include <cstdio>

#include "app/main_loop.h"
#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "sprites/cursor.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace {

// Frames are drawn about every 10 ms, as the menus pace theirs.
constexpr uint32_t kFrameMs = 10;

} // namespace

int main(int /*argc*/, char** /*argv*/)
{
    CEngineCore& core = CEngineCore::Instance();
    g_EngineCore = &core;
    GetLog().Print(LOG_INFO, "Running game...");
    // Without a display the game would run unseen until something kills it.
    // Tests and tools that want a headless window choose the driver themselves.
    if (platform::VideoFellBackToHeadless()) {
        std::fputs("Error: no display is available (set DISPLAY or WAYLAND_DISPLAY, or choose a video driver "
                   "with SDL_VIDEODRIVER)\n",
                   stderr);
        GetLog().Print(LOG_ERROR, "Error: no display is available!");
        return 1;
    }
    if (!core.Init(true)) {
        GetLog().Print(LOG_ERROR, "Failed to initialize core!");
        return 1;
    }
    core.GetRenderDevice()->SetActivationHandler([&core](bool active) { core.SetActive(active); });
    SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
    // Textures live on the device: they go before it at exit. The cache is
    // made now, after the core, so that it is never first made during exit.
    CTextureKeeper::Instance();
    core.AddReleaseAtExit([] {
        if (CTextureKeeper* textures = CTextureKeeper::Instance())
            textures->ReleaseAll();
    });

    // Made after the texture cache, so it is torn down before it at exit.
    core.AttachCursor(&CCursor::Instance());

    CMainLoop loop(core, platform::EventPump());
    while (loop.RunPass())
        platform::SleepMs(kFrameMs);
    core.AttachCursor(nullptr);
    GetLog().Print(LOG_INFO, "Game Finished.");
    return 0;
}
