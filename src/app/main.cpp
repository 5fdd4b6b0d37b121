// Program entry point. For now it brings the engine core up, opens the window
// and runs the frame loop, clearing each frame to one colour and drawing the
// game's own mouse cursor, until the window is closed or Escape is pressed.
// The menus and the game join it as they are built.
#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/virtual_keys.h"
#include "sprites/cursor.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace {

constexpr uint32_t kBackground = 0xFF102040;
// Frames are drawn about every 10 ms, as the menus pace theirs.
constexpr uint32_t kFrameMs = 10;

} // namespace

int main(int /*argc*/, char** /*argv*/)
{
    CEngineCore& core = CEngineCore::Instance();
    g_EngineCore = &core;
    GetLog().Print(LOG_INFO, "Running game...");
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

    platform::CEventPump& events = platform::EventPump();
    while (true) {
        events.Pump();
        if (events.QuitRequested() || core.GetKeyboard()->IsKeyDownNow(VK_ESCAPE))
            break;
        if (core.BeginFrame()) {
            core.Clear(kBackground);
            core.EndFrame();
        }
        platform::SleepMs(kFrameMs);
    }
    core.AttachCursor(nullptr);
    GetLog().Print(LOG_INFO, "Game Finished.");
    return 0;
}
