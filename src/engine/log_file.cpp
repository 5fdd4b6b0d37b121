// HTML log file and check reports; see log_file.h.
//
// File layout: the header pieces, then one table row per message, each
// followed by a line break:
//   <Table ...><tr><td width='15%'><Font Size = 1 Color = GREEN>STAMP&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td>
//   <td align=left><Font Size = 1 Color = COLOUR Face = Verdana>TEXT</Font></td></tr></Table>
// and the footer pieces when the log is closed. STAMP is "dd.mm.yyyy hh:mm:ss".
//
// A repeat run ends in a row of the message's level whose text is the
// message's followed by " ... repeated N times, the last at STAMP". When the
// size limit is reached, a row (level 3) says the log is full; at close it is
// replaced by one that also says how many messages were dropped. The last
// row its owner chose follows that, just before the footer.
#include "engine/log_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/save_dir.h"
#include "platform/c_locale.h"
#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/local_time.h"
#include "platform/standard_streams.h"
#include "platform/utf8_sequence.h"

namespace {

constexpr const char* kHeader[] = {
    "<Title>Log File</Title>",
    "<Html> <Body BgColor = Cornsilk>",
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Game Log File</B><BR><BR>",
};
constexpr const char* kFooter[] = {"<Title>Log File</Title>", "</Body> </Html>"};

std::string Joined(const auto& pieces)
{
    std::string text;
    for (const char* piece : pieces)
        text += piece;
    return text;
}

std::string TimeStamp()
{
    const platform::LocalTime now = platform::LocalTimeNow();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02i.%02i.%i %02i:%02i:%02i", now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
    return stamp;
}

std::string Row(const std::string& stamp, int level, const std::string& content)
{
    std::string row;
    row.reserve(content.size() + 256);
    row += "<Table cellspacing=0 cellpadding=0 border=0><tr><td width='15%'><Font Size = 1 Color = GREEN>";
    row += stamp;
    row += "&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left><Font Size = 1 Color = ";
    row += CLogFile::LevelColour(level);
    row += " Face = Verdana>";
    row += content;
    row += "</Font></td></tr></Table>\n";
    return row;
}

// The room a row takes at its longest: a stamp may grow by a digit or so.
uint64_t RowRoom(int level, const std::string& content)
{
    return Row(TimeStamp() + "    ", level, content).size();
}

std::string SizeText(uint64_t bytes)
{
    constexpr uint64_t kMiB = uint64_t(1) << 20;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return FormatCount(bytes / kMiB) + " MiB";
    return FormatCount(bytes) + " bytes";
}

std::string FullText(uint64_t limit)
{
    return "The log has reached its limit of " + SizeText(limit) + ": later messages are dropped.";
}

std::string DroppedText(uint64_t limit, bool full, uint64_t dropped_full, uint64_t dropped_failed)
{
    if (!full)
        return FormatCount(dropped_failed) + (dropped_failed == 1 ? " message" : " messages") +
               " could not be written to the file.";
    std::string text = "The log reached its limit of " + SizeText(limit) + ": " + FormatCount(dropped_full) +
                       (dropped_full == 1 ? " later message was" : " later messages were") + " dropped";
    if (dropped_failed > 0)
        text += ", and " + FormatCount(dropped_failed) + " could not be written to the file";
    return text + ".";
}

// Whether the text has a letter or digit (any byte of a non-ASCII character
// counts as one). Blank rows and rules of dashes only space the log out:
// they come again and again by design and are never counted as repeats.
bool HasWords(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z');
    });
}

// A message cut to the longest a row holds, at a character boundary.
std::string Bounded(std::string_view text)
{
    std::string bounded(text);
    bounded.resize(platform::Utf8CutLength(bounded, CLogFile::kMaxMessageLength));
    return bounded;
}

} // namespace

CLogFile::CLogFile(std::string path, uint64_t size_limit, bool held)
    : _path(std::move(path))
    , _size_limit(size_limit)
{
    // The rows that close a full log, at their longest, and the footer
    // always fit.
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    _reserve_without_last = RowRoom(LOG_WARNING, FullText(_size_limit)) +
                            RowRoom(LOG_WARNING, DroppedText(_size_limit, true, kMost, kMost)) +
                            Joined(kFooter).size();
    _reserve = _reserve_without_last;
    if (held) {
        _held = std::make_unique<char[]>(kHoldLimit);
        _hold.store(kHolding);
    } else {
        // Owner-only, as every file in the save folder: the log names
        // players and paths.
        platform::CreateEmptyOwnerFile(_path);
    }
    AppendWithinLimit(Joined(kHeader), 0);
}

