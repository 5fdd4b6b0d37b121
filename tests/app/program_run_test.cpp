// The real program started as a process (headless video, no sound card) on
// the ways its start ends early: a copy already running, a description file
// missing or broken, a failure at any step of its road. What is checked is
// what a user or a script sees: the exit status, standard error, the log and
// the files in the save folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/instance_guard.h"
#include "app/program_run.h"
#include "engine/log_file.h"
#include "engine/log_rows.h"
#include "engine/package_builder.h"
#include "engine/save_dir.h"
#include "gameplay/c3d_game.h"
#include "platform/file_lock.h"
#include "profiles/database.h"
#include "profiles/game_state_desc.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "support/bind_mount.h"
#include "support/log_capture.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"
#include "support/unprivileged.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;

struct ProgramEnd {
    int status = -1; // the exit status; 124 when the time limit ended it
    std::string errors;
};

// Runs the program in the content folder with its save folder below `home`,
// headless, or on X11 with `display`.
ProgramEnd RunProgram(const fs::path& content, const fs::path& home, const std::string& display = "")
{
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const fs::path errors = home / "stderr.txt";
    const std::string video =
        display.empty() ? "SDL_VIDEODRIVER=offscreen" : "-u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=" + display;
    const std::string command = "cd '" + content.string() + "' && env " + video + " XDG_DATA_HOME='" + home.string() +
                                "' SDL_AUDIODRIVER=dummy timeout 90 '" + program.string() + "' >/dev/null 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    ProgramEnd run;
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.errors = test_support::ReadFile(errors);
    return run;
}

fs::path SaveFolder(const fs::path& home)
{
    return home / "Kestrune" / "Vantrel 3";
}

// A content folder that is the shipped one but for one file of Settings,
// which is left out (empty text) or replaced.
void MakeContent(const fs::path& folder, const std::string& settings_file, const std::string& text)
{
    const fs::path shipped = test_support::ShippedData("");
    fs::create_directories(folder / "Settings");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() != "Settings")
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Settings")) {
        if (entry.path().filename() != settings_file)
            fs::create_symlink(entry.path(), folder / "Settings" / entry.path().filename());
    }
    if (!text.empty())
        std::ofstream(folder / "Settings" / settings_file) << text;
}

// A line as the HTML log holds it.
std::string LogText(const std::string& line)
{
    std::string text;
    for (char c : line)
        text += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return text;
}

// What a failed start over the game's own, damaged files tells the player to do.
const std::string kCopyTheGameAgain = "The game's files are incomplete, damaged or changed: copy the game's folder "
                                      "again (or install the game anew), then start it with ./play.sh.";

// Whether the log's last row is the program's last word, the footer after it.
bool LogEndsWithTheLastWord(const fs::path& log)
{
    return log_rows::EndsWith(log, log_rows::Row("BLACK", "Game Finished.") + log_rows::kFooter);
}
// How a launcher leaves the signals to the program it starts: at their
// defaults, all blocked, or SIGHUP ignored (as nohup does).
enum class ProgramRunSignals { AtTheirDefaults, AllBlocked, HangUpIgnored };

