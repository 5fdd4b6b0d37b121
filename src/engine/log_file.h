// The program's HTML log (log.html in the save folder) and the check macros
// that report failed checks to it. Each message opens the file, appends one
// table row and closes it again, so the file is complete after every message;
// a row is added whole or not at all, so a full disk leaves the file ending at
// its last whole row. Message text is HTML-escaped: names and paths from
// outside never become markup.
//
// The log is bounded. A message that comes again frame after frame (an error
// in content met every frame) is written once, then counted, and one row
// "... repeated N times" follows when it stops coming or the log is closed.
// Rows without a letter or digit (blank lines, rules of dashes) only space
// the log out and are always written. One run writes at most a fixed number
// of bytes; past that, messages are dropped and a last row says so and, at
// close, how many.
//
// A log may start held: it then neither empties nor writes its file, and
// keeps its rows in memory until its owner decides. The program's start
// holds the process-wide log until its check of the save folder (see
// save_folder_check.h): a folder that takes writes gets the held rows and
// the log goes on as it would have; in one that keeps nothing the last
// run's log stays as it was, byte for byte, and the errors and warnings of
// this run go to standard error instead. A held log that closes (a start
// that fails, or a signal that ends the program at once) is written first.
//
// The log ends in this order: the counts of repeat runs still open, the row
// on dropped messages, the row the owner chose to end it (the program's last
// word, see SetLastRow), the page footer. Room for the last three is kept, so
// they always fit under the limit.
//
// Leans on the save folder (save_dir.h), the local time, the program's clock,
// the platform's whole appends, standard error and the end signals' last
// words (end_signals.h).
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/found_folder.h"

// Log levels; any other value is written in green.
enum : int {
    LOG_INFO = 0,    // progress lines
    LOG_TITLE = 1,   // section titles and the system report
    LOG_ERROR = 2,   // "Error: ..." lines
    LOG_WARNING = 3, // failed checks and warnings
};

// Sees every message as plain text (before escaping), e.g. for tests: each
// one as it comes, repeated or past the size limit alike. The last row is
// told as the log closes, while the log is locked: an observer logs nothing.
class ILogObserver {
public:
    virtual ~ILogObserver() = default;
    virtual void OnLogMessage(int level, const std::string& text) = 0;
};

class CSaveDir;

class CLogFile {
public:
    // Longest message in bytes; a longer one is cut at a character boundary.
    static constexpr size_t kMaxMessageLength = 1023;
    // The most one run writes to the file. A healthy run logs some 20 KB (the
    // start and the menu) and a few KB more a level, so 4 MiB holds hundreds of
    // levels' worth, or some 20,000 rows of diagnostics from broken content,
    // while content that logs something new every frame cannot fill the disk.
    static constexpr uint64_t kSizeLimit = uint64_t(4) << 20;
    // A message that comes again within this many frames and milliseconds
    // of its last coming is counted instead of written: a second at the
    // game's pace. The time bound also ends a run once the frames stop (a
    // level left, the program ending), so what is logged then is not taken
    // for the last frames' repeats.
    static constexpr uint64_t kRepeatFrames = 60;
    static constexpr uint32_t kRepeatMs = 1000;
    // How many different recent messages are watched for repeats; when more
    // come, the one seen longest ago is let go (its count written).
    static constexpr size_t kRepeatTableSize = 64;

    // The most a held log keeps in memory. A start logs some 10 KB before its
    // check of the save folder (the system report, the devices); rows past
    // this are dropped and counted as messages not written.
    static constexpr size_t kHoldLimit = size_t(256) << 10;

