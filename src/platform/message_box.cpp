// Error box over SDL's simple message box, with standard error as the
// fallback for headless sessions; see message_box.h.
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/interruptible_child.h"

namespace platform {
namespace {

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool HeadlessDriver(const char* driver)
{
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

bool HasDisplay()
{
    if (HeadlessDriver(std::getenv("SDL_VIDEODRIVER")))
        return false;
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

bool VideoFellBackToHeadless()
{
    if (EnvironmentSet("SDL_VIDEODRIVER"))
        return false; // the user's own choice, headless or not
    // A video system that cannot start at all is reported by the window's creation.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool headless = HeadlessDriver(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return headless;
}

void ShowErrorBox(const std::string& caption, const std::string& text)
{
    // Standard error always has it, so a start from a terminal or a script
    // sees why the program ended; the caption is the box's title only.
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
    if (!HasDisplay())
        return;
    // In a child process, so that SIGTERM and SIGINT close the box (and the
    // helper process SDL may show it from): in this process SDL's own signal
    // handler, installed with its event system, would only note them.
    const auto show = [&] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr); };
    if (!RunInterruptibleChild(show).started)
        show();
}

} // namespace platform
