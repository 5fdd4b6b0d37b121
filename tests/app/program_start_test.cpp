// The program's start: the command line, the single-instance lock, the
// start-up keys and the playfield bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/content_check.h"
#include "app/instance_guard.h"
#include "app/program_start.h"
#include "app/startup_globals.h"
#include "engine/file_opener.h"
#include "engine/package_builder.h"
#include "engine/save_dir.h"
#include "support/log_capture.h"
#include "engine/startup_options.h"
#include "support/test_support.h"
#include "linked_content.h"

// Each row starts from a position of {N, 0, N} and calls ParseStartPosition with 3 as its second
// value. The rows expect every value taken before the first bad argument to be kept, and that
// argument and all after it to keep their starting values, with one error logged. For example "1",
// "2", "-5" gives episode 1 and level 2, while the tick stays N.
TEST(CommandLine, TakesWholeNumbersInRangeAndStopsAtTheFirstBadOne)
{
    // One row: the arguments, the position expected after parsing, and whether exactly one error
    // should be logged.
    struct Case {
        std::vector<std::string> args;
        StartPosition expected;
        bool logged;
    };
    // Short name for kStartNotGiven so the rows stay readable; an episode or tick that was never
    // taken keeps this value.
    constexpr int N = kStartNotGiven;
    // The rows cover a full list, a short list, an empty list, and extra arguments past the third,
    // which are ignored. Episode 3 is refused with 3 passed, while 2 is taken. They also cover
    // negatives and a tick too large for an int, and text that is not a plain decimal: a letter, a
    // trailing letter, an empty string, a leading plus or a leading space are each refused.
    const Case cases[] = {
        {{"2", "1", "500"}, {2, 1, 500}, false},
        {{"2"}, {2, 0, N}, false},
        {{}, {N, 0, N}, false},
        {{"0", "0", "0", "extra"}, {0, 0, 0}, false},
        {{"3", "1", "5"}, {N, 0, N}, true},  // no episode 3 of three
        {{"-1", "1", "5"}, {N, 0, N}, true},
        {{"1", "-2", "5"}, {1, 0, N}, true}, // the level and all after it keep their values
        {{"1", "2", "-5"}, {1, 2, N}, true},
        {{"1", "2", "99999999999"}, {1, 2, N}, true},
        {{"1", "x", "5"}, {1, 0, N}, true},
        {{"1x", "2", "5"}, {N, 0, N}, true},
        {{"1", "", "5"}, {1, 0, N}, true},
        {{"+1", "2"}, {N, 0, N}, true},
        {{" 1"}, {N, 0, N}, true},
    };
    // The arguments are quoted and joined for SCOPED_TRACE, so a failing row shows its input; the
    // quotes make empty and space-led arguments visible.
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "'" + arg + "' ";
        SCOPED_TRACE(shown);
        // The capture is made inside the loop, so each row counts only its own log entries.
        CScopedLogCapture log;
        // The start matches the "nothing given" state, so rows refused at the first argument
        // expect it back unchanged.
        StartPosition position{N, 0, N};
        ParseStartPosition(c.args, 3, position);
        EXPECT_EQ(position.episode, c.expected.episode);
        EXPECT_EQ(position.level, c.expected.level);
        EXPECT_EQ(position.tick, c.expected.tick);
        // Exactly one error for a refused list: parsing stops at the first bad argument instead of
        // reporting each later one too.
        EXPECT_EQ(log.CountAt(LOG_ERROR), c.logged ? 1u : 0u);
    }
}

