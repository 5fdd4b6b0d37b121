// Escaping outside text for terminals and logs; see escaped_text.h.
#include "platform/escaped_text.h"

#include <cstdint>

#include "platform/utf8_sequence.h"

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendByteEscape(std::string& out, uint8_t byte)
{
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// "\u" and four hex digits: a letter of the Basic Multilingual Plane.
void AppendCodeEscape(std::string& out, char32_t code)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHexDigits[(code >> shift) & 0x0F];
}

// The embeddings, overrides and isolates of bidirectional text: shown raw,
// one turns the rest of its line around (a path's folders read in reverse,
// "exe.txt" as "txt.exe"), so a reader would not see the name that is there.
bool IsBidiControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// The C escape of a control character that has one, else 0.
char ShortEscape(char32_t code)
{
    switch (code) {
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\v':
        return 'v';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

std::string Escaped(std::string_view text, bool escape_backslash, bool keep_line_breaks)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = ReadUtf8Sequence(text, at);
        if (sequence.length == 0) {
            AppendByteEscape(out, uint8_t(text[at]));
            ++at;
            continue;
        }
        const char32_t code = sequence.code;
        const std::string_view letter = text.substr(at, sequence.length);
        at += sequence.length;
        if (code == '\\' && escape_backslash) {
            out += "\\\\";
        } else if (code == '\n' && keep_line_breaks) {
            out += '\n';
        } else if (code < 0x20 || code == 0x7F) {
            if (const char short_escape = ShortEscape(code); short_escape != 0) {
                out += '\\';
                out += short_escape;
            } else {
                AppendByteEscape(out, uint8_t(code));
            }
        } else if ((code >= 0x80 && code <= 0x9F) || IsBidiControl(code)) {
            AppendCodeEscape(out, code);
        } else {
            out += letter;
        }
    }
    return out;
}

} // namespace

std::string EscapedName(std::string_view name)
{
    return Escaped(name, true, false);
}

std::string QuotedName(std::string_view name)
{
    return "'" + EscapedName(name) + "'";
}

std::string EscapedText(std::string_view text, bool keep_line_breaks)
{
    return Escaped(text, false, keep_line_breaks);
}

} // namespace platform
