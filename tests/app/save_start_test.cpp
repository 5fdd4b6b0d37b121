// Where progress is kept, at the start as the entry point runs it: the
// profile database opened, the save folder looked at, and a start that
// cannot go on ended with its message. Each case gives what the player is
// shown (standard error; a start that ends repeats it in a box where there is
// a display), what waits for the menu's notice, what is kept of the profile,
// and the exit status. A folder that takes no writes is told once, on
// standard error at once and by the menu later, never in a box, and the game
// plays on; a database that is damaged, is no
// database, is another program's or is held by another program ends the
// start with the file's path, what is wrong and the way on, untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/instance_guard.h"
#include "app/program_start.h"
#include "app/save_folder_check.h"
#include "app/save_notice_dialog.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "platform/file_system.h"
#include "profiles/database.h"
#include "profiles/game_state_desc.h"
#include "profiles/game_state_keeper.h"
#include "profiles/registry_values.h"
#include "profiles/user_profiles.h"
#include "support/bind_mount.h"
#include "support/log_capture.h"
#include "support/special_files.h"
#include "support/test_support.h"
#include "support/unprivileged.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScopedWriteFault;

struct SaveStartEnd {
    int status = -1;
    std::string shown;
    // The start's warnings left for the menu: the place, why, and its kind.
    std::optional<SaveFailure> progress_warning;
    std::optional<SaveFailure> settings_warning;
};

// The output of the sqlite3 program for the statement on the file.
std::string SaveStartSqlite3(const fs::path& file, const std::string& statement)
{
    const fs::path output = file.parent_path() / "sqlite3.out";
    const std::string command =
        "sqlite3 '" + file.string() + "' \"" + statement + "\" > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string text = test_support::ReadFile(output);
    fs::remove(output);
    return status == 0 ? text.substr(0, text.find('\n')) : "sqlite3 failed: " + text;
}

// Overwrites the bytes of the file from `at` on with a pattern.
void SaveStartScribble(const fs::path& file, std::size_t at, std::size_t count)
{
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    stream.seekp(std::streamoff(at));
    const std::string pattern(count, '\xA5');
    stream.write(pattern.data(), std::streamsize(pattern.size()));
}

// The end of a row on standard error for a failed save whose notice shows
// the label, made from the label's English words: its last sentence, its
// lines joined, as what keeps the next saves ("Free some disk space so that
// the next saves are kept." ends a row with ". To keep the next saves, free
// some disk space.").
std::string SaveStartRowEnd(const std::string& alias)
{
    CXMLFile labels;
    if (!labels.TryLoadSaved(test_support::ShippedData("Settings/Labels_en.xml").string()))
        return "no English labels";
    std::string text = labels.SelectNode("//labels/label[@alias='" + alias + "']").GetText();
    std::replace(text.begin(), text.end(), '|', ' ');
    if (const std::size_t stop = text.rfind(". ", text.size() - 2); stop != std::string::npos)
        text.erase(0, stop + 2);
    for (const std::string end : {" so that the next saves are kept.", "."}) {
        if (text.ends_with(end)) {
            text.resize(text.size() - end.size());
            break;
        }
    }
    if (text.empty())
        return "no label " + alias;
    text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return ". To keep the next saves, " + text + ".";
}

// A chain of links at the path, one more than the system follows, to the
// file: the path, then 40 links in the folder "links" beside it.
void SaveStartLinkChain(const fs::path& at, const fs::path& file)
{
    const fs::path links = at.parent_path() / "links";
    fs::create_directories(links);
    constexpr int kChained = 40;
    for (int i = 1; i <= kChained; ++i)
        fs::create_symlink(i < kChained ? fs::path(std::to_string(i + 1)) : fs::relative(file, links),
                           links / std::to_string(i));
    fs::create_symlink(fs::path("links") / "1", at);
}

// 0 when every row of the log that says what is wrong with the file says
// `reason`, and one at least does; else 32, each other row printed.
int SaveStartOneReasonLogged(const CScopedLogCapture& log, const fs::path& file, const std::string& reason)
{
    int wrong = 32;
    for (const CScopedLogCapture::Entry& entry : log.Entries()) {
        const std::string& row = entry.text;
        if (row.find(file.string()) == std::string::npos)
            continue;
        const bool why = row.find("cannot be read") != std::string::npos ||
                         row.find("is not a file") != std::string::npos ||
                         row.find("leads nowhere") != std::string::npos;
        if (!why)
            continue;
        if (row.find(reason) == std::string::npos) {
            std::fprintf(stderr, "another reason logged: %s\n", row.c_str());
            return 32;
        }
        wrong = 0;
    }
    return wrong;
}

// The rows of what standard error showed that tell a save that failed.
std::vector<std::string> SaveStartNotSavedRows(const std::string& shown)
{
    std::vector<std::string> rows;
    for (std::size_t at = 0, end = 0; at < shown.size(); at = end + 1) {
        end = std::min(shown.find('\n', at), shown.size());
        if (const std::string row = shown.substr(at, end - at); row.find("could not be saved") != std::string::npos)
            rows.push_back(row);
    }
    return rows;
}

