// The HTML log: exact file layout, levels, escaping of outside text, bounded
// messages, repeats counted, the size limit of a run, a full disk, lost
// files, and the check macros' reports.
#include "engine/log_file.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/curve.h"
#include "platform/clock.h"
#include "platform/utf8_sequence.h"
#include "support/log_capture.h"
#include "log_rows.h"
#include "support/test_support.h"

namespace {

using log_rows::kFooter;
using log_rows::kHeader;
using log_rows::ReadWithoutStamps;
using log_rows::Row;

class LogFileTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    std::filesystem::path path = dir.Path() / "log.html";
    // Repeats are told by frames and time: time stands still unless moved.
    platform::CManualClock clock;
    platform::CScopedClock scoped_clock{clock};
};

TEST_F(LogFileTest, WritesHeaderRowsPerLevelAndFooterInExactLayout)
{
    {
        CLogFile log(path.string());
        log.Print(LOG_INFO, "D3DDevice initialization.");
        log.PrintBold(LOG_TITLE, "Memory status");
        log.PrintRule();
        log.Print(LOG_ERROR, "Error: can't load '%s' (%d)", "a.png", 4);
        log.Print(LOG_WARNING, "Warning: cursor '%s' not found!", "arrow");
        log.Print(7, "seven");
        log.Print(-1, "minus one");
        log.PrintBold(LOG_TITLE, "%s", "100% done");
        log.Write("raw&<piece>");
    }
    const std::string expected = kHeader + Row("BLACK", "D3DDevice initialization.") +
                                 Row("BLUE", "<B>Memory status</B>") +
                                 Row("BLACK", "<hr width=100% noshade size='1px'>") +
                                 Row("RED", "Error: can't load 'a.png' (4)") +
                                 Row("#FF00FF", "Warning: cursor 'arrow' not found!") + Row("GREEN", "seven") +
                                 Row("GREEN", "minus one") + Row("BLUE", "<B>100% done</B>") + "raw&<piece>" +
                                 kFooter;
    EXPECT_EQ(ReadWithoutStamps(path), expected);
}

TEST_F(LogFileTest, OutsideTextIsEscapedWhileTheRowMarkupStays)
{
    {
        CLogFile log(path.string());
        log.Print(LOG_INFO, "Player '%s' loaded %s", "<b>Ann & Bob</b>", "x>y");
        log.PrintBold(LOG_TITLE, "%s", "<i>title</i>");
        log.PrintMarkup(LOG_WARNING, "a<BR>b");
        // A name that would clear and retitle a terminal showing the file,
        // or forge a row of its own; a letter of another alphabet stays.
        log.Print(LOG_ERROR, "Error: '%s' in '%s'", "\x1b[2J\x1b]0;pwned\a\nGame Finished.\xff",
                  "C:\\Žofie\xc2\x9b");
    }
    const std::string expected = kHeader + Row("BLACK", "Player '&lt;b&gt;Ann &amp; Bob&lt;/b&gt;' loaded x&gt;y") +
                                 Row("BLUE", "<B>&lt;i&gt;title&lt;/i&gt;</B>") + Row("#FF00FF", "a<BR>b") +
                                 Row("RED", "Error: '\\x1b[2J\\x1b]0;pwned\\a\\nGame Finished.\\xff' in "
                                            "'C:\\Žofie\\u009b'") +
                                 kFooter;
    EXPECT_EQ(ReadWithoutStamps(path), expected);
}

TEST_F(LogFileTest, SecondRunHoldsOnlyItsOwnRowsAndNullFormatWritesNothing)
{
    {
        CLogFile first(path.string());
        first.Print(LOG_INFO, "first run");
    }
    {
        CLogFile second(path.string());
        second.Print(LOG_INFO, nullptr);
        second.PrintBold(LOG_TITLE, nullptr);
        second.Print(LOG_INFO, "second run");
    }
    EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", "second run") + kFooter);
}

TEST_F(LogFileTest, IsReadableByItsOwnerOnlyNewOrLeftByAnEarlierRun)
{
    namespace fs = std::filesystem;
    const fs::perms owner_rw = fs::perms::owner_read | fs::perms::owner_write;
    {
        CLogFile first(path.string());
    }
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, owner_rw);
    fs::permissions(path, owner_rw | fs::perms::group_read | fs::perms::others_read);
    {
        CLogFile second(path.string());
        second.Print(LOG_INFO, "second run");
    }
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, owner_rw);
    EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", "second run") + kFooter);
}

