// The program's frame loop and its start: which key and window events end
// the loop (Escape by its press, even a tap between two passes), and that the
// program refuses to run unseen when no display can be reached.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "engine/log_rows.h"
#include "engine/sound_keeper.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/recording_device.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Event {
    SDL_Keycode key; // 0: the window system's quit event
    bool down = true;
};

SDL_Event ToSdl(const Event& event)
{
    if (event.key == 0) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        return quit;
    }
    return test_support::KeyEvent(event.down, event.key, SDL_GetScancodeFromKey(event.key));
}

} // namespace

TEST(MainLoop, EndsOnEscapePressedOrWindowClosed)
{
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    ASSERT_TRUE(sdl.Ok());
    // The sound keeper reads the shipped sample table from the working folder.
    test_support::ScopedWorkingDir data(test_support::ShippedData(""));

    const struct {
        const char* what;
        std::vector<Event> events;
        bool runs_on;
    } cases[] = {
        {"no events", {}, true},
        {"another key", {{SDLK_SPACE}, {SDLK_SPACE, false}}, true},
        {"Escape held", {{SDLK_ESCAPE}}, false},
        {"Escape tapped between two passes", {{SDLK_ESCAPE}, {SDLK_ESCAPE, false}}, false},
        {"window closed", {{0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::CEventPump pump;
        platform::CInputState state;
        pump.Pump();
        pump.AddListener(&state);
        {
            CEngineCore::Services services;
            services.make_render_system = [] { return std::make_unique<platform::CRecordingRenderSystem>(); };
            services.input_state = &state;
            services.event_pump = &pump;
            CEngineCore core(std::move(services));
            ASSERT_TRUE(core.Init(true));
            CMainLoop loop(core, pump);
            ASSERT_TRUE(loop.RunPass());
            for (const Event& event : c.events)
                test_support::Push(ToSdl(event));
            bool ran = true;
            for (int pass = 0; pass < 3 && ran; ++pass)
                ran = loop.RunPass();
            EXPECT_EQ(ran, c.runs_on);
        }
        pump.RemoveListener(&state);
    }
}

TEST(Program, WithoutADisplayItSaysSoAndEndsWithStatusOne)
{
    test_support::TempDir dir;
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const fs::path errors = dir.Path() / "stderr.txt";
    // No display server named and no driver chosen: SDL falls back to a
    // headless driver. The time limit stands for a user waiting in vain.
    const std::string command = "cd '" + test_support::ShippedData("").string() +
                                "' && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" +
                                dir.Path().string() + "' timeout 20 '" + program.string() + "' >/dev/null 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "124 is the time limit: the program ran on unseen";
    EXPECT_NE(test_support::ReadFile(errors).find("no display is available"), std::string::npos)
        << test_support::ReadFile(errors);
    // The log ends as every run's does.
    const fs::path log = dir.Path() / "Kestrune" / "Vantrel 3" / "log.html";
    EXPECT_TRUE(log_rows::EndsWith(log, log_rows::Row("RED", "Error: no display is available!") +
                                            log_rows::Row("BLACK", "Game Finished.") + log_rows::kFooter))
        << test_support::ReadFile(log);
}
