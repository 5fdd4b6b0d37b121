// Feeds arbitrary bytes to the UTF-8 reader the log and the error box share:
// every sequence it accepts is the shortest form of a code point up to
// U+10FFFF that is no surrogate, the text is UTF-8 exactly when every
// sequence is accepted, and a cut (at a length picked by the input's first
// bytes) keeps all it may: it falls before the sequence the length runs
// into, and at the length itself anywhere else.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/utf8_sequence.h"

namespace {

size_t ShortestLength(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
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
    if (platform::Utf8CutLength(text, most) != (most >= size ? size : start[most]))
        __builtin_trap();
    return 0;
}
