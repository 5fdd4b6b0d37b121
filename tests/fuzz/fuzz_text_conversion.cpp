// Feeds arbitrary bytes to the text conversions, read both as UTF-8 and as
// UTF-16 units: none may crash or read out of bounds, and every UTF-8 they
// write reads back to code points that encode to the very same bytes (no
// surrogates, nothing above 0x10FFFF, nothing malformed).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/unicode_string.h"
#include "fuzz_scratch.h"

namespace {

void CheckWellFormed(const std::string& utf8)
{
    std::u32string points;
    Utf8ToUtf32(utf8.begin(), utf8.end(), std::back_inserter(points), U'?');
    for (const char32_t point : points) {
        if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            __builtin_trap();
    }
    std::string again;
    Utf32ToUtf8(points.begin(), points.end(), std::back_inserter(again), '?');
    if (again != utf8)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("text_conversion");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char32_t replacement : {U'?', U'\0'}) {
        std::u32string points;
        Utf8ToUtf32(bytes.begin(), bytes.end(), std::back_inserter(points), replacement);
        std::string utf8;
        Utf32ToUtf8(points.begin(), points.end(), std::back_inserter(utf8), static_cast<uint8_t>(replacement));
        CheckWellFormed(utf8);
    }

    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::string from_utf16;
    Utf16ToUtf8(units.begin(), units.end(), std::back_inserter(from_utf16), '?');
    CheckWellFormed(from_utf16);
    const CUnicodeString text(units);
    CheckWellFormed(text.ToUtf8String());
    if (CUnicodeString(text.ToUtf16()).ToUtf32() != text.ToUtf32())
        __builtin_trap();
    return 0;
}