std::size_t SaveStartCount(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The names made, changed or gone in a folder's tree since `was`, one a
// line; "" for none.
std::string SaveStartChanges(const fs::path& folder, const std::map<std::string, std::string>& was)
{
    const std::map<std::string, std::string> now = test_support::FolderBytes(folder);
    std::string changes;
    for (const auto& [name, bytes] : now) {
        const auto old = was.find(name);
        if (old == was.end() || old->second != bytes)
            changes += (old == was.end() ? "made " : "changed ") + name + "\n";
    }
    for (const auto& [name, bytes] : was) {
        if (now.count(name) == 0)
            changes += "gone " + name + "\n";
    }
    return changes;
}

class SaveStart : public testing::Test {
protected:
    SaveStart()
    {
        fs::copy(test_support::Fixture("app"), content.Path(), fs::copy_options::recursive);
        fs::copy_file(test_support::Fixture("profiles/Profiles.xml"), content.Path() / "Settings" / "Profiles.xml");
    }

    fs::path Folder() const { return save_dir.GetPath(); }
    fs::path Database() const { return Folder() / "profile.db"; }

    // A profile on disk with the pilot "Tamsin" and a thousand hiscores,
    // so that it spans many pages.
    void MakeProfile()
    {
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(profiles.AddHiScore(0, 100 + i));
    }

    // The start's steps up to the menu, as the entry point runs them.
    SaveStartEnd Start() { return Start(save_dir); }
    SaveStartEnd Start(CSaveDir& folder)
    {
        PROFILES::CUserProfiles profiles(&folder);
        CGameStateKeeper settings(&folder);
        std::string failure;
        testing::internal::CaptureStderr();
        try {
            profiles.Init();
            WarnWhenProgressIsNotSaved(folder, profiles, settings);
        } catch (const std::exception& error) {
            failure = std::string("Error: ") + error.what();
        }
        SaveStartEnd end;
        end.status = EndProgram(true, failure);
        end.shown = testing::internal::GetCapturedStderr();
        end.progress_warning = profiles.SaveFailures().TakeStartWarning();
        end.settings_warning = settings.SaveFailures().TakeStartWarning();
        if (end.status == 0)
            pilots = profiles.GetPlayerCount() > 0 ? profiles.GetPlayerName(0) : "";
        return end;
    }

    // The start's warnings about the save folder's files, as a player's
    // start gives them (in an unprivileged child): 0, or 2 when standard
    // error shows other than `expected` (what it showed is printed).
    int WarnAtStart(PROFILES::CUserProfiles& profiles, CGameStateKeeper& settings, const std::string& expected)
    {
        profiles.Init();
        testing::internal::CaptureStderr();
        WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
        const std::string shown = testing::internal::GetCapturedStderr();
        if (shown == expected)
            return 0;
        std::fprintf(stderr, "shown: %s", shown.c_str());
        return 2;
    }

    // What a run saves of the settings: the window mode switched, the music
    // volume 3 saved, a value stored and the first run cleared. Whether the
    // value store took the value.
    bool SaveAsARunDoes(CGameStateKeeper& settings)
    {
        settings.StoreWindowMode(true);
        GameSettings options;
        settings.LoadGameSettings(options);
        options.mus_vol = 3;
        settings.SaveGameSettings(options);
        CRegistryValues values(&save_dir);
        values.SetInt("Seen", 1);
        const bool stored = values.Save();
        ClearFirstRun(settings);
        return stored;
    }

    test_support::ScopedDataHome home;
    test_support::TempDir content;
    test_support::ScopedWorkingDir in_content{content.Path()};
    CSaveDir save_dir;
    std::string pilots; // the first pilot a start that went on found
};

TEST_F(SaveStart, EachWayTheSaveFolderFailsIsToldWithWhatIsKeptAndTheStatus)
{
    const std::string all_lost =
        " The game plays on, but the pilots, scores, suspended games and settings of this run are lost when it "
        "ends. To keep them, ";
    const std::string move_aside =
        "To start afresh, move the file aside (rename it or move it to another folder); the game then makes a new "
        "one.\n";
    std::unique_ptr<db::database> holder;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ScopedWriteFault>()> spoil;
        int status;
        std::string shown; // the path of the folder or file comes before it
        bool plays_on;
        // What the menu's notice names: the place ("" for no notice), why, and
        // whether the settings are lost too.
        std::string place = "";
        SaveFault fault = SaveFault::Other;
        bool settings_lost = false;
    };
    const std::string folder = Folder().string();
    const std::string file = Database().string();
    const Case cases[] = {
        {"a writable folder", [] { return nullptr; }, 0, "", true},
        {"a read-only save folder",
         [&] { return std::make_unique<ScopedWriteFault>(folder, EROFS); }, 0,
         "Progress will not be saved: the save folder '" + folder + "' cannot be written (Read-only file system)." +
             all_lost + "make the save folder and its files writable, then start the game again.\n",
         true, folder, SaveFault::ReadOnly, true},
        {"a full disk", [&] { return std::make_unique<ScopedWriteFault>(folder, ENOSPC); }, 0,
         "Progress will not be saved: the save folder '" + folder + "' cannot be written (No space left on device)." +
             all_lost + "free some disk space, then start the game again.\n",
         true, folder, SaveFault::DiskFull, true},
        // The settings are written beside it: only the profiles are lost.
        {"a read-only database in a writable folder",
         [&] { return std::make_unique<ScopedWriteFault>(file, EROFS); }, 0,
         "Progress will not be saved: the profile database '" + file +
             "' is read-only. The game plays on, but the pilots, scores and suspended games of this run are lost "
             "when it ends; the settings are kept. To keep them, make the profile file writable, then start the "
             "game again.\n",
         true, file, SaveFault::ReadOnly, false},
        {"a damaged page",
         [&] {
             // The page of the episode table, overwritten.
             const int page = std::stoi(
                 SaveStartSqlite3(Database(), "select rootpage from sqlite_master where name='episodeData'"));
             SaveStartScribble(Database(), std::size_t(page - 1) * 4096, 4096);
             return nullptr;
         },
         1, "Error: the profile database '" + file + "' is damaged (", false},
        {"a damaged page among the hiscores",
         [&] {
             // Within a leaf of the hiscore table: the file opens, and the
             // check's own words say what it found.
             const int pages = std::stoi(SaveStartSqlite3(Database(), "pragma page_count"));
             SaveStartScribble(Database(), std::size_t(pages - 2) * 4096 + 100, 3000);
             return nullptr;
         },
         1, "Error: the profile database '" + file + "' is damaged (On tree page ", false},
        {"a file cut in the middle of a page",
         [&] {
             fs::resize_file(Database(), fs::file_size(Database()) / 2 + 1000);
             return nullptr;
         },
         1, "Error: the profile database '" + file + "' is damaged (database disk image is malformed). " + move_aside,
         false},
        {"a garbage file",
         [&] {
             std::ofstream(Database(), std::ios::binary) << std::string(5000, 'x');
             return nullptr;
         },
         1, "Error: the profile database '" + file + "' is not a database (file is not a database). " + move_aside,
         false},
        {"a foreign database",
         [&] {
             fs::remove(Database());
             SaveStartSqlite3(Database(), "create table notes(id integer, text text)");
             return nullptr;
         },
         1,
         "Error: the file '" + file +
             "' is not the game's profile database: it has no table playerData, episodeData, hiscoresData. " +
             move_aside,
         false},
        {"a database locked by another program",
         [&] {
             holder = std::make_unique<db::database>(file);
             holder->Execute("begin exclusive");
             return nullptr;
         },
         1,
         "Error: the profile database '" + file +
             "' is locked by another program (database is locked). Close the program that holds it (another copy "
             "of the game or a database tool), then start the game again.\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a run of its own, in a folder made anew: the folder
        // the last case's start found is not this one.
        save_dir.SetKeepsNothing(false);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        MakeProfile();
        std::unique_ptr<ScopedWriteFault> fault = c.spoil();
        const std::string kept = test_support::ReadFile(Database());
        pilots.clear();

        const SaveStartEnd end = Start();
        EXPECT_EQ(end.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(end.shown, c.shown);
        } else {
            EXPECT_EQ(end.shown.rfind(c.shown, 0), 0u) << end.shown;
            EXPECT_TRUE(end.shown.ends_with(move_aside) || end.shown.ends_with("then start the game again.\n"))
                << "a way on: " << end.shown;
        }
        EXPECT_EQ(pilots, c.plays_on ? "Tamsin" : "") << "a readable profile is never reset";
        ASSERT_EQ(end.progress_warning.has_value(), !c.place.empty());
        if (end.progress_warning) {
            EXPECT_EQ(end.progress_warning->file, c.place);
            EXPECT_EQ(end.progress_warning->fault, c.fault);
        }
        EXPECT_EQ(end.settings_warning.has_value(), c.settings_lost);
        if (end.settings_warning) {
            EXPECT_EQ(end.settings_warning->file, c.place);
        }
        EXPECT_EQ(test_support::ReadFile(Database()), kept) << "the file is left as it was";
        holder.reset();
    }
}

// A save folder that cannot be made is told with mkdir's own reason and the
// folder that refused it, on standard error and in the log, and the menu's
// notice gets them with the way on that fits, naming that folder; the game
// plays on from memory. "Permission denied" is not told as read-only. The
// system's refusals are injected (tests run as a user whom no folder
// refuses); a name longer than the system allows is a real one.
TEST_F(SaveStart, ASaveFolderThatCannotBeMadeIsToldWithTheSystemsReason)
{
    const std::string made_in = home.Path().string();
    const std::string all_lost =
        " The game plays on, but the pilots, scores, suspended games and settings of this run are lost when it "
        "ends. To keep them, ";
    const std::string too_long = all_lost + "set XDG_DATA_HOME to a shorter path, then start the game again.\n";
    const std::string refused = ": no folder can be made in '" + made_in + "'";
    const std::string writable_or_elsewhere =
        all_lost + "make '" + made_in + "' writable or point XDG_DATA_HOME at a writable folder, then start the game "
                                        "again.\n";
    struct Case {
        const char* what;
        int error;              // injected where the folder is made; 0: the data folder's name is too long
        std::string reason;     // after "cannot be made", with the way on
        SaveFault fault;
        std::string refusing;   // the folder named as the one that refused
    };
    const Case cases[] = {
        {"a read-only file system", EROFS, refused + " (Read-only file system)." + writable_or_elsewhere,
         SaveFault::ReadOnly, made_in},
        {"no right to make it", EACCES, refused + " (Permission denied)." + writable_or_elsewhere,
         SaveFault::ReadOnly, made_in},
        {"a full disk", ENOSPC,
         refused + " (No space left on device)." + all_lost + "free some disk space, then start the game again.\n",
         SaveFault::DiskFull, made_in},
        {"an error of the disk", EIO,
         refused + " (Input/output error)." + all_lost + "make '" + made_in +
             "' writable or free some disk space, then start the game again.\n",
         SaveFault::Other, made_in},
        {"a path past the system's limit", ENAMETOOLONG,
         ": its path is longer than the system allows (File name too long)." + too_long, SaveFault::PathTooLong, ""},
        {"a folder name over 255 bytes", 0,
         ": its path is longer than the system allows (File name too long)." + too_long, SaveFault::PathTooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.Path() / "Kestrune");
        std::unique_ptr<ScopedWriteFault> fault;
        std::optional<test_support::ScopedEnv> long_home;
        if (c.error != 0)
            fault = std::make_unique<ScopedWriteFault>(made_in, c.error);
        else
            long_home.emplace("XDG_DATA_HOME", made_in + "/" + std::string(300, 'n'));
        CSaveDir unmade;
        fault.reset();
        std::error_code error;
        ASSERT_FALSE(fs::exists(unmade.GetPath(), error));
        CScopedLogCapture log;

        const SaveStartEnd end = Start(unmade);
        const std::string told =
            "Progress will not be saved: the save folder '" + unmade.GetPath() + "' cannot be made" + c.reason;
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.shown, told);
        EXPECT_TRUE(log.Contains("Error: " + told.substr(0, told.size() - 1))) << "the same in the log";
        ASSERT_TRUE(end.progress_warning.has_value());
        EXPECT_EQ(end.progress_warning->file, unmade.GetPath());
        EXPECT_EQ(end.progress_warning->fault, c.fault);
        EXPECT_TRUE(end.progress_warning->not_made);
        EXPECT_EQ(end.progress_warning->refusing_folder, c.refusing);
        ASSERT_TRUE(end.settings_warning.has_value()) << "the settings are lost with it";
        EXPECT_TRUE(end.settings_warning->not_made);
        EXPECT_EQ(end.settings_warning->refusing_folder, c.refusing);
    }
}

