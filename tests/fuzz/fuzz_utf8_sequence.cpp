// Feeds arbitrary bytes to the UTF-8 reader the log and the error box share:
// every sequence it accepts is the shortest form of a code point up to
// U+10FFFF that is no surrogate, the text is UTF-8 exactly when every
// sequence is accepted, and a cut (at a length picked by the input's first
// bytes) keeps all it may: it falls before the sequence the length runs
// into, whole or cut short by the text's end, and at the length itself
// anywhere else. A text whose only fault is such a cut-short end is UTF-8
// once cut anywhere. Escaped for a terminal, any text is UTF-8 without a
// control character, bidirectional ones included (but the line breaks asked
// to be kept), and a name
// escaped once is left as it is by the escape of the line that holds it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escaped_text.h"
#include "platform/utf8_sequence.h"

namespace {

// UTF-8 with no control character, C0, DEL, of the Latin-1 range or of
// bidirectional text (a line break allowed when `line_breaks`).
bool Shown(std::string_view text, bool line_breaks)
{
    if (!platform::IsUtf8(text))
        return false;
    for (size_t at = 0; at < text.size();) {
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(text, at);
        const char32_t code = sequence.code;
        if ((code < 0x20 && !(line_breaks && code == '\n')) || (code >= 0x7F && code <= 0x9F) ||
            (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            return false;
        at += sequence.length;
    }
    return true;
}

size_t ShortestLength(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Where a sequence that the text's end cuts short starts, or the text's
// size: the bytes from there on are some whole sequence's first ones. Any
// letter's second byte is one of 80, 90 and A0 (by its lead), and any later
// byte may be 80.
size_t CutShortStart(std::string_view text)
{
    for (size_t at = text.size() > 3 ? text.size() - 3 : 0; at < text.size(); ++at) {
        for (const char second : {'\x80', '\x90', '\xA0'}) {
            std::string completed(text.substr(at));
            if (completed.size() == 1)
                completed += second;
            completed.append(3, '\x80');
            if (platform::ReadUtf8Sequence(completed, 0).length > text.size() - at)
                return at;
        }
    }
    return text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Where the sequence each byte belongs to starts, walking as every
    // reader walks (a byte that is no sequence stands alone).
    std::vector<size_t> start(size + 1);
    for (size_t at = 0; at <= size; ++at)
        start[at] = at;
    bool whole = true;
    for (size_t at = 0; at < size;) {
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(text, at);
        if (sequence.length == 0) {
            if (sequence.code != 0)
                __builtin_trap();
            whole = false;
            ++at;
            continue;
        }
        if (sequence.code > 0x10FFFF || (sequence.code >= 0xD800 && sequence.code <= 0xDFFF) ||
            ShortestLength(sequence.code) != sequence.length || at + sequence.length > size)
            __builtin_trap();
        for (size_t i = 1; i < sequence.length; ++i)
            start[at + i] = at;
        at += sequence.length;
    }
    if (platform::IsUtf8(text) != whole)
        __builtin_trap();
    const size_t most = size < 2 ? size : (size_t(data[0]) << 8 | data[1]) % (size + 2);
    const size_t cut_short = CutShortStart(text);
    const size_t expected = most >= size ? size : cut_short <= most ? cut_short : start[most];
    const size_t cut = platform::Utf8CutLength(text, most);
    if (cut != expected)
        __builtin_trap();
    if (most < size && platform::IsUtf8(text.substr(0, cut_short)) && !platform::IsUtf8(text.substr(0, cut)))
        __builtin_trap();
    const std::string name = platform::EscapedName(text);
    if (!Shown(name, false) || !Shown(platform::EscapedText(text), false) ||
        !Shown(platform::EscapedText(text, true), true) || platform::EscapedText(name) != name)
        __builtin_trap();
    return 0;
}
