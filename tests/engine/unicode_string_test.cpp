// Text conversion: each routine's table of cases with and without a
// replacement, the mended surrogate handling (never invalid UTF-8, no lost
// unit), full round trips, and CUnicodeString's constructors and outputs.
#include "engine/unicode_string.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<char16_t>;
using Points = std::vector<char32_t>;

// Each wrapper runs one conversion over a whole container into a vector through a back inserter,
// so cases compare complete outputs. Across the tables, a replacement of 0 means bad input
// disappears instead of being marked.
Points Decode8(const Bytes& in, char32_t replacement)
{
    Points out;
    Utf8ToUtf32(in.begin(), in.end(), std::back_inserter(out), replacement);
    return out;
}
Bytes Encode8(const Points& in, uint8_t replacement)
{
    Bytes out;
    Utf32ToUtf8(in.begin(), in.end(), std::back_inserter(out), replacement);
    return out;
}
Bytes Utf16To8(const Units& in, uint8_t replacement)
{
    Bytes out;
    Utf16ToUtf8(in.begin(), in.end(), std::back_inserter(out), replacement);
    return out;
}
Points Decode16(const Units& in, char32_t replacement)
{
    Points out;
    Utf16ToUtf32(in.begin(), in.end(), std::back_inserter(out), replacement);
    return out;
}
Units Encode16(const Points& in, char16_t replacement)
{
    Units out;
    Utf32ToUtf16(in.begin(), in.end(), std::back_inserter(out), replacement);
    return out;
}

// Strict check of well-formed UTF-8: shortest forms only, no surrogates,
// nothing above 0x10FFFF.
bool IsValidUtf8(const Bytes& bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t lead = bytes[i];
        int length = 0;
        uint32_t value = 0;
        // The lead byte's high bits give the length and its remaining payload bits: 0xxxxxxx,
        // 110xxxxx, 1110xxxx or 11110xxx. A continuation byte or 0xF8 and above cannot start a
        // sequence.
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the buffer is invalid.
        if (i + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            // Each following byte must have the form 10xxxxxx; its low six bits are appended to
            // the value.
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        // Holds the least value each length may carry. For example, C0 80 decodes to 0 with length
        // 2, which is below 0x80, so it is rejected as overlong. Entries 0 and 1 are never read.
        static constexpr uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if ((length > 1 && value < kShortest[length]) || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

TEST(TextConversion, Utf8ToCodePoints)
{
    struct Case {
        const char* name;
        Bytes in;
        Points with_mark;
        Points without;
    };
    // A sequence cut off by the end is dropped even with a replacement. ED A0 80 decodes to the
    // surrogate 0xD800, so it is marked or dropped. Stray continuation bytes come through as code
    // points of the same value.
    const Case cases[] = {
        {"ascii", {'a', 'b', 'c'}, {0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {"three bytes", {0xE2, 0x82, 0xAC}, {0x20AC}, {0x20AC}},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, {0x1F600}, {0x1F600}},
        {"sequence cut by the end", {'a', 0xE2, 0x82}, {'a'}, {'a'}},
        {"encoded surrogate", {0xED, 0xA0, 0x80, 'x'}, {'?', 'x'}, {'x'}},
        {"stray continuation byte", {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}},
        {"empty", {}, {}, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Decode8(item.in, U'?'), item.with_mark);
        EXPECT_EQ(Decode8(item.in, 0), item.without);
    }
}

TEST(TextConversion, CodePointsToUtf8)
{
    struct Case {
        char32_t in;
        Bytes with_mark;
        Bytes without;
    };
    // The pairs 0x7F/0x80, 0x7FF/0x800 and 0xFFFF/0x10000 sit on each side of a length change, and
    // 0x10FFFF is the last encodable value. Values above it, and surrogates, give one replacement
    // byte or nothing.
    const Case cases[] = {
        {0x41, {0x41}, {0x41}},
        {0x7F, {0x7F}, {0x7F}},
        {0x80, {0xC2, 0x80}, {0xC2, 0x80}},
        {0x7FF, {0xDF, 0xBF}, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}, {0xE2, 0x82, 0xAC}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}, {0xEF, 0xBF, 0xBF}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}, {0xF0, 0x90, 0x80, 0x80}},
        {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0x110000, {'?'}, {}},
        {0xD800, {'?'}, {}},
        {0xDFFF, {'?'}, {}},
    };
    for (const Case& item : cases) {
        // Hex trace, so a failing case names its code point.
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(item.in));
        EXPECT_EQ(Encode8({item.in}, '?'), item.with_mark);
        EXPECT_EQ(Encode8({item.in}, 0), item.without);
    }
}