// Told once at start, a folder that takes no writes is not told again by
// each save that fails: the failures are only logged.
TEST_F(SaveStart, AFolderToldAtStartIsNotToldAgainBySavesThatFail)
{
    fs::create_directories(Folder());
    MakeProfile();
    const std::string kept = test_support::ReadFile(Database());
    PROFILES::CUserProfiles profiles(&save_dir);
    CGameStateKeeper settings(&save_dir);
    profiles.Init();
    ScopedWriteFault full(Folder().string(), ENOSPC);
    testing::internal::CaptureStderr();
    WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
    GameSettings gs;
    ASSERT_TRUE(settings.LoadGameSettings(gs));
    EXPECT_FALSE(settings.SaveGameSettings(gs));
    // The profiles play on from memory: the score holds for the run.
    EXPECT_TRUE(profiles.AddHiScore(0, 5000));
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.find("Progress will not be saved"), 0u) << shown;
    EXPECT_EQ(shown.find("could not be saved"), std::string::npos) << shown;
    EXPECT_FALSE(profiles.SaveFailures().HasPending());
    EXPECT_FALSE(settings.SaveFailures().HasPending());
    EXPECT_TRUE(test_support::ReadFile(Database()) == kept) << "the file is left as it was";
}

// In a process of its own, whose log holds from its start as the program's
// does: a run in a read-only save folder, ten settings saves that the folder
// refuses, then the end's save that clears the first run. Ends with status 0.
[[noreturn]] void SaveStartRefusedSettingsSaves(CSaveDir& save_dir)
{
    HoldProcessLog();
    fs::create_directories(save_dir.GetPath());
    PROFILES::CUserProfiles profiles(&save_dir);
    CGameStateKeeper settings(&save_dir);
    profiles.Init();
    {
        const ScopedWriteFault read_only(save_dir.GetPath(), EROFS);
        WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
        GameSettings gs;
        settings.LoadGameSettings(gs);
        for (int volume = 0; volume < 10; ++volume) {
            gs.snd_vol = volume;
            settings.SaveGameSettings(gs);
        }
        ClearFirstRun(settings);
        // What the player is to read still comes.
        GetLog().Print(LOG_ERROR, "Error: the run's own error");
    }
    GetLog().Close();
    std::exit(0);
}

// A run told at its start that nothing is saved hears nothing more of each
// settings save refused, and no developers' row (a failed check with its
// source line) reaches the terminal; the errors of the run still do.
TEST_F(SaveStart, RefusedSavesOfARunToldNothingIsSavedAddNoRowsOnStandardError)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    // A process started afresh, whose log is made held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto lines = [](const std::string& shown) {
        std::vector<std::string> split;
        for (size_t at = 0; at < shown.size();) {
            const size_t end = std::min(shown.find('\n', at), shown.size());
            split.push_back(shown.substr(at, end - at));
            at = end + 1;
        }
        return split;
    };
    EXPECT_EXIT(SaveStartRefusedSettingsSaves(save_dir), testing::ExitedWithCode(0),
                testing::ResultOf(lines, testing::ElementsAre(testing::StartsWith("Progress will not be saved: "),
                                                              "Error: the run's own error")));
    GTEST_FLAG_SET(death_test_style, style);
}

