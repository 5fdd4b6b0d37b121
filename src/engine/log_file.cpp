// HTML log file and check reports; see log_file.h.
//
// File layout: the header pieces, then one table row per message, each
// followed by a line break:
//   <Table ...><tr><td width='15%'><Font Size = 1 Color = GREEN>STAMP&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td>
//   <td align=left><Font Size = 1 Color = COLOUR Face = Verdana>TEXT</Font></td></tr></Table>
// and the footer pieces when the log is closed. STAMP is "dd.mm.yyyy hh:mm:ss".
#include "engine/log_file.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/save_dir.h"
#include "platform/c_locale.h"
#include "platform/file_system.h"
#include "platform/local_time.h"

namespace {

constexpr const char* kHeader[] = {
    "<Title>Log File</Title>",
    "<Html> <Body BgColor = Cornsilk>",
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Game Log File</B><BR><BR>",
};
constexpr const char* kFooter[] = {"<Title>Log File</Title>", "</Body> </Html>"};

std::string TimeStamp()
{
    const platform::LocalTime now = platform::LocalTimeNow();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02i.%02i.%i %02i:%02i:%02i", now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
    return stamp;
}

// Length of `text` cut to at most `limit` bytes without splitting a UTF-8 sequence.
size_t CutAtCharacterBoundary(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t cut = limit;
    // Step back over continuation bytes to the lead byte of the sequence that
    // the limit runs through; drop that sequence when it does not fit whole.
    size_t lead = cut;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80 && cut - lead < 4)
        --lead;
    if (lead < cut && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0xC0)
        cut = lead;
    return cut;
}

} // namespace

CLogFile::CLogFile(std::string path)
    : _path(std::move(path))
{
    // Owner-only, as every file in the save folder: the log names players
    // and paths.
    platform::CreateEmptyOwnerFile(_path);
    for (const char* piece : kHeader)
        Write(piece);
}

CLogFile::~CLogFile()
{
    Close();
}

void CLogFile::Close()
{
    if (_closed)
        return;
    _closed = true;
    for (const char* piece : kFooter)
        Write(piece);
}

const char* CLogFile::LevelColour(int level)
{
    switch (level) {
    case LOG_INFO:
        return "BLACK";
    case LOG_TITLE:
        return "BLUE";
    case LOG_ERROR:
        return "RED";
    case LOG_WARNING:
        return "#FF00FF";
    default:
        return "GREEN";
    }
}

ILogObserver* CLogFile::SetObserver(ILogObserver* observer)
{
    return std::exchange(_observer, observer);
}

void CLogFile::Print(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintV(level, format, arguments);
    va_end(arguments);
}

void CLogFile::PrintV(int level, const char* format, va_list arguments)
{
    if (format == nullptr)
        return;
    const std::string text = FormatLogText(format, arguments);
    Notify(level, text);
    WriteRow(level, EscapeHtml(text));
}

void CLogFile::PrintBold(int level, const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatLogText(format, arguments);
    va_end(arguments);
    Notify(level, text);
    WriteRow(level, "<B>" + EscapeHtml(text) + "</B>");
}

void CLogFile::PrintRule()
{
    PrintMarkup(LOG_INFO, "<hr width=100% noshade size='1px'>");
}

void CLogFile::PrintMarkup(int level, const std::string& markup)
{
    Notify(level, markup);
    WriteRow(level, markup);
}

void CLogFile::Write(const char* text)
{
    if (text == nullptr)
        return;
    std::FILE* file = std::fopen(_path.c_str(), "a");
    if (file == nullptr)
        return;
    std::fputs(text, file);
    std::fclose(file);
}

void CLogFile::WriteRow(int level, const std::string& content)
{
    std::string row;
    row.reserve(content.size() + 256);
    row += "<Table cellspacing=0 cellpadding=0 border=0><tr><td width='15%'><Font Size = 1 Color = GREEN>";
    row += TimeStamp();
    row += "&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left><Font Size = 1 Color = ";
    row += LevelColour(level);
    row += " Face = Verdana>";
    row += content;
    row += "</Font></td></tr></Table>\n";
    // A message that cannot be written (folder gone, disk full) is dropped;
    // the next one tries again.
    Write(row.c_str());
}

void CLogFile::Notify(int level, const std::string& text)
{
    if (_observer != nullptr)
        _observer->OnLogMessage(level, text);
}

CLogFile& GetLog()
{
    // Never destroyed, so objects torn down late at exit can still log; the
    // footer is written where the log's own destruction would have come.
    static CLogFile* const log = new CLogFile(CSaveDir::Instance().GetPath() + "log.html");
    struct FooterAtExit {
        ~FooterAtExit() { log->Close(); }
    };
    static FooterAtExit footer;
    return *log;
}

std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string FormatLogText(const char* format, va_list arguments)
{
    if (format == nullptr)
        return {};
    // One byte beyond the limit shows whether the cut falls inside a character.
    char buffer[CLogFile::kMaxMessageLength + 2];
    // Numbers read the same in every log, whatever the player's locale.
    const int length = platform::FormatCLocale(buffer, sizeof buffer, format, arguments);
    if (length <= 0)
        return {};
    std::string text(buffer);
    text.resize(CutAtCharacterBoundary(text, CLogFile::kMaxMessageLength));
    return text;
}

namespace {

// Source names are given from the top of the source tree. The compiler is
// told to name them so; a compiler cache that hands it paths relative to
// the build folder leaves "../" steps in front, which are dropped here.
const char* SourceName(const char* file)
{
    if (file == nullptr)
        return "";
    for (;;) {
        if (std::strncmp(file, "../", 3) == 0)
            file += 3;
        else if (std::strncmp(file, "./", 2) == 0)
            file += 2;
        else
            return file;
    }
}

} // namespace

bool LogAssertCheck(bool passed, const char* expression, const char* file, int line)
{
    if (!passed)
        GetLog().Print(LOG_WARNING, "Assert failed: '%s', File=%s, Line=%d", expression, SourceName(file), line);
    return passed;
}

void LogAssertOrThrow(bool passed, const char* expression, const char* file, int line)
{
    if (!LogAssertCheck(passed, expression, file, line))
        throw std::runtime_error("Assertion failed");
}

bool LogVerifyCheck(bool passed, const char* expression, const char* file, int line)
{
    if (!passed)
        GetLog().Print(LOG_WARNING, "Verify failed: '%s', File=%s, Line=%d", expression, SourceName(file), line);
    return passed;
}

bool LogZeroValueCheck(bool non_zero, const char* text, const char* file, int line)
{
    if (!non_zero)
        GetLog().Print(LOG_ERROR, "Error: %s. File=%s, Line=%d", text != nullptr ? text : "", SourceName(file),
                       line);
    return non_zero;
}

bool LogNullPointerCheck(bool non_null, const char* file, int line)
{
    if (!non_null)
        GetLog().Print(LOG_ERROR, "Error: NULL pointer!. File=%s, Line=%d", SourceName(file), line);
    return non_null;
}
