// Conversions between the program's text forms: UTF-8 byte strings (all text
// inside the program), UTF-16 (from outside sources), UTF-32 code points (the
// bitmap fonts draw by code point) and narrow text in the user's locale.
// CUnicodeString holds a text as UTF-32 and converts from and to every form;
// the free routines below are templates over iterators, so the same code
// serves arrays and strings (std::string holding UTF-8 works as well as
// std::u8string).
//
// Every routine takes an input range, an output iterator and a replacement
// unit written in place of what cannot be converted; a replacement of 0 writes
// nothing in its place. No routine throws or logs.
#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace unicode_detail {

inline bool IsSurrogate(uint32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}
inline bool IsHighSurrogate(uint32_t value)
{
    return value >= 0xD800 && value <= 0xDBFF;
}
inline bool IsLowSurrogate(uint32_t value)
{
    return value >= 0xDC00 && value <= 0xDFFF;
}
// The code point of a surrogate pair.
inline uint32_t CombineSurrogates(uint32_t high, uint32_t low)
{
    return ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

// Number of bytes that follow a UTF-8 lead byte, in the historical six-byte
// scheme: 0x00-0xBF none (a stray continuation byte stands alone),
// 0xC0-0xDF one, 0xE0-0xEF two, 0xF0-0xF7 three, 0xF8-0xFB four, 0xFC-0xFF five.
inline int TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the lead-byte marks and continuation marks add up to for a sequence
// with that many trailing bytes; subtracting it leaves the code point.
inline uint32_t SequenceOffset(int trailing)
{
    static constexpr uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                             0x03C82080u, 0xFA082080u, 0x82082080u};
    return kOffsets[trailing];
}

// Writes one code point as UTF-8. Surrogates and values above 0x10FFFF have no
// valid UTF-8 form: they write the replacement byte, or nothing.
template <typename OutputIt>
OutputIt EncodeUtf8(uint32_t value, OutputIt out, uint8_t replacement)
{
    if (IsSurrogate(value) || value > 0x10FFFF) {
        if (replacement != 0)
            *out++ = replacement;
        return out;
    }
    if (value <= 0x7F) {
        *out++ = static_cast<uint8_t>(value);
    } else if (value < 0x800) {
        *out++ = static_cast<uint8_t>(0xC0 | (value >> 6));
        *out++ = static_cast<uint8_t>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        *out++ = static_cast<uint8_t>(0xE0 | (value >> 12));
        *out++ = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (value & 0x3F));
    } else {
        *out++ = static_cast<uint8_t>(0xF0 | (value >> 18));
        *out++ = static_cast<uint8_t>(0x80 | ((value >> 12) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<uint8_t>(0x80 | (value & 0x3F));
    }
    return out;
}

// Whether at least `count` units remain from `first`.
template <typename InputIt>
bool HasUnits(InputIt first, InputIt last, int count)
{
    for (; count > 0; --count, ++first) {
        if (first == last)
            return false;
    }
    return true;
}

} // namespace unicode_detail

// UTF-8 bytes to code points. The lead byte gives the sequence length; the
// following bytes are taken as they come (not checked to be continuation
// bytes). A sequence cut off by the end of the input ends the conversion.
// A decoded surrogate value writes the replacement (or nothing); any other
// value is written, overlong forms and values above 0x10FFFF included.
template <typename InputIt, typename OutputIt>
OutputIt Utf8ToUtf32(InputIt first, InputIt last, OutputIt out, char32_t replacement)
{
    while (first != last) {
        const int trailing = unicode_detail::TrailingBytes(static_cast<uint8_t>(*first));
        if (!unicode_detail::HasUnits(first, last, trailing + 1))
            break;
        uint32_t value = 0;
        for (int i = 0; i <= trailing; ++i, ++first)
            value = (value << 6) + static_cast<uint8_t>(*first);
        value -= unicode_detail::SequenceOffset(trailing);
        if (!unicode_detail::IsSurrogate(value))
            *out++ = static_cast<char32_t>(value);
        else if (replacement != 0)
            *out++ = replacement;
    }
    return out;
}

// Code points to UTF-8 bytes (one to four). Values that have no UTF-8 form
// (surrogates, above 0x10FFFF) write the replacement byte, or nothing.
template <typename InputIt, typename OutputIt>
OutputIt Utf32ToUtf8(InputIt first, InputIt last, OutputIt out, uint8_t replacement)
{
    for (; first != last; ++first)
        out = unicode_detail::EncodeUtf8(static_cast<uint32_t>(*first), out, replacement);
    return out;
}