TEST(TextConversion, Utf16ToUtf8KeepsTheUnitAfterALoneSurrogate)
{
    struct Case {
        const char* name;
        Units in;
        Bytes with_mark;
        Bytes without;
    };
    // A lone high surrogate yields one replacement, and the unit after it is decoded on its own.
    // In "high then pair", the first 0xD800 becomes '?' and 0xD83D 0xDE00 still form U+1F600. A
    // high surrogate at the end is marked here too.
    const Case cases[] = {
        {"pair", {0xD800, 0xDC00}, {0xF0, 0x90, 0x80, 0x80}, {0xF0, 0x90, 0x80, 0x80}},
        {"plain units", {'h', 0x20AC}, {'h', 0xE2, 0x82, 0xAC}, {'h', 0xE2, 0x82, 0xAC}},
        {"high then plain", {0xD800, 'A'}, {'?', 'A'}, {'A'}},
        {"high then pair", {0xD800, 0xD83D, 0xDE00}, {'?', 0xF0, 0x9F, 0x98, 0x80}, {0xF0, 0x9F, 0x98, 0x80}},
        {"lone low", {0xDC00, 'b'}, {'?', 'b'}, {'b'}},
        {"high at the end", {'a', 0xDBFF}, {'a', '?'}, {'a'}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Utf16To8(item.in, '?'), item.with_mark);
        EXPECT_EQ(Utf16To8(item.in, 0), item.without);
    }
}

TEST(TextConversion, Utf16ToCodePointsKeepsTheUnitAfterALoneSurrogate)
{
    struct Case {
        const char* name;
        Units in;
        Points with_mark;
        Points without;
    };
    // 0xDBFF 0xDFFF gives 0x10000 + (0x3FF << 10 | 0x3FF) = 0x10FFFF. Unlike the UTF-8 routine, a
    // high surrogate at the very end gives nothing even with a replacement.
    const Case cases[] = {
        {"lowest pair", {0xD800, 0xDC00}, {0x10000}, {0x10000}},
        {"highest pair", {0xDBFF, 0xDFFF}, {0x10FFFF}, {0x10FFFF}},
        {"unit below surrogates", {0xFFFF, 0xD7FF}, {0xFFFF, 0xD7FF}, {0xFFFF, 0xD7FF}},
        {"lone low", {0xDC00, 'b'}, {'?', 'b'}, {'b'}},
        {"high then plain", {0xD800, 'A'}, {'?', 'A'}, {'A'}},
        {"high then high then low", {0xD800, 0xD800, 0xDC00}, {'?', 0x10000}, {0x10000}},
        {"high at the end", {'a', 0xD800}, {'a'}, {'a'}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Decode16(item.in, U'?'), item.with_mark);
        EXPECT_EQ(Decode16(item.in, 0), item.without);
    }
}

