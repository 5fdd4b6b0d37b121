// The start's warning about save files that cannot be read; see
// unreadable_save_files.h.
#include "app/unreadable_save_files.h"

#include <cerrno>
#include <optional>

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/standard_streams.h"
#include "platform/system_facts.h"
#include "profiles/game_state_keeper.h"
#include "profiles/registry_values.h"
#include "profiles/save_failures.h"

namespace {

// `what` names the file for the player: "the settings file".
std::string UnreadableFileWarning(const std::string& what, const SaveFailure& failure)
{
    const std::string start = "Settings will not be saved: " + what + " " + platform::QuotedName(failure.file) + " " +
                              UnreadableFileWords(failure.unreadable) + ".";
    const std::string restart = ", then start the game again.";
    // A folder, a pipe, a socket, a device or a link that leads nowhere
    // cannot be made readable: they are to go out of the way.
    if (failure.unreadable == EISDIR)
        return start + " A folder stands in its place. The game plays on without it and writes nothing there. To " +
               "keep your settings, " + WayOnOf(failure) + restart;
    if (failure.unreadable == platform::kNotAFileError || failure.unreadable == platform::kLinkLeadsNowhereError)
        return start + " The game plays on without it and writes nothing there. To keep your settings, " +
               WayOnOf(failure) + restart;
    return start + " The game plays on without what it holds and writes nothing into it. To keep it, " +
           WayOnOf(failure) + restart;
}

} // namespace

void WarnOfUnreadableSaveFiles(const CSaveDir& save_dir, CGameStateKeeper& settings)
{
    std::optional<SaveFailure> first;
    const auto tell = [&](const char* what, const std::string& path, int error) {
        SaveFailure failure{path, platform::ErrorText(error), SaveFault::Other};
        failure.unreadable = error;
        const std::string warning = UnreadableFileWarning(what, failure);
        GetLog().Print(LOG_ERROR, "Error: %s", warning.c_str());
        platform::WriteToStandardError(warning);
        if (!first)
            first = failure;
    };
    if (const int error = settings.UnreadableError(); error != 0)
        tell("the settings file", settings.UserConfigPath(), error);
    const std::string store = CRegistryValues(&save_dir).FilePath();
    if (const platform::FileReadCheck check = platform::CheckFileRead(store);
        check.state == platform::FileReadState::Unreadable)
        tell("the value store", store, check.error);
    if (first)
        settings.SaveFailures().ReportAtStart(*first);
}