CLogFile::~CLogFile()
{
    Close();
}

void CLogFile::Close()
{
    const std::lock_guard lock(_mutex);
    if (_closed)
        return;
    // Still held, the log ends before its owner decided (a start that
    // failed early): its rows tell why, as they always did.
    WriteHeld();
    for (const Recent& recent : _recent) {
        if (recent.repeats > 0)
            WriteRepeats(recent);
    }
    _recent.clear();
    _closed = true;
    WriteDroppedRow();
    End end;
    const auto write_end = [&](const std::string& bytes) {
        const auto at = AppendIfRoom(bytes);
        if (!at)
            return;
        if (end.bytes.empty())
            end.at = *at;
        end.bytes += bytes;
    };
    if (_last_row) {
        Notify(_last_row->level, _last_row->text);
        write_end(Row(TimeStamp(), _last_row->level, EscapeHtml(_last_row->text)));
    }
    write_end(Joined(kFooter));
    if (!end.bytes.empty())
        _end = std::move(end);
}

void CLogFile::SetLastRow(int level, std::string_view text)
{
    std::string bounded = Bounded(text);
    const std::lock_guard lock(_mutex);
    if (_closed)
        return;
    _reserve = _reserve_without_last + RowRoom(level, EscapeHtml(bounded));
    _last_row = LastRow{level, std::move(bounded)};
}

void CLogFile::MarkFrame()
{
    const std::lock_guard lock(_mutex);
    ++_frame;
    EndStoppedRuns(platform::Clock().TickMs());
}

void CLogFile::EndStoppedRuns(uint32_t now_ms)
{
    for (auto recent = _recent.begin(); recent != _recent.end();) {
        // The tick wraps around; the difference does not, within 49 days.
        if (_frame - recent->last_frame <= kRepeatFrames && uint32_t(now_ms - recent->last_ms) <= kRepeatMs) {
            ++recent;
            continue;
        }
        if (recent->repeats > 0)
            WriteRepeats(*recent);
        recent = _recent.erase(recent);
    }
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
    Submit(level, EscapeHtml(text), HasWords(text), text);
}

void CLogFile::PrintToldOnStandardError(int level, std::string_view text)
{
    SubmitUntold(level, text);
}

void CLogFile::PrintForDevelopers(int level, const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatLogText(format, arguments);
    va_end(arguments);
    SubmitUntold(level, text);
}

void CLogFile::SubmitUntold(int level, std::string_view text)
{
    const std::string bounded = Bounded(text);
    Notify(level, bounded);
    Submit(level, EscapeHtml(bounded), HasWords(bounded), {});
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
    Submit(level, "<B>" + EscapeHtml(text) + "</B>", HasWords(text), text);
}

void CLogFile::PrintRule()
{
    PrintMarkup(LOG_INFO, "<hr width=100% noshade size='1px'>");
}

void CLogFile::PrintMarkup(int level, const std::string& markup)
{
    Notify(level, markup);
    Submit(level, markup, true, {});
}

void CLogFile::Write(const char* text)
{
    if (text == nullptr)
        return;
    const std::lock_guard lock(_mutex);
    AppendWithinLimit(text, 1);
}

void CLogFile::Submit(int level, const std::string& content, bool counted, const std::string& told)
{
    const std::lock_guard lock(_mutex);
    // After the footer nothing is held back: no later close would write a count.
    if (_closed || !counted) {
        WriteMessageRow(level, content, 1, told);
        return;
    }
    const uint32_t now_ms = platform::Clock().TickMs();
    EndStoppedRuns(now_ms);
    const auto recent = std::find_if(_recent.begin(), _recent.end(), [&](const Recent& seen) {
        return seen.level == level && seen.content == content;
    });
    if (recent != _recent.end()) {
        // Seen in an earlier frame (it is still in the table, so recently),
        // or part of a run already counted: a repeat.
        if (recent->last_frame != _frame || recent->repeats > 0) {
            ++recent->repeats;
            recent->last_frame = _frame;
            recent->last_ms = now_ms;
            recent->last_stamp = TimeStamp();
            return;
        }
        // Again within the frame that wrote it: steps of one sequence may
        // name the same thing twice, and each is kept.
    } else {
        if (_recent.size() >= kRepeatTableSize) {
            const auto oldest = std::min_element(_recent.begin(), _recent.end(), [](const Recent& a, const Recent& b) {
                return a.last_frame < b.last_frame;
            });
            if (oldest->repeats > 0)
                WriteRepeats(*oldest);
            _recent.erase(oldest);
        }
        _recent.push_back({level, content, told, _frame, now_ms, 0, {}});
    }
    WriteMessageRow(level, content, 1, told);
}

