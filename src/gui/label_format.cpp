// The checked printf of label texts.
#include "gui/label_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/unicode_string.h"
#include "platform/c_locale.h"

namespace {

// Widths and precisions are capped: nothing past kMaxLabelBytes is kept, and
// an uncapped width from a labels file could make the C library pad for
// billions of bytes.
constexpr int kMaxFieldWidth = 4096;
// Text is gathered a little past the limit, so that the final cut can see
// whether the letter at the limit is whole.
constexpr size_t kGatherBytes = kMaxLabelBytes + 8;

struct Conversion {
    std::string flags;
    bool has_width = false;
    bool width_from_arg = false;
    int width = 0;
    bool has_precision = false;
    bool precision_from_arg = false;
    int precision = 0;
    std::string length;
    char type = 0;
    size_t end = 0; // one past the conversion character (or the text's end)
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int ReadNumber(std::string_view format, size_t& i)
{
    long long value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        value = std::min<long long>(value * 10 + (format[i] - '0'), kMaxFieldWidth);
        ++i;
    }
    return int(value);
}

// Parses the conversion that starts with the '%' at `start`; type 0 when the
// text ends before its conversion character.
Conversion Parse(std::string_view format, size_t start)
{
    Conversion c;
    size_t i = start + 1;
    while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr && format[i] != 0)
        c.flags += format[i++];
    if (i < format.size() && format[i] == '*') {
        c.has_width = c.width_from_arg = true;
        ++i;
    } else if (i < format.size() && IsDigit(format[i])) {
        c.has_width = true;
        c.width = ReadNumber(format, i);
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        c.has_precision = true;
        if (i < format.size() && format[i] == '*') {
            c.precision_from_arg = true;
            ++i;
        } else {
            c.precision = ReadNumber(format, i);
        }
    }
    while (i < format.size() && std::strchr("hljztLq", format[i]) != nullptr && format[i] != 0)
        c.length += format[i++];
    if (i < format.size())
        c.type = format[i++];
    c.end = i;
    return c;
}

bool IsIntegerKind(const CLabelArg& arg)
{
    return arg.GetKind() == CLabelArg::Kind::Signed || arg.GetKind() == CLabelArg::Kind::Unsigned;
}

class Formatter {
public:
    Formatter(std::span<const CLabelArg> args) : _args(args) {}

    bool Full() const { return _out.size() >= kGatherBytes; }

    void Append(std::string_view text) { _out.append(text.substr(0, kGatherBytes - std::min(_out.size(), kGatherBytes))); }

    // Formats one conversion of the C library's own form into the room left.
    template <typename T>
    bool Piece(const std::string& pattern, T value)
    {
        const size_t room = kGatherBytes - _out.size() + 1;
        std::string buffer(room, '\0');
        const int written = Call(buffer.data(), room, pattern.c_str(), value);
        if (written < 0)
            return false;
        _out.append(buffer.data(), std::min(size_t(written), room - 1));
        return true;
    }

    // The next argument when it is of a kind the test accepts.
    const CLabelArg* Take(bool (*fits)(const CLabelArg&))
    {
        if (_next >= _args.size() || !fits(_args[_next]))
            return nullptr;
        return &_args[_next++];
    }

    std::string& Out() { return _out; }

private:
    static int Call(char* buffer, size_t size, const char* pattern, ...)
    {
        va_list arguments;
        va_start(arguments, pattern);
        const int written = platform::FormatCLocale(buffer, size, pattern, arguments);
        va_end(arguments);
        return written;
    }

    std::span<const CLabelArg> _args;
    size_t _next = 0;
    std::string _out;
};