TEST(TextConversion, CodePointsToUtf16)
{
    // Units up to 0xFFFF pass as they are, and higher values become pairs. A surrogate or a value
    // past 0x10FFFF is replaced or dropped.
    EXPECT_EQ(Encode16({0x41, 0xFFFF}, u'?'), (Units {0x41, 0xFFFF}));
    EXPECT_EQ(Encode16({0x10000, 0x10FFFF}, u'?'), (Units {0xD800, 0xDC00, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(Encode16({0xD800, 0x110000, 'z'}, u'?'), (Units {'?', '?', 'z'}));
    EXPECT_EQ(Encode16({0xD800, 0x110000, 'z'}, 0), (Units {'z'}));
}

TEST(TextConversion, EveryCodePointSurvivesBothRoundTrips)
{
    Points all;
    // Collects every value from 1 to 0x10FFFF except the 2048 surrogates: 1114111 − 2048 = 1112063
    // code points.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(c);
    }
    // No input is invalid, so no '?' should appear. The last check also requires UTF-16 → UTF-8 to
    // match the direct encoding byte for byte.
    const Bytes utf8 = Encode8(all, '?');
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Decode8(utf8, U'?'), all);
    const Units utf16 = Encode16(all, u'?');
    EXPECT_EQ(Decode16(utf16, U'?'), all);
    EXPECT_EQ(Utf16To8(utf16, '?'), utf8);
}

TEST(TextConversion, Utf16ToUtf8NeverWritesInvalidUtf8)
{
    // Covers the edges of each UTF-8 length, both surrogate ranges' ends and middles, and common
    // values. All 16³ = 4096 three-unit inputs are tried.
    const char16_t interesting[] = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF, 0xD800, 0xDA00,
                                    0xDBFF, 0xDC00, 0xDE00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
    for (const char16_t a : interesting) {
        for (const char16_t b : interesting) {
            for (const char16_t c : interesting) {
                const Units in {a, b, c};
                EXPECT_TRUE(IsValidUtf8(Utf16To8(in, '?')));
                EXPECT_TRUE(IsValidUtf8(Utf16To8(in, 0)));
                // Every unit that is no surrogate comes through.
                size_t plain = 0;
                for (const char16_t unit : in)
                    plain += (unit < 0xD800 || unit > 0xDFFF) ? 1 : 0;
                size_t decoded = 0;
                // Each plain unit decodes to one point below 0x10000, while a pair decodes to one
                // at or above it, and replacement 0 adds no '?'. So a plain unit lost or swallowed
                // after a surrogate makes the counts differ.
                for (const char32_t point : Decode8(Utf16To8(in, 0), 0))
                    decoded += point < 0x10000 ? 1 : 0;
                EXPECT_EQ(decoded, plain);
            }
        }
    }
}

TEST(UnicodeString, BuildsFromEveryFormAndConvertsBack)
{
    const std::u32string euro_pair = {0x20AC, 0x10000};
    // The UTF-8, UTF-16 and UTF-32 literals and raw bytes must all give the same two points. In
    // UTF-16, U+10000 is the pair 0xD800 0xDC00.
    const CUnicodeString from_utf8(u8"\u20AC\U00010000");
    const CUnicodeString from_utf16(u"\u20AC\U00010000");
    const CUnicodeString from_utf32(U"\u20AC\U00010000");
    const CUnicodeString from_bytes = CUnicodeString::FromUtf8("\xE2\x82\xAC\xF0\x90\x80\x80");
    for (const CUnicodeString* text : {&from_utf8, &from_utf16, &from_utf32, &from_bytes}) {
        EXPECT_EQ(text->ToUtf32(), euro_pair);
        EXPECT_EQ(text->ToUtf16(), (std::u16string {0x20AC, 0xD800, 0xDC00}));
        // (GoogleTest here cannot print char8_t strings.)
        EXPECT_TRUE(text->ToUtf8() == u8"\u20AC\U00010000");
        EXPECT_EQ(text->ToUtf8String(), "\xE2\x82\xAC\xF0\x90\x80\x80");
    }
    // A well-formed pair given as UTF-16 must come back unchanged.
    EXPECT_EQ(CUnicodeString(std::u16string {0xD800, 0xDC00}).ToUtf16(), (std::u16string {0xD800, 0xDC00}));
}

TEST(UnicodeString, MalformedInputIsDroppedAndEmptyInputGivesEmptyText)
{
    // The encoded surrogate, the lone high unit, and the lone low and out-of-range points are each
    // expected to vanish, leaving "az".
    EXPECT_EQ(CUnicodeString::FromUtf8("a\xED\xA0\x80z").ToUtf32(), U"az");
    EXPECT_EQ(CUnicodeString(std::u16string {'a', 0xD800, 'z'}).ToUtf32(), U"az");
    EXPECT_EQ(CUnicodeString(std::u32string {'a', 0xDC00, 0x110000, 'z'}).ToUtf8String(), "az");
    EXPECT_EQ(CUnicodeString(std::u32string {'a', 0xDC00, 0x110000, 'z'}).ToUtf16(), u"az");

    // Null pointers of every character type and empty strings are all expected to build empty
    // text.
    const CUnicodeString empties[] = {
        CUnicodeString(),
        CUnicodeString(static_cast<const char*>(nullptr)),
        CUnicodeString(static_cast<const char8_t*>(nullptr)),
        CUnicodeString(static_cast<const char16_t*>(nullptr)),
        CUnicodeString(static_cast<const char32_t*>(nullptr)),
        CUnicodeString(""),
        CUnicodeString(std::u8string()),
    };
    for (const CUnicodeString& text : empties) {
        EXPECT_TRUE(text.ToUtf32().empty());
        EXPECT_TRUE(text.ToUtf8String().empty());
        EXPECT_TRUE(text.ToNarrow().empty());
    }
}

TEST(UnicodeString, NarrowAsciiTextRoundTripsThroughTheTextLocale)
{
    // Plain ASCII is expected to come through the narrow-string constructor and ToNarrow
    // unchanged.
    const CUnicodeString text(std::string("Player 1: ok"));
    EXPECT_EQ(text.ToUtf32(), U"Player 1: ok");
    EXPECT_EQ(text.ToNarrow(), "Player 1: ok");
    EXPECT_EQ(CUnicodeString("abc").ToUtf32(), U"abc");
}

} // namespace