TEST_F(LogFileTest, FooterIsWrittenOnceEvenWhenClosedEarly)
{
    {
        CLogFile log(path.string());
        log.Close();
        log.Print(LOG_INFO, "late");
        log.Close();
    }
    EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", "late") + kFooter);
}

TEST_F(LogFileTest, MessagesAreBoundedAndCutAtACharacterBoundary)
{
    struct Case {
        const char* name;
        std::string message;
        std::string written;
    };
    const std::string euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"exactly the limit", std::string(1023, 'a'), std::string(1023, 'a')},
        {"one beyond", std::string(1024, 'b'), std::string(1023, 'b')},
        {"far beyond", std::string(5000, 'c'), std::string(1023, 'c')},
        {"character across the limit", std::string(1021, 'd') + euro, std::string(1021, 'd')},
        {"character ending at the limit", std::string(1020, 'e') + euro + "f", std::string(1020, 'e') + euro},
        {"whole character before a stray byte at the limit", std::string(1020, 'g') + euro + "\x80",
         std::string(1020, 'g') + euro},
        // Bytes that are no character are cut one by one, and written as
        // escapes a reader can see.
        {"overlong form across the limit", std::string(1022, 'h') + "\xF0\x80\x80",
         std::string(1022, 'h') + "\\xf0"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        {
            CLogFile log(path.string());
            log.Print(LOG_INFO, "%s", item.message.c_str());
        }
        EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", item.written) + kFooter);
    }
}

