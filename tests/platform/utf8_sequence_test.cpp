// Whole UTF-8 sequences as the log and the error box read them: each code
// point in its shortest form is read back, every other byte run is refused,
// and a cut never falls inside a whole sequence.
#include "platform/utf8_sequence.h"

#include <string>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// The shortest form of a code point, written here as the standard spells it.
std::string ShortestForm(char32_t code)
{
    // Takes the six bits starting at shift and marks them with the continuation prefix 10.
    const auto tail = [&](int shift) { return char(0x80 | ((code >> shift) & 0x3F)); };
    if (code < 0x80)
        return std::string(1, char(code));
    if (code < 0x800)
        return {char(0xC0 | (code >> 6)), tail(0)};
    // For U+20AC: 0xE0 | 0x2 = 0xE2, then (0x82 & 0x3F) | 0x80 = 0x82, then 0xAC. That is E2 82
    // AC, the euro sequence used below.
    if (code < 0x10000)
        return {char(0xE0 | (code >> 12)), tail(6), tail(0)};
    // Reached only for U+10000 and up, so code >> 18 is at most 4 and the lead byte stays within
    // F0 to F4.
    return {char(0xF0 | (code >> 18)), tail(12), tail(6), tail(0)};
}

} // namespace

TEST(Utf8Sequence, EveryCodePointInItsShortestFormIsReadBack)
{
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no UTF-8 form, and the reader must refuse them, as a case below checks.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const std::string bytes = ShortestForm(code);
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(bytes, 0);
        ASSERT_EQ(sequence.code, code);
        ASSERT_EQ(sequence.length, bytes.size()) << std::hex << uint32_t(code);
    }
}

TEST(Utf8Sequence, BytesThatAreNoWholeSequenceAreRefused)
{
    // A length of 0 with code 0 means refused. The NUL case tells a real zero code apart by its
    // length of 1, and needs the "\0"s literal, since a plain "\0" would make an empty string.
    const struct {
        const char* name;
        std::string text;
        size_t at;
        char32_t code;
        size_t length;
    } cases[] = {
        {"ASCII", "a", 0, U'a', 1},
        {"NUL", "\0"s, 0, 0, 1},
        {"after others", "aЖb", 1, U'Ж', 2},
        {"the last of three bytes", "\xEF\xBF\xBF", 0, 0xFFFF, 3},
        {"just below the surrogates", "\xED\x9F\xBF", 0, 0xD7FF, 3},
        {"just above the surrogates", "\xEE\x80\x80", 0, 0xE000, 3},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
        {"stray continuation", "\x80", 0, 0, 0},
        {"inside a sequence", "Ж", 1, 0, 0},
        {"overlong two bytes", "\xC0\xAF", 0, 0, 0},
        {"overlong two bytes, highest", "\xC1\xBF", 0, 0, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0, 0, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0, 0},
        {"high surrogate", "\xED\xA0\x80", 0, 0, 0},
        {"low surrogate", "\xED\xBF\xBF", 0, 0, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 0},
        {"lead of no shortest form", "\xF5\x80\x80\x80", 0, 0, 0},
        {"0xFF", "\xFF", 0, 0, 0},
        {"cut two bytes", "\xC3", 0, 0, 0},
        {"cut three bytes", "\xE2\x82", 0, 0, 0},
        {"cut four bytes", "\xF0\x9F\x98", 0, 0, 0},
        {"ASCII where a continuation belongs", "\xE2(\xAC", 0, 0, 0},
        {"a lead where a continuation belongs", "\xE2\x82\xC3\xA9", 0, 0, 0},
        {"past the end", "a", 1, 0, 0},
        {"empty", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(c.text, c.at);
        EXPECT_EQ(sequence.code, c.code) << c.name;
        EXPECT_EQ(sequence.length, c.length) << c.name;
        // Each text holds one sequence at most: whole, it is UTF-8.
        if (c.at == 0) {
            // The text is UTF-8 exactly when its single sequence spans it all. The empty text
            // therefore counts as UTF-8, since length 0 equals size 0.
            EXPECT_EQ(platform::IsUtf8(c.text), c.length == c.text.size()) << c.name;
        }
    }
}

TEST(Utf8Sequence, ACutNeverFallsInsideAWholeSequence)
{
    // The cut gives the longest prefix within max_bytes that ends between whole sequences. For
    // "ab" + smile at 5 bytes it gives 2, since 3 bytes of the 4-byte sequence are dropped. Stray
    // or invalid bytes count as one-byte units that may be cut after.
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    const struct {
        const char* name;
        std::string text;
        size_t max_bytes;
        size_t length;
    } cases[] = {
        {"fits", "abc", 3, 3},
        {"shorter than the most", "abc", 10, 3},
        {"ASCII cut", "abcdef", 4, 4},
        {"nothing", "abc", 0, 0},
        {"after a whole sequence", "a" + euro + "b", 4, 4},
        {"one byte into a sequence", "a" + euro, 2, 1},
        {"two bytes into a sequence", "a" + euro, 3, 1},
        {"each byte into four", "ab" + smile, 3, 2},
        {"two of four", "ab" + smile, 4, 2},
        {"three of four", "ab" + smile, 5, 2},
        {"a sequence at the very start", smile + "x", 3, 0},
        {"a whole sequence before a stray byte", "a" + euro + "\x80", 4, 4},
        {"stray bytes stand alone", "a\x80\x80\x80\x80", 3, 3},
        {"an overlong form is no sequence", "a\xF0\x80\x80\x80", 3, 3},
        {"a surrogate is no sequence", "a\xED\xA0\x80", 2, 2},
        {"a cut sequence is no sequence", "a\xE2\x82" + "b"s, 2, 2},
        // A sequence the text's end cuts short is a letter cut before: it
        // is dropped whole.
        {"two of four at the end", "ab\xF0\x9F", 3, 2},
        {"three of four at the end", "ab\xF0\x9F\x98", 3, 2},
        {"three of four at the end, cut after two", "ab\xF0\x9F\x98", 4, 2},
        {"two of three at the end", "a\xE2\x82", 2, 1},
        {"a lead alone at the end", "ab\xF0", 2, 2},
        {"an overlong start at the end is no letter", "a\xF0\x80", 2, 2},
        {"a surrogate's start at the end is no letter", "a\xED\xA0", 2, 2},
    };
    // Each case checks the cut length alone, not the bytes it keeps.
    for (const auto& c : cases)
        EXPECT_EQ(platform::Utf8CutLength(c.text, c.max_bytes), c.length) << c.name;
}
