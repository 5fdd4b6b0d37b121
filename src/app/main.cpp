// Program entry point: standard streams that came closed get a stand-in
// (/dev/null), and the signals that end the program are unblocked; then with
// the error box's flag the program only shows a box (for a copy of itself
// whose start failed); otherwise those signals become the window's quit
// until the process ends, processor faults become exceptions from here on,
// then the program's road runs (program_run.h) and gives the exit status.
#include <cstring>
#include <string>
#include <vector>

#include "app/program_run.h"
#include "engine/seh_translator.h"
#include "platform/end_signals.h"
#include "platform/message_box.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    // Before anything opens a descriptor, for the box's process as well.
    platform::OpenClosedStandardStreams();
    // Before any thread is made: every thread inherits the mask.
    platform::UnblockEndSignals();
    // Before anything of the game: no lock, no log, no content.
    if (argc == 2 && std::strcmp(argv[1], platform::kErrorBoxFlag) == 0)
        return platform::ShowErrorBoxFromInput();
    // Never undone: the process is still ending after main returns.
    platform::NoteEndSignalsUntilExit();
    platform::EnableErrorBoxProcess();
    InstallSEHTranslator();
    return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
