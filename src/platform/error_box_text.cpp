// The error box's message and its lines; see error_box_text.h.
#include "platform/error_box_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/utf8_sequence.h"

namespace platform {
namespace {

// The text as well-formed UTF-8 without NULs, at most `limit` bytes.
std::string Cleaned(std::string_view text, size_t limit)
{
    std::string out;
    out.reserve(std::min(text.size(), limit));
    for (size_t at = 0; at < text.size();) {
        const size_t length = ReadUtf8Sequence(text, at).length;
        const size_t taken = length == 0 ? 1 : length;
        if (out.size() + taken > limit)
            break;
        if (length == 0)
            out += '?';
        else if (text[at] == '\0')
            out += ' ';
        else
            out.append(text.substr(at, length));
        at += taken;
    }
    return out;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// East Asian wide and fullwidth characters, emoji among them, as first and
// last code point. Ranges apart by code points nobody has yet assigned are
// joined: those are wide by default too.
constexpr char32_t kWide[][2] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x3029},   {0x302E, 0x303E},   {0x3041, 0x3096},   {0x309B, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x16FF0, 0x16FF1}, {0x17000, 0x1B2FF}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335},
    {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF},
    {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

struct Character {
    size_t length; // bytes
    size_t columns;
};

// Lines are built in columns; a byte that starts no sequence counts as one
// character of one column, so text that is no UTF-8 still gets bounded lines.
Character CharacterAt(std::string_view text, size_t at)
{
    const Utf8Sequence sequence = ReadUtf8Sequence(text, at);
    if (sequence.length == 0)
        return {1, 1};
    return {sequence.length, BoxColumnsOf(sequence.code)};
}

size_t CountColumns(std::string_view text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const Character character = CharacterAt(text, at);
        count += character.columns;
        at += character.length;
    }
    return count;
}

// The bytes of the word's first piece of at most `room` columns, `room` at
// least 1. When the word goes on past it, the piece ends after its last
// separator of paths, when it has one; 0 then means it has none. A whole
// line takes at least one character, even one wider than the line.
size_t PieceOfWord(std::string_view word, size_t room, bool whole_line)
{
    size_t end = 0, after_separator = 0, used = 0;
    while (end < word.size()) {
        const Character character = CharacterAt(word, end);
        if (used + character.columns > room && !(whole_line && end == 0))
            break;
        used += character.columns;
        const bool separator = word[end] == '/' || word[end] == '\\';
        end += character.length;
        if (separator)
            after_separator = end;
    }
    if (end == word.size())
        return end;
    if (after_separator > 0)
        return after_separator;
    // No separator: a whole line is cut where it is full; a line that holds
    // other words already leaves the word to the next one.
    return whole_line ? end : 0;
}

class CLines {
public:
    explicit CLines(size_t columns) : _columns(columns) {}

    void AddWord(std::string_view word)
    {
        const size_t length = CountColumns(word);
        if (_length + Gap() + length <= _columns) {
            Append(word, length);
            return;
        }
        if (length <= _columns) {
            EndLine();
            Append(word, length);
            return;
        }
        while (!word.empty()) {
            if (_length + Gap() >= _columns) {
                EndLine();
                continue;
            }
            const size_t piece = PieceOfWord(word, _columns - _length - Gap(), _length == 0);
            if (piece == 0) {
                EndLine();
                continue;
            }
            Append(word.substr(0, piece), CountColumns(word.substr(0, piece)));
            word.remove_prefix(piece);
            if (!word.empty())
                EndLine();
        }
    }

    void EndLine()
    {
        _lines.push_back(std::move(_line));
        _line.clear();
        _length = 0;
    }

    std::string Joined(size_t rows)
    {
        if (_lines.size() > rows) {
            _lines.resize(rows);
            _lines.back() = std::string("...").substr(0, _columns);
        }
        std::string out;
        for (size_t i = 0; i < _lines.size(); ++i) {
            if (i > 0)
                out += '\n';
            out += _lines[i];
        }
        return out;
    }

private:
    size_t Gap() const { return _length > 0 ? 1 : 0; }

    void Append(std::string_view word, size_t length)
    {
        if (_length > 0) {
            _line += ' ';
            ++_length;
        }
        _line.append(word);
        _length += length;
    }

    size_t _columns;
    std::vector<std::string> _lines;
    std::string _line;
    size_t _length = 0;
};

} // namespace

std::string EncodeBoxMessage(std::string_view caption, std::string_view text)
{
    std::string message = Cleaned(caption, kMaxBoxMessageBytes / 4);
    message += '\0';
    message += Cleaned(text, kMaxBoxMessageBytes - message.size());
    return message;
}

BoxMessage DecodeBoxMessage(std::string_view input)
{
    BoxMessage message;
    if (input.size() > kMaxBoxMessageBytes) {
        message.error = "the message is longer than " + std::to_string(kMaxBoxMessageBytes) + " bytes";
        return message;
    }
    const size_t separator = input.find('\0');
    if (separator == std::string_view::npos) {
        message.error = "the message has no NUL between its caption and its text";
        return message;
    }
    const std::string_view caption = input.substr(0, separator);
    const std::string_view text = input.substr(separator + 1);
    if (text.find('\0') != std::string_view::npos) {
        message.error = "the message's text holds a NUL";
        return message;
    }
    if (!IsUtf8(caption) || !IsUtf8(text)) {
        message.error = "the message is not UTF-8";
        return message;
    }
    message.caption = caption;
    message.text = text;
    return message;
}

std::string WrapBoxText(std::string_view text, size_t columns, size_t rows)
{
    columns = std::max<size_t>(columns, 1);
    rows = std::max<size_t>(rows, 1);
    while (!text.empty() && (text.back() == '\n' || IsBlank(text.back())))
        text.remove_suffix(1);
    CLines lines(columns);
    size_t at = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view paragraph = text.substr(at, end - at);
        for (size_t word = 0; word < paragraph.size();) {
            if (IsBlank(paragraph[word])) {
                ++word;
                continue;
            }
            size_t word_end = word;
            while (word_end < paragraph.size() && !IsBlank(paragraph[word_end]))
                ++word_end;
            lines.AddWord(paragraph.substr(word, word_end - word));
            word = word_end;
        }
        lines.EndLine();
        if (end == text.size())
            break;
        at = end + 1;
    }
    return lines.Joined(rows);
}

size_t BoxColumnsOf(char32_t code)
{
    const auto wide = std::upper_bound(std::begin(kWide), std::end(kWide), code,
                                       [](char32_t c, const char32_t(&range)[2]) { return c < range[0]; });
    return wide != std::begin(kWide) && code <= (*std::prev(wide))[1] ? 2 : 1;
}

} // namespace platform