// UTF-16 units to UTF-8 bytes. A surrogate pair becomes one code point; a
// lone surrogate writes the replacement byte (or nothing), and the unit after
// a lone high surrogate is converted in its own right.
template <typename InputIt, typename OutputIt>
OutputIt Utf16ToUtf8(InputIt first, InputIt last, OutputIt out, uint8_t replacement)
{
    while (first != last) {
        uint32_t value = static_cast<uint16_t>(*first++);
        if (unicode_detail::IsHighSurrogate(value) && first != last &&
            unicode_detail::IsLowSurrogate(static_cast<uint16_t>(*first)))
            value = unicode_detail::CombineSurrogates(value, static_cast<uint16_t>(*first++));
        out = unicode_detail::EncodeUtf8(value, out, replacement);
    }
    return out;
}

// UTF-16 units to code points. A lone low surrogate, or a high surrogate
// followed by anything but a low one, writes the replacement (or nothing); the
// unit after such a high surrogate is converted in its own right. A high
// surrogate at the very end writes nothing.
template <typename InputIt, typename OutputIt>
OutputIt Utf16ToUtf32(InputIt first, InputIt last, OutputIt out, char32_t replacement)
{
    while (first != last) {
        const uint32_t unit = static_cast<uint16_t>(*first++);
        if (!unicode_detail::IsSurrogate(unit)) {
            *out++ = static_cast<char32_t>(unit);
            continue;
        }
        if (unicode_detail::IsHighSurrogate(unit) && first == last)
            break;
        if (unicode_detail::IsHighSurrogate(unit) && unicode_detail::IsLowSurrogate(static_cast<uint16_t>(*first))) {
            *out++ = static_cast<char32_t>(unicode_detail::CombineSurrogates(unit, static_cast<uint16_t>(*first++)));
            continue;
        }
        if (replacement != 0)
            *out++ = replacement;
    }
    return out;
}

// Code points to UTF-16 units; values from 0x10000 to 0x10FFFF become a
// surrogate pair (high unit first). Surrogate values and values above
// 0x10FFFF write the replacement (or nothing).
template <typename InputIt, typename OutputIt>
OutputIt Utf32ToUtf16(InputIt first, InputIt last, OutputIt out, char16_t replacement)
{
    for (; first != last; ++first) {
        const uint32_t value = static_cast<uint32_t>(*first);
        if (value < 0x10000 && !unicode_detail::IsSurrogate(value)) {
            *out++ = static_cast<char16_t>(value);
        } else if (value >= 0x10000 && value <= 0x10FFFF) {
            const uint32_t offset = value - 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (offset >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else if (replacement != 0) {
            *out++ = replacement;
        }
    }
    return out;
}

// Narrow chars in the locale's code page to code points, each char widened by
// the locale's wide character type facet (its own result is taken).
template <typename InputIt, typename OutputIt>
OutputIt NarrowToUtf32(InputIt first, InputIt last, OutputIt out, const std::locale& locale)
{
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    for (; first != last; ++first)
        *out++ = static_cast<char32_t>(facet.widen(static_cast<char>(*first)));
    return out;
}

// Code points to narrow chars through the locale's facet; a code point with no
// narrow form gives the default char (or nothing when it is 0).
template <typename InputIt, typename OutputIt>
OutputIt Utf32ToNarrow(InputIt first, InputIt last, OutputIt out, char default_char, const std::locale& locale)
{
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    for (; first != last; ++first) {
        const char narrow = facet.narrow(static_cast<wchar_t>(*first), default_char);
        if (narrow != 0 || static_cast<uint32_t>(*first) == 0)
            *out++ = narrow;
    }
    return out;
}

// The locale of narrow text: the user's default locale, or the global one when
// that cannot be built. Built on first use.
const std::locale& TextLocale();

class CUnicodeString {
public:
    CUnicodeString() = default;
    // A null pointer or an empty input gives an empty text. Malformed UTF-8
    // and UTF-16 is dropped (see the routines above).
    explicit CUnicodeString(const char* narrow);
    explicit CUnicodeString(const char8_t* utf8);
    explicit CUnicodeString(const char16_t* utf16);
    explicit CUnicodeString(const char32_t* utf32);
    explicit CUnicodeString(const std::string& narrow);
    explicit CUnicodeString(const std::u8string& utf8);
    explicit CUnicodeString(const std::u16string& utf16);
    explicit CUnicodeString(const std::u32string& utf32);

    // From UTF-8 held in a byte string such as std::string.
    static CUnicodeString FromUtf8(std::string_view utf8);

    std::string ToNarrow() const;
    std::u8string ToUtf8() const;
    // UTF-8 in a std::string, the form the program keeps its text in.
    std::string ToUtf8String() const;
    std::u16string ToUtf16() const;
    const std::u32string& ToUtf32() const { return _text; }

    bool operator==(const CUnicodeString&) const = default;

private:
    std::u32string _text;
};
