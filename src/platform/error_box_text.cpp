// The error box's message and its lines; see error_box_text.h.
#include "platform/error_box_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are no well-formed sequence (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a value above U+10FFFF).
size_t SequenceLength(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// The text as well-formed UTF-8 without NULs, at most `limit` bytes.
std::string Cleaned(std::string_view text, size_t limit)
{
    std::string out;
    out.reserve(std::min(text.size(), limit));
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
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

// Lines are built in code points; a byte that starts no sequence counts as
// one, so text that is no UTF-8 still gets bounded lines.
size_t NextCharacter(std::string_view text, size_t at)
{
    const size_t length = SequenceLength(text, at);
    return at + (length == 0 ? 1 : length);
}

size_t CountCharacters(std::string_view text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = NextCharacter(text, at))
        ++count;
    return count;
}

// The bytes of the word's first piece of at most `room` characters, `room`
// at least 1. When the word goes on past it, the piece ends after its last
// separator of paths, when it has one; 0 then means it has none.
size_t PieceOfWord(std::string_view word, size_t room, bool whole_line)
{
    size_t end = 0, after_separator = 0;
    for (size_t count = 0; end < word.size() && count < room; ++count) {
        const bool separator = word[end] == '/' || word[end] == '\\';
        end = NextCharacter(word, end);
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
        const size_t length = CountCharacters(word);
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
            Append(word.substr(0, piece), CountCharacters(word.substr(0, piece)));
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

bool IsUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace platform