// Formats one parsed conversion; false when it has no fitting argument.
bool Convert(Formatter& f, Conversion c)
{
    if (c.width_from_arg) {
        const CLabelArg* arg = f.Take(IsIntegerKind);
        if (arg == nullptr)
            return false;
        const long long width = arg->AsSigned();
        // A negative width left-justifies; its size is capped before it is
        // negated, so the most negative number cannot overflow.
        if (width < 0)
            c.flags += '-';
        c.width = int(width < 0 ? std::min<long long>(-std::max<long long>(width, -kMaxFieldWidth), kMaxFieldWidth)
                                : std::min<long long>(width, kMaxFieldWidth));
    }
    if (c.precision_from_arg) {
        const CLabelArg* arg = f.Take(IsIntegerKind);
        if (arg == nullptr)
            return false;
        const long long precision = arg->AsSigned();
        c.has_precision = precision >= 0;
        c.precision = int(std::min<long long>(precision, kMaxFieldWidth));
    }
    std::string pattern = "%" + c.flags;
    if (c.has_width)
        pattern += std::to_string(c.width);
    if (c.has_precision)
        pattern += "." + std::to_string(c.precision);

    const std::string& len = c.length;
    switch (c.type) {
    case 'd':
    case 'i': {
        const CLabelArg* arg = f.Take(IsIntegerKind);
        if (arg == nullptr)
            return false;
        const long long v = arg->AsSigned();
        // The value is narrowed as the length modifier says, as it would be
        // read from a C argument list.
        const long long narrowed = len == "hh"  ? (long long)(signed char)v
                                   : len == "h" ? (long long)(short)v
                                   : len.empty() ? (long long)(int)v
                                                 : v;
        return f.Piece(pattern + "lld", narrowed);
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        const CLabelArg* arg = f.Take(IsIntegerKind);
        if (arg == nullptr)
            return false;
        const unsigned long long v = arg->AsUnsigned();
        const unsigned long long narrowed = len == "hh"  ? (unsigned long long)(unsigned char)v
                                            : len == "h" ? (unsigned long long)(unsigned short)v
                                            : len.empty() ? (unsigned long long)(unsigned)v
                                                          : v;
        return f.Piece(pattern + "ll" + c.type, narrowed);
    }
    case 'c': {
        const CLabelArg* arg = f.Take(IsIntegerKind);
        if (arg == nullptr)
            return false;
        return f.Piece(pattern + "c", int((unsigned char)arg->AsSigned()));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
        const CLabelArg* arg =
            f.Take([](const CLabelArg& a) { return a.GetKind() == CLabelArg::Kind::Floating; });
        if (arg == nullptr)
            return false;
        return f.Piece(pattern + c.type, double(arg->AsFloating()));
    }
    case 's': {
        const CLabelArg* arg = f.Take([](const CLabelArg& a) { return a.GetKind() == CLabelArg::Kind::Text; });
        if (arg == nullptr)
            return false;
        const std::string text(arg->AsText());
        return f.Piece(pattern + "s", text.c_str());
    }
    default:
        // %n would write through an argument and %p print one's address;
        // neither has a place in a label.
        return false;
    }
}

} // namespace

size_t Utf8PrefixLength(std::string_view text, size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text.size();
    size_t end = 0;
    while (end < max_bytes) {
        const size_t length = size_t(unicode_detail::TrailingBytes(uint8_t(text[end]))) + 1;
        if (end + length > max_bytes)
            break;
        end += length;
    }
    return end;
}

LabelFormatResult FormatLabel(std::string_view format, std::span<const CLabelArg> args)
{
    Formatter f(args);
    bool complete = true;
    size_t i = 0;
    while (i < format.size() && !f.Full()) {
        const size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            f.Append(format.substr(i));
            break;
        }
        f.Append(format.substr(i, percent - i));
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            f.Append("%");
            i = percent + 2;
            continue;
        }
        const Conversion c = Parse(format, percent);
        if (!Convert(f, c)) {
            complete = false;
            f.Append(format.substr(percent, c.end - percent));
        }
        i = c.end;
    }
    std::string& out = f.Out();
    out.resize(Utf8PrefixLength(out, kMaxLabelBytes));
    return {std::move(out), complete};
}