    // Empties the file at `path` and writes the page header, or, `held`,
    // keeps both for Keep. The program uses GetLog(); tests build their own
    // on a file of their choice, and may choose a smaller size limit.
    explicit CLogFile(std::string path, uint64_t size_limit = kSizeLimit, bool held = false);
    // Writes the page footer (see Close).
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // printf-style message at a level. A null format writes nothing.
    void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintV(int level, const char* format, va_list arguments);
    // As Print, the text in bold; used for section titles.
    void PrintBold(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A level-0 row holding a horizontal rule of full width.
    void PrintRule();
    // A row whose content is markup made by the caller and is written as it
    // stands; the caller escapes any outside text in it (EscapeHtml).
    void PrintMarkup(int level, const std::string& markup);
    // Appends text unchanged: no row, no time stamp, no line break.
    void Write(const char* text);
    // As Print, for a message that its caller writes to standard error
    // itself: a log that keeps nothing does not write it there again.
    void PrintToldOnStandardError(int level, std::string_view text);
    // As Print, for a row that speaks to the program's developers (a failed
    // check with its source file and line, an exception with the function it
    // left): kept in the file, never told on standard error, where only the
    // player reads.
    void PrintForDevelopers(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // The end of a held log's hold; both do nothing to a log that does not
    // hold (any more). Keep empties the file and writes the held rows, each
    // whole or not at all, and the log goes on writing. KeepNothing lets the
    // held rows go and leaves the file as it is for good; the errors and
    // warnings logged from then on go to standard error instead (through
    // platform::WriteToStandardError, repeats counted and the size limit
    // kept as for the file). Close on a held log keeps it first.
    void Keep();
    void KeepNothing();
    // Writes the held rows to the file at once, with only calls that are
    // safe in a signal handler: for a program that a signal ends before its
    // owner decided. Nothing for a log that does not hold.
    void WriteHeldAtOnce();
    // From now on WriteHeldAtOnce writes the file into the save folder held
    // since the program's start (CSaveDir::HoldTheFolderFound), whatever has
    // taken its place at the path; by the path when none is held. Called
    // once, before a signal may come.
    void WriteHeldRowsInto(const CSaveDir& folder);

    // Marks the start of a frame; the frame cycle calls it once a frame. A
    // message that came in an earlier frame and comes again within
    // kRepeatFrames frames and kRepeatMs milliseconds (by platform::Clock)
    // is a repeat; one that comes twice within a frame (or while no frames
    // run, as at start and exit) is written each time. The count of a run
    // that stopped is written here or before the next message.
    void MarkFrame();

    // Chooses the row that ends the log, before the footer: a message at a
    // level, bounded and escaped as any. Room for it is kept under the size
    // limit from now on, so it is chosen before the log can fill; a later
    // choice replaces it, and one made after Close is not written.
    void SetLastRow(int level, std::string_view text);

    // Writes the counts of repeats still open, the row on dropped messages
    // if any were, the last row if one was chosen, and the page footer,
    // once; later calls do nothing. Messages that arrive afterwards (from
    // objects torn down late at exit, or how a failure's box ended, which is
    // known only once the log has been whole for as long as the box showed)
    // are still kept, as long as they fit under the size limit: in front of
    // the last row and the footer, which stay the log's end.
    void Close();

    const std::string& GetPath() const { return _path; }

    // Asked before each write to the file: false keeps the file as it is,
    // and the row goes where a log that keeps nothing sends it (see
    // KeepNothing): errors and warnings to standard error. The process-wide
    // log asks its save folder, which keeps nothing in a run that started
    // without it or once another folder took its place.
    void SetWriteCheck(std::function<bool()> may_write);

    // Installs an observer (nullptr removes it); returns the previous one.
    ILogObserver* SetObserver(ILogObserver* observer);

    // The HTML colour name of a level.
    static const char* LevelColour(int level);

private:
    // A message seen in the last frames, and how often it came again since
    // it was written.
    struct Recent {
        int level;
        std::string content;
        std::string told; // what a log that keeps nothing tells standard error
        uint64_t last_frame;
        uint32_t last_ms;
        uint64_t repeats;
        std::string last_stamp;
    };

    // Writes or counts a row; `counted` is false for a row that only spaces
    // the log out, which is always written.
    // `told` is the text a log that keeps nothing writes to standard error
    // in its place; empty for none.
    void Submit(int level, const std::string& content, bool counted, const std::string& told);
    // A message for the file only: a log that keeps nothing tells none of it.
    void SubmitUntold(int level, std::string_view text);
    // Writes the counts of runs that stopped and forgets them.
    void EndStoppedRuns(uint32_t now_ms);
    void WriteMessageRow(int level, const std::string& content, uint64_t messages, const std::string& told);
    void WriteRepeats(const Recent& recent);
    void TellStandardError(int level, const std::string& told, uint64_t messages);
    bool AppendWithinLimit(const std::string& bytes, uint64_t messages);
    std::optional<uint64_t> Append(const std::string& bytes, uint64_t messages = 0);
    std::optional<uint64_t> AddToHeld(const std::string& bytes, uint64_t messages);
    void WriteHeld();
    bool MayWrite() const;
    void WriteDroppedRow();
    // Appends bytes that belong to the room kept under the limit.
    std::optional<uint64_t> AppendIfRoom(const std::string& bytes);
    void Notify(int level, const std::string& text);

    std::string _path;
    const uint64_t _size_limit;
    // Room kept under the limit for the rows that end the log and the footer:
    // all of it, and the part the last row does not take.
    uint64_t _reserve = 0;
    uint64_t _reserve_without_last = 0;
    struct LastRow {
        int level;
        std::string text;
    };
    std::optional<LastRow> _last_row;
    ILogObserver* _observer = nullptr;
    std::function<bool()> _may_write;
    bool _closed = false;
    bool _keeps_nothing = false;

    // The held rows: bytes in one block of kHoldLimit, which a signal handler
    // may write as far as `_held_size` reaches (set once a row is whole), and
    // where each row ends with the count of messages it holds. `_hold` says
    // whether they are still held; whoever takes them from kHolding (Keep,
    // KeepNothing, WriteHeldAtOnce) is the only one to use them.
    enum : int { kNotHeld, kHolding, kTaken };
    std::atomic<int> _hold{kNotHeld};
    platform::CFoundFolder _held_rows_folder;
    std::string _held_rows_name;
    std::unique_ptr<char[]> _held;
    std::atomic<size_t> _held_size{0};
    struct HeldRow {
        size_t end;
        uint64_t messages;
    };
    std::vector<HeldRow> _held_rows;

    std::mutex _mutex;
    uint64_t _frame = 0;
    std::vector<Recent> _recent;
    uint64_t _size = 0;            // bytes this run wrote to the file
    bool _full = false;            // the size limit was reached
    uint64_t _dropped_full = 0;    // messages dropped for the size limit
    uint64_t _dropped_failed = 0;  // messages whose write failed
    // Where the row saying the log is full begins and ends in the file.
    std::optional<std::pair<uint64_t, uint64_t>> _full_row;
    std::string _full_stamp;
    // The rows Close wrote last (the last row, the footer) and where they
    // begin in the file, so that a late message goes in front of them.
    struct End {
        uint64_t at;
        std::string bytes;
    };
    std::optional<End> _end;
};

// The process-wide log in the save folder, built on first use. It stays
// usable until the process ends; unless closed before, it is closed at exit
// (its last row and footer written) in the place where its destruction
// would have come.
CLogFile& GetLog();

// Makes the process-wide log, when it is built after this call, a held one
// until its owner keeps it (or keeps nothing); should an end signal end the
// program at once meanwhile, the held rows are written first. For the
// program's start, before anything is logged; a log built before writes as
// it did.
void HoldProcessLog();

// A count with a comma between thousands: 12000 gives "12,000".
std::string FormatCount(uint64_t count);

// Outside text for a row of the log: '&', '<' and '>' as their HTML
// entities, and control characters (a line break too) and bytes that are
// no UTF-8 as the visible escapes of platform::EscapedText, so that a name
// can neither break the page nor act on a terminal that shows the file.
std::string EscapeHtml(std::string_view text);

// Formats into at most CLogFile::kMaxMessageLength bytes, never splitting a
// UTF-8 sequence. A null format gives an empty text.
std::string FormatLogText(const char* format, va_list arguments);

// The check macros. Each logs to GetLog() when its check fails and yields
// whether the check passed, so a site can decide what to do next:
//     if (!CHECK_ZERO_VALUE(length, "Invalid Zero Value (CBulletTail::Create)")) return false;
// The checked expression is evaluated exactly once in every build.
bool LogAssertCheck(bool passed, const char* expression, const char* file, int line);
void LogAssertOrThrow(bool passed, const char* expression, const char* file, int line);
bool LogVerifyCheck(bool passed, const char* expression, const char* file, int line);
bool LogZeroValueCheck(bool non_zero, const char* text, const char* file, int line);
bool LogNullPointerCheck(bool non_null, const char* file, int line);

// The rows of failed checks name the source and speak to developers: they go
// to the log's file only (CLogFile::PrintForDevelopers).
// Logs "Assert failed: ..." (level 3); execution goes on.
#define LOG_ASSERT(condition) ::LogAssertCheck(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
// Logs as LOG_ASSERT, then throws std::runtime_error("Assertion failed").
#define LOG_ASSERT_THROW(condition) \
    ::LogAssertOrThrow(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
// Logs "Verify failed: ..." (level 3) when the expression, which always runs, is false.
#define LOG_VERIFY(expression) ::LogVerifyCheck(static_cast<bool>(expression), #expression, __FILE__, __LINE__)
// Logs "Error: <text>. ..." (level 2) when the value is zero; yields true when it is not.
#define CHECK_ZERO_VALUE(value, text) ::LogZeroValueCheck((value) != 0, (text), __FILE__, __LINE__)
// Logs "Error: NULL pointer!. ..." (level 2) when the pointer is null; yields true when it is not.
#define CHECK_NULL_POINTER(pointer) ::LogNullPointerCheck((pointer) != nullptr, __FILE__, __LINE__)
