// The publisher started without a shell, the link file's address checks and
// the rule for typed player names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/outside_programs.h"
#include "app/player_name.h"
#include "support/log_capture.h"
#include "platform/process_spawn.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Waits until every spawned child has been reaped (at most 10 s).
void WaitForChildren()
{
    // The deadline is fixed once, so a child that never exits makes the wait give up after 10 s
    // instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reaping inside the loop is what lowers the count; the 5 ms sleep keeps the poll from
    // spinning.
    while (platform::CountSpawnedChildren() > 0 && std::chrono::steady_clock::now() < end) {
        platform::ReapSpawnedChildren();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Members are built in declaration order: the temp folder, then the working folder moved into it,
// then the record path inside it, then PUBLISHER_RECORD pointing there. Each test's script
// therefore writes only inside its own folder.
class Publisher : public testing::Test {
protected:
    test_support::TempDir folder;
    test_support::ScopedWorkingDir in_folder{folder.Path()};
    fs::path record = folder.Path() / "arguments.txt";
    test_support::ScopedEnv out{"PUBLISHER_RECORD", record.string()};

    // A script that writes each of its arguments on a line of its own.
    void MakeScript(const fs::path& path, bool executable = true)
    {
        fs::create_directories(path.parent_path());
        // The whole loop's output is redirected to $PUBLISHER_RECORD, so the record holds exactly
        // one line per received argument, in order.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PUBLISHER_RECORD\"\n";
        // owner_all leaves the script runnable; with `executable` false only read and write
        // remain, which the publisher must refuse.
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }
};

TEST_F(Publisher, ReceivesExactlyItsArgumentsWhateverTheName)
{
    MakeScript(folder.Path() / "tools" / "publish.sh");
    // Quotes, a semicolon, $(...) and backticks would each act if a shell parsed the name. The
    // test passes only if the name arrives as one argument, byte for byte, and no "hacked" file
    // appears.
    const std::string name = "O'Neil \"Ace\"; touch hacked $(id) `id`";
    ASSERT_TRUE(RunScorePublisher("tools/publish.sh", name, 15300));
    WaitForChildren();
    // The expected record is "p", the name, then the score 15300 as decimal text, each on its own
    // line.
    EXPECT_EQ(test_support::ReadFile(record), "p\n" + name + "\n15300\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "hacked"));
    // A negative score becomes its decimal text "-5" and is not refused.
    EXPECT_EQ(PublisherArguments("Ace", -5), (std::vector<std::string>{"p", "Ace", "-5"}));
}

TEST_F(Publisher, RefusesWhatIsNoExecutableFileInsideTheContent)
{
    MakeScript(folder.Path() / "plain.sh", false);
    // This sibling of the temp folder is reached below through "../", so its script is executable
    // yet lies outside the content folder.
    MakeScript(folder.Path().parent_path() / (folder.Path().filename().string() + "_outside") / "p.sh");
    struct Case {
        std::string setting;
        const char* reason;
    };
    const Case cases[] = {
        {"plain.sh", "is no executable file"},
        {"missing.sh", "is no executable file"},
        {".", "is no executable file"},
        {"../" + folder.Path().filename().string() + "_outside/p.sh", "leaves the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        CScopedLogCapture log;
        EXPECT_FALSE(RunScorePublisher(c.setting, "Ace", 1));
        // A fresh capture per case means each refusal must log its own reason.
        EXPECT_TRUE(log.Contains(c.reason));
    }
    // An empty setting is refused as well; its log is not checked.
    EXPECT_FALSE(RunScorePublisher("", "Ace", 1));
    // The sibling is not inside the temp folder, so it is removed here.
    fs::remove_all(folder.Path().parent_path() / (folder.Path().filename().string() + "_outside"));
}

TEST(LinkFile, OnlyHttpAddressesOfTheShortcutSectionAreOpened)
{
    struct Case {
        const char* text;
        const char* address;
    };
    // Only the URL key inside [InternetShortcut] counts. A URL in another section, a non-http
    // scheme, an embedded space, a control byte, an address with no host, or no section at all
    // each give "".
    const Case cases[] = {
        {"[InternetShortcut]\nURL=https://example.org/vantrel\n", "https://example.org/vantrel"},
        {"[InternetShortcut]\r\nURL=http://example.org/\r\n", "http://example.org/"},
        {"[Other]\nURL=https://wrong.example/\n[InternetShortcut]\nIconIndex=0\nURL=https://right.example/\n",
         "https://right.example/"},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
        {"[InternetShortcut]\nURL=javascript:alert(1)\n", ""},
        {"[InternetShortcut]\nURL=https://a.example/ --help\n", ""},
        {"[InternetShortcut]\nURL=https://a.example/\x01x\n", ""},
        {"[InternetShortcut]\nURL=https://\n", ""},
        {"URL=https://no.section/\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLinkAddress(c.text), c.address);
    }
}

TEST(PlayerName, ValidLettersOfAShownLengthOnly)
{
    struct Case {
        std::string name;
        bool accepted;
        // The limit defaults to 16 letters; rows with a third value test another field length.
        std::size_t max_letters = 16;
    };
    const Case cases[] = {
        {"Ace", true},
        {"Ёжик Ü", true},
        {"O'Neil \"x\"; y", true},
        {std::string(16, 'a'), true},
        {std::string(17, 'a'), false},
        {std::string(20, 'a'), true, 20},  // the name entry's field sets the length
        {std::string(21, 'a'), false, 20},
        {"Ёжик", true, 4},                 // letters, not bytes
        {"Ёжик Ü", false, 4},
        {"", false},
        {"tab\there", false},
        {"new\nline", false},
        {"del\x7f", false},
        {"\xc2\x85", false},          // a C1 control
        {"bad\xc3", false},           // cut sequence
        {"\xc0\xaf", false},          // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit counts UTF-8 code points, not bytes: "Ёжик" is 8 bytes but 4 letters, so it
        // passes a limit of 4, while "Ёжик Ü" has 6 letters and fails.
        EXPECT_EQ(IsAcceptablePlayerName(c.name, c.max_letters), c.accepted);
    }
}

} // namespace