// A save folder the start found taking no writes keeps its profile file as
// it was for the whole run, also once it takes writes again: the profiles
// opened on the file move into memory, where the run keeps the pilots and
// scores it read and those it adds. Where they cannot be copied (another
// program holds the file meanwhile), the run reads the file and writes
// nothing to it. Run as a player, whom a read-only folder refuses (root
// writes anywhere).
TEST_F(SaveStart, AProfileFileToldUnsavedIsLeftAsItWasOnceItsFolderTakesWrites)
{
    const fs::path link = home.Path() / "Kestrune";
    const fs::path aside = home.Path() / "Kestrune aside";
    std::unique_ptr<ScopedWriteFault> full;
    std::unique_ptr<db::database> holder;
    struct Case {
        const char* what;
        std::function<void()> spoil;   // once the database is open, before the start's check
        std::function<void()> free_up; // after it: the folder takes writes again
        bool run_keeps_writes;         // the run's new pilot and score, in memory
    };
    const Case cases[] = {
        {"a read-only folder made writable",
         [&] { fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(Folder(), fs::perms::owner_all); }, true},
        {"a full disk freed", [&] { full = std::make_unique<ScopedWriteFault>(Folder().string(), ENOSPC); },
         [&] { full.reset(); }, true},
        {"the folder swapped for a link to nothing and back",
         [&] {
             fs::rename(link, aside);
             fs::create_symlink(home.Path() / "unmounted", link);
         },
         [&] {
             fs::remove(link);
             fs::rename(aside, link);
         },
         true},
        {"a full disk freed, the file held by another program during the copy",
         [&] {
             full = std::make_unique<ScopedWriteFault>(Folder().string(), ENOSPC);
             holder = std::make_unique<db::database>(Database().string());
             holder->Execute("begin exclusive");
         },
         [&] {
             holder.reset();
             full.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(link);
        fs::create_directories(Folder());
        MakeProfile();
        for (const fs::path& place : {home.Path(), link, Folder(), Database()})
            test_support::HandToUnprivileged(place);
        const std::string kept = test_support::ReadFile(Database());
        const std::set<std::string> tree = test_support::FolderTree(Folder());

        const int status = test_support::RunUnprivileged([&] {
            PROFILES::CUserProfiles profiles(&save_dir);
            CGameStateKeeper settings(&save_dir);
            profiles.Init();
            c.spoil();
            CScopedLogCapture log;
            testing::internal::CaptureStderr();
            WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
            const std::string shown = testing::internal::GetCapturedStderr();
            c.free_up();
            int wrong = shown.rfind("Progress will not be saved", 0) == 0 ? 0 : 1;
            int best = 0;
            if (profiles.GetPlayerCount() != 1 || profiles.GetPlayerName(0) != "Tamsin" ||
                !profiles.GetPlayerHiScore(0, best) || best != 1099)
                wrong |= 2;
            const bool added = profiles.AddPlayer("Wren") && profiles.AddHiScore(0, 5000);
            if (added != c.run_keeps_writes || (profiles.GetPlayerCount() == 2) != c.run_keeps_writes ||
                !profiles.GetPlayerHiScore(0, best) || best != (c.run_keeps_writes ? 5000 : 1099))
                wrong |= 4;
            if (!c.run_keeps_writes && !log.Contains("could not be copied into memory (database is locked)"))
                wrong |= 8;
            return wrong;
        });
        EXPECT_EQ(status, 0) << "1: not told, 2: the file's pilot or score lost, 4: the run's own not as expected, "
                                "8: the failed copy not logged with its reason";
        EXPECT_TRUE(test_support::ReadFile(Database()) == kept) << "the file is left as it was";
        EXPECT_EQ(test_support::FolderTree(Folder()), tree) << "nothing else written there";
    }
}

// The save folder a link to a disk not mounted at the start, mounted while
// the game runs with the player's own settings on it: what the start told
// holds for the whole run. The window mode switched, the options, a new
// pilot, a stored value and the run's end write nothing there; the run
// plays on with its own settings, and the next start reads the player's.
TEST_F(SaveStart, ADiskMountedDuringARunIsLeftAsItWasForTheNextStart)
{
    const fs::path disk = home.Path() / "disk";
    fs::remove_all(home.Path() / "Kestrune");
    fs::create_symlink(disk / "Kestrune", home.Path() / "Kestrune");
    CSaveDir unmounted;
    PROFILES::CUserProfiles profiles(&unmounted);
    CGameStateKeeper settings(&unmounted);
    GameSettings started;
    ASSERT_TRUE(settings.LoadGameSettings(started)); // the start reads its settings first
    testing::internal::CaptureStderr();
    profiles.Init();
    WarnWhenProgressIsNotSaved(unmounted, profiles, settings);
    const std::string shown = testing::internal::GetCapturedStderr();
    ASSERT_NE(shown.find("available again (mount its disk)"), std::string::npos) << shown;

    const fs::path mounted = disk / "Kestrune" / "Vantrel 3";
    fs::create_directories(mounted);
    const std::string own =
        "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"7\" mus_vol=\"9\" windowed=\"0\"/>\n</Config>\n";
    std::ofstream(mounted / "Config.xml", std::ios::binary) << own;
    const std::set<std::string> before = test_support::FolderTree(disk);

    EXPECT_FALSE(settings.StoreWindowMode(true));
    GameSettings options;
    ASSERT_TRUE(settings.LoadGameSettings(options));
    options.mus_vol = 3;
    EXPECT_FALSE(settings.SaveGameSettings(options));
    EXPECT_TRUE(profiles.AddPlayer("Wren"));
    CRegistryValues values(&unmounted);
    values.SetInt("Seen", 1);
    EXPECT_FALSE(values.Save());
    ClearFirstRun(settings);

    EXPECT_EQ(test_support::FolderTree(disk), before) << "nothing made there, no temporary file left";
    EXPECT_EQ(test_support::ReadFile(mounted / "Config.xml"), own);
    GameSettings in_the_run;
    ASSERT_TRUE(settings.LoadGameSettings(in_the_run));
    EXPECT_TRUE(in_the_run.windowed);
    EXPECT_EQ(in_the_run.mus_vol, 3);
    EXPECT_EQ(in_the_run.snd_vol, started.snd_vol);
    EXPECT_FALSE(in_the_run.first_run);

    CSaveDir next_start;
    CGameStateKeeper next_settings(&next_start);
    GameSettings read;
    ASSERT_TRUE(next_settings.LoadGameSettings(read));
    EXPECT_EQ(read.snd_vol, 7);
    EXPECT_EQ(read.mus_vol, 9);
    EXPECT_FALSE(read.windowed);
}

// A settings file of the save folder that is there but cannot be read holds
// the player's own values, unread: the start tells it with the system's
// reason and the way on, the run plays on the shipped settings, and nothing
// of the run (the language set at its start, the window mode switched, the
// options, a stored value, its end) writes over it or moves it. A link
// there that leads nowhere (to itself, or through more links than the
// system follows) is told as such, with the way on that replaces it: no
// change of rights mends it. The log gives each file one reason.
TEST_F(SaveStart, ASettingsFileThatCannotBeReadIsToldAndNeverWrittenOver)
{
    const std::string settings_words = "<Config><Options snd_vol=\"7\" mus_vol=\"9\" windowed=\"0\"/>"
                                       "<Executables publisher=\"own.sh\"/></Config>";
    const std::string store_words = "<Registry><Key path=\"SOFTWARE\\Kestrune Studio\">"
                                    "<Value name=\"Seen\" type=\"REG_DWORD\" data=\"3\"/></Key></Registry>";
    const std::string make_readable =
        " The game plays on without what it holds and writes nothing into it. To keep it, make it readable, then "
        "start the game again.\n";
    const std::string move_folder = " A folder stands in its place. The game plays on without it and writes "
                                    "nothing there. To keep your settings, move or rename that folder, then start "
                                    "the game again.\n";
    const std::string leads_nowhere = "is a link that leads nowhere";
    const std::string replace_link = leads_nowhere + ": round in a loop, or through more links than the "
                                     "system follows. The game plays on without it and writes nothing there. To "
                                     "keep your settings, replace the link with the file, then start the game "
                                     "again.\n";
    enum class Kind { Unreadable, Folder, LinkToItself, LongChain };
    struct Case {
        const char* what;
        const char* name;
        Kind kind;
        const char* told;
    };
    const Case cases[] = {
        {"a settings file of mode 000", "Config.xml", Kind::Unreadable, "the settings file"},
        {"a value store of mode 000", "Registry.xml", Kind::Unreadable, "the value store"},
        {"a folder in the settings file's place", "Config.xml", Kind::Folder, "the settings file"},
        {"a folder in the value store's place", "Registry.xml", Kind::Folder, "the value store"},
        {"a link to itself at the settings file's name", "Config.xml", Kind::LinkToItself, "the settings file"},
        {"a link to itself at the value store's name", "Registry.xml", Kind::LinkToItself, "the value store"},
        {"a chain of links too long at the settings file's name", "Config.xml", Kind::LongChain,
         "the settings file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        PROFILES::CUserProfiles(&save_dir).Init();
        for (const fs::path& place : {Folder(), Database(), content.Path()})
            test_support::HandToUnprivileged(place);
        const fs::path file = Folder() / c.name;
        const bool settings_file = std::string(c.name) == "Config.xml";
        const std::string words = settings_file ? settings_words : store_words;
        // Where the player's own words are kept.
        fs::path kept = file;
        std::string reason, then; // the reason logged, and what standard error says after the file
        int error = 0;
        switch (c.kind) {
        case Kind::Unreadable:
            std::ofstream(file, std::ios::binary) << words;
            fs::permissions(file, fs::perms::none);
            reason = "cannot be read (Permission denied)";
            then = reason + "." + make_readable;
            error = EACCES;
            break;
        case Kind::Folder:
            fs::create_directory(file);
            kept = file / "notes.txt";
            std::ofstream(kept) << words;
            reason = "cannot be read (Is a directory)";
            then = reason + "." + move_folder;
            error = EISDIR;
            break;
        case Kind::LinkToItself:
        case Kind::LongChain:
            if (c.kind == Kind::LinkToItself) {
                fs::create_symlink(c.name, file);
                kept.clear();
            } else {
                kept = Folder() / "own settings.xml";
                std::ofstream(kept, std::ios::binary) << words;
                SaveStartLinkChain(file, kept);
            }
            reason = leads_nowhere;
            then = replace_link;
            error = platform::kLinkLeadsNowhereError;
            break;
        }
        const std::set<std::string> tree = test_support::FolderTree(Folder());
        const std::string shown_expected =
            "Settings will not be saved: " + std::string(c.told) + " '" + file.string() + "' " + then;

        const int status = test_support::RunUnprivileged([&] {
            CScopedLogCapture log;
            PROFILES::CUserProfiles profiles(&save_dir);
            CGameStateKeeper settings(&save_dir);
            GameSettings started;
            int wrong = settings.LoadGameSettings(started) && started.snd_vol == 16 ? 0 : 1;
            wrong |= WarnAtStart(profiles, settings, shown_expected);
            const std::optional<SaveFailure> notice = settings.SaveFailures().TakeStartWarning();
            if (!notice || notice->file != file.string() || notice->unreadable != error ||
                profiles.SaveFailures().TakeStartWarning())
                wrong |= 4;

            settings.SetLanguage(1);
            const bool stored = SaveAsARunDoes(settings);
            GameSettings in_the_run;
            settings.LoadGameSettings(in_the_run);
            if (!in_the_run.windowed || in_the_run.mus_vol != 3 || in_the_run.language != 1 || in_the_run.first_run)
                wrong |= 8;
            if (stored != settings_file)
                wrong |= 16;
            return wrong | SaveStartOneReasonLogged(log, file, reason);
        });
        EXPECT_EQ(status, 0) << "1: not the shipped settings, 2: not told so on standard error, 4: not left for "
                                "the menu, 8: the run's own settings lost, 16: the value store written or not, "
                                "32: another reason for the file in the log";
        // The other file is written as ever.
        std::set<std::string> expected_tree = tree;
        expected_tree.insert((Folder() / (settings_file ? "Registry.xml" : "Config.xml")).string());
        EXPECT_EQ(test_support::FolderTree(Folder()), expected_tree)
            << "nothing moved aside or written through a link, no temporary file";
        if (!kept.empty()) {
            EXPECT_EQ(test_support::ReadFile(kept), words) << "byte for byte";
        }
        if (c.kind == Kind::Unreadable) {
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
        }
    }
}

// A pipe, a socket or a device at a settings file's name holds no settings
// and no change of rights makes it hold them: the start tells it as not a
// file, with the way on that replaces it, and neither the start nor the
// run's loads and saves open it (a pipe with no writer would hold the
// start: the child's alarm ends one that waits) or put a file in its place.
// Every row of the log that says what is wrong with it says that it is not
// a file (not the system's "Invalid argument").
TEST_F(SaveStart, APipeASocketOrADeviceAtASettingsFilesNameIsToldAsNotAFileAndNeverOpened)
{
    using test_support::SpecialFile;
    const std::string not_a_file =
        " is not a file: a pipe, a device or a socket stands in its place. The game plays on without it and writes "
        "nothing there. To keep your settings, replace it with the file, then start the game again.\n";
    struct Case {
        SpecialFile kind;
        const char* name;
        const char* told;
    };
    const Case cases[] = {
        {SpecialFile::Pipe, "Config.xml", "the settings file"},
        {SpecialFile::Socket, "Config.xml", "the settings file"},
        {SpecialFile::Device, "Config.xml", "the settings file"},
        {SpecialFile::Pipe, "Registry.xml", "the value store"},
        {SpecialFile::Socket, "Registry.xml", "the value store"},
        {SpecialFile::Device, "Registry.xml", "the value store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(test_support::SpecialFileName(c.kind)) + " at " + c.name);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        PROFILES::CUserProfiles(&save_dir).Init();
        const fs::path file = Folder() / c.name;
        if (const std::string refused = test_support::MakeSpecialFile(file, c.kind); !refused.empty()) {
            std::printf("%s at %s left out: %s\n", test_support::SpecialFileName(c.kind), c.name, refused.c_str());
            continue;
        }
        for (const fs::path& place : {Folder(), Database(), content.Path()})
            test_support::HandToUnprivileged(place);
        const fs::file_type type = fs::symlink_status(file).type();
        const std::string shown_expected =
            "Settings will not be saved: " + std::string(c.told) + " '" + file.string() + "'" + not_a_file;
        test_support::CScopedOpenWatch watch(Folder());
        ASSERT_TRUE(watch.IsWatching());

        const int status = test_support::RunUnprivileged([&] {
            alarm(20);
            CScopedLogCapture log;
            PROFILES::CUserProfiles profiles(&save_dir);
            CGameStateKeeper settings(&save_dir);
            GameSettings started;
            int wrong = settings.LoadGameSettings(started) ? 0 : 1;
            wrong |= WarnAtStart(profiles, settings, shown_expected);
            const std::optional<SaveFailure> notice = settings.SaveFailures().TakeStartWarning();
            if (!notice || notice->file != file.string() || notice->unreadable != platform::kNotAFileError)
                wrong |= 4;
            CRegistryValues(&save_dir).Load("");
            SaveAsARunDoes(settings);
            return wrong | SaveStartOneReasonLogged(log, file, "is not a file");
        });
        EXPECT_EQ(status, 0) << "-1: the start waited on it, 1: no settings, 2: not told so on standard error, 4: "
                                "not left for the menu, 32: another reason for the file in the log";
        EXPECT_EQ(fs::symlink_status(file).type(), type) << "left in its place";
        EXPECT_EQ(watch.Opened().count(c.name), 0u) << "opened";
    }
}

// What writes killed midway left in the save folder (a settings file, the
// value store, the start's own probe) goes at the next start, but only from
// a copy that holds the folder alone, and only when the folder takes this
// run's writes; a player's file named nearly so always stays.
TEST_F(SaveStart, TemporaryFilesOfKilledWritesGoOnlyFromTheFoldersOneWritingCopy)
{
    const std::vector<std::string> leftovers = {".Config.xml.vantrel-tmp-ABC123", ".Registry.xml.vantrel-tmp-Zq81xY",
                                                ".write-probe.vantrel-tmp-000000"};
    // A player's own copies (".Config.xml.backup") and what writes of
    // earlier versions left, named without the mark, stay with the rest.
    const std::vector<std::string> look_alikes = {".Config.xml.vantrel-tmp-ABC12", "Config.xml.vantrel-tmp-ABC123",
                                                  ".Config.xml.vantrel-tmp-ABC_23", ".notes.txt.backup",
                                                  ".Config.xml.backup", ".Config.xml.before", ".Registry.xml.myown1",
                                                  ".Config.xml.ABC123", ".Registry.xml.Zq81xY", ".write-probe.000000"};
    struct Case {
        const char* what;
        bool lock_held;
        int fault;
        bool removed;
    };
    const Case cases[] = {
        {"the folder held and written", true, 0, true},
        {"the lock not taken", false, 0, false},
        {"a folder that keeps nothing", true, EROFS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(Folder());
        for (const std::vector<std::string>* names : {&leftovers, &look_alikes}) {
            for (const std::string& name : *names)
                std::ofstream(Folder() / name) << "x";
        }
        {
            CInstanceGuard guard;
            if (c.lock_held) {
                ASSERT_TRUE(guard.Acquire(save_dir));
            }
            const auto fault = c.fault ? std::make_unique<ScopedWriteFault>(save_dir.GetPath(), c.fault) : nullptr;
            Start();
            RemoveLeftoverWrites(save_dir, guard);
        }
        for (const std::string& name : leftovers)
            EXPECT_EQ(fs::exists(Folder() / name), !c.removed) << name;
        for (const std::string& name : look_alikes)
            EXPECT_TRUE(fs::exists(Folder() / name)) << name;
        save_dir.SetKeepsNothing(false);
        fs::remove_all(Folder());
    }
}

// A save folder the start found writable, whose place another folder takes
// while the game runs, or already between the start's lock and its look at
// the folder: moved in, a disk mounted over a folder above it or over the
// folder itself. That folder holds a player's own settings, profiles and
// value store, and the run leaves it byte for byte as it was: the window
// mode switched, the options saved, a new pilot, a stored value and the
// run's end write nothing there (no SQLite journal, no write probe either).
// The player is told once, on standard error when it is found and by the
// menu's notice; the run's pilots play on from memory, and the leave
// question says so from the first write that met the replacement. The run
// plays with its own settings, never with those of the folder that took
// the place. The same folder moved away and back is written on. A disk is
// mounted as root only.
// A first start (no profile.db in the run's folder yet) whose folder is
// replaced so makes its database whole in memory, its default pilots there,
// and takes a new one, without waiting on a lock of its own; the folder
// that took the place, with a profile.db of its own, without one, or
// empty, gets nothing, and the run's folder gets no file after the lock.
// So for a folder that comes where none was at the lock (its disk mounted
// late): the run keeps nothing and plays on with its default pilots.
TEST_F(SaveStart, AFolderThatTakesTheSaveFoldersPlaceDuringARunGetsNothingOfIt)
{
    const fs::path kestrune = home.Path() / "Kestrune";
    const fs::path disk = home.Path() / "disk";
    const fs::path players = disk / "Vantrel 3";
    const fs::path aside = home.Path() / "aside";
    std::optional<test_support::ScopedBindMount> mounted;
    // What the folder that takes the place holds besides the player's
    // settings and value store.
    enum class Theirs { Profile, NoProfile, Nothing };
    struct Case {
        const char* what;
        std::function<void()> replace;
        bool replaced;
        bool first_start = false;      // no profile.db in the run's folder
        Theirs theirs = Theirs::Profile;
        bool none_at_the_lock = false; // the folder comes after the lock
    };
    const auto move_in = [&] {
        fs::rename(Folder(), aside);
        fs::rename(players, Folder());
    };
    const auto mount_over = [&] { mounted.emplace(players, Folder()); };
    const Case cases[] = {
        {"another folder moved into its place", move_in, true},
        {"a disk mounted over a folder above it", [&] { mounted.emplace(disk, kestrune); }, true},
        {"a disk mounted over the folder itself", mount_over, true},
        {"the same folder moved away and back",
         [&] {
             fs::rename(Folder(), aside);
             fs::rename(aside, Folder());
         },
         false},
        {"a first start's folder, another with a profile.db moved in", move_in, true, true, Theirs::Profile},
        {"a first start's folder, another without a profile.db moved in", move_in, true, true, Theirs::NoProfile},
        {"a first start's folder, an empty one moved in", move_in, true, true, Theirs::Nothing},
        {"a first start's folder, a disk with a profile.db mounted over it", mount_over, true, true, Theirs::Profile},
        {"a first start's folder, a disk without a profile.db mounted over it", mount_over, true, true,
         Theirs::NoProfile},
        {"a first start's folder, an empty disk mounted over it", mount_over, true, true, Theirs::Nothing},
        {"none at the lock, then a folder with a profile.db", [&] { fs::rename(players, Folder()); }, true, true,
         Theirs::Profile, true},
        {"none at the lock, then an empty folder", [&] { fs::rename(players, Folder()); }, true, true,
         Theirs::Nothing, true},
    };
    const std::string own =
        "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"7\" mus_vol=\"9\" windowed=\"0\"/>\n</Config>\n";
    const std::string own_values = "<?xml version=\"1.0\"?>\n<Registry><Key path=\"Software\"/></Registry>\n";
    const std::string runs_own =
        "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"12\" mus_vol=\"3\" windowed=\"0\"/>\n</Config>\n";
    const GameSettings shipped;
    for (const Case& c : cases) {
        for (const bool before_the_check : {false, true}) {
            // A folder that is not there at the check is one that keeps nothing.
            if (c.none_at_the_lock && !before_the_check)
                continue;
            SCOPED_TRACE(std::string(c.what) +
                         (before_the_check ? ", between the lock and the check" : ", in the run"));
            save_dir.SetKeepsNothing(false);
            for (const fs::path& place : {kestrune, disk, aside})
                fs::remove_all(place);
            fs::create_directories(Folder());
            fs::create_directories(players);
            if (c.theirs == Theirs::Profile) {
                MakeProfile();
                fs::copy_file(Database(), players / "profile.db");
            }
            if (c.first_start)
                fs::remove(Database());
            if (c.theirs != Theirs::Nothing) {
                std::ofstream(players / "Config.xml", std::ios::binary) << own;
                std::ofstream(players / "Registry.xml", std::ios::binary) << own_values;
            }
            std::ofstream(Folder() / "Config.xml", std::ios::binary) << runs_own;
            if (c.none_at_the_lock)
                fs::remove_all(Folder());
            const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);
            const auto replace = [&] {
                c.replace();
                if (!mounted || mounted->refusal.empty())
                    return true;
                std::printf("[ SKIPPED  ] %s: mount(2) is not permitted here (%s)\n", c.what,
                            mounted->refusal.c_str());
                mounted.reset();
                return false;
            };

            // The start's steps, as the entry point takes them.
            CInstanceGuard guard;
            ASSERT_TRUE(guard.Acquire(save_dir));
            const std::map<std::string, std::string> the_runs =
                c.none_at_the_lock ? std::map<std::string, std::string>{} : test_support::FolderBytes(Folder());
            if (before_the_check && !replace())
                continue;
            CScopedLogCapture log;
            testing::internal::CaptureStderr();
            PROFILES::CUserProfiles profiles(&save_dir);
            CGameStateKeeper settings(&save_dir);
            GameSettings started;
            ASSERT_TRUE(settings.LoadGameSettings(started));
            profiles.Init();
            WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
            const std::string run_config = test_support::ReadFile(Folder() / "Config.xml");
            if (!before_the_check && !replace()) {
                testing::internal::GetCapturedStderr();
                continue;
            }

            const std::map<std::string, std::string> before = test_support::FolderBytes(Folder());
            EXPECT_EQ(settings.StoreWindowMode(true), !c.replaced) << "Alt+Enter";
            GameSettings options;
            ASSERT_TRUE(settings.LoadGameSettings(options));
            options.snd_vol = 16;
            EXPECT_EQ(settings.SaveGameSettings(options), !c.replaced) << "the options";
            EXPECT_EQ(profiles.IsKeptInMemory(), c.replaced) << "what the leave question says";
            EXPECT_TRUE(profiles.AddPlayer("Wren")) << "the run's pilots play on";
            CRegistryValues values(&save_dir);
            values.SetInt("Seen", 1);
            EXPECT_EQ(values.Save(), !c.replaced);
            NoticeAReplacedSaveFolder(save_dir, settings); // the menu's next frame
            ClearFirstRun(settings);
            const std::string shown = testing::internal::GetCapturedStderr();

            EXPECT_EQ(started.snd_vol, c.none_at_the_lock ? shipped.snd_vol : 12) << "the run's own settings";
            EXPECT_EQ(started.mus_vol, c.none_at_the_lock ? shipped.mus_vol : 3);
            // The run's own pilots, or on a first start the new database's
            // house scores and champions, and the new pilot.
            EXPECT_EQ(profiles.GetPlayerCount(), c.first_start ? 1u : 2u);
            if (profiles.GetPlayerCount() > 0) {
                EXPECT_EQ(profiles.GetPlayerName(0), c.first_start ? "Wren" : "Tamsin");
                EXPECT_EQ(profiles.GetPlayerName(profiles.GetPlayerCount() - 1), "Wren");
            }
            if (c.first_start) {
                std::vector<PROFILES::HiScoresRow> best;
                profiles.GetHiScores(best, 1);
                EXPECT_EQ(best.empty() ? "" : best[0].name + " " + std::to_string(best[0].score), "KESTRUNE 10000");
                int champion = -1;
                EXPECT_TRUE(profiles.GetEpisodeAccuracyChampion(0, champion));
                EXPECT_EQ(profiles.GetPlayerNameByID(champion).empty(), false) << "the default pilots' results";
            }
            const std::optional<SaveFailure> notice = settings.SaveFailures().TakeStartWarning();
            if (c.replaced) {
                EXPECT_EQ(SaveStartChanges(Folder(), theirs), "") << "the player's folder as it was";
                mounted.reset();
                if (before_the_check && !c.none_at_the_lock) {
                    EXPECT_EQ(SaveStartChanges(fs::exists(aside) ? aside : Folder(), the_runs), "")
                        << "the run's folder as the lock found it";
                }
                EXPECT_EQ(SaveStartCount(shown, "Kestrune/Vantrel 3/' changed while the game ran"), 1u) << shown;
                EXPECT_NE(shown.find("To play on with them, start the game again."), std::string::npos) << shown;
                EXPECT_EQ(shown.find("could not be saved"), std::string::npos) << "told once: " << shown;
                EXPECT_EQ(shown.find("readonly"), std::string::npos) << shown;
                EXPECT_EQ(shown.find("Error: executing query"), std::string::npos) << shown;
                EXPECT_FALSE(log.Contains("database is locked")) << "the copy into memory waited on its own lock";
                ASSERT_TRUE(notice.has_value()) << "the menu's notice";
                EXPECT_EQ(notice->fault, SaveFault::Replaced);
                EXPECT_EQ(notice->file, Folder().string());
                EXPECT_EQ(StartNoticeLabelsOf(*notice, false).place, std::string("UnsavedStartFolderReplaced"));
                EXPECT_FALSE(profiles.SaveFailures().HasPending());
                EXPECT_FALSE(settings.SaveFailures().HasPending());
                EXPECT_TRUE(log.Contains("changed while the game ran")) << "the log's observers";
            } else {
                EXPECT_EQ(shown, "");
                EXPECT_FALSE(notice.has_value());
                EXPECT_NE(test_support::FolderBytes(Folder()), before) << "written on";
                EXPECT_NE(test_support::ReadFile(Folder() / "Config.xml"), run_config);
            }
            mounted.reset();
        }
    }
}

// A player's folder moved into the save folder's place while the game runs,
// holding their profile.db and the journal of a run of theirs killed in the
// middle of a change: a hot journal, which SQLite plays back into its
// database at the next read of it. The run's reads of its own file (the look
// a new pilot starts with, the hiscores panel, the copy into memory) must
// not take that journal for theirs: the player's folder is left byte for
// byte, journal and all, and still comes back whole when opened by itself,
// and the run's own file is left as it was. The folder is held before the
// profiles open, as the start does.
TEST_F(SaveStart, AHotJournalInAFolderThatTakesTheSaveFoldersPlaceIsLeftToItsOwnFile)
{
    const fs::path players = home.Path() / "players";
    const fs::path killed = home.Path() / "killed";
    const fs::path aside = home.Path() / "aside";
    const fs::path alone = home.Path() / "alone";
    const std::string scores = "select count(*) || ' ' || min(score) || ' ' || max(rank) from hiscoresData";
    struct Case {
        const char* what;
        std::function<void(PROFILES::CUserProfiles&)> read;
    };
    const Case cases[] = {
        {"a new pilot", [](PROFILES::CUserProfiles& profiles) { EXPECT_TRUE(profiles.AddPlayer("Wren")); }},
        {"the hiscores panel",
         [](PROFILES::CUserProfiles& profiles) {
             std::vector<PROFILES::HiScoresRow> rows;
             profiles.GetHiScores(rows, 2000);
             ASSERT_FALSE(rows.empty());
             EXPECT_EQ(rows.back().score, 100) << "the run's own lowest score";
         }},
        {"the move into memory",
         [](PROFILES::CUserProfiles& profiles) {
             profiles.KeepInMemory("is in a save folder that another folder took the place of", SaveFault::Replaced);
             EXPECT_TRUE(profiles.IsKeptInMemory());
         }},
    };
    // The run's profile: the pilot Tamsin and a thousand hiscores of 100 to
    // 1099, written in one go.
    {
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
    }
    {
        db::database run(Database().string());
        run.Execute("with recursive n(i) as (select 0 union all select i + 1 from n where i < 999) "
                    "insert into hiscoresData (id, playerID, score, rank) select 100 + i, 0, 100 + i, 'ROOKIE' from n");
    }
    const std::string ours = test_support::ReadFile(Database());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_dir.SetKeepsNothing(false);
        for (const fs::path& place : {Folder(), players, killed, aside, alone})
            fs::remove_all(place);
        fs::create_directories(Folder());
        std::ofstream(Database(), std::ios::binary) << ours;

        // The player's own scores, then a run of theirs that changes them
        // all, its file and journal copied while the change is half
        // written: a small page cache makes SQLite write changed pages into
        // the file before the commit.
        fs::create_directories(killed);
        fs::copy_file(Database(), killed / "profile.db");
        std::string whole;
        {
            db::database run((killed / "profile.db").string());
            run.Execute("update hiscoresData set score = score + 5000, rank = 'FLYER'");
            whole = SaveStartSqlite3(killed / "profile.db", scores);
            run.Execute("pragma cache_size = 1");
            run.Execute("begin");
            run.Execute("update hiscoresData set score = -score, rank = 'killed'");
            fs::create_directories(players);
            for (const char* file : {"profile.db", "profile.db-journal"})
                fs::copy_file(killed / file, players / file);
            run.Execute("rollback");
        }
        ASSERT_GT(fs::file_size(players / "profile.db-journal"), 0u);
        ASSERT_NE(test_support::ReadFile(players / "profile.db"), test_support::ReadFile(killed / "profile.db"))
            << "the killed run's change reached the file";
        const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);

        save_dir.HoldTheFolderFound();
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        testing::internal::CaptureStderr();
        fs::rename(Folder(), aside);
        fs::rename(players, Folder());
        c.read(profiles);
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(test_support::FolderBytes(Folder()), theirs) << "the player's folder, its journal there";
        EXPECT_EQ(test_support::ReadFile(aside / "profile.db"), ours) << "the run's own file";
        EXPECT_FALSE(fs::exists(aside / "profile.db-journal"));
        fs::copy(Folder(), alone);
        EXPECT_EQ(SaveStartSqlite3(alone / "profile.db", scores), whole) << "the player's file, opened alone";
        EXPECT_FALSE(fs::exists(alone / "profile.db-journal")) << "played back there";
    }
    save_dir.SetKeepsNothing(false);
}

// The save folder's link target moved away while the game runs (its disk
// unmounted): a new pilot and the game stored on leaving fail, and what the
// player is told is that the folder is not there, with the way on that
// brings it back; not that it is read-only. Once it is back, the same
// folder, they are saved again.
TEST_F(SaveStart, ASaveFolderGoneDuringARunIsToldAsNotThere)
{
    const fs::path disk = home.Path() / "disk";
    const fs::path away = home.Path() / "away";
    fs::remove_all(home.Path() / "Kestrune");
    fs::create_directories(disk / "Kestrune");
    fs::create_symlink(disk / "Kestrune", home.Path() / "Kestrune");
    CSaveDir linked;
    PROFILES::CUserProfiles profiles(&linked);
    CGameStateKeeper settings(&linked);
    profiles.Init();
    ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
    testing::internal::CaptureStderr();
    WarnWhenProgressIsNotSaved(linked, profiles, settings);
    ASSERT_EQ(testing::internal::GetCapturedStderr(), "");

    fs::rename(disk / "Kestrune", away);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profiles.AddPlayer("Wren"));
    GameStateDesc game;
    game.lives = 3;
    EXPECT_FALSE(profiles.SetPlayerSuspendedGame(0, game)) << "Save and leave";
    GameSettings options;
    ASSERT_TRUE(settings.LoadGameSettings(options));
    EXPECT_FALSE(settings.SaveGameSettings(options));
    const std::string shown = testing::internal::GetCapturedStderr();

    EXPECT_EQ(shown.find("read"), std::string::npos) << shown;
    // Each row on standard error gives the way on, as the menu's notice
    // does: the system's "No such file or directory" alone would not.
    const std::vector<std::string> rows = SaveStartNotSavedRows(shown);
    for (const std::string& row : rows)
        EXPECT_TRUE(row.ends_with(". To keep the next saves, make the save folder available again (mount its disk)."))
            << row;
    EXPECT_GE(rows.size(), 2u) << "the progress and the settings: " << shown;
    for (const std::vector<SaveFailure>& failures : {profiles.SaveFailures().Take(), settings.SaveFailures().Take()}) {
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(failures.front().fault, SaveFault::NotThere) << failures.front().reason;
        EXPECT_EQ(std::string(SaveFaultLabel(failures.front().fault)), "SaveReasonNotThere");
        EXPECT_EQ(std::string(SaveNoticeWayOnLabel(failures.front().fault)), "SaveNoticeWayOnNotThere");
    }

    fs::rename(away, disk / "Kestrune");
    EXPECT_TRUE(profiles.AddPlayer("Wren")) << "the same folder back";
    EXPECT_TRUE(settings.SaveGameSettings(options));
    EXPECT_TRUE(fs::exists(disk / "Kestrune" / "Vantrel 3" / "Config.xml"));
}

// A save that fails while the game runs (a disk filled, the folder made
// read-only, the profile file held by another program, a settings file put
// out of the game's reach...) is told on standard error at once, each row
// ending with the way on in the words of the notice that the menu then
// shows: not the system's reason alone ("No space left on device").
TEST_F(SaveStart, EverySaveThatFailsDuringARunIsToldWithTheWayOnInTheNoticesWords)
{
    using Spoil = std::function<std::shared_ptr<void>()>;
    const auto fault = [&](int error) -> Spoil {
        return [this, error] { return std::make_shared<ScopedWriteFault>(Folder().string(), error); };
    };
    const fs::path config = Folder() / "Config.xml";
    struct Case {
        const char* what;
        Spoil spoil;
        // The way on of the menu's notice for the progress and the settings;
        // null where that save goes through.
        const char* progress;
        const char* settings;
    };
    const Case cases[] = {
        {"a disk filled", fault(ENOSPC), "SaveNoticeWayOnDiskFull", "SaveNoticeWayOnDiskFull"},
        {"the save folder made read-only", fault(EROFS), "SaveNoticeWayOnReadOnly", "SaveNoticeWayOnReadOnly"},
        {"an error of the disk", fault(EIO), "SaveNoticeWayOn", "SaveNoticeWayOn"},
        {"a path too long", fault(ENAMETOOLONG), "SaveNoticeWayOn", "SaveNoticeWayOnPathTooLong"},
        {"the profile file held by another program",
         [&]() -> std::shared_ptr<void> {
             // Its writes wait; reading goes on.
             auto holder = std::make_shared<db::database>(Database().string());
             holder->Execute("begin immediate");
             return holder;
         },
         "SaveNoticeWayOnLocked", nullptr},
        // Found out of reach by a save, a settings file is never written in
        // the run: the menu tells it as the start tells one.
        {"a link to itself put at the settings file's name",
         [&]() -> std::shared_ptr<void> {
             fs::remove(config);
             fs::create_symlink("Config.xml", config);
             return nullptr;
         },
         nullptr, "UnreadableStartWayOnLink"},
        {"a chain of links too long put at the settings file's name",
         [&]() -> std::shared_ptr<void> {
             fs::rename(config, Folder() / "own.xml");
             SaveStartLinkChain(config, Folder() / "own.xml");
             return nullptr;
         },
         nullptr, "UnreadableStartWayOnLink"},
        {"a folder put in the settings file's place",
         [&]() -> std::shared_ptr<void> {
             fs::remove(config);
             fs::create_directory(config);
             return nullptr;
         },
         nullptr, "UnreadableStartWayOnFolder"},
    };
    // The way on of the notice the menu shows next for the failures.
    const auto notice_way_on = [](CSaveFailures& failures) -> std::string {
        if (const std::optional<SaveFailure> own = failures.TakeStartWarning())
            return StartNoticeLabelsOf(*own, false).way_on;
        const std::vector<SaveFailure> taken = failures.Take();
        return taken.empty() ? "none" : SaveNoticeWayOnLabel(taken.front().fault);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        CSaveDir run_folder; // holds the folder made for this case
        PROFILES::CUserProfiles profiles(&run_folder);
        CGameStateKeeper settings(&run_folder);
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
        GameSettings options;
        ASSERT_TRUE(settings.LoadGameSettings(options));
        ASSERT_TRUE(settings.SaveGameSettings(options));
        testing::internal::CaptureStderr();
        WarnWhenProgressIsNotSaved(run_folder, profiles, settings);
        ASSERT_EQ(testing::internal::GetCapturedStderr(), "");

        std::string shown;
        {
            const std::shared_ptr<void> spoilt = c.spoil();
            const std::set<std::string> tree = test_support::FolderTree(Folder());
            testing::internal::CaptureStderr();
            profiles.AddPlayer("Wren");
            options.mus_vol = 3;
            settings.SaveGameSettings(options);
            shown = testing::internal::GetCapturedStderr();
            if (!c.progress) {
                EXPECT_EQ(test_support::FolderTree(Folder()), tree) << "nothing written through or over a link";
            }
        }

        const std::string progress = notice_way_on(profiles.SaveFailures());
        const std::string kept = notice_way_on(settings.SaveFailures());
        EXPECT_EQ(progress, c.progress ? c.progress : "none");
        EXPECT_EQ(kept, c.settings ? c.settings : "none");
        const std::vector<std::string> rows = SaveStartNotSavedRows(shown);
        for (const std::string& row : rows) {
            const std::string way_on = SaveStartRowEnd(row.starts_with("Error: your progress") ? progress : kept);
            EXPECT_TRUE(row.ends_with(way_on)) << row << "\nnot ending with: " << way_on;
        }
        EXPECT_EQ(rows.size(), (c.progress ? 1u : 0u) + (c.settings ? 1u : 0u)) << shown;
    }
}

// A folder above the save folder that this player may not search (its x
// right taken away, before the start or while the game runs) hides a save
// folder that is there: the start's warning, a new pilot and a settings
// save each tell that folder, that it may not be searched and to make it
// searchable, on standard error and by the menu's words; not that the save
// folder is not there, read-only or unreadable. Once it may be searched
// again, the run's saves go on. Run as a player: root searches any folder.
TEST_F(SaveStart, AFolderOnTheWayThatMayNotBeSearchedIsToldAsSuch)
{
    const fs::path kestrune = home.Path() / "Kestrune";
    enum class When { AtTheStart, ANewPilot, ASettingsSave };
    struct Case {
        const char* what;
        When when;
        fs::path closed; // the folder that may not be searched
        fs::perms rights;
    };
    const Case cases[] = {
        {"the data folder of mode 0600 at the start", When::AtTheStart, home.Path(),
         fs::perms::owner_read | fs::perms::owner_write},
        {"Kestrune of mode 000 under a new pilot", When::ANewPilot, kestrune, fs::perms::none},
        {"Kestrune of mode 000 under a settings save", When::ASettingsSave, kestrune, fs::perms::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_dir.SetKeepsNothing(false);
        fs::remove_all(kestrune);
        fs::create_directories(Folder());
        {
            PROFILES::CUserProfiles profiles(&save_dir);
            profiles.Init();
        }
        for (const fs::path& place : {home.Path(), kestrune, Folder(), Database(), content.Path()})
            test_support::HandToUnprivileged(place);
        const std::string closed = c.closed.string();
        const std::string told = "'" + closed + "' on the save folder's way may not be searched (Permission denied)";
        const std::string way_on = "make '" + closed + "' searchable";

        const int status = test_support::RunUnprivileged([&] {
            if (c.when == When::AtTheStart)
                fs::permissions(c.closed, c.rights);
            CSaveDir found; // as the start finds it, with the rights of the player
            PROFILES::CUserProfiles profiles(&found);
            CGameStateKeeper settings(&found);
            GameSettings options;
            settings.LoadGameSettings(options);
            testing::internal::CaptureStderr();
            profiles.Init();
            WarnWhenProgressIsNotSaved(found, profiles, settings);
            if (c.when != When::AtTheStart)
                fs::permissions(c.closed, c.rights);
            bool saved = true;
            if (c.when == When::ANewPilot)
                saved = profiles.AddPlayer("Wren");
            else if (c.when == When::ASettingsSave)
                saved = settings.SaveGameSettings(options);
            const std::string shown = testing::internal::GetCapturedStderr();
            int wrong = 0;
            if (shown.find(told) == std::string::npos || shown.find(way_on) == std::string::npos)
                wrong |= 1;
            for (const char* misleading : {"not there", "mount its disk", "writable", "cannot be read"})
                wrong |= shown.find(misleading) != std::string::npos ? 2 : 0;
            std::optional<SaveFailure> failure;
            if (c.when == When::AtTheStart) {
                failure = profiles.SaveFailures().TakeStartWarning();
                if (!failure || std::string(StartNoticeLabelsOf(*failure, false).way_on) !=
                                    "UnsavedStartWayOnUnsearchable")
                    wrong |= 4;
            } else {
                const std::vector<SaveFailure> failures = c.when == When::ANewPilot ? profiles.SaveFailures().Take()
                                                                                   : settings.SaveFailures().Take();
                if (!failures.empty())
                    failure = failures.front();
                if (saved || !failure || std::string(SaveNoticeWayOnLabel(failure->fault)) !=
                                             "SaveNoticeWayOnUnsearchable")
                    wrong |= 4;
                // Searchable again: the same folder takes the run's saves.
                fs::permissions(c.closed, fs::perms::owner_all);
                const bool again = c.when == When::ANewPilot ? profiles.AddPlayer("Wren")
                                                             : settings.SaveGameSettings(options);
                wrong |= again ? 0 : 16;
            }
            if (!failure || failure->fault != SaveFault::Unsearchable || failure->unsearchable != closed)
                wrong |= 8;
            if (wrong != 0)
                std::fprintf(stderr, "shown: %s", shown.c_str());
            return wrong;
        });
        fs::permissions(c.closed, fs::perms::owner_all);
        EXPECT_EQ(status, 0) << "1: that folder or the way on not told, 2: told as another fault, 4: not the "
                                "menu's words for it, 8: not named in the failure, 16: not saved once searchable";
    }
}

} // namespace
