// CUnicodeString over the conversion routines; see unicode_string.h.
#include "engine/unicode_string.h"

#include <iterator>
#include <stdexcept>

namespace {

template <typename Unit>
std::basic_string_view<Unit> Terminated(const Unit* text)
{
    // Null is taken as empty text; otherwise the length runs to the first zero unit.
    return text != nullptr ? std::basic_string_view<Unit>(text) : std::basic_string_view<Unit>();
}

template <typename Range>
std::u32string FromNarrow(const Range& narrow)
{
    std::u32string text;
    // One slot per input char suffices, as NarrowToUtf32 writes exactly one code point per char.
    text.reserve(narrow.size() + 1);
    NarrowToUtf32(narrow.begin(), narrow.end(), std::back_inserter(text), TextLocale());
    return text;
}

template <typename Range>
std::u32string FromUtf8Units(const Range& utf8)
{
    std::u32string text;
    text.reserve(utf8.size() + 1);
    // A replacement of 0 drops undecodable sequences instead of marking them.
    Utf8ToUtf32(utf8.begin(), utf8.end(), std::back_inserter(text), 0);
    return text;
}

template <typename Range>
std::u32string FromUtf16Units(const Range& utf16)
{
    std::u32string text;
    text.reserve(utf16.size() + 1);
    // UTF-16 never yields more code points than units, so this reservation is enough.
    Utf16ToUtf32(utf16.begin(), utf16.end(), std::back_inserter(text), 0);
    return text;
}

} // namespace

const std::locale& TextLocale()
{
    // std::locale("") throws runtime_error when the environment names no usable locale; the global
    // locale stands in then.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale();
        }
    }();
    return locale;
}

CUnicodeString::CUnicodeString(const char* narrow)
    : _text(FromNarrow(Terminated(narrow)))
{
}

CUnicodeString::CUnicodeString(const char8_t* utf8)
    : _text(FromUtf8Units(Terminated(utf8)))
{
}

CUnicodeString::CUnicodeString(const char16_t* utf16)
    : _text(FromUtf16Units(Terminated(utf16)))
{
}

// UTF-32 input is copied as is, with no check for surrogates or out-of-range values.
CUnicodeString::CUnicodeString(const char32_t* utf32)
    : _text(Terminated(utf32))
{
}

CUnicodeString::CUnicodeString(const std::string& narrow)
    : _text(FromNarrow(narrow))
{
}

CUnicodeString::CUnicodeString(const std::u8string& utf8)
    : _text(FromUtf8Units(utf8))
{
}

CUnicodeString::CUnicodeString(const std::u16string& utf16)
    : _text(FromUtf16Units(utf16))
{
}

CUnicodeString::CUnicodeString(const std::u32string& utf32)
    : _text(utf32)
{
}

CUnicodeString CUnicodeString::FromUtf8(std::string_view utf8)
{
    CUnicodeString result;
    // The view's length is used, so embedded zero bytes are converted rather than ending the text.
    result._text = FromUtf8Units(utf8);
    return result;
}

std::string CUnicodeString::ToNarrow() const
{
    std::string narrow;
    narrow.reserve(_text.size() + 1);
    // With a default char of 0, code points that have no narrow form in the locale are dropped.
    Utf32ToNarrow(_text.begin(), _text.end(), std::back_inserter(narrow), 0, TextLocale());
    return narrow;
}

std::u8string CUnicodeString::ToUtf8() const
{
    std::u8string utf8;
    // Four bytes per code point is the longest form EncodeUtf8 writes, so the string does not grow
    // while converting.
    utf8.reserve(4 * _text.size() + 1);
    Utf32ToUtf8(_text.begin(), _text.end(), std::back_inserter(utf8), 0);
    return utf8;
}

std::string CUnicodeString::ToUtf8String() const
{
    std::string utf8;
    utf8.reserve(4 * _text.size() + 1);
    Utf32ToUtf8(_text.begin(), _text.end(), std::back_inserter(utf8), 0);
    return utf8;
}

std::u16string CUnicodeString::ToUtf16() const
{
    std::u16string utf16;
    // Two units per code point covers every surrogate pair.
    utf16.reserve(2 * _text.size() + 1);
    Utf32ToUtf16(_text.begin(), _text.end(), std::back_inserter(utf16), 0);
    return utf16;
}