void CLogFile::WriteMessageRow(int level, const std::string& content, uint64_t messages, const std::string& told)
{
    // A folder found keeping nothing since (another took its place) sends
    // the row where a log that keeps nothing from its start sends it.
    if (_keeps_nothing || (_hold.load() != kHolding && !MayWrite()))
        TellStandardError(level, told, messages);
    else
        AppendWithinLimit(Row(TimeStamp(), level, content), messages);
}

void CLogFile::WriteRepeats(const Recent& recent)
{
    const std::string repeated = " ... repeated " + FormatCount(recent.repeats) +
                                 (recent.repeats == 1 ? " time" : " times") + ", the last at " + recent.last_stamp;
    WriteMessageRow(recent.level, recent.content + repeated, recent.repeats,
                    recent.told.empty() ? std::string() : recent.told + repeated);
}

void CLogFile::TellStandardError(int level, const std::string& told, uint64_t messages)
{
    // What the player would look for in the log: errors and warnings. The
    // size limit bounds it as it bounds the file.
    if ((level != LOG_ERROR && level != LOG_WARNING) || told.empty())
        return;
    if (_size + told.size() + 1 > _size_limit) {
        _dropped_full += messages;
        return;
    }
    _size += told.size() + 1;
    platform::WriteToStandardError(told);
}

bool CLogFile::AppendWithinLimit(const std::string& bytes, uint64_t messages)
{
    if (!_full && _size + bytes.size() + _reserve <= _size_limit) {
        // A message that cannot be written (folder gone, disk full) is
        // dropped; the next one tries again.
        if (Append(bytes, messages).has_value())
            return true;
        _dropped_failed += messages;
        return false;
    }
    if (!_full && !_closed) {
        _full = true;
        _full_stamp = TimeStamp();
        const std::string row = Row(_full_stamp, LOG_WARNING, FullText(_size_limit));
        if (const auto at = AppendIfRoom(row))
            _full_row = {*at, *at + row.size()};
    }
    _dropped_full += messages;
    return false;
}

void CLogFile::SetWriteCheck(std::function<bool()> may_write)
{
    const std::lock_guard lock(_mutex);
    _may_write = std::move(may_write);
}

bool CLogFile::MayWrite() const
{
    return !_keeps_nothing && (!_may_write || _may_write());
}

void CLogFile::Keep()
{
    const std::lock_guard lock(_mutex);
    WriteHeld();
}

void CLogFile::KeepNothing()
{
    const std::lock_guard lock(_mutex);
    int holding = kHolding;
    if (!_hold.compare_exchange_strong(holding, kTaken))
        return;
    _held.reset();
    _held_rows = {};
    _held_size.store(0);
    _keeps_nothing = true;
    // What standard error is told counts afresh against the size limit.
    _size = 0;
    _full = false;
    _full_row.reset();
    _dropped_full = 0;
    _dropped_failed = 0;
}

void CLogFile::WriteHeld()
{
    int holding = kHolding;
    if (!_hold.compare_exchange_strong(holding, kTaken))
        return;
    const std::unique_ptr<char[]> held = std::move(_held);
    const std::vector<HeldRow> rows = std::exchange(_held_rows, {});
    _size -= _held_size.exchange(0);
    if (MayWrite())
        platform::CreateEmptyOwnerFile(_path);
    // Row by row, as they would have been written: a full disk leaves the
    // file ending at its last whole row.
    size_t begin = 0;
    for (const HeldRow& row : rows) {
        if (!Append(std::string(held.get() + begin, row.end - begin)))
            _dropped_failed += row.messages;
        begin = row.end;
    }
}

void CLogFile::WriteHeldAtOnce()
{
    int holding = kHolding;
    if (!_hold.compare_exchange_strong(holding, kTaken))
        return;
    const size_t size = _held_size.load(std::memory_order_acquire);
    if (_held_rows_folder.IsHeld())
        platform::WriteFileInHandlerIn(_held_rows_folder.Descriptor(), _held_rows_name.c_str(), _held.get(), size);
    else
        platform::WriteFileInHandler(_path.c_str(), _held.get(), size);
}

void CLogFile::WriteHeldRowsInto(const CSaveDir& folder)
{
    // Only a log that lives in that folder.
    const std::string name = _path.substr(std::min(_path.size(), folder.GetPath().size()));
    if (_path != folder.GetPath() + name || name.empty() || name.find('/') != std::string::npos)
        return;
    _held_rows_name = name;
    folder.HoldFoundFolder(_held_rows_folder);
}

