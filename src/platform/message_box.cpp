// Error box over SDL's simple message box in a process of its own, with
// standard error as the fallback for headless sessions; see message_box.h.
#include "platform/message_box.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/end_signals.h"
#include "platform/error_box_text.h"
#include "platform/error_box_window.h"
#include "platform/interruptible_program.h"
#include "platform/process_spawn.h"
#include "platform/standard_streams.h"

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

// How the box's process ends besides 0 (closed by the user), 1 (cannot be
// shown) and 2 (its message refused).
constexpr int kBoxClosedFromOutside = 4;
constexpr int kBoxConnectionCut = 5;

// The box's own process, which SDL's helper follows.
pid_t g_box_pid = 0;

// Runs in SDL's helper as it is forked (the helper draws the box in a copy
// of this process): it ends with the box's process, however that ends, a
// SIGKILL included; a box that ended before this line ends it at once.
void FollowTheBox()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_box_pid)
        _exit(1);
}

// What the player is told of how the box's process ended: nothing when the
// box was closed as a box is, or by the signal that ends the program.
std::string BoxEndNote(const ChildEnd& end)
{
    const std::string unshown = "the message could not be shown in a box: ";
    if (!end.error.empty())
        return unshown + end.error;
    if (end.signal != 0 || end.status == 0)
        return "";
    if (end.status == kBoxClosedFromOutside)
        return "the message's box was closed by another program";
    if (end.status == kBoxConnectionCut)
        return "the message's box lost its connection to the display (another program cut it, or the display went "
               "away)";
    if (end.killed_by != 0)
        return unshown + "its process was ended by signal " + std::to_string(end.killed_by);
    return unshown + "its process ended with status " + std::to_string(end.status);
}

// Sets the handler and unblocks the signal: a box started by hand may have
// been left with signals blocked.
void SetHandler(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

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

std::string ShowErrorBox(const std::string& caption, const std::string& text)
{
    // Standard error always has it, so a start from a terminal or a script
    // sees why the program ended; the caption is the box's title only.
    WriteToStandardError(text);
    if (!g_error_box_process || !HasDisplay())
        return "";
    // A copy of the program started anew shows the box (ShowErrorBoxFromInput),
    // so that the end signals close it (in this process SDL's own signal
    // handler, installed with its event system, would only note them), and it
    // holds nothing of this process: no lock, no file, no display connection.
    // It is started from the running program, whose file may have been
    // replaced since; its name is for the messages.
    std::string name = OwnProgramPath();
    if (name.empty())
        name = "the program's own file";
    const ChildEnd end =
        RunInterruptibleProgram({name, kErrorBoxFlag}, EncodeBoxMessage(caption, text), kRunningProgramFile);
    const std::string note = BoxEndNote(end);
    if (!note.empty())
        WriteToStandardError("(" + note + ")");
    return note;
}

int ShowErrorBoxFromInput()
{
    // Whoever started this program may have left SIGCHLD ignored: SDL's wait
    // for the helper it shows the box from would fail.
    SetHandler(SIGCHLD, SIG_DFL);
    // Its standard error may be a pipe that nobody reads any more (the
    // game's stand-in for a closed stream where /dev/null cannot be opened
    // is not passed on): a write there fails instead of ending the box.
    SetHandler(SIGPIPE, SIG_IGN);

    std::string input;
    char buffer[4096];
    while (input.size() <= kMaxBoxMessageBytes) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            WriteToStandardError(std::string("Error: the error box cannot read its message: ") + std::strerror(errno));
            return 2;
        }
        if (got == 0)
            break;
        input.append(buffer, size_t(got));
    }
    const BoxMessage message = DecodeBoxMessage(input);
    if (!message.error.empty()) {
        WriteToStandardError("Error: the error box cannot read its message: " + message.error);
        return 2;
    }
    g_box_pid = getpid();
    pthread_atfork(nullptr, nullptr, FollowTheBox);
    // SIGTERM and SIGINT end the box's process as they end any program, by
    // their default action, so that its caller (a script, a terminal's
    // shell) sees which one it was; never a process group, which may be the
    // caller's (a box started by hand stays in its caller's group, where a
    // terminal's Ctrl+C reaches it). SDL's helper follows by its
    // parent-death signal. One its starter left ignored (a script's
    // background job has SIGINT ignored) stays ignored, as it does for the
    // game.
    for (const int number : {SIGTERM, SIGINT}) {
        if (!EndSignalIgnored(number))
            SetHandler(number, EndAsByDefault);
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    const std::string lines = WrapBoxText(message.text, kBoxColumns, kBoxRows);
    const std::string program = std::filesystem::path(OwnProgramPath()).filename().string();
    const CErrorBoxWindowWatch watch(message.caption, program.empty() ? "vantrel" : program, kBoxClosedFromOutside,
                                     kBoxConnectionCut);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.caption.c_str(), lines.c_str(), nullptr) != 0) {
        WriteToStandardError(std::string("Error: the error box cannot be shown: ") + SDL_GetError());
        return 1;
    }
    return 0;
}

} // namespace platform
