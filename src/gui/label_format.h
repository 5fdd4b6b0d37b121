// Formatting of label texts. A label's text is a printf format written in the
// labels file, and the caller's arguments come from code, so the two are
// checked against each other here instead of trusting vsprintf: every
// conversion takes the next argument only when there is one of a fitting kind
// (integers for d i u o x X c, floating point for f F e E g G a A, text for
// s). A conversion without such an argument, and %n or %p, is printed as it is
// written and reads nothing. Valid use prints what the C library's printf
// prints in the "C" locale. The result is cut to kMaxLabelBytes bytes at a
// character boundary.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// One printf argument of a label, as the caller passed it.
class CLabelArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text };

    template <std::integral T>
    CLabelArg(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Signed;
            _signed = value;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = value;
        }
    }
    template <typename E>
        requires std::is_enum_v<E>
    CLabelArg(E value) : CLabelArg(static_cast<std::underlying_type_t<E>>(value))
    {
    }
    template <std::floating_point T>
    CLabelArg(T value) : _kind(Kind::Floating), _floating(static_cast<long double>(value))
    {
    }
    // A null pointer prints as "(null)".
    CLabelArg(const char* text) : _kind(Kind::Text), _text(text ? text : "(null)") {}
    CLabelArg(const std::string& text) : _kind(Kind::Text), _text(text) {}
    CLabelArg(std::string_view text) : _kind(Kind::Text), _text(text) {}

    Kind GetKind() const { return _kind; }
    long long AsSigned() const { return _kind == Kind::Signed ? _signed : static_cast<long long>(_unsigned); }
    unsigned long long AsUnsigned() const
    {
        return _kind == Kind::Unsigned ? _unsigned : static_cast<unsigned long long>(_signed);
    }
    long double AsFloating() const { return _floating; }
    std::string_view AsText() const { return _text; }

private:
    Kind _kind;
    long long _signed = 0;
    unsigned long long _unsigned = 0;
    long double _floating = 0;
    std::string_view _text;
};

// Longest formatted label in bytes (the text and its terminating zero fill a
// buffer of 512).
constexpr size_t kMaxLabelBytes = 511;

struct LabelFormatResult {
    std::string text;
    // Every conversion found its argument; arguments left over do not count.
    bool complete = true;
};

LabelFormatResult FormatLabel(std::string_view format, std::span<const CLabelArg> args);

// The longest start of the text of at most max_bytes bytes that does not end
// inside a UTF-8 sequence.
size_t Utf8PrefixLength(std::string_view text, size_t max_bytes);