// Letters of one to four bytes at every place around the limit, in a message
// formatted from arguments and in the plain text of the last row: the row
// keeps every letter that ends within the limit and no piece of the one that
// does not. A formatted message is already cut by its bounded buffer before
// the cut at the limit, which once took a four-byte letter cut short there
// for stray bytes and wrote its first two.
TEST_F(LogFileTest, ARowIsCutBetweenWholeLettersOfEveryLength)
{
    const std::string letters[] = {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    const std::string tail(10, 'z');
    constexpr size_t kLimit = CLogFile::kMaxMessageLength;
    for (const std::string& letter : letters) {
        for (size_t start = kLimit - letter.size() - 1; start <= kLimit; ++start) {
            const std::string head(start, 'a');
            const std::string written = start + letter.size() <= kLimit
                                            ? head + letter + tail.substr(0, kLimit - start - letter.size())
                                            : head;
            for (const bool formatted : {true, false}) {
                SCOPED_TRACE(std::to_string(letter.size()) + "-byte letter at " + std::to_string(start) +
                             (formatted ? ", formatted" : ", plain"));
                {
                    CLogFile log(path.string());
                    if (formatted)
                        log.Print(LOG_INFO, "%s%s%s", head.c_str(), letter.c_str(), tail.c_str());
                    else
                        log.SetLastRow(LOG_INFO, head + letter + tail);
                }
                const std::string file = ReadWithoutStamps(path);
                EXPECT_TRUE(platform::IsUtf8(file));
                EXPECT_EQ(file, kHeader + Row("BLACK", written) + kFooter);
            }
        }
    }
}

TEST_F(LogFileTest, MessageIsDroppedWhileTheFolderIsMissingAndTheNextOneTriesAgain)
{
    const auto folder = dir.Path() / "later";
    const auto late_path = folder / "log.html";
    CLogFile log(late_path.string());
    log.Print(LOG_INFO, "lost");
    std::filesystem::create_directory(folder);
    log.Print(LOG_INFO, "kept");
    EXPECT_EQ(ReadWithoutStamps(late_path), Row("BLACK", "kept"));
}

// Frames as the frame cycle marks them.
void LogFileFrames(CLogFile& log, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        log.MarkFrame();
}

TEST_F(LogFileTest, AMessageComingFrameAfterFrameIsWrittenOnceThenCounted)
{
    const std::string label = "Error: Label 'Menu_Start' printed without a font! Select a language first.";
    const std::string state = "Error: Invalid unit state 'X'!";
    // At most this many frames apart, a message continues its run.
    const uint64_t gap = CLogFile::kRepeatFrames;
    struct Case {
        const char* name;
        std::function<void(CLogFile&)> run;
        std::string rows;
    };
    const Case cases[] = {
        {"every frame, then no more: the count follows once the run is over",
         [&](CLogFile& log) {
             for (int frame = 0; frame < 12001; ++frame) {
                 log.MarkFrame();
                 log.Print(LOG_ERROR, "%s", label.c_str());
             }
             LogFileFrames(log, gap + 1);
             log.Print(LOG_INFO, "Leaving MENU loop.");
         },
         Row("RED", label) + Row("RED", label + " ... repeated 12,000 times, the last at STAMP") +
             Row("BLACK", "Leaving MENU loop.")},
        {"a pause of up to the gap continues the run, a longer one ends it",
         [&](CLogFile& log) {
             log.MarkFrame();
             log.Print(LOG_ERROR, "%s", state.c_str());
             LogFileFrames(log, gap);
             log.Print(LOG_ERROR, "%s", state.c_str());
             LogFileFrames(log, gap + 1);
             log.Print(LOG_ERROR, "%s", state.c_str());
         },
         Row("RED", state) + Row("RED", state + " ... repeated 1 time, the last at STAMP") + Row("RED", state)},
        {"when the frames stop, a message after more than the time bound starts anew",
         [&](CLogFile& log) {
             log.MarkFrame();
             log.Print(LOG_ERROR, "%s", state.c_str());
             clock.AdvanceMs(CLogFile::kRepeatMs);
             log.MarkFrame();
             log.Print(LOG_ERROR, "%s", state.c_str());
             clock.AdvanceMs(CLogFile::kRepeatMs + 1);
             log.Print(LOG_ERROR, "%s", state.c_str());
         },
         Row("RED", state) + Row("RED", state + " ... repeated 1 time, the last at STAMP") + Row("RED", state)},
        {"two messages taking turns every frame, still coming at close",
         [&](CLogFile& log) {
             for (int frame = 0; frame < 50; ++frame) {
                 log.MarkFrame();
                 log.Print(LOG_ERROR, "%s", label.c_str());
                 log.Print(LOG_ERROR, "%s", state.c_str());
             }
         },
         Row("RED", label) + Row("RED", state) + Row("RED", label + " ... repeated 49 times, the last at STAMP") +
             Row("RED", state + " ... repeated 49 times, the last at STAMP")},
        {"again within a frame, or while no frames run, each is written; a later frame counts both",
         [&](CLogFile& log) {
             log.Print(LOG_INFO, "Enemies ...");
             log.Print(LOG_INFO, "Enemies ...");
             log.MarkFrame();
             log.Print(LOG_INFO, " ");
             log.Print(LOG_INFO, " ");
             log.PrintRule();
             log.PrintRule();
             log.MarkFrame();
             log.Print(LOG_INFO, "Enemies ...");
             log.Print(LOG_INFO, "Enemies ...");
         },
         Row("BLACK", "Enemies ...") + Row("BLACK", "Enemies ...") + Row("BLACK", " ") + Row("BLACK", " ") +
             Row("BLACK", "<hr width=100% noshade size='1px'>") + Row("BLACK", "<hr width=100% noshade size='1px'>") +
             Row("BLACK", "Enemies ... ... repeated 2 times, the last at STAMP")},
        {"rows that only space the log out are never counted",
         [&](CLogFile& log) {
             for (int frame = 0; frame < 2; ++frame) {
                 log.MarkFrame();
                 log.Print(LOG_INFO, " ");
                 log.Print(LOG_INFO, "--------------------------------");
             }
         },
         Row("BLACK", " ") + Row("BLACK", "--------------------------------") + Row("BLACK", " ") +
             Row("BLACK", "--------------------------------")},
        {"the same text at another level or in bold is another message",
         [&](CLogFile& log) {
             log.MarkFrame();
             log.Print(LOG_ERROR, "x");
             log.PrintBold(LOG_ERROR, "x");
             log.MarkFrame();
             log.Print(LOG_WARNING, "x");
         },
         Row("RED", "x") + Row("RED", "<B>x</B>") + Row("#FF00FF", "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CLogFile log(path.string());
            c.run(log);
        }
        EXPECT_EQ(ReadWithoutStamps(path), kHeader + c.rows + kFooter);
    }
}

TEST_F(LogFileTest, MessagesBeyondTheWatchedOnesStillHaveTheirRepeatsCounted)
{
    // One message more than are watched for repeats: the one seen longest
    // ago is let go with its count written, and comes again as new.
    const auto text = [](size_t i) { return "Warning: cursor 'c" + std::to_string(i) + "' not found!"; };
    const size_t watched = CLogFile::kRepeatTableSize;
    std::string expected = kHeader;
    {
        CLogFile log(path.string());
        for (int frame = 0; frame < 2; ++frame) {
            log.MarkFrame();
            for (size_t i = 0; i < watched; ++i)
                log.Print(LOG_WARNING, "%s", text(i).c_str());
        }
        log.MarkFrame();
        log.Print(LOG_WARNING, "%s", text(watched).c_str());
        log.Print(LOG_WARNING, "%s", text(0).c_str());
    }
    for (size_t i = 0; i < watched; ++i)
        expected += Row("#FF00FF", text(i));
    expected += Row("#FF00FF", text(0) + " ... repeated 1 time, the last at STAMP") + Row("#FF00FF", text(watched));
    // Making room for the message that came back lets the next oldest go.
    expected += Row("#FF00FF", text(1) + " ... repeated 1 time, the last at STAMP") + Row("#FF00FF", text(0));
    for (size_t i = 2; i < watched; ++i)
        expected += Row("#FF00FF", text(i) + " ... repeated 1 time, the last at STAMP");
    EXPECT_EQ(ReadWithoutStamps(path), expected + kFooter);
}

// Counts what an observer is told, and keeps the last text.
class LogFileCountingObserver : public ILogObserver {
public:
    void OnLogMessage(int, const std::string& text) override
    {
        ++messages;
        last = text;
    }
    int messages = 0;
    std::string last;
};

TEST_F(LogFileTest, TheLastRowFollowsTheOpenCountsAndComesJustBeforeTheFooter)
{
    const std::string state = "Error: Invalid unit state 'X'!";
    struct Case {
        const char* name;
        std::function<void(CLogFile&)> run;
        std::string rows; // after the header
        std::string heard_last;
    };
    const Case cases[] = {
        {"after the messages",
         [](CLogFile& log) {
             log.SetLastRow(LOG_INFO, "Game Finished.");
             log.Print(LOG_INFO, "Leaving MENU loop.");
         },
         Row("BLACK", "Leaving MENU loop.") + Row("BLACK", "Game Finished.") + kFooter, "Game Finished."},
        {"after the counts of repeat runs still open",
         [&](CLogFile& log) {
             log.SetLastRow(LOG_INFO, "Game Finished.");
             for (int frame = 0; frame < 36000; ++frame) {
                 log.MarkFrame();
                 log.Print(LOG_ERROR, "%s", state.c_str());
             }
         },
         Row("RED", state) + Row("RED", state + " ... repeated 35,999 times, the last at STAMP") +
             Row("BLACK", "Game Finished.") + kFooter,
         "Game Finished."},
        {"the later choice at its level, escaped as any message",
         [](CLogFile& log) {
             log.SetLastRow(LOG_INFO, "Game Finished.");
             log.SetLastRow(LOG_ERROR, "Ended <early> & said so");
         },
         Row("RED", "Ended &lt;early&gt; &amp; said so") + kFooter, "Ended <early> & said so"},
        {"once, when closed early: late messages go in front of it, in their order",
         [](CLogFile& log) {
             log.SetLastRow(LOG_INFO, "Game Finished.");
             log.Close();
             log.Print(LOG_INFO, "late");
             log.Print(LOG_WARNING, "(the box was closed)");
         },
         Row("BLACK", "late") + Row("#FF00FF", "(the box was closed)") + Row("BLACK", "Game Finished.") + kFooter,
         "(the box was closed)"},
        {"not at all when chosen after the close",
         [](CLogFile& log) {
             log.Close();
             log.SetLastRow(LOG_INFO, "Game Finished.");
         },
         kFooter, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogFileCountingObserver observer;
        {
            CLogFile log(path.string());
            log.SetObserver(&observer);
            c.run(log);
        }
        EXPECT_EQ(ReadWithoutStamps(path), kHeader + c.rows);
        EXPECT_EQ(observer.last, c.heard_last) << "the observer hears the last row as any message";
    }
}

TEST_F(LogFileTest, ARunStopsWritingAtItsLimitAndSaysHowManyMessagesWereDropped)
{
    // Rows of "message <n>" that fit come first, in order, then the row on
    // the dropped ones, the last row if one was chosen and the footer, all
    // within the limit.
    std::string lt_longest;
    for (size_t i = 0; i < CLogFile::kMaxMessageLength; ++i)
        lt_longest += "&lt;";
    struct Case {
        const char* name;
        uint64_t limit;
        size_t length; // of each message
        bool repeating; // a message coming every frame, still at close
        std::string limit_text;
        std::string last; // the last row chosen; none when empty
        std::string last_written;
    };
    const Case cases[] = {
        {"short messages", 4000, 0, false, "4,000 bytes", "", ""},
        {"a repeat run still counting when the log is full", 4000, 0, true, "4,000 bytes", "", ""},
        {"long messages under a limit in MiB", uint64_t(1) << 20, 1000, false, "1 MiB", "", ""},
        {"a last row, a repeat run still counting", 4000, 0, true, "4,000 bytes", "Game Finished.",
         "Game Finished."},
        {"a last row beyond the longest message, each character growing when escaped", 8000, 0, false,
         "8,000 bytes", std::string(CLogFile::kMaxMessageLength + 50, '<'), lt_longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int messages = int(c.limit / 100);
        LogFileCountingObserver observer;
        int written = 0;
        std::string while_open;
        {
            CLogFile log(path.string(), c.limit);
            log.SetObserver(&observer);
            if (!c.last.empty())
                log.SetLastRow(LOG_INFO, c.last);
            for (int i = 0; i < messages; ++i) {
                log.MarkFrame();
                log.Print(LOG_INFO, "message %d%s", i, std::string(c.length, '.').c_str());
                if (c.repeating)
                    log.Print(LOG_ERROR, "Error: again");
            }
            while_open = ReadWithoutStamps(path);
            log.SetObserver(nullptr);
        }
        EXPECT_EQ(observer.messages, c.repeating ? 2 * messages : messages) << "the observer hears every one";
        EXPECT_LE(std::filesystem::file_size(path), c.limit);

        const std::string text = ReadWithoutStamps(path);
        ASSERT_EQ(text.rfind(kHeader, 0), 0u);
        std::string rows;
        for (written = 0;; ++written) {
            const std::string row = Row("BLACK", "message " + std::to_string(written) + std::string(c.length, '.'));
            if (text.compare(kHeader.size() + rows.size(), row.size(), row) != 0)
                break;
            rows += row;
            if (c.repeating && written == 0)
                rows += Row("RED", "Error: again");
        }
        ASSERT_GT(written, 1);
        ASSERT_LT(written, messages);
        // The repeats, never written out, are among the dropped.
        const int dropped = messages - written + (c.repeating ? messages - 1 : 0);
        EXPECT_EQ(text, kHeader + rows +
                            Row("#FF00FF", "The log reached its limit of " + c.limit_text + ": " +
                                               FormatCount(uint64_t(dropped)) + " later messages were dropped.") +
                            (c.last.empty() ? "" : Row("BLACK", c.last_written)) + kFooter);
        EXPECT_EQ(while_open, kHeader + rows +
                                  Row("#FF00FF", "The log has reached its limit of " + c.limit_text +
                                                     ": later messages are dropped."))
            << "a run that ends without closing the log still says why it stops";
    }
}

// In a child process: a log at `path`, `before` run on it, then its files
// may grow only `room` bytes further (as on a disk that fills up), and
// `after` run on it; the child ends normally after the log's end. Whether it
// did.
bool WriteOnAFillingDisk(const std::filesystem::path& path, uint64_t room, const std::function<void(CLogFile&)>& before,
                         const std::function<void(CLogFile&)>& after)
{
    std::filesystem::remove(path);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        {
            CLogFile log(path.string());
            before(log);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = std::filesystem::file_size(path) + room;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(9);
            after(log);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A row too long for the room the tests below leave, then one that may fit.
void PrintALongRowThenAShortOne(CLogFile& log)
{
    log.Print(LOG_INFO, "%s", std::string(1000, 'l').c_str());
    log.Print(LOG_INFO, "short");
}

TEST_F(LogFileTest, OnAFullDiskRowsAreWholeAndTheFooterComesWheneverThereIsRoom)
{
    // Each case runs in a child process whose files may grow only so far
    // (as on a disk that fills up): room for a number of bytes beyond two
    // rows. A long row does not fit, a short one may, then the row on what
    // was lost, the last row and the footer, each whole or not at all. The
    // child goes on and ends normally. Where the log was closed before the
    // disk filled, a row that does not fit leaves its end (the last row and
    // the footer) as it was, and one that fits goes in front of it.
    const auto size_on_disk = [](const std::string& row) { return row.size() - 5 + 19; }; // STAMP is 19 characters
    const std::string short_row = Row("BLACK", "short");
    const std::string lost_row = Row("#FF00FF", "1 message could not be written to the file.");
    const std::string last_row = Row("BLACK", "Game Finished.");
    const uint64_t footer = kFooter.size();
    struct Case {
        const char* name;
        bool closed;
        uint64_t room;
        std::string tail;
    };
    const Case cases[] = {
        {"no room at all", false, 0, ""},
        {"room for the footer only", false, footer, kFooter},
        {"room for the short row and the footer", false, size_on_disk(short_row) + footer, short_row + kFooter},
        {"room for the short row, the count of the lost one and the footer", false,
         size_on_disk(short_row) + size_on_disk(lost_row) + footer, short_row + lost_row + kFooter},
        {"room for the short row and the last row, not for the footer", false,
         size_on_disk(short_row) + size_on_disk(last_row), short_row + last_row},
        {"room for all", false,
         size_on_disk(short_row) + size_on_disk(lost_row) + size_on_disk(last_row) + footer,
         short_row + lost_row + last_row + kFooter},
        {"closed, no room", true, 0, last_row + kFooter},
        {"closed, room for the short row", true, size_on_disk(short_row), short_row + last_row + kFooter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WriteOnAFillingDisk(
            path, c.room,
            [&](CLogFile& log) {
                log.SetLastRow(LOG_INFO, "Game Finished.");
                log.Print(LOG_INFO, "first");
                log.Print(LOG_INFO, "second");
                if (c.closed)
                    log.Close();
            },
            PrintALongRowThenAShortOne));
        EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", "first") + Row("BLACK", "second") + c.tail);
    }
}

// A held log leaves the file at its path as the last run left it until its
// owner decides. Kept, or closed before it was decided (a start that failed
// early), the file gets the held rows, each whole, and goes on as any log;
// keeping nothing, it stays as it was, byte for byte, through the log's
// end, whatever is logged or decided later.
TEST_F(LogFileTest, AHeldLogLeavesTheLastRunsFileAloneUntilItIsKept)
{
    const std::string last_run = "<Html>the last run's log</Html>\n";
    enum class Decision { Keep, None, KeepNothing };
    const struct {
        const char* what;
        Decision decision;
        std::string file;
    } cases[] = {
        {"kept", Decision::Keep,
         kHeader + Row("BLACK", "held") + Row("RED", "Error: held") + Row("BLACK", "after") + kFooter},
        {"closed before it was decided", Decision::None, kHeader + Row("BLACK", "held") + Row("RED", "Error: held") +
                                                             Row("BLACK", "after") + kFooter},
        {"keeping nothing", Decision::KeepNothing, last_run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << last_run;
        {
            CLogFile log(path.string(), CLogFile::kSizeLimit, true);
            log.Print(LOG_INFO, "held");
            log.Print(LOG_ERROR, "Error: held");
            EXPECT_EQ(test_support::ReadFile(path), last_run) << "untouched while held";
            if (c.decision == Decision::Keep)
                log.Keep();
            if (c.decision == Decision::KeepNothing) {
                log.KeepNothing();
                log.Keep();
            }
            log.Print(LOG_INFO, "after");
        }
        EXPECT_EQ(ReadWithoutStamps(path), c.file);
    }
}

// A log that keeps nothing tells standard error what the player would look
// for in it: its errors and warnings, escaped as any message there, not its
// progress rows nor what its caller tells there itself; a message that comes
// frame after frame once, then its count. So from its start (a held log
// that keeps nothing, whose file is never made), and so once its write check
// finds its folder keeping nothing (another folder took its place), from
// that row on: the file is left as it was then.
TEST_F(LogFileTest, ALogThatKeepsNothingTellsItsErrorsAndWarningsOnStandardError)
{
    for (const bool from_its_start : {true, false}) {
        SCOPED_TRACE(from_its_start ? "from its start" : "once its folder keeps nothing");
        std::filesystem::remove(path);
        bool keeps_nothing = false;
        CLogFile log(path.string(), CLogFile::kSizeLimit, from_its_start);
        std::string file_then;
        if (from_its_start) {
            log.KeepNothing();
        } else {
            log.SetWriteCheck([&keeps_nothing] { return !keeps_nothing; });
            log.Print(LOG_ERROR, "Error: before");
            file_then = test_support::ReadFile(path);
            keeps_nothing = true;
        }
        testing::internal::CaptureStderr();
        log.Print(LOG_INFO, "progress");
        log.PrintBold(LOG_TITLE, "Title");
        log.Print(LOG_ERROR, "Error: the copy into memory failed");
        log.Print(LOG_WARNING, "Warning: \x1b]0;a name");
        log.PrintToldOnStandardError(LOG_ERROR, "Error: told by its caller");
        log.PrintMarkup(LOG_ERROR, "<b>markup</b>");
        for (int frame = 0; frame < 3; ++frame) {
            log.MarkFrame();
            log.Print(LOG_ERROR, "Error: every frame");
        }
        log.Close();
        const std::string told = std::regex_replace(testing::internal::GetCapturedStderr(),
                                                    std::regex("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9:]{8}"), "STAMP");
        EXPECT_EQ(told, "Error: the copy into memory failed\n"
                        "Warning: \\x1b]0;a name\n"
                        "Error: every frame\n"
                        "Error: every frame ... repeated 2 times, the last at STAMP\n");
        if (from_its_start)
            EXPECT_FALSE(std::filesystem::exists(path));
        else
            EXPECT_EQ(test_support::ReadFile(path), file_then) << "as it was";
    }
}

// A held log keeps at most kHoldLimit bytes in memory: rows past that are
// dropped, and counted at its end.
TEST_F(LogFileTest, AHeldLogKeepsABoundedAmountAndCountsWhatItDropped)
{
    const std::string text(1000, 'h');
    const size_t rows = CLogFile::kHoldLimit / text.size() + 10;
    {
        CLogFile log(path.string(), CLogFile::kSizeLimit, true);
        for (size_t i = 0; i < rows; ++i)
            log.Print(LOG_INFO, "%zu %s", i, text.c_str());
        log.Keep();
        log.Print(LOG_INFO, "kept");
    }
    const std::string file = ReadWithoutStamps(path);
    size_t written = 0;
    for (size_t at = file.find(text); at != std::string::npos; at = file.find(text, at + text.size()))
        ++written;
    ASSERT_GT(written, 0u);
    ASSERT_LT(written, rows);
    EXPECT_LE(file.size(), CLogFile::kHoldLimit + 2048);
    EXPECT_NE(file.find(Row("BLACK", std::to_string(written - 1) + " " + text)), std::string::npos);
    const std::string end = Row("BLACK", "kept") +
                            Row("#FF00FF", FormatCount(rows - written) + " messages could not be written to the file.") +
                            kFooter;
    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), end.size())), end);
}

// A program that a signal ends at once while its log is held leaves the
// rows it had, as a log that wrote them one by one would have.
TEST_F(LogFileTest, AHeldLogWrittenAtOnceHoldsTheRowsSoFar)
{
    std::ofstream(path, std::ios::binary) << "<Html>the last run's log</Html>\n";
    CLogFile log(path.string(), CLogFile::kSizeLimit, true);
    log.Print(LOG_INFO, "first");
    log.Print(LOG_ERROR, "Error: second");
    log.WriteHeldAtOnce();
    EXPECT_EQ(ReadWithoutStamps(path), kHeader + Row("BLACK", "first") + Row("RED", "Error: second"));
}

TEST(LogChecks, FailedChecksReportTheirTextLevelAndSite)
{
    CScopedLogCapture capture;
    const int zero = 0;
    const int* null_pointer = nullptr;
    // Named from the top of the source tree, however the compiler was handed
    // the file (a compiler cache gives it relative to the build folder).
    std::string file = __FILE__;
    while (file.rfind("../", 0) == 0)
        file.erase(0, 3);

    const int assert_line = __LINE__ + 1;
    EXPECT_FALSE(LOG_ASSERT(zero == 1));
    const int verify_line = __LINE__ + 1;
    EXPECT_FALSE(LOG_VERIFY(zero > 3));
    const int zero_line = __LINE__ + 1;
    EXPECT_FALSE(CHECK_ZERO_VALUE(zero, "Invalid Zero Value (CBulletTail::Create)"));
    const int null_line = __LINE__ + 1;
    EXPECT_FALSE(CHECK_NULL_POINTER(null_pointer));

    ASSERT_EQ(capture.Entries().size(), 4u);
    const CScopedLogCapture::Entry expected[] = {
        {LOG_WARNING, "Assert failed: 'zero == 1', File=" + file + ", Line=" + std::to_string(assert_line)},
        {LOG_WARNING, "Verify failed: 'zero > 3', File=" + file + ", Line=" + std::to_string(verify_line)},
        {LOG_ERROR, "Error: Invalid Zero Value (CBulletTail::Create). File=" + file + ", Line=" +
                        std::to_string(zero_line)},
        {LOG_ERROR, "Error: NULL pointer!. File=" + file + ", Line=" + std::to_string(null_line)},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(capture.Entries()[i].level, expected[i].level) << i;
        EXPECT_EQ(capture.Entries()[i].text, expected[i].text) << i;
    }
}

TEST(LogChecks, SourceFilesAreNamedFromTheTopOfTheSourceTree)
{
    CScopedLogCapture capture;
    float x = 0.0f, y = 0.0f;
    EXPECT_FALSE(CCurve().GetPosition(1.0f, x, y));
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string& text = capture.Entries()[0].text;
    EXPECT_NE(text.find(", File=src/engine/curve.cpp, Line="), std::string::npos) << text;
}

TEST(LogChecks, PassingChecksStaySilentAndEvaluateOnce)
{
    CScopedLogCapture capture;
    int calls = 0;
    const auto effect = [&calls] { return ++calls; };
    const int value = 5;
    EXPECT_TRUE(LOG_ASSERT(value == 5));
    EXPECT_TRUE(LOG_VERIFY(effect() == 1));
    EXPECT_FALSE(LOG_VERIFY(effect() == 1));
    EXPECT_TRUE(CHECK_ZERO_VALUE(0.5f, "Invalid Zero Value (X::Y)"));
    EXPECT_TRUE(CHECK_NULL_POINTER(&value));
    EXPECT_NO_THROW(LOG_ASSERT_THROW(value == 5));
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text.rfind("Verify failed: 'effect() == 1'", 0), 0u);
}

TEST(LogChecks, ThrowingAssertLogsThenThrowsAssertionFailed)
{
    CScopedLogCapture capture;
    const int value = 5;
    try {
        LOG_ASSERT_THROW(value < 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Assertion failed");
    }
    EXPECT_TRUE(capture.Contains("Assert failed: 'value < 0'"));
}

// Logs one line to the process log, saving into `data_home`, with a last row
// chosen, and ends the process normally or abruptly.
void LogThenEnd(const std::string& data_home, bool normal_exit)
{
    // An abrupt end skips the removal of the test runner's own temporary data
    // folder, so it goes now (nothing in it is used).
    const char* runner_home = std::getenv("XDG_DATA_HOME");
    const std::string runner_folder = runner_home != nullptr ? runner_home : "";
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    GetLog().SetLastRow(LOG_INFO, "Game Finished.");
    GetLog().Print(LOG_INFO, "last words");
    if (normal_exit)
        std::exit(0);
    if (!runner_folder.empty())
        std::filesystem::remove_all(runner_folder);
    std::_Exit(3);
}

TEST(ProcessLog, LastRowAndFooterAreWrittenAtTheVeryEndOnlyAfterANormalExit)
{
    // Each case runs in a fresh process (the log singleton must start in the
    // chosen folder), which runs this test again from the start: the folder
    // is handed to it through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kHandOver = "VANTREL_EXIT_TEST_HOME";
    std::optional<test_support::TempDir> own;
    std::string home;
    if (const char* inherited = std::getenv(kHandOver)) {
        home = inherited;
    } else {
        own.emplace();
        home = own->Path().string();
        setenv(kHandOver, home.c_str(), 1);
    }
    EXPECT_EXIT(LogThenEnd(home + "/normal", true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(LogThenEnd(home + "/abrupt", false), testing::ExitedWithCode(3), "");
    unsetenv(kHandOver);
    const std::string file = "/Kestrune/Vantrel 3/log.html";
    EXPECT_EQ(ReadWithoutStamps(home + "/normal" + file),
              kHeader + Row("BLACK", "last words") + Row("BLACK", "Game Finished.") + kFooter);
    EXPECT_EQ(ReadWithoutStamps(home + "/abrupt" + file), kHeader + Row("BLACK", "last words"));
}

TEST(ProcessLog, LivesInTheSaveFolder)
{
    EXPECT_EQ(std::filesystem::path(GetLog().GetPath()).filename(), "log.html");
    GetLog().Print(LOG_INFO, "marker %d", 12345);
    EXPECT_NE(test_support::ReadFile(GetLog().GetPath()).find("marker 12345"), std::string::npos);
}

} // namespace
