// Error box over SDL's simple message box in a process of its own, with
// standard error as the fallback for headless sessions; see message_box.h.
#include "platform/message_box.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/error_box_text.h"
#include "platform/interruptible_child.h"
#include "platform/process_spawn.h"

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

// Whether this program shows boxes when started with kErrorBoxFlag.
bool g_error_box_process = false;

} // namespace

void EnableErrorBoxProcess()
{
    g_error_box_process = true;
}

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
    if (!g_error_box_process || !HasDisplay())
        return;
    // A copy of the program started anew shows the box (ShowErrorBoxFromInput),
    // so that SIGTERM and SIGINT close it (in this process SDL's own signal
    // handler, installed with its event system, would only note them), and it
    // holds nothing of this process: no lock, no file, no display connection.
    const ChildEnd end = RunInterruptibleProgram({OwnProgramPath(), kErrorBoxFlag}, EncodeBoxMessage(caption, text));
    std::string failure = end.error;
    if (end.started && end.signal == 0 && end.status != 0) {
        failure = end.killed_by != 0 ? "its process was ended by signal " + std::to_string(end.killed_by)
                                     : "its process ended with status " + std::to_string(end.status);
    }
    if (!failure.empty())
        std::fprintf(stderr, "(the message could not be shown in a box: %s)\n", failure.c_str());
}

int ShowErrorBoxFromInput()
{
    // SDL shows the box from a child of this process; should the program
    // that started this one end, the pending SIGKILL reaches this process
    // alone, so a handler passes it on to the whole group instead.
    struct sigaction group_end {};
    group_end.sa_handler = [](int) { kill(0, SIGKILL); };
    sigemptyset(&group_end.sa_mask);
    sigaction(SIGTERM, &group_end, nullptr);
    sigaction(SIGINT, &group_end, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    std::string input;
    char buffer[4096];
    while (input.size() <= kMaxBoxMessageBytes) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::fprintf(stderr, "Error: the error box cannot read its message: %s\n", std::strerror(errno));
            return 2;
        }
        if (got == 0)
            break;
        input.append(buffer, size_t(got));
    }
    const BoxMessage message = DecodeBoxMessage(input);
    if (!message.error.empty()) {
        std::fprintf(stderr, "Error: the error box cannot read its message: %s\n", message.error.c_str());
        return 2;
    }
    const std::string lines = WrapBoxText(message.text, kBoxColumns, kBoxRows);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.caption.c_str(), lines.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "Error: the error box cannot be shown: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}

} // namespace platform