// The lock file is made with owner-only permissions. A second guard is refused without logging an
// error. A lock held by another living process also blocks, and it stops blocking once that
// process is killed.
TEST(InstanceGuard, RefusesASecondStartWhileTheFirstRunsAndNotAfterItDied)
{
    // Kept for the whole test, since both halves use the same folder and lock path.
    test_support::ScopedDataHome home;
    CSaveDir folder;
    // The lock file name is appended to this path by plain concatenation.
    const std::string path = folder.GetPath();
    {
        CInstanceGuard first;
        ASSERT_TRUE(first.Acquire(folder));
        // The mode is masked with 0777 to drop the file-type bits, so only the permission bits are
        // compared: 0600 means read and write for the owner alone.
        struct stat info {};
        ASSERT_EQ(::stat((path + CInstanceGuard::kLockFile).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // Captured only around the second attempt, so the count covers just the refusal.
        CScopedLogCapture log;
        CInstanceGuard second;
        EXPECT_FALSE(second.Acquire(folder));
        // Refusing a second copy is not logged as an error.
        EXPECT_EQ(log.CountAt(LOG_ERROR), 0u) << "the log belongs to the first copy";
    }
    // A first instance killed while holding the lock leaves nothing that blocks.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child holds the lock through platform::CFileLock directly, in its own process, like a
    // running first copy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes one byte, 1 when TryLock returned Locked and 0 otherwise. It then
        // blocks in pause until it is killed. _exit keeps the forked child from running the test
        // framework's exit handlers.
        platform::CFileLock lock;
        const char done = lock.TryLock(path + CInstanceGuard::kLockFile) == platform::CFileLock::Result::Locked;
        (void)!::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    // The blocking read returns only after the child has tried to lock. Its byte must be 1, or the
    // later checks would prove nothing.
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_TRUE(locked);
    // While the child lives and holds the lock, a guard in this process is refused.
    CInstanceGuard while_alive;
    EXPECT_FALSE(while_alive.Acquire(folder));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // After SIGKILL, the child gets no chance to release the lock itself. waitpid makes sure it
    // has ended, so the lock can only have gone with the process.
    CInstanceGuard after;
    EXPECT_TRUE(after.Acquire(folder));
}

// The expected middles all equal left + (right - left) / 2, with the halving truncated toward zero
// and no overflow. For example 100 + 401/2 = 300, 650 + (-650)/2 = 325, 0 + (-3)/2 = -1, and
// INT_MIN + (INT_MAX - INT_MIN)/2 = -1. The INT_MIN/INT_MAX and INT_MAX/INT_MAX rows only pass if
// no intermediate sum overflows an int.
TEST(ProgramStart, PlayfieldMiddleIsTakenInIntegers)
{
    struct Case {
        int left, right, middle;
    };
    const Case cases[] = {
        {100, 501, 300}, {0, 0, 0}, {650, 0, 325}, {0, -3, -1}, {INT_MIN, INT_MAX, -1}, {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayfieldCenter(c.left, c.right), c.middle) << c.left << " " << c.right;
}

// ReadStartupKeys is expected to prefer the copy in the save folder, fill keys that copy lacks
// with defaults rather than the shipped values, and fall back to the shipped file when the copy is
// empty. ReadPlayfieldBounds takes its bounds from the game screen file and throws when that file
// is gone.
TEST(ProgramStart, StartupKeysComeFromTheSaveFoldersCopyFirstAndBoundsFromTheGameScreen)
{
    // The fixture is copied into a temporary folder, which then becomes the working folder, so the
    // test can delete a file from it without touching the fixture.
    test_support::TempDir content;
    std::filesystem::copy(test_support::Fixture("app"), content.Path(), std::filesystem::copy_options::recursive);
    test_support::ScopedWorkingDir in_content(content.Path());
    const test_support::ScopedDataHome home;
    const CSaveDir save_dir;
    // The user copy is named by appending to the save folder's path.
    const std::string user_copy = save_dir.GetPath() + "Config.xml";

    // The shipped file's values: no auto refresh rate, polygons shown, and "publish.sh" as the
    // publisher program.
    ReadStartupKeys(save_dir); // none there yet: the shipped file
    EXPECT_FALSE(g_AutoRefreshRate);
    EXPECT_TRUE(g_ShowPoly);
    EXPECT_EQ(g_PublisherProgram, "publish.sh");

    // The copy sets only show_poly. The two other keys come back as defaults (auto refresh on,
    // empty publisher), not as the shipped file's values.
    std::ofstream(user_copy) << "<Config><Options show_poly=\"0\"/></Config>";
    ReadStartupKeys(save_dir);
    EXPECT_TRUE(g_AutoRefreshRate) << "a key missing from the file takes its default";
    EXPECT_FALSE(g_ShowPoly);
    EXPECT_EQ(g_PublisherProgram, "");

    // An empty copy, which the settings keeper has reported: the shipped
    // file, with nothing more in the log.
    std::ofstream(user_copy, std::ios::trunc).close();
    {
        CScopedLogCapture log;
        ReadStartupKeys(save_dir);
        // The streamed text is built only when the expectation fails, which is when the list is
        // not empty, so front() is valid there.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    }
    // With the empty copy, the shipped values come back.
    EXPECT_TRUE(g_ShowPoly);
    EXPECT_EQ(g_PublisherProgram, "publish.sh");

    // Bounds come from the copied fixture's game screen file. The middle, 300, is the
    // PlayfieldCenter of 100 and 501, as traced above.
    ReadPlayfieldBounds();
    EXPECT_EQ(g_PlayfieldLeft, 100);
    EXPECT_EQ(g_PlayfieldRight, 501);
    EXPECT_EQ(g_PlayfieldCenter, 300);
    // Without Settings/GameScreenPanel.xml, reading the bounds throws instead of leaving old
    // values.
    std::filesystem::remove(content.Path() / "Settings" / "GameScreenPanel.xml");
    EXPECT_THROW(ReadPlayfieldBounds(), std::runtime_error);
    // These globals outlive the test, so they are set back to fixed values, and later tests in the
    // same process don't see this test's reads.
    g_AutoRefreshRate = true;
    g_ShowPoly = false;
    g_PublisherProgram.clear();
}

namespace {

using app_test::LinkedContent;

// The way on that ends the reason of a failed check.
const std::string kCheckWayOn = ". The game's files are incomplete, damaged or changed: copy the game's folder again "
                                "(or install the game anew), then start it with ./play.sh.";

// Episode 0 with `count` levels, all but the shipped three copies of its first.
void LongEpisode(const LinkedContent& content, int count)
{
    // The episode list's level_count is raised, and each added level is linked to Level_0 so it
    // parses. A case then overwrites the one level it means to break.
    content.Edit("Levels/Episodes.xml", "level_count=\"3\"", "level_count=\"" + std::to_string(count) + "\"");
    for (int level = 3; level < count; ++level)
        content.Link("Levels/Episode_0/Level_" + std::to_string(level) + ".xml", "Levels/Episode_0/Level_0.xml");
}

} // namespace

// An empty string means the check passed, and the shipped content must pass without a single error
// or warning in the log.
TEST(ProgramStart, ShippedContentPassesTheDescriptionCheck)
{
    // The check reads relative paths, so the shipped data folder becomes the working folder.
    test_support::ScopedWorkingDir shipped(test_support::ShippedData(""));
    CScopedLogCapture log;
    EXPECT_EQ(CheckDescriptionFiles(), "");
    EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);
}

// The check follows what the description files name, as far as play will:
// the reason names the file or name that is missing or broken, the parser's
// line, and the file (and element) that names it.
TEST(ProgramStart, TheDescriptionCheckFollowsEveryNameToWhatItNames)
{
    // One row: a label for the trace, a change made to a fresh linked copy of the content, and the
    // expected reason without its kCheckWayOn tail.
    const struct Case {
        const char* what;
        std::function<void(const LinkedContent&)> change;
        const char* reason; // "" when the content still passes
    } cases[] = {
        {"a level that ends early, named by the episode list",
         [](const LinkedContent& c) { c.Write("Levels/Episode_0/Level_2.xml", "<Level>\n<Troops>\n"); },
         "Error: failed to parse xml file: 'Levels/Episode_0/Level_2.xml' (line 2, column 9: Start-end tags "
         "mismatch), named by 'Levels/Episodes.xml' <Episode> 0"},
        {"a missing curve", [](const LinkedContent& c) { c.Remove("Curves/cv_appear_top.xml"); },
         "Error: can't find file: 'Curves/cv_appear_top.xml', named by 'Levels/Episode_0/Level_0.xml' troop 2 "
         "<Appear> curve"},
        {"a curve named to clear the terminal and forge a line of its own",
         [](const LinkedContent& c) {
             // The escape and newline are written as XML character references. The expected reason
             // shows them as \x1b and \n, so a name cannot clear the terminal or begin a forged
             // log line.
             c.Edit("Levels/Episode_0/Level_0.xml", "<Appear curve=\"cv_appear_top.xml\"",
                    "<Appear curve=\"cv&#27;[2J&#10;Error: forged.xml\"");
         },
         "Error: can't find file: 'Curves/cv\\x1b[2J\\nError: forged.xml', named by 'Levels/Episode_0/Level_0.xml' "
         "troop 2 <Appear> curve"},
        {"the shipped settings, damaged",
         [](const LinkedContent& c) { c.Write("Config.xml", "<!-- options to come -->\n"); },
         "Error: failed to parse xml file: 'Config.xml' (line 2, column 1: No document element found)"},
        {"the shipped settings without their options",
         [](const LinkedContent& c) { c.Edit("Config.xml", "<Options ", "<Unread "); },
         "Error: the settings file 'Config.xml' has no element //Config/Options, which the game reads its settings "
         "from"},
        {"the shipped settings with their root renamed",
         [](const LinkedContent& c) {
             // The Options element sits under another root, and it is still refused: the check
             // asks for //Config/Options.
             c.Write("Config.xml", "<Settings><Options player=\"0\" first_run=\"1\"/></Settings>");
         },
         "Error: the settings file 'Config.xml' has no element //Config/Options, which the game reads its settings "
         "from"},
        {"a missing await curve", [](const LinkedContent& c) { c.Remove("Curves/cv_dance_bob.xml"); },
         "Error: can't find file: 'Curves/cv_dance_bob.xml', named by 'Levels/Episode_1/Level_0.xml' troop 6 "
         "<Arrange> curve"},
        {"a missing curve of the troop a carrier drops",
         [](const LinkedContent& c) { c.Remove("Curves/cv_attack_dive.xml"); },
         "Error: can't find file: 'Curves/cv_attack_dive.xml', named by 'Settings/Enemies.xml' carrier 0 <DropDown> "
         "<Attack> curve"},
        {"the bonus curve, which the program names",
         [](const LinkedContent& c) { c.Write("Curves/cv_bonus.xml", "<Curve><Pts>"); },
         "Error: failed to parse xml file: 'Curves/cv_bonus.xml' (line 1, column 12: Start-end tags mismatch)"},
        {"an animation file of the enemies that does not parse",
         [](const LinkedContent& c) { c.Write("Textures/Enemies/demon.xml", "<Animation>\n  <Frame tex_rect=\"0 0 8 8\">\n</Animation>\n"); },
         "Error: failed to parse xml file: 'Textures/Enemies/demon.xml' (line 3, column 3: Start-end tags mismatch), "
         "named by 'Settings/Enemies.xml' <animation> file"},
        {"a bonus animation without frames",
         [](const LinkedContent& c) { c.Write("Textures/Bonuses/gun_plasma.xml", "<Animation speed=\"3\"/>"); },
         "Error: animation file 'Textures/Bonuses/gun_plasma.xml' has no frame it can show, named by "
         "'Settings/Bonuses.xml' <animation> file"},
        {"the cursor animation, which is drawn by the program",
         [](const LinkedContent& c) { c.Remove("Textures/Interface/cursor_busy.xml"); }, ""},
        {"a troop of a unit type the enemy list lacks",
         [](const LinkedContent& c) {
             // GID 0 is kept and only the type changes to 99, which the enemy list lacks.
             c.Edit("Levels/Episode_0/Level_0.xml", "unit_GID=\"0\" unit_type=\"0\"", "unit_GID=\"0\" unit_type=\"99\"");
         },
         "Error: unit type GID=0 Type=99 is not in 'Settings/Enemies.xml', named by 'Levels/Episode_0/Level_0.xml' "
         "troop 0"},
        {"a troop of a unit kind that does not exist",
         [](const LinkedContent& c) {
             // The type is kept and the GID becomes 6, a kind with no entry.
             c.Edit("Levels/Episode_0/Level_0.xml", "unit_GID=\"0\" unit_type=\"0\"", "unit_GID=\"6\" unit_type=\"0\"");
         },
         "Error: unit type GID=6 Type=0 is not in 'Settings/Enemies.xml', named by 'Levels/Episode_0/Level_0.xml' "
         "troop 0"},
        {"a troop starting in a state its unit type lacks",
         [](const LinkedContent& c) {
             // A StateMap is placed before RotateFace, so the troop starts in GONE.
             c.Edit("Levels/Episode_0/Level_0.xml", "<RotateFace ",
                    "<StateMap><State time=\"0\" id=\"GONE\"/></StateMap><RotateFace ");
         },
         "Error: unit type GID=0 Type=0 of 'Settings/Enemies.xml' has no state 'GONE', named by "
         "'Levels/Episode_0/Level_0.xml' troop 0"},
        {"an animation named as the guns' built-in one, outside a gun's picture",
         [](const LinkedContent& c) {
             // Outside a gun's picture, "default" is taken as a plain file name and reported as
             // not found.
             c.Edit("Settings/Enemies.xml", "file=\"Textures\\Enemies\\bomb.xml\"", "file=\"default\"");
         },
         "Error: can't find file: 'default', named by 'Settings/Enemies.xml' <animation> file"},
        {"an animation file of the enemies named with a \".\" step",
         [](const LinkedContent& c) {
             // A "." step stays inside the content folder, so this row expects a pass.
             c.Edit("Settings/Enemies.xml", "file=\"Textures\\Enemies\\bomb.xml\"",
                    "file=\"Textures\\Enemies\\.\\bomb.xml\"");
         },
         ""},
        {"a language without its fonts file",
         [](const LinkedContent& c) { c.Edit("Settings/Languages.xml", " fonts_file=\"Fonts.xml\"", ""); },
         "Error: the language 'English' of 'Settings/Languages.xml' names no fonts_file"},
        {"a language named to forge a line and turn the text around, without its fonts file",
         [](const LinkedContent& c) {
             // The name holds a newline, an escape, U+202E and a literal backslash-x1b. The reason
             // escapes each of them and doubles the literal backslash, so the printed text cannot
             // pass for a real escape.
             c.Edit("Settings/Languages.xml", "name=\"English\" primary_id=\"9\" fonts_file=\"Fonts.xml\"",
                    "name=\"Eng&#10;Error: forged&#27;[2J&#x202E; \\x1b\" primary_id=\"9\"");
         },
         "Error: the language 'Eng\\nError: forged\\x1b[2J\\u202e \\\\x1b' of 'Settings/Languages.xml' names no "
         "fonts_file"},
        {"a language without its labels file",
         [](const LinkedContent& c) { c.Edit("Settings/Languages.xml", "labels_file=\"Labels_ru.xml\"", "labels_file=\"\""); },
         "Error: the language '\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9' of 'Settings/Languages.xml' names no "
         "labels_file"},
        {"a fonts file that names the languages file",
         [](const LinkedContent& c) {
             // Languages.xml parses but holds no font, and the reason names it as the fonts file.
             c.Edit("Settings/Languages.xml", "fonts_file=\"Fonts.xml\"", "fonts_file=\"Languages.xml\"");
         },
         "Error: the fonts file 'Settings/Languages.xml' holds no font, named by 'Settings/Languages.xml' <Language> "
         "fonts_file"},
        {"fonts and labels files swapped",
         [](const LinkedContent& c) {
             // Only the first wrong file is reported: the labels file named as fonts.
             c.Edit("Settings/Languages.xml", "fonts_file=\"Fonts.xml\" labels_file=\"Labels_en.xml\"",
                    "fonts_file=\"Labels_en.xml\" labels_file=\"Fonts.xml\"");
         },
         "Error: the fonts file 'Settings/Labels_en.xml' holds no font, named by 'Settings/Languages.xml' <Language> "
         "fonts_file"},
        {"a labels file without a label",
         [](const LinkedContent& c) { c.Write("Settings/Labels_ru.xml", "<labels><!-- to come --></labels>"); },
         "Error: the labels file 'Settings/Labels_ru.xml' holds no label, named by 'Settings/Languages.xml' <Language> "
         "labels_file"},
        {"a troop switching later to a state its unit type lacks",
         [](const LinkedContent& c) {
             // The first state exists and GONE comes at time 300, so the check follows the whole
             // state map and not only the first state.
             c.Edit("Levels/Episode_0/Level_0.xml", "<RotateFace ",
                    "<StateMap><State time=\"0\" id=\"NORMAL\"/><State time=\"300\" id=\"GONE\"/></StateMap><RotateFace ");
         },
         "Error: unit type GID=0 Type=0 of 'Settings/Enemies.xml' has no state 'GONE', named by "
         "'Levels/Episode_0/Level_0.xml' troop 0"},
        {"a broken level beyond the 64 levels once checked",
         [](const LinkedContent& c) {
             // 65 levels: Level_64 is the 65th and must still be checked.
             LongEpisode(c, 65);
             c.Write("Levels/Episode_0/Level_64.xml", "<Level>");
         },
         "Error: failed to parse xml file: 'Levels/Episode_0/Level_64.xml' (line 1, column 7: Start-end tags "
         "mismatch), named by 'Levels/Episodes.xml' <Episode> 0"},
        {"a broken level beyond what the loader reads",
         [](const LinkedContent& c) {
             // 101 levels: a broken Level_100 passes, because it lies past the levels the loader
             // reads.
             LongEpisode(c, 101);
             c.Write("Levels/Episode_0/Level_100.xml", "<Level>");
         },
         ""},
    };
    // Each row gets a fresh content copy, its change, a working folder and a log capture. The
    // reason must be the row's text followed by kCheckWayOn, and the log must hold both. substr(2)
    // drops the leading ". " so the tail is found as a sentence of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedContent content;
        c.change(content);
        test_support::ScopedWorkingDir in_content(content.Path());
        CScopedLogCapture log;
        const std::string reason = CheckDescriptionFiles();
        EXPECT_EQ(reason, *c.reason ? c.reason + kCheckWayOn : "");
        if (*c.reason) {
            EXPECT_TRUE(log.Contains(c.reason)) << "the reason is in the log";
            EXPECT_TRUE(log.Contains(kCheckWayOn.substr(2))) << "the way on is in the log";
        }
    }
}

// Every name a description file gives for a content file stays inside the
// content folder, as its reader takes it: one that leaves it is refused as a
// missing file is, naming the name, the file and the element that give it.
TEST(ProgramStart, TheDescriptionCheckRefusesNamesLeavingTheContentFolder)
{
    // One row: the file edited, the first shipped text replaced, its replacement, and the expected
    // end of the reason. The rows leave the folder by a "..", an absolute path, a drive letter,
    // enough ".." steps to climb out, and a leading backslash. Backslashes appear doubled in the
    // reason. The last row only puts a slash in front of the first curve name of the enemy list,
    // so only the end of its reason is pinned.
    const struct {
        const char* file;
        const char* from; // the first text of the shipped file replaced
        const char* to;
        const char* reason;
    } cases[] = {
        {"Settings/Enemies.xml", "file=\"Textures\\Enemies\\bomb.xml\"", "file=\"..\\outside\\bomb.xml\"",
         "Error: the name '..\\\\outside\\\\bomb.xml' leaves the content folder, named by 'Settings/Enemies.xml' "
         "<animation> file"},
        {"Settings/Mouse.xml", "file=\"Textures\\Interface\\cursor_busy.xml\"", "file=\"/tmp/cursor_busy.xml\"",
         "Error: the name '/tmp/cursor_busy.xml' leaves the content folder, named by 'Settings/Mouse.xml' "
         "<animation> file"},
        {"Settings/Fonts.xml", "texture=\"Textures\\Fonts\\sans_16.png\"", "texture=\"C:\\sans_16.png\"",
         "Error: the name 'C:\\\\sans_16.png' leaves the content folder, named by 'Settings/Fonts.xml' <Font> texture"},
        {"Settings/Samples.xml", "file_name=\"Sounds\\laser.wav\"", "file_name=\"Sounds\\..\\..\\laser.wav\"",
         "Error: the name 'Sounds\\\\..\\\\..\\\\laser.wav' leaves the content folder, named by 'Settings/Samples.xml' "
         "<Sample> file_name"},
        {"Settings/Music.xml", "name=\"Music\\tunes.mod\"", "name=\"\\Music\\tunes.mod\"",
         "Error: the name '\\\\Music\\\\tunes.mod' leaves the content folder, named by 'Settings/Music.xml' "
         "<File> name"},
        {"Settings/Languages.xml", "labels_file=\"Labels_en.xml\"", "labels_file=\"../Settings/Labels_en.xml\"",
         "Error: the name '../Settings/Labels_en.xml' leaves the content folder, named by 'Settings/Languages.xml' "
         "<Language> labels_file"},
        {"Levels/Episode_0/Level_0.xml", "curve=\"cv_appear_top.xml\"", "curve=\"..\\Curves\\cv_appear_top.xml\"",
         "Error: the name '..\\\\Curves\\\\cv_appear_top.xml' leaves the content folder, named by "
         "'Levels/Episode_0/Level_0.xml' <Appear> curve"},
        {"Settings/Enemies.xml", "curve=\"", "curve=\"/",
         "leaves the content folder, named by 'Settings/Enemies.xml' <Appear> curve"},
    };
    // EndsWith is used because the last row gives only the tail of its reason. Exactly one error
    // must be logged for each refused name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        LinkedContent content;
        content.Edit(c.file, c.from, c.to);
        test_support::ScopedWorkingDir in_content(content.Path());
        CScopedLogCapture log;
        const std::string reason = CheckDescriptionFiles();
        EXPECT_THAT(reason, testing::EndsWith(c.reason + kCheckWayOn));
        EXPECT_EQ(log.CountAt(LOG_ERROR), 1u) << "said once";
    }
}

// The check reads what the readers read: Data.pak first, then the disk. The
// package opener is built once a process, so each case runs in a child.
TEST(ProgramStart, TheDescriptionCheckSeesThePackageBeforeTheDisk)
{
    // The threadsafe style runs each EXPECT_EXIT in a freshly started copy of the test program.
    // The package opener is built once per process, so each child then builds it from its own
    // Data.pak.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string curve = "Curves/cv_appear_top.xml";
    // The shipped curve's text, packed as it is, for the row where the check should pass.
    const std::string shipped_curve = test_support::ReadFile(test_support::ShippedData(curve));
    // One row: a trace label, the curve text in Data.pak, whether the shipped curve also stays on
    // disk, and the expected start of the reason.
    const struct {
        const char* what;
        std::string packed;   // the curve's text in Data.pak
        bool on_disk;         // the shipped curve is on the disk too
        std::string reason;   // start of the reason, "" when the check passes
    } cases[] = {
        {"only in the package", shipped_curve, false, ""},
        {"broken in the package, sound on the disk", "<Curve><Pts>", true,
         "Error: failed to parse xml file: 'Curves/cv_appear_top.xml' (line 1, column 12: Start-end tags mismatch), "
         "named by 'Levels/Episode_0/Level_0.xml' troop 2 <Appear> curve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedContent content;
        // In the first row the curve exists only in the package.
        if (!c.on_disk)
            content.Remove(curve);
        std::vector<uint8_t> package;
        std::string error;
        // The package holds the row's curve and the shipped enemy list. The enemy list is then
        // deleted from disk, so it can be found only in the package.
        ASSERT_TRUE(FOP::BuildPackage({{curve, std::vector<uint8_t>(c.packed.begin(), c.packed.end())},
                                       {"Settings/Enemies.xml",
                                        [] {
                                            const std::string text = test_support::ReadFile(
                                                test_support::ShippedData("Settings/Enemies.xml"));
                                            return std::vector<uint8_t>(text.begin(), text.end());
                                        }()}},
                                      package, error))
            << error;
        // Written in binary as Data.pak at the content folder's root.
        std::ofstream(content.Path() / "Data.pak", std::ios::binary)
            .write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
        content.Remove("Settings/Enemies.xml");
        // The child checks that the enemy list is reachable as content but absent as a file, runs
        // the check, and prints the reason in brackets to stderr. It exits 0 only when both hold
        // and the reason is empty. The parent matches the exit code and the bracketed text, so an
        // empty reason must show as "[]". The broken packed curve fails even with a sound copy on
        // disk.
        EXPECT_EXIT(
            {
                test_support::ScopedWorkingDir in_content(content.Path());
                // The enemy list is in the package only: the game looks for it there.
                const bool enemies = ContentExists("Settings\\Enemies.xml") && !FileExists("Settings/Enemies.xml");
                const std::string reason = CheckDescriptionFiles();
                std::fprintf(stderr, "[%s]\n", reason.c_str());
                std::exit(enemies && reason.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(c.reason.empty() ? 0 : 1),
            testing::HasSubstr("[" + (c.reason.empty() ? "" : c.reason + kCheckWayOn) + "]"));
    }
}
