// The program's HTML log (log.html in the save folder) and the check macros
// that report failed checks to it. Each message opens the file, appends one
// table row and closes it again, so the file is complete after every message.
// Message text is HTML-escaped: names and paths from outside never become
// markup. Leans on the save folder (save_dir.h) and the local time.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

// Log levels; any other value is written in green.
enum : int {
    LOG_INFO = 0,    // progress lines
    LOG_TITLE = 1,   // section titles and the system report
    LOG_ERROR = 2,   // "Error: ..." lines
    LOG_WARNING = 3, // failed checks and warnings
};

// Sees every message as plain text (before escaping), e.g. for tests.
class ILogObserver {
public:
    virtual ~ILogObserver() = default;
    virtual void OnLogMessage(int level, const std::string& text) = 0;
};

class CLogFile {
public:
    // Longest message in bytes; a longer one is cut at a character boundary.
    static constexpr size_t kMaxMessageLength = 1023;

    // Empties the file at `path` and writes the page header. The program uses
    // GetLog(); tests build their own on a file of their choice.
    explicit CLogFile(std::string path);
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

    // Appends the page footer, once; later calls do nothing. Messages that
    // arrive afterwards (from objects torn down late at exit) are still kept.
    void Close();

    const std::string& GetPath() const { return _path; }

    // Installs an observer (nullptr removes it); returns the previous one.
    ILogObserver* SetObserver(ILogObserver* observer);

    // The HTML colour name of a level.
    static const char* LevelColour(int level);

private:
    void WriteRow(int level, const std::string& content);
    void Notify(int level, const std::string& text);

    std::string _path;
    ILogObserver* _observer = nullptr;
    bool _closed = false;
};

// The process-wide log in the save folder, built on first use. It stays
// usable until the process ends; its footer is written at exit in the place
// where its destruction would have come.
CLogFile& GetLog();

// Replaces '&', '<' and '>' by their HTML entities.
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
