/*
 * Holds the start's helpers that the program's road calls in turn. They read Config.xml and
 * GameScreenPanel.xml into start-up globals, run the application object, clear the first-run mark,
 * and turn the outcome into the exit status. Only the two file readers throw (std::runtime_error
 * when their file cannot be read). RunApplication calls ClearFirstRun only after Run, never after
 * a failed Init.
 */
#include "app/program_start.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "engine/base_graphics.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/startup_options.h"
#include "engine/xml_file.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "profiles/game_state_keeper.h"

int EndProgram(bool started, const std::string& failure)
{
    if (!failure.empty()) {
        // A non-empty note from the box is logged as a warning in parentheses.
        const std::string note = platform::ShowErrorBox("Error", failure);
        if (!note.empty())
            GetLog().PrintToldOnStandardError(LOG_WARNING, "(" + note + ")");
    }
    // Both conditions are needed for 0: a start that succeeded but carries a failure text still
    // returns 1.
    return started && failure.empty() ? 0 : 1;
}

void ReadStartupKeys(const CSaveDir& save_dir)
{
    CXMLFile config;
    // An empty copy was reported by the settings keeper, which passed it
    // over for the shipped file: so is it here, and not reported again.
    std::vector<uint8_t> bytes;
    // The save folder's copy is used only when it reads, holds bytes, and parses. Any other case
    // falls back to the shipped file, and a failed fallback throws.
    const bool user_copy =
        save_dir.ReadFile(CGameStateKeeper::kSettingsFile, &bytes).state == platform::FileReadState::Readable &&
        !bytes.empty() && config.TryLoadSaved(save_dir.GetPath() + CGameStateKeeper::kSettingsFile, std::move(bytes));
    if (!user_copy && !config.TryLoad(CGameStateKeeper::kSettingsFile))
        throw std::runtime_error("Config.xml cannot be read");
    const CXMLNode options = config.SelectNode(CGameStateKeeper::kOptionsPath);
    g_AutoRefreshRate = options.GetAttributeBool("auto_refresh_rate", true);
    g_ShowPoly = options.GetAttributeBool("show_poly", false);
    g_PublisherProgram = config.SelectNode("//Config/Executables").GetAttribute("publisher", "");
}

int PlayfieldCenter(int left, int right)
{
    // In 64 bits, so bounds far apart cannot overflow; the result lies between them.
    const int64_t l = left;
    // Worked example: left -100 and right 51 give -100 + 151/2 = -100 + 75 = -25.
    return static_cast<int>(l + (static_cast<int64_t>(right) - l) / 2);
}

void ReadPlayfieldBounds()
{
    CXMLFile panel;
    if (!panel.TryLoad("Settings\\GameScreenPanel.xml"))
        throw std::runtime_error("Settings\\GameScreenPanel.xml cannot be read");
    const CXMLNode params = panel.SelectNode("//GameScreenPanel/Params");
    // Screen pixels: nothing plays further out than a picture may be drawn.
    g_PlayfieldLeft = params.GetAttributeInt("left_bound", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    g_PlayfieldRight = params.GetAttributeInt("right_bound", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    g_PlayfieldCenter = PlayfieldCenter(g_PlayfieldLeft, g_PlayfieldRight);
}

bool RunApplication(std::unique_ptr<CVantrel3>& app, CGameStateKeeper& settings, std::string* failure)
{
    // After a failed Init the application object is not reset.
    if (!app->Init()) {
        if (failure)
            *failure = app->GetFailure();
        return false;
    }
    app->Run();
    // The reason is read before reset deletes the application.
    const std::string reason = app->GetFailure();
    app.reset();
    if (failure)
        *failure = reason;
    // The first-run mark is cleared even after a run that ended as a failure.
    ClearFirstRun(settings);
    return reason.empty();
}

void ClearFirstRun(CGameStateKeeper& settings)
{
    GameSettings gs;
    // When the settings do not load, nothing is saved; the check and an error line go to the log.
    if (settings.LoadGameSettings(gs)) {
        gs.first_run = false;
        LogVerifyCheck(settings.SaveGameSettings(gs), "g_GameStateKeeper.SaveGameSettings(gs)", __FILE__, __LINE__);
    } else {
        LogVerifyCheck(false, "false", __FILE__, __LINE__);
        GetLog().Print(LOG_ERROR, "Error: Unable to load game settings! ");
    }
}