// The program started in the content folder with its save folder below
// `home`, headless, or on X11 with `display`, by a shell that `redirections`
// are given to ("<&- >&- 2>&-" closes the standard streams), with the signals
// as `signals` leaves them; it runs while the test looks at it. With
// `as_nobody`, when the tests run as root, it runs as nobody, whom a file's
// mode binds.
struct ProgramRunStarted {
    ProgramRunStarted(const fs::path& program, const fs::path& content, const fs::path& home,
                      const std::string& redirections, bool as_nobody, const std::string& display = "",
                      ProgramRunSignals signals = ProgramRunSignals::AtTheirDefaults)
    {
        const std::string video = display.empty() ? "SDL_VIDEODRIVER=offscreen"
                                                  : "-u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=" + display;
        const std::string user =
            as_nobody && geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        const std::string command = "cd '" + content.string() + "' && exec env " + video + " XDG_DATA_HOME='" +
                                    home.string() + "' SDL_AUDIODRIVER=dummy " + user + "'" + program.string() +
                                    "' " + redirections;
        pid = fork();
        if (pid == 0) {
            // The end signals at their defaults, as a terminal's shell leaves
            // them, whatever the tests' own starter did (a background job's
            // SIGINT is ignored).
            for (const int end : {SIGTERM, SIGINT, SIGHUP})
                signal(end, SIG_DFL);
            if (signals == ProgramRunSignals::AllBlocked) {
                sigset_t all;
                sigfillset(&all);
                pthread_sigmask(SIG_SETMASK, &all, nullptr);
            } else if (signals == ProgramRunSignals::HangUpIgnored) {
                signal(SIGHUP, SIG_IGN);
            }
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~ProgramRunStarted()
    {
        if (pid > 0 && status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ProgramRunStarted(const ProgramRunStarted&) = delete;
    ProgramRunStarted& operator=(const ProgramRunStarted&) = delete;

    // Its exit status once it ended within `seconds`, else -1.
    int Wait(int seconds)
    {
        for (int tenths = 0; tenths < seconds * 10 && !Ended(); ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return status;
    }

    // Sends `signal` every 2 ms until it ends, within `seconds`; its exit
    // status then, else -1.
    int SendUntilItEnds(int signal, int seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!Ended() && std::chrono::steady_clock::now() < until) {
            kill(pid, signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status;
    }

    pid_t pid = -1;
    int status = -1; // its exit status, or 128 and the signal that ended it

private:
    bool Ended()
    {
        int raw = 0;
        if (status < 0 && waitpid(pid, &raw, WNOHANG) == pid)
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status >= 0;
    }
};

// Whether the file gets the text within `seconds`.
bool ProgramRunFileSays(const fs::path& file, const std::string& text, int seconds)
{
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        if (test_support::ReadFile(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A home and save folder that the program, run as nobody when the tests run
// as root, may write.
void ProgramRunOwnHome(const fs::path& top)
{
    fs::create_directories(SaveFolder(top / "home"));
    if (geteuid() != 0)
        return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top))
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
    ASSERT_EQ(chown(top.c_str(), 65534, 65534), 0);
}

// A copy of the program that runs: its save folder holds its log, and it
// holds the lock for as long as it runs.
struct ProgramRunRunningCopy {
    static constexpr const char* kLog = "<Html>the running copy's log</Html>\n";

    ProgramRunRunningCopy()
    {
        fs::create_directories(SaveFolder(home.Path()));
        std::ofstream(SaveFolder(home.Path()) / "log.html") << kLog;
        lock.TryLock((SaveFolder(home.Path()) / CInstanceGuard::kLockFile).string());
    }

    // Whether another start left the running copy's log and folder alone.
    bool Untouched() const
    {
        return test_support::ReadFile(SaveFolder(home.Path()) / "log.html") == kLog &&
               !fs::exists(SaveFolder(home.Path()) / "profile.db");
    }

    test_support::TempDir home;
    platform::CFileLock lock;
};

} // namespace

TEST(ProgramRun, ASecondCopyLeavesTheRunningOnesLogAloneAndEndsWithStatusOne)
{
    const ProgramRunRunningCopy running;
    ASSERT_TRUE(running.lock.IsLocked());

    const ProgramEnd run = RunProgram(test_support::ShippedData(""), running.home.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "Error: Application has already run!\n");
    EXPECT_TRUE(running.Untouched());
}

// The box's own process is the program started with the box's flag by a copy
// whose start failed, which still holds the lock and writes the log: the box
// takes neither, reads no content, and says what is wrong with its input.
TEST(ProgramRun, TheErrorBoxFlagReadsOnlyItsMessageAndRefusesMalformedOnes)
{
    using namespace std::string_literals;
    const ProgramRunRunningCopy running;
    ASSERT_TRUE(running.lock.IsLocked());
    const test_support::TempDir& home = running.home;

    const struct {
        const char* name;
        std::string input;
        int status;
        const char* error;
    } cases[] = {
        // Read, then refused by the video library: no display here.
        {"a message", "Error\0Error: can't find file: 'Settings/Mouse.xml'\n"s, 1, "the error box cannot be shown"},
        {"no separator", "Error: can't find file", 2, "cannot read its message: the message has no NUL"},
        {"too long", "Error\0"s + std::string(20000, 'x'), 2, "cannot read its message: the message is longer"},
        {"not UTF-8", "Error\0caf\xE9"s, 2, "cannot read its message: the message is not UTF-8"},
    };
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = home.Path() / "input", errors = home.Path() / "stderr.txt";
        std::ofstream(input, std::ios::binary) << c.input;
        // From an empty folder: there is no content to read.
        const std::string command = "cd '" + home.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" +
                                    home.Path().string() + "' timeout 90 '" + program.string() +
                                    "' --error-box <'" + input.string() + "' >/dev/null 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string said = test_support::ReadFile(errors);
        EXPECT_THAT(said, testing::StartsWith(std::string("Error: ") + "the error box")) << said;
        EXPECT_THAT(said, testing::HasSubstr(c.error));
        EXPECT_THAT(said, testing::Not(testing::HasSubstr("already run")));
    }
    EXPECT_TRUE(running.Untouched());
}

TEST(ProgramRun, AMissingOrBrokenDescriptionFileEndsTheStartBeforeAnythingIsWritten)
{
    const struct {
        const char* file;
        const char* text; // "" leaves the file out
        std::string reason; // the way on follows it
    } cases[] = {
        {"Enemies.xml", "", "Error: can't find file: 'Settings/Enemies.xml'"},
        {"Music.xml", "", "Error: can't find file: 'Settings/Music.xml'"},
        {"GameScreenPanel.xml", "<GameScreenPanel>\n  <Params left_bound=\"10\">\n</GameScreenPanel>\n",
         "Error: failed to parse xml file: 'Settings/GameScreenPanel.xml' (line 3, column 3: Start-end tags "
         "mismatch)"},
        // Named by Languages.xml, not by the program.
        {"Labels_ru.xml", "",
         "Error: can't find file: 'Settings/Labels_ru.xml', named by 'Settings/Languages.xml' <Language> "
         "labels_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::TempDir dir;
        const fs::path content = dir.Path() / "content";
        const fs::path home = dir.Path() / "home";
        fs::create_directories(home);
        MakeContent(content, c.file, c.text);

        const ProgramEnd run = RunProgram(content, home);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, c.reason + ". " + kCopyTheGameAgain + "\n");
        const std::string log = test_support::ReadFile(SaveFolder(home) / "log.html");
        EXPECT_NE(log.find(LogText(c.reason)), std::string::npos) << log;
        EXPECT_NE(log.find(LogText(kCopyTheGameAgain)), std::string::npos) << log;
        EXPECT_TRUE(LogEndsWithTheLastWord(SaveFolder(home) / "log.html")) << log;
        EXPECT_FALSE(fs::exists(SaveFolder(home) / "profile.db"));
        EXPECT_FALSE(fs::exists(SaveFolder(home) / "Config.xml"));
    }
}

// Started from a folder that holds none of the content (say, the build
// folder), the start says so, where it looked and how to start the game,
// rather than naming the first file it missed.
TEST(ProgramRun, StartedWhereTheContentIsNotItSaysWhereItLookedAndHowToStart)
{
    test_support::TempDir dir;
    const fs::path elsewhere = dir.Path() / "build";
    const fs::path home = dir.Path() / "home";
    fs::create_directories(elsewhere / "Settings"); // a folder of that name is not the content
    fs::create_directories(home);

    const ProgramEnd run = RunProgram(elsewhere, home);
    EXPECT_EQ(run.status, 1);
    const std::string reason = "Error: the game's content (Data.pak, or the folders Settings and Levels) was not "
                               "found in '" + fs::canonical(elsewhere).string() + "'. Start the game with ./play.sh "
                               "in the game's folder, or start the program from the game's data/ folder.";
    EXPECT_EQ(run.errors, reason + "\n");
    const std::string log = test_support::ReadFile(SaveFolder(home) / "log.html");
    EXPECT_NE(log.find(LogText(reason)), std::string::npos) << log;
    EXPECT_EQ(log.find("can't find file"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(SaveFolder(home) / "profile.db"));
}

// A Data.pak that is there but cannot be read, and no loose content beside
// it: the start names the package and what is wrong with it, and the way on,
// rather than saying that no content was found: one the player may not read
// is to be made readable, a damaged one copied again. Run as a player, whom
// a file's mode can refuse (root reads any).
TEST(ProgramRun, ADamagedPackageWithoutLooseContentIsToldAsDamagedNotMissing)
{
    std::vector<uint8_t> whole;
    std::string error;
    const std::string mouse = test_support::ReadFile(test_support::ShippedData("Settings/Mouse.xml"));
    const std::string hero = test_support::ReadFile(test_support::ShippedData("Settings/Hero.xml"));
    ASSERT_TRUE(FOP::BuildPackage({{"Settings/Mouse.xml", {mouse.begin(), mouse.end()}},
                                   {"Settings/Hero.xml", {hero.begin(), hero.end()}}},
                                  whole, error))
        << error;
    const std::string package(whole.begin(), whole.end());
    const struct {
        const char* what;
        std::string bytes;
        fs::perms mode;
        const char* error;
        bool readable_is_the_way; // else: copy the game again
    } cases[] = {
        {"not readable by the player", package, fs::perms::owner_write | fs::perms::group_write,
         "opening it failed (Permission denied)", true},
        {"cut short", package.substr(0, package.size() - 10), fs::perms(0644), "its entry 1 lies past its end",
         false},
        {"garbage", std::string(4096, '\xA5'), fs::perms(0644), "its version is A5A5 where 1 is expected", false},
        {"empty", "", fs::perms(0644), "it is empty", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const fs::path content = dir.Path() / "content";
        const fs::path home = dir.Path() / "home";
        fs::create_directories(content);
        fs::create_directories(home);
        test_support::HandToUnprivileged(home);
        std::ofstream(content / "Data.pak", std::ios::binary) << c.bytes;
        fs::permissions(content / "Data.pak", c.mode);

        EXPECT_EQ(test_support::RunUnprivileged([&] { return RunProgram(content, home).status; }), 1);
        const std::string file = (fs::canonical(content) / "Data.pak").string();
        const std::string way_on = c.readable_is_the_way
                                       ? "Make it readable for the player who starts the game (for example: chmod "
                                         "a+r '" + file + "'), then start the game with ./play.sh."
                                       : kCopyTheGameAgain;
        const std::string reason =
            "Error: the game's content package '" + file + "' cannot be read: " + c.error + ". " + way_on;
        EXPECT_EQ(test_support::ReadFile(home / "stderr.txt"), reason + "\n");
        const std::string log = test_support::ReadFile(SaveFolder(home) / "log.html");
        EXPECT_NE(log.find(LogText(reason)), std::string::npos) << log;
        EXPECT_EQ(log.find("was not found"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(SaveFolder(home) / "profile.db"));
    }
}

// A display is named but none answers: the box's process fails, and the
// player still learns why the start failed, and why no box came.
TEST(ProgramRun, AFailedStartWhoseBoxCannotBeShownIsStillToldOnStandardErrorAndInTheLog)
{
    test_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    const fs::path home = dir.Path() / "home";
    fs::create_directories(home);
    MakeContent(content, "Enemies.xml", "");

    const ProgramEnd run = RunProgram(content, home, ":987654");
    EXPECT_EQ(run.status, 1);
    const std::string reason = "Error: can't find file: 'Settings/Enemies.xml'";
    EXPECT_THAT(run.errors, testing::StartsWith(reason + ". " + kCopyTheGameAgain + "\n"));
    EXPECT_THAT(run.errors, testing::HasSubstr("Error: the error box cannot be shown: "));
    EXPECT_THAT(run.errors,
                testing::EndsWith("(the message could not be shown in a box: its process ended with status 1)\n"));
    // The log was whole while the box was due; how the box ended comes in
    // front of its last word.
    const fs::path log = SaveFolder(home) / "log.html";
    const std::string logged = test_support::ReadFile(log);
    EXPECT_NE(logged.find(LogText(reason)), std::string::npos);
    EXPECT_NE(logged.find("its process ended with status 1"), std::string::npos) << logged;
    EXPECT_TRUE(LogEndsWithTheLastWord(log)) << logged;
}

namespace {

// In a process of its own: the program's road over the shipped content, made
// to fail before `step` by an exception of `text` (nullptr: not a standard
// exception). Tells on standard error what the road left behind, then ends
// with the road's exit status.
[[noreturn]] void ProgramRunFailingAt(StartStep step, const char* text, bool game_made)
{
    int status = -1;
    {
        test_support::ScopedWorkingDir shipped(test_support::ShippedData(""));
        CScopedLogCapture log;
        status = ::RunProgram({}, [&](StartStep at) {
            if (at != step)
                return;
            if (test_support::ThreadsNamed("SDLAudio") > 0)
                std::fputs("[sound playing]\n", stderr);
            if (text == nullptr)
                throw 7;
            throw std::runtime_error(text);
        });
        const std::vector<CScopedLogCapture::Entry>& entries = log.Entries();
        if (!entries.empty() && entries.back().text == "Game Finished." &&
            LogEndsWithTheLastWord(GetLog().GetPath()))
            std::fputs("[the log ends]\n", stderr);
        for (const auto& entry : entries) {
            if (entry.level == LOG_ERROR && entry.text.rfind("Error: ", 0) == 0)
                std::fprintf(stderr, "[logged: %s]\n", entry.text.c_str());
            if (entry.text.find("Error: Error:") != std::string::npos)
                std::fputs("[said twice]\n", stderr);
        }
    }
    // The game object is one of the long-lived objects: once made, it ends
    // with them however the road was left.
    if (game_made && GetGame() == nullptr)
        std::fputs("[the game ended]\n", stderr);
    // So did the sound output, whose mixing thread would run on through exit().
    if (test_support::ThreadsNamed("SDLAudio") == 0)
        std::fputs("[the sound ended]\n", stderr);
    std::exit(status);
}

} // namespace

// Wherever the road is left by an exception, it ends through the one way out
// of every failed start: status 1, the reason with one "Error:" on standard
// error (and in the box) and in the log, the long-lived objects and the sound
// output ended, and the log's last line written.
TEST(ProgramRun, AFailureAtAnyStepOfTheRoadEndsThroughTheOneWayOut)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        StartStep step;
        const char* text;
        const char* failure;
    } cases[] = {
        {StartStep::Check, "Error: can't find file: 'Settings/Hero.xml'",
         "Error: can't find file: 'Settings/Hero.xml'"},
        {StartStep::Objects, "Fatal error!", "Error: Fatal error!"},
        {StartStep::Settings, "Error: Fatal error!", "Error: Fatal error!"},
        {StartStep::Core, "ERROR: the profile database cannot be opened",
         "Error: the profile database cannot be opened"},
        {StartStep::Assembly, "Error: failed to parse xml file: 'Settings/Dialogs.xml'",
         "Error: failed to parse xml file: 'Settings/Dialogs.xml'"},
        {StartStep::Run, nullptr, "Error: Unknown exception"},
    };
    for (const auto& c : cases) {
        const bool game_made = c.step != StartStep::Check && c.step != StartStep::Objects;
        SCOPED_TRACE(c.failure);
        const std::string failure = c.failure;
        EXPECT_EXIT(ProgramRunFailingAt(c.step, c.text, game_made), testing::ExitedWithCode(1),
                    testing::AllOf(testing::HasSubstr(failure + "\n"),
                                   testing::Not(testing::HasSubstr("Error: Error:")),
                                   testing::HasSubstr("[logged: " + failure + "]"),
                                   testing::Not(testing::HasSubstr("[said twice]")),
                                   testing::HasSubstr("[the log ends]"),
                                   testing::HasSubstr(game_made ? "[the game ended]" : ""),
                                   testing::HasSubstr(c.step == StartStep::Run ? "[sound playing]" : ""),
                                   testing::HasSubstr("[the sound ended]")));
    }
    GTEST_FLAG_SET(death_test_style, style);
}

// A profile database the program cannot use ends the start with status 1
// and a message naming the file, what is wrong and the way on; the file is
// left as it was.
TEST(ProgramRun, AnUnusableProfileDatabaseEndsTheStartAndIsLeftAsItWas)
{
    struct Case {
        const char* what;
        std::string text; // the file's bytes
        bool locked;
        std::string reason;
    };
    const Case cases[] = {
        {"a garbage file", std::string(5000, 'x'), false,
         "is not a database (file is not a database). To start afresh, move the file aside (rename it or move it "
         "to another folder); the game then makes a new one.\n"},
        {"a database held by another program", "", true,
         "is locked by another program (database is locked). Close the program that holds it (another copy of the "
         "game or a database tool), then start the game again.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir home;
        const fs::path saves = SaveFolder(home.Path());
        fs::create_directories(saves);
        const fs::path database = saves / "profile.db";
        std::unique_ptr<db::database> holder;
        std::string before;
        if (c.locked) {
            holder = std::make_unique<db::database>(database.string());
            holder->Execute("create table playerData(id integer)");
            // Read before the lock is taken: closing any file of the
            // process's own would give the lock up.
            before = test_support::ReadFile(database);
            holder->Execute("begin exclusive");
        } else {
            std::ofstream(database, std::ios::binary) << c.text;
            before = c.text;
        }

        const ProgramEnd run = RunProgram(test_support::ShippedData(""), home.Path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "Error: the profile database '" + database.string() + "' " + c.reason);
        holder.reset();
        EXPECT_EQ(test_support::ReadFile(database), before);
    }
}

// A path in the failed start's line (the save folder's, the working
// folder's) is escaped where the line is made: a line break, a terminal's
// escape or a control that reverses the text in it cannot forge a line or
// change what the terminal shows, and its backslash is doubled, so that
// "\x1b" in the line stands for one byte and "\\x1b" for four. The log's
// row names it alike.
TEST(ProgramRun, AFailedStartWritesAHostilePathEscapedOnOneLine)
{
    const std::string hostile = "Kestrune\nError: forged \x1b[2J\xe2\x80\xae \\x1b";
    const std::string shown = "Kestrune\\nError: forged \\x1b[2J\\u202e \\\\x1b";
    const auto as_shown = [&](std::string path) {
        const size_t at = path.find(hostile);
        return at == std::string::npos ? path : path.replace(at, hostile.size(), shown);
    };
    enum class Place { SaveFolder, WorkingFolder };
    const struct Case {
        const char* what;
        Place place;
    } cases[] = {
        {"in the save folder's path, a profile database that is not a database", Place::SaveFolder},
        {"in the working folder's path, where the content is not", Place::WorkingFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const bool save_folder = c.place == Place::SaveFolder;
        const fs::path home = dir.Path() / (save_folder ? hostile : "home");
        fs::path content = test_support::ShippedData("");
        fs::create_directories(SaveFolder(home));
        std::string line;
        if (save_folder) {
            const fs::path database = SaveFolder(home) / "profile.db";
            std::ofstream(database, std::ios::binary) << std::string(5000, 'x');
            line = "Error: the profile database '" + as_shown(database.string()) +
                   "' is not a database (file is not a database). To start afresh, move the file aside (rename it "
                   "or move it to another folder); the game then makes a new one.";
        } else {
            content = dir.Path() / hostile;
            fs::create_directories(content / "Settings");
            line = "Error: the game's content (Data.pak, or the folders Settings and Levels) was not found in '" +
                   as_shown(fs::canonical(content).string()) +
                   "'. Start the game with ./play.sh in the game's folder, or start the program from the game's "
                   "data/ folder.";
        }

        const ProgramEnd run = RunProgram(content, home);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, line + "\n");
        const std::string log = test_support::ReadFile(SaveFolder(home) / "log.html");
        EXPECT_NE(log.find(LogText(line.substr(std::string("Error: ").size()))), std::string::npos) << log;
    }
}

// A launcher may start the game with its standard streams closed. Nothing the
// game opens may then take their numbers: the warning written to standard
// error after the display opened (a profile database that takes no writes)
// went into the display connection and stopped the game cold.
TEST(ProgramRun, StartedWithItsStandardStreamsClosedItPlaysOnWithThemOnDevNull)
{
    test_support::TempDir dir;
    ProgramRunOwnHome(dir.Path());
    const fs::path home = dir.Path() / "home";
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const fs::path log = SaveFolder(home) / "log.html";
    {
        // A first run makes the database.
        ProgramRunStarted first(program, test_support::ShippedData(""), home, ">/dev/null 2>&1", true);
        ASSERT_TRUE(ProgramRunFileSays(log, "Entering MENU loop", 90)) << test_support::ReadFile(log);
        kill(first.pid, SIGTERM);
        ASSERT_EQ(first.Wait(60), 0);
    }
    const fs::path database = SaveFolder(home) / "profile.db";
    fs::permissions(database, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ProgramRunStarted run(program, test_support::ShippedData(""), home, "<&- >&- 2>&-", true);
    EXPECT_TRUE(ProgramRunFileSays(log, LogText("Progress will not be saved: the profile database '" +
                                                 database.string() + "' is read-only."),
                                   30));
    ASSERT_TRUE(ProgramRunFileSays(log, "Entering MENU loop", 90)) << test_support::ReadFile(log);
    for (const int fd : {0, 1, 2}) {
        std::error_code error;
        const fs::path descriptor = "/proc/" + std::to_string(run.pid) + "/fd/" + std::to_string(fd);
        const fs::path target = fs::read_symlink(descriptor, error);
        EXPECT_EQ(target.string(), "/dev/null") << "descriptor " << fd;
    }
    kill(run.pid, SIGTERM);
    EXPECT_EQ(run.Wait(60), 0) << "SIGTERM ends it as it ends a game that runs";
    EXPECT_TRUE(LogEndsWithTheLastWord(log)) << test_support::ReadFile(log);
}

namespace {

// The profiles of the save folder below `home`, opened as the program opens
// them (from the shipped content), for their lifetime.
struct ProgramRunProfiles {
    explicit ProgramRunProfiles(const fs::path& home) : data_home("XDG_DATA_HOME", home.string())
    {
        profiles.Init();
    }

    const test_support::ScopedEnv data_home;
    const test_support::ScopedWorkingDir shipped{test_support::ShippedData("")};
    CSaveDir save_dir;
    PROFILES::CUserProfiles profiles{&save_dir};
};

// A save folder below `home` whose pilot, the active one, has no suspended
// game. With `in_level` the program starts a new game at once, without the
// menu; its first level then waits for a key after its loading screen.
void ProgramRunPilotHome(const fs::path& home, bool in_level)
{
    ProgramRunProfiles opened(home);
    ASSERT_TRUE(opened.profiles.AddPlayer("Nova"));
    ASSERT_TRUE(opened.profiles.SetActivePlayer(0));
    std::string config = test_support::ReadFile("Config.xml");
    if (in_level)
        config.replace(config.find("run_menu=\"1\""), 12, "run_menu=\"0\"");
    std::ofstream(opened.save_dir.GetPath() + "Config.xml", std::ios::binary) << config;
}

// The pilot's suspended game in the save folder below `home`, if any.
std::optional<GameStateDesc> ProgramRunSuspendedGame(const fs::path& home)
{
    ProgramRunProfiles opened(home);
    GameStateDesc game;
    if (!opened.profiles.GetPlayerSuspendedGame(0, game))
        return std::nullopt;
    return game;
}

// Whether the process has the signal in its set "SigBlk" (blocked) or
// "SigIgn" (ignored), as /proc tells it of its first thread.
bool ProgramRunSignalIn(pid_t pid, const std::string& set, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(set + ":", 0) == 0)
            return (std::stoull(line.substr(set.size() + 1), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

} // namespace

// However the program was started, SIGTERM, SIGINT and SIGHUP (its terminal
// closed) end it as a closed window does: a level in play is kept as the
// suspended game, the log ends with its last line, the status is 0. A
// launcher may leave every signal blocked, which the program undoes for
// these three (and for the processor faults, which it turns into
// exceptions); an ignore it leaves (nohup's SIGHUP) is kept. Those that keep
// coming (every 2 ms until the program is gone) while it ends change
// nothing, after main returned too.
TEST(ProgramRun, AnEndSignalEndsItAsAClosedWindowHoweverItWasStarted)
{
    const struct {
        const char* what;
        ProgramRunSignals start;
        bool in_level;
        int signal;
        bool until_it_ends; // sent again and again
    } cases[] = {
        {"SIGHUP in a level", ProgramRunSignals::AtTheirDefaults, true, SIGHUP, false},
        {"SIGTERM in a level, started with every signal blocked", ProgramRunSignals::AllBlocked, true, SIGTERM,
         false},
        {"SIGINT in a level, started with every signal blocked", ProgramRunSignals::AllBlocked, true, SIGINT, false},
        {"SIGTERM in the menu, started with every signal blocked", ProgramRunSignals::AllBlocked, false, SIGTERM,
         false},
        {"SIGINT in the menu, started with every signal blocked", ProgramRunSignals::AllBlocked, false, SIGINT,
         false},
        {"SIGTERM in a level after SIGHUP, started with it ignored", ProgramRunSignals::HangUpIgnored, true,
         SIGTERM, false},
        {"SIGTERM again and again in a level", ProgramRunSignals::AtTheirDefaults, true, SIGTERM, true},
    };
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const fs::path home = dir.Path() / "home";
        ProgramRunPilotHome(home, c.in_level);
        const fs::path log = SaveFolder(home) / "log.html";
        const fs::path errors = dir.Path() / "stderr.txt";

        ProgramRunStarted run(program, test_support::ShippedData(""), home,
                              ">/dev/null 2>'" + errors.string() + "'", false, "", c.start);
        ASSERT_TRUE(ProgramRunFileSays(log, c.in_level ? "Finished level initialization" : "Entering MENU loop", 90))
            << test_support::ReadFile(errors) << test_support::ReadFile(log);
        if (c.start == ProgramRunSignals::AllBlocked) {
            ASSERT_TRUE(ProgramRunSignalIn(run.pid, "SigBlk", SIGUSR1)) << "the launcher's mask reached it";
            // A processor fault still becomes the game's exception.
            for (const int fault : {SIGSEGV, SIGBUS, SIGFPE})
                EXPECT_FALSE(ProgramRunSignalIn(run.pid, "SigBlk", fault)) << "signal " << fault << " blocked";
        }
        if (c.start == ProgramRunSignals::HangUpIgnored) {
            kill(run.pid, SIGHUP);
            EXPECT_EQ(run.Wait(2), -1) << "SIGHUP ended a program started with it ignored";
            EXPECT_TRUE(ProgramRunSignalIn(run.pid, "SigIgn", SIGHUP));
        }
        if (c.until_it_ends) {
            EXPECT_EQ(run.SendUntilItEnds(c.signal, 60), 0) << test_support::ReadFile(errors);
        } else {
            kill(run.pid, c.signal);
            EXPECT_EQ(run.Wait(60), 0) << test_support::ReadFile(errors);
        }
        EXPECT_TRUE(LogEndsWithTheLastWord(log)) << test_support::ReadFile(log);
        const std::optional<GameStateDesc> suspended = ProgramRunSuspendedGame(home);
        EXPECT_EQ(suspended.has_value(), c.in_level);
        if (c.in_level && suspended) {
            EXPECT_EQ(suspended->episode, 0);
            EXPECT_EQ(suspended->level, 0);
        }
    }
}

// Starts the real program on the data folder `data_home`, its standard
// error in `dir`; it must tell `told` and `way_on` at its start and play on.
// A SIGTERM in its start is kept until the start is done, then ends it with
// status 0. Returns what standard error said.
std::string ProgramRunTellsAndPlaysOn(const fs::path& dir, const fs::path& data_home, const std::string& told,
                                      const std::string& way_on)
{
    const fs::path errors = dir / "stderr.txt";
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    ProgramRunStarted run(program, test_support::ShippedData(""), data_home,
                          ">/dev/null 2>'" + errors.string() + "'", true);
    EXPECT_TRUE(ProgramRunFileSays(errors, told, 60)) << test_support::ReadFile(errors);
    EXPECT_TRUE(ProgramRunFileSays(errors, way_on, 1)) << test_support::ReadFile(errors);
    EXPECT_EQ(run.Wait(2), -1) << "the game plays on: " << test_support::ReadFile(errors);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(run.Wait(60), 0) << test_support::ReadFile(errors);
    return test_support::ReadFile(errors);
}

// A data folder the player may not write to, where the game's folders are
// not made yet (so there is no log either): standard error names that folder
// with the system's own words and the way on, once, and the game plays on.
// Run as nobody when the tests run as root, whom a folder's mode does not
// bind.
TEST(ProgramRun, ADataFolderThePlayerMayNotWriteToIsNamedWithTheSystemsReason)
{
    test_support::TempDir dir;
    ProgramRunOwnHome(dir.Path());
    const fs::path closed = dir.Path() / "closed";
    fs::create_directories(closed);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(closed.c_str(), 65534, 65534), 0);
    }
    fs::permissions(closed, fs::perms(0555));

    const std::string told = "Progress will not be saved: the save folder '" + SaveFolder(closed).string() +
                             "/' cannot be made: no folder can be made in '" + closed.string() +
                             "' (Permission denied).";
    const std::string way_on = "To keep them, make '" + closed.string() +
                               "' writable or point XDG_DATA_HOME at a writable folder, then start the game again.";
    const std::string said = ProgramRunTellsAndPlaysOn(dir.Path(), closed, told, way_on);
    EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
    EXPECT_EQ(said.find(told), said.rfind(told)) << "told once: " << said;
    fs::permissions(closed, fs::perms::owner_all);
}

// The save folder a link to a disk that is not mounted when the real program
// starts; the disk is mounted, with the player's own settings on it, while
// the game runs, and the run is then ended. The run wrote nothing there: no
// settings over the player's, no log, no temporary file.
TEST(ProgramRun, ADiskMountedWhileTheGameRunsIsLeftAsItWas)
{
    test_support::TempDir dir;
    ProgramRunOwnHome(dir.Path());
    const fs::path data = dir.Path() / "data";
    const fs::path disk = dir.Path() / "disk";
    fs::create_directories(data);
    fs::create_symlink(disk / "Kestrune", data / "Kestrune");
    const fs::path errors = dir.Path() / "stderr.txt";
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    ProgramRunStarted run(program, test_support::ShippedData(""), data, ">/dev/null 2>'" + errors.string() + "'",
                          false);
    ASSERT_TRUE(ProgramRunFileSays(errors, "available again (mount its disk)", 60)) << test_support::ReadFile(errors);

    const fs::path mounted = SaveFolder(disk);
    fs::create_directories(mounted);
    const std::string own =
        "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"7\" mus_vol=\"9\" first_run=\"0\"/>\n</Config>\n";
    std::ofstream(mounted / "Config.xml", std::ios::binary) << own;
    const std::set<std::string> before = test_support::FolderTree(disk);
    EXPECT_EQ(run.Wait(1), -1) << "the game plays on: " << test_support::ReadFile(errors);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(run.Wait(60), 0) << test_support::ReadFile(errors);

    EXPECT_EQ(test_support::FolderTree(disk), before);
    EXPECT_EQ(test_support::ReadFile(mounted / "Config.xml"), own);
}

// The real program starts with a writable save folder; while it runs,
// another folder holding the player's own settings, profiles and value
// store takes that folder's place: moved in, or a disk mounted over
// "Kestrune" (as root only; a row the system refuses is skipped). To the
// run's end (SIGTERM) nothing is written there, the log included, and
// standard error says once that the folder changed and that nothing more of
// this run is saved.
TEST(ProgramRun, AFolderThatTakesTheSaveFoldersPlaceWhileTheGameRunsIsLeftAsItWas)
{
    for (const bool mount_disk : {false, true}) {
        SCOPED_TRACE(mount_disk ? "a disk mounted over Kestrune" : "another folder moved in");
        test_support::TempDir dir;
        const fs::path data = dir.Path() / "data";
        const fs::path disk = dir.Path() / "disk";
        fs::create_directories(SaveFolder(data));
        const fs::path errors = dir.Path() / "stderr.txt";
        const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
        ProgramRunStarted run(program, test_support::ShippedData(""), data,
                              ">/dev/null 2>'" + errors.string() + "'", false);
        const fs::path log = SaveFolder(data) / "log.html";
        ASSERT_TRUE(ProgramRunFileSays(log, "Entering MENU loop", 90)) << test_support::ReadFile(log);

        const fs::path players = SaveFolder(disk);
        fs::create_directories(players);
        fs::copy_file(SaveFolder(data) / "profile.db", players / "profile.db");
        std::ofstream(players / "Config.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"7\" mus_vol=\"9\" first_run=\"0\"/>\n"
               "</Config>\n";
        std::ofstream(players / "Registry.xml", std::ios::binary) << "<Registry/>\n";
        const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);
        std::optional<test_support::ScopedBindMount> mounted;
        if (mount_disk) {
            mounted.emplace(disk / "Kestrune", data / "Kestrune");
        } else {
            fs::rename(SaveFolder(data), dir.Path() / "aside");
            fs::rename(players, SaveFolder(data));
        }
        const bool replaced = !mounted || mounted->refusal.empty();
        EXPECT_EQ(run.Wait(1), -1) << "the game plays on: " << test_support::ReadFile(errors);
        kill(run.pid, SIGTERM);
        EXPECT_EQ(run.Wait(60), 0) << test_support::ReadFile(errors);
        if (!replaced) {
            std::printf("[ SKIPPED  ] mount(2) is not permitted here (%s)\n", mounted->refusal.c_str());
            continue;
        }

        EXPECT_EQ(test_support::FolderBytes(SaveFolder(data)), theirs) << "the player's folder as it was";
        const std::string said = test_support::ReadFile(errors);
        const std::string told = "/Kestrune/Vantrel 3/' changed while the game ran";
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(said.find(told), said.rfind(told)) << "told once: " << said;
        EXPECT_NE(said.find("Nothing more of this run is saved"), std::string::npos) << said;
    }
}

namespace {

// Marks, as the log's rows pass (from whichever thread writes them), that
// the menu's loop has begun: input given from then on is taken frame by
// frame, not left to a loading screen.
class ProgramRunMenuWatch : public ILogObserver {
public:
    ProgramRunMenuWatch() : _previous(GetLog().SetObserver(this)) {}
    ~ProgramRunMenuWatch() override { GetLog().SetObserver(_previous); }
    ProgramRunMenuWatch(const ProgramRunMenuWatch&) = delete;
    ProgramRunMenuWatch& operator=(const ProgramRunMenuWatch&) = delete;

    void OnLogMessage(int level, const std::string& text) override
    {
        if (text.find("Entering MENU loop") != std::string::npos)
            menu_runs = true;
        if (_previous != nullptr)
            _previous->OnLogMessage(level, text);
    }

    std::atomic<bool> menu_runs{false};

private:
    ILogObserver* _previous = nullptr;
};

// A player at the menu: Alt+Enter, a PrintScreen tap, then the window
// closed, a second apart, once the menu runs (at most two minutes, or
// until `gone`: a road that ended before it).
void ProgramRunPlayAtTheMenu(const ProgramRunMenuWatch& watch, const std::atomic<bool>& gone)
{
    using namespace std::chrono_literals;
    for (int waited = 0; !watch.menu_runs && waited < 2400; ++waited) {
        if (gone)
            return;
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(1s);
    test_support::Push(test_support::KeyEvent(true, SDLK_LALT, SDL_SCANCODE_LALT));
    test_support::Push(test_support::KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN));
    test_support::Push(test_support::KeyEvent(false, SDLK_RETURN, SDL_SCANCODE_RETURN));
    test_support::Push(test_support::KeyEvent(false, SDLK_LALT, SDL_SCANCODE_LALT));
    std::this_thread::sleep_for(1s);
    test_support::Push(test_support::KeyEvent(true, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
    std::this_thread::sleep_for(200ms);
    test_support::Push(test_support::KeyEvent(false, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
    std::this_thread::sleep_for(1s);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    test_support::Push(quit);
}

// Whether this process may bind-mount a folder over another (root, and a
// system that lets it), with the system's refusal if not.
std::string ProgramRunMountRefusal()
{
    test_support::TempDir dir;
    fs::create_directories(dir.Path() / "disk");
    fs::create_directories(dir.Path() / "over");
    const test_support::ScopedBindMount probe(dir.Path() / "disk", dir.Path() / "over");
    return probe.refusal;
}

// Whether the folder holds `was` byte for byte; else tells on standard
// error each name made, changed or gone.
bool ProgramRunSameBytes(const fs::path& folder, const std::map<std::string, std::string>& was)
{
    const std::map<std::string, std::string> now = test_support::FolderBytes(folder);
    for (const auto& [name, bytes] : now) {
        const auto old = was.find(name);
        if (old == was.end() || old->second != bytes)
            std::fprintf(stderr, "[%s %s in %s]\n", old == was.end() ? "made" : "changed", name.c_str(),
                         folder.c_str());
    }
    for (const auto& [name, bytes] : was) {
        if (now.count(name) == 0)
            std::fprintf(stderr, "[gone %s from %s]\n", name.c_str(), folder.c_str());
    }
    return now == was;
}

// A folder of a player's that takes the save folder's place in the start's
// first seconds, and what the run's own folder holds.
struct ProgramRunTakenPlace {
    const char* what;
    bool mount_disk = false; // bind-mounted over it, else moved in
    bool first_start = false; // no profile.db in the run's folder
    bool theirs_profile = true; // a profile.db in the player's folder
    bool theirs_empty = false; // nothing at all in the player's folder
    bool none_at_the_lock = false; // the run's folder a link to a disk not mounted yet
};

// In a process of its own: the program's road over the shipped content,
// with a save folder of a pilot's (or, on a first start, with the pilot's
// settings alone), which another folder holding a player's own settings,
// profiles and value store (or nothing) takes the place of after the lock,
// before the settings are read: moved in (the run's folder moved aside),
// bind-mounted over it, or, where none was there at the lock, its disk
// mounted at last. Once the start has looked at the folder a new pilot is
// made; the menu then gets Alt+Enter, PrintScreen and the window's close.
// Tells on standard error what the run played with and left behind, then
// ends with the road's exit status.
[[noreturn]] void ProgramRunReplacedAtTheStart(const ProgramRunTakenPlace& c)
{
    int status = -1;
    {
        test_support::TempDir dir;
        const fs::path data = dir.Path() / "data";
        const fs::path disk = dir.Path() / "disk";
        const fs::path aside = dir.Path() / "aside";
        const fs::path late = dir.Path() / "late";
        ProgramRunPilotHome(data, false);
        ProgramRunPilotHome(disk, false);
        // The run's own settings: sound 12 and music 3.
        std::string runs_own = test_support::ReadFile(SaveFolder(data) / "Config.xml");
        runs_own.replace(runs_own.find("snd_vol=\"16\" mus_vol=\"16\""), 25, "snd_vol=\"12\" mus_vol=\"3\"");
        std::ofstream(SaveFolder(data) / "Config.xml", std::ios::binary) << runs_own;
        if (c.first_start)
            fs::remove(SaveFolder(data) / "profile.db");
        if (c.none_at_the_lock) {
            fs::remove_all(data / "Kestrune");
            fs::create_directory_symlink(late, data / "Kestrune");
        }
        const fs::path players = SaveFolder(disk);
        std::ofstream(players / "Config.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<Config>\n\t<Options snd_vol=\"7\" mus_vol=\"9\" windowed=\"0\" "
               "first_run=\"0\"/>\n</Config>\n";
        std::ofstream(players / "Registry.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<Registry><Key path=\"Software\"/></Registry>\n";
        if (!c.theirs_profile)
            fs::remove(players / "profile.db");
        if (c.theirs_empty) {
            fs::remove_all(players);
            fs::create_directories(players);
        }
        const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);
        const fs::path run_folder = c.mount_disk ? SaveFolder(data) : aside;
        const fs::path their_folder = c.mount_disk ? players : SaveFolder(data);
        std::map<std::string, std::string> the_runs;
        std::optional<test_support::ScopedBindMount> mounted;

        const test_support::ScopedEnv data_home("XDG_DATA_HOME", data.string());
        const test_support::ScopedWorkingDir shipped(test_support::ShippedData(""));
        ProgramRunMenuWatch watch;
        std::atomic<bool> gone{false};
        std::thread player;
        status = ::RunProgram({}, [&](StartStep at) {
            if (at == StartStep::Settings) {
                // The lock is taken in the run's folder; nothing else of it
                // is read yet.
                if (c.none_at_the_lock) {
                    fs::create_directories(late);
                    fs::rename(players, SaveFolder(data));
                } else if (the_runs = test_support::FolderBytes(SaveFolder(data)); c.mount_disk) {
                    mounted.emplace(players, SaveFolder(data));
                    if (!mounted->refusal.empty())
                        std::fprintf(stderr, "[not mounted: %s]\n", mounted->refusal.c_str());
                } else {
                    fs::rename(SaveFolder(data), aside);
                    fs::rename(players, SaveFolder(data));
                }
            }
            if (at == StartStep::Assembly) {
                // What the run plays with once the start has looked at the
                // folder: its settings, its pilots and scores, and a new pilot.
                GameSettings settings;
                g_GameStateKeeper.LoadGameSettings(settings);
                std::fprintf(stderr, "[sound %d, music %d]\n", settings.snd_vol, settings.mus_vol);
                std::vector<PROFILES::HiScoresRow> best;
                g_profiles.GetHiScores(best, 1);
                if (best.empty() || best[0].score != 10000)
                    std::fputs("[no house scores]\n", stderr);
                if (!g_profiles.AddPlayer("Zed"))
                    std::fputs("[a new pilot refused]\n", stderr);
                std::fprintf(stderr, "[pilots: %u]\n", g_profiles.GetPlayerCount());
            }
            if (at == StartStep::Run)
                player = std::thread([&] { ProgramRunPlayAtTheMenu(watch, gone); });
        });
        gone = true;
        if (player.joinable())
            player.join();
        if (!watch.menu_runs)
            std::fputs("[the menu never ran]\n", stderr);
        if (ProgramRunSameBytes(their_folder, theirs))
            std::fputs("[their folder as it was]\n", stderr);
        mounted.reset();
        if (!c.none_at_the_lock && ProgramRunSameBytes(run_folder, the_runs))
            std::fputs("[the run's folder as it was]\n", stderr);
    }
    std::exit(status);
}

// How many times `part` is in `text`.
size_t ProgramRunCount(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// On the program's own road, a folder of a player's takes the save folder's
// place in the start's first seconds: after the lock, before the settings
// are read and the start looks at the folder (moved in, or a disk mounted
// over it as root only). The run's folder is the one it locked: the
// player's folder gets nothing of the run (its settings not read into the
// run nor written by Alt+Enter, no screenshot, no log, no profile.db
// whether it has one of its own or not), the run's folder is left as the
// lock found it, and standard error tells the replacement once, with no
// row of a refused write. The run plays with its own settings and pilots;
// on a first start it makes its database whole in memory, with the house
// scores, and takes a new pilot. So does a run whose folder was not there
// at the lock (a link to a disk not mounted yet) when the disk comes.
TEST(ProgramRun, AFolderThatTakesTheSaveFoldersPlaceInTheStartsFirstSecondsGetsNothing)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ProgramRunTakenPlace cases[] = {
        {"another folder moved in"},
        {"a disk mounted over it", true},
        {"a first start's folder, another with a profile.db moved in", false, true},
        {"a first start's folder, another without a profile.db moved in", false, true, false},
        {"a first start's folder, an empty one moved in", false, true, false, true},
        {"a first start's folder, a disk without a profile.db mounted over it", true, true, false},
        {"none at the lock, then an empty disk", false, true, false, true, true},
    };
    for (const ProgramRunTakenPlace& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mount_disk) {
            if (const std::string refusal = ProgramRunMountRefusal(); !refusal.empty()) {
                std::printf("[ SKIPPED  ] %s: mount(2) is not permitted here (%s)\n", c.what, refusal.c_str());
                continue;
            }
        }
        const std::string told = "/Kestrune/Vantrel 3/' changed while the game ran";
        const std::string runs_own = c.none_at_the_lock ? "[sound 16, music 16]" : "[sound 12, music 3]";
        const std::string pilots = c.first_start ? "[pilots: 1]" : "[pilots: 2]";
        EXPECT_EXIT(ProgramRunReplacedAtTheStart(c), testing::ExitedWithCode(0),
                    testing::AllOf(testing::Not(testing::HasSubstr("[not mounted")),
                                   testing::Not(testing::HasSubstr("[the menu never ran]")),
                                   testing::HasSubstr("[their folder as it was]"),
                                   testing::HasSubstr(c.none_at_the_lock ? "" : "[the run's folder as it was]"),
                                   testing::HasSubstr(runs_own), testing::HasSubstr(pilots),
                                   testing::Not(testing::HasSubstr("[no house scores]")),
                                   testing::Not(testing::HasSubstr("[a new pilot refused]")),
                                   testing::Not(testing::HasSubstr("readonly")),
                                   testing::Not(testing::HasSubstr("Error: executing query")),
                                   testing::Truly([&](const std::string& said) {
                                       return ProgramRunCount(said, told) == 1;
                                   })));
    }
    GTEST_FLAG_SET(death_test_style, style);
}

// A file where the save folder's "Kestrune" must be, or in the data
// folder's own place, is named by the real program at its start, with the
// way on that moves it; the game plays on. No folder is said to refuse, to
// need rights or disk space.
TEST(ProgramRun, AFileWhereASaveFolderMustBeIsNamedWithTheWayOn)
{
    for (const bool data_folder_itself : {false, true}) {
        SCOPED_TRACE(data_folder_itself ? "the data folder itself" : "Kestrune");
        test_support::TempDir dir;
        ProgramRunOwnHome(dir.Path());
        const fs::path data = dir.Path() / "data";
        const fs::path file = data_folder_itself ? data : data / "Kestrune";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "in the way";

        const std::string told = "Progress will not be saved: the save folder '" + SaveFolder(data).string() +
                                 "/' cannot be made: '" + file.string() + "' is a file, not a folder.";
        const std::string way_on = "To keep them, move or rename '" + file.string() + "', then start the game again.";
        const std::string said = ProgramRunTellsAndPlaysOn(dir.Path(), data, told, way_on);
        for (const char* wrong : {"Not a directory", "writable", "disk space", "no folder can be made"})
            EXPECT_EQ(said.find(wrong), std::string::npos) << wrong << " in: " << said;
        EXPECT_EQ(test_support::ReadFile(file), "in the way") << "left as it is";
    }
}

// A start that finds its save folder taking no writes, on a full disk (where
// a write may stop part way) or in a folder the player may not write to
// (another's, as the game makes its own writable), leaves the last run's log
// there as it was, byte for byte, however much it logged before it looked:
// the log held its rows until then. The game plays on and ends in order.
// Run as nobody when the tests run as root, whom a folder's mode does not
// bind; the folder of another needs root to be made.
TEST(ProgramRun, AStartWhoseSaveFolderKeepsNothingLeavesTheLastRunsLogAsItWas)
{
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const struct {
        const char* what;
        bool full_disk; // else a read-only folder
        const char* told;
    } cases[] = {
        {"a full disk", true, "cannot be written (File too large)"},
        {"another's folder", false, "cannot be written (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const fs::path home = dir.Path() / "home";
        ProgramRunPilotHome(home, false);
        // Larger than the room the full disk leaves, as a healthy run's log is.
        std::string last_run = log_rows::kHeader;
        for (int i = 0; i < 100; ++i)
            last_run += log_rows::Row("BLACK", "a row of the last run, " + std::to_string(i));
        last_run += log_rows::kFooter;
        const fs::path log = SaveFolder(home) / "log.html";
        std::ofstream(log, std::ios::binary) << last_run;
        ProgramRunOwnHome(dir.Path());
        const fs::path errors = dir.Path() / "stderr.txt";
        std::optional<ProgramRunStarted> run;
        {
            // The program's files may grow to 2 KB only, its check's 4 KB
            // probe among them; the limit holds for it alone.
            std::optional<test_support::ScopedFileSizeLimit> full;
            if (c.full_disk)
                ASSERT_TRUE(full.emplace(2048).IsSet());
            else if (geteuid() != 0)
                continue;
            else
                ASSERT_EQ(chown(SaveFolder(home).c_str(), 0, 0), 0);
            if (!c.full_disk)
                fs::permissions(SaveFolder(home), fs::perms(0755));
            run.emplace(program, test_support::ShippedData(""), home, ">/dev/null 2>'" + errors.string() + "'",
                        true);
        }
        EXPECT_TRUE(ProgramRunFileSays(errors, c.told, 60)) << test_support::ReadFile(errors);
        EXPECT_EQ(run->Wait(1), -1) << "the game plays on: " << test_support::ReadFile(errors);
        kill(run->pid, SIGTERM);
        EXPECT_EQ(run->Wait(60), 0) << test_support::ReadFile(errors);
        const std::string after = test_support::ReadFile(log);
        EXPECT_TRUE(after == last_run) << "the last run's log, " << last_run.size() << " bytes, became "
                                       << after.size() << ":\n" << after.substr(0, 2000);
    }
}

// A display server that takes connections and never answers: the first
// (the game's) is held until Release, so that the game waits in its start;
// the later ones (the box's) are closed at once, so the box is refused.
// It listens where a client looks first for display `number`, Linux's
// abstract socket of that name, and leaves no file behind.
class ProgramRunSilentDisplay {
public:
    explicit ProgramRunSilentDisplay(int number)
    {
        _socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        listening = bind(_socket, reinterpret_cast<const sockaddr*>(&address), size) == 0 && listen(_socket, 8) == 0;
        if (listening)
            _thread = std::thread([this] { Serve(); });
    }
    ~ProgramRunSilentDisplay()
    {
        shutdown(_socket, SHUT_RDWR);
        if (_thread.joinable())
            _thread.join();
        Release();
        close(_socket);
    }
    ProgramRunSilentDisplay(const ProgramRunSilentDisplay&) = delete;
    ProgramRunSilentDisplay& operator=(const ProgramRunSilentDisplay&) = delete;

    // Whether the first client has come, within `seconds`.
    bool Reached(int seconds) const
    {
        for (int tenths = 0; tenths < seconds * 10 && _held < 0; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return _held >= 0;
    }
    void Release()
    {
        const int held = _held.exchange(-2);
        if (held >= 0)
            close(held);
    }

    bool listening = false;

private:
    void Serve()
    {
        for (int client; (client = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            int none = -1;
            if (!_held.compare_exchange_strong(none, client))
                close(client);
        }
    }

    int _socket = -1;
    std::atomic<int> _held{-1};
    std::thread _thread;
};

// An update or a rebuild replaces the program's file while it runs: a start
// that then fails still starts the box's process, from the running program.
TEST(ProgramRun, AProgramFileReplacedWhileItRunsStillStartsTheBox)
{
    test_support::TempDir dir;
    const fs::path home = dir.Path() / "home";
    fs::create_directories(home);
    const fs::path shipped = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const fs::path program = dir.Path() / "game" / "vantrel";
    fs::create_directories(program.parent_path());
    fs::copy_file(shipped, program);
    const int number = 900000 + int(getpid() % 90000);
    ProgramRunSilentDisplay display(number);
    ASSERT_TRUE(display.listening);
    const fs::path errors = dir.Path() / "stderr.txt";

    ProgramRunStarted run(program, test_support::ShippedData(""), home, ">/dev/null 2>'" + errors.string() + "'",
                          false, ":" + std::to_string(number));
    ASSERT_TRUE(display.Reached(90)) << test_support::ReadFile(errors);
    fs::remove(program);
    fs::copy_file(shipped, program);
    display.Release();
    ASSERT_EQ(run.Wait(90), 1);

    // The box's process ran, and was refused by the display as the game was.
    const std::string said = test_support::ReadFile(errors);
    EXPECT_THAT(said, testing::StartsWith("Error: Failed to initialize core!\n"));
    EXPECT_THAT(said, testing::HasSubstr("Error: the error box cannot be shown: "));
    EXPECT_THAT(said,
                testing::EndsWith("(the message could not be shown in a box: its process ended with status 1)\n"));
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("cannot be run")));
    EXPECT_NE(test_support::ReadFile(SaveFolder(home) / "log.html").find("its process ended with status 1"),
              std::string::npos);
}

namespace {

// The program started over content whose package lies on a disk that
// hangs, headless or on X11 with `display`: Data.pak is a named pipe, which
// the start's read waits on until the test writes to `writer`, the pipe's
// write end, once the start opened it (within 90 s; -1 when it did not).
struct ProgramRunHangingStart {
    explicit ProgramRunHangingStart(const std::string& display = "")
    {
        fs::create_directories(content);
        fs::create_directories(home);
        if (mkfifo(package.c_str(), 0644) != 0)
            return;
        run.emplace(fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel", content, home,
                    ">/dev/null 2>'" + errors.string() + "'", false, display);
        for (int tenths = 0; tenths < 900 && writer < 0; ++tenths) {
            writer = open(package.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~ProgramRunHangingStart()
    {
        if (writer >= 0)
            close(writer);
    }
    ProgramRunHangingStart(const ProgramRunHangingStart&) = delete;
    ProgramRunHangingStart& operator=(const ProgramRunHangingStart&) = delete;

    test_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    const fs::path package = content / "Data.pak";
    const fs::path home = dir.Path() / "home";
    const fs::path errors = dir.Path() / "stderr.txt";
    std::optional<ProgramRunStarted> run;
    int writer = -1;
};

// Whether the process took the signal sent to it (it is no longer pending),
// within `seconds`.
bool ProgramRunSignalTaken(pid_t pid, int signal, int seconds)
{
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        if (!ProgramRunSignalIn(pid, "ShdPnd", signal))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

// A start that fails after an end signal came (a content package cut short,
// SIGTERM while the start read it) ends as it would have without the
// signal, with status 1 and the reason on standard error and in the log,
// but leaves no box waiting for the player: none is started.
TEST(ProgramRun, AnEndSignalInAStartThatThenFailsEndsItWithTheFailureAndNoBox)
{
    // Where a box would be shown: a display whose first client is held.
    const int number = 800000 + int(getpid() % 90000);
    ProgramRunSilentDisplay display(number);
    ASSERT_TRUE(display.listening);
    ProgramRunHangingStart start(":" + std::to_string(number));
    ASSERT_GE(start.writer, 0) << test_support::ReadFile(start.errors);
    kill(start.run->pid, SIGTERM);
    EXPECT_TRUE(ProgramRunSignalTaken(start.run->pid, SIGTERM, 10));
    const std::string garbage(4096, '\xA5');
    EXPECT_EQ(write(start.writer, garbage.data(), garbage.size()), ssize_t(garbage.size()));
    close(start.writer);
    start.writer = -1;

    EXPECT_EQ(start.run->Wait(30), 1) << "a box waits: " << test_support::ReadFile(start.errors);
    const std::string reason = "Error: the game's content package '" + fs::canonical(start.package).string() +
                               "' cannot be read: its version is A5A5 where 1 is expected. " + kCopyTheGameAgain;
    EXPECT_EQ(test_support::ReadFile(start.errors), reason + "\n");
    const fs::path log = SaveFolder(start.home) / "log.html";
    EXPECT_NE(test_support::ReadFile(log).find(LogText(reason)), std::string::npos) << test_support::ReadFile(log);
    EXPECT_TRUE(LogEndsWithTheLastWord(log)) << test_support::ReadFile(log);
    EXPECT_FALSE(display.Reached(0)) << "a box was started";
}

// A start stuck outside the event pump (a hung disk under its read of the
// content): end signals are only noted, but one that comes once an earlier
// one has waited untaken for 5 seconds ends the program at once, as its
// default action would; one sooner does not. What the start logged until
// it was stuck goes into the save folder it locked, also when another
// folder has taken its place meanwhile, which is left as it was.
TEST(ProgramRun, AnEndSignalAfterAnotherWaitedUntakenFiveSecondsEndsAStuckStart)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another folder moved into the save folder's place" : "its own save folder");
        ProgramRunHangingStart start;
        ASSERT_GE(start.writer, 0) << test_support::ReadFile(start.errors);
        ProgramRunStarted& run = *start.run;
        const fs::path aside = start.dir.Path() / "aside";
        const fs::path players = start.dir.Path() / "players";
        fs::create_directories(players);
        std::ofstream(players / "log.html", std::ios::binary) << "<Html>the player's own log</Html>\n";
        const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);
        if (replaced) {
            fs::rename(SaveFolder(start.home), aside);
            fs::rename(players, SaveFolder(start.home));
        }
        kill(run.pid, SIGTERM);
        ASSERT_TRUE(ProgramRunSignalTaken(run.pid, SIGTERM, 10));
        const auto first = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(run.pid, SIGINT);
        EXPECT_EQ(run.Wait(1), -1) << "one sooner ended it";
        std::this_thread::sleep_until(first + std::chrono::milliseconds(5500));
        kill(run.pid, SIGHUP);
        EXPECT_EQ(run.Wait(10), 128 + SIGHUP) << test_support::ReadFile(start.errors);
        const fs::path log = (replaced ? aside : SaveFolder(start.home)) / "log.html";
        EXPECT_NE(test_support::ReadFile(log).find("Running game..."), std::string::npos)
            << test_support::ReadFile(log);
        if (replaced) {
            EXPECT_TRUE(ProgramRunSameBytes(SaveFolder(start.home), theirs)) << "the player's folder as it was";
        }
    }
}