std::optional<uint64_t> CLogFile::AddToHeld(const std::string& bytes, uint64_t messages)
{
    const size_t at = _held_size.load(std::memory_order_relaxed);
    if (bytes.size() > kHoldLimit - at)
        return std::nullopt;
    std::memcpy(_held.get() + at, bytes.data(), bytes.size());
    _held_rows.push_back({at + bytes.size(), messages});
    // Only now may a signal handler write the row.
    _held_size.store(at + bytes.size(), std::memory_order_release);
    _size += bytes.size();
    return at;
}

std::optional<uint64_t> CLogFile::Append(const std::string& bytes, uint64_t messages)
{
    if (_hold.load() == kHolding)
        return AddToHeld(bytes, messages);
    if (!MayWrite())
        return std::nullopt;
    // After the close, in front of its end. Where the file no longer ends so
    // (not a regular file, or written by another since), the row follows.
    if (_end && platform::ReplaceFileEnd(_path, _end->at + _end->bytes.size(), _end->at, bytes + _end->bytes)) {
        const uint64_t at = _end->at;
        _end->at += bytes.size();
        _size += bytes.size();
        return at;
    }
    const auto at = platform::AppendWhole(_path, bytes);
    if (at)
        _size += bytes.size();
    return at;
}

void CLogFile::WriteDroppedRow()
{
    if (_dropped_full == 0 && _dropped_failed == 0)
        return;
    // The row saying the log is full gives way to the one that also counts;
    // it keeps its time, when dropping began. Where it cannot be cut away
    // (not a regular file), the count follows it.
    std::string stamp = TimeStamp();
    if (_full_row && MayWrite() && platform::CutFileBack(_path, _full_row->second, _full_row->first)) {
        _size -= _full_row->second - _full_row->first;
        stamp = _full_stamp;
    }
    AppendIfRoom(Row(stamp, LOG_WARNING, DroppedText(_size_limit, _full, _dropped_full, _dropped_failed)));
}

std::optional<uint64_t> CLogFile::AppendIfRoom(const std::string& bytes)
{
    if (_size + bytes.size() > _size_limit)
        return std::nullopt;
    return Append(bytes);
}

void CLogFile::Notify(int level, const std::string& text)
{
    if (_observer != nullptr)
        _observer->OnLogMessage(level, text);
}

namespace {

std::atomic<bool> g_hold_process_log{false};
std::atomic<CLogFile*> g_held_process_log{nullptr};

void WriteHeldProcessLog()
{
    if (CLogFile* const log = g_held_process_log.load())
        log->WriteHeldAtOnce();
}

} // namespace

void HoldProcessLog()
{
    g_hold_process_log.store(true);
}

CLogFile& GetLog()
{
    // Never destroyed, so objects torn down late at exit can still log; the
    // footer is written where the log's own destruction would have come.
    static CLogFile* const log = [] {
        CSaveDir& folder = CSaveDir::Instance();
        const bool held = g_hold_process_log.load();
        auto* made = new CLogFile(folder.GetPath() + "log.html", CLogFile::kSizeLimit, held);
        made->SetWriteCheck([&folder] { return !folder.KeepsNothing(); });
        if (held) {
            g_held_process_log.store(made);
            platform::SetLastWordsAtOnce(WriteHeldProcessLog);
        }
        return made;
    }();
    struct FooterAtExit {
        ~FooterAtExit() { log->Close(); }
    };
    static FooterAtExit footer;
    return *log;
}

std::string FormatCount(uint64_t count)
{
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string EscapeHtml(std::string_view text)
{
    const std::string shown = platform::EscapedText(text);
    std::string escaped;
    escaped.reserve(shown.size());
    for (const char c : shown) {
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
    text.resize(platform::Utf8CutLength(text, CLogFile::kMaxMessageLength));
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
        GetLog().PrintForDevelopers(LOG_WARNING, "Assert failed: '%s', File=%s, Line=%d", expression,
                                    SourceName(file), line);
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
        GetLog().PrintForDevelopers(LOG_WARNING, "Verify failed: '%s', File=%s, Line=%d", expression,
                                    SourceName(file), line);
    return passed;
}

bool LogZeroValueCheck(bool non_zero, const char* text, const char* file, int line)
{
    if (!non_zero)
        GetLog().PrintForDevelopers(LOG_ERROR, "Error: %s. File=%s, Line=%d", text != nullptr ? text : "",
                                    SourceName(file), line);
    return non_zero;
}

bool LogNullPointerCheck(bool non_null, const char* file, int line)
{
    if (!non_null)
        GetLog().PrintForDevelopers(LOG_ERROR, "Error: NULL pointer!. File=%s, Line=%d", SourceName(file), line);
    return non_null;
}
