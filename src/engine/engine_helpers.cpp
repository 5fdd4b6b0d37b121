// Conversions, formatting, random numbers and the stopwatch (see engine_helpers.h).
#include "engine/engine_helpers.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/log_file.h"
#include "platform/c_locale.h"
#include "platform/clock.h"
#include "platform/crt_random.h"

namespace {

// The blanks the C library skips before a number.
bool IsBlank(char c)
{
    // Exactly the six characters that isspace accepts in the "C" locale, so a leading tab or
    // newline is skipped just as the C readers skip it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Gives a digit's value in either letter case, or -1 for any other character; the -1 is what ends
// the digit loop in ReadHexadecimal.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Skips leading blanks and reads an optional sign; returns whether it was '-'.
bool SkipBlanksAndSign(std::string_view text, size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        // The sign character is consumed as well, so the caller's digit loop starts right after
        // it.
        return text[pos++] == '-';
    }
    return false;
}

// As scanf's "%x": the value wraps modulo 2^32 like the runtime's 32-bit accumulator.
int ReadHexadecimal(std::string_view text)
{
    size_t pos = 0;
    const bool negative = SkipBlanksAndSign(text, pos);
    // The prefix is skipped only directly after the sign; "0x" followed by no digits reads as 0.
    if (text.substr(pos, 2) == "0x" || text.substr(pos, 2) == "0X") {
        pos += 2;
    }
    uint32_t value = 0;
    for (; pos < text.size() && HexDigitValue(text[pos]) >= 0; ++pos) {
        // Unsigned arithmetic wraps instead of overflowing: "0x1FFFFFFFF" keeps its low 32 bits,
        // 0xFFFFFFFF, which is returned as -1.
        value = value * 16u + static_cast<uint32_t>(HexDigitValue(text[pos]));
    }
    if (negative) {
        // Negation is done in unsigned form: "-0x10" becomes 0xFFFFFFF0 and is returned as -16.
        value = 0u - value;
    }
    return static_cast<int>(value);
}

// As atoi, with a value beyond the int range clamped to its nearer end.
int ReadDecimal(std::string_view text)
{
    size_t pos = 0;
    const bool negative = SkipBlanksAndSign(text, pos);
    // The negative limit is one larger than INT_MAX, so "-2147483648" reads exactly while
    // "2147483648" clamps to 2147483647; int64_t holds both without overflow.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // The check runs after every digit, so value never goes past limit*10+9, far inside
        // int64_t.
        if (value > limit) {
            value = limit; // further digits cannot bring it back
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::string FormatV(const char* format, va_list arguments)
{
    if (format == nullptr) {
        return {};
    }
    char small[256];
    // The first formatting call consumes `arguments`, so a copy is kept for the second, longer
    // pass.
    va_list again;
    va_copy(again, arguments);
    // The return value is the full length the text needs, even when the text was cut to fit the
    // 256-byte buffer; that length chooses the branch below.
    const int length = platform::FormatCLocale(small, sizeof small, format, arguments);
    std::string text;
    if (length < 0) {
        // A format the C library rejects: nothing sensible to show.
    } else if (static_cast<size_t>(length) < sizeof small) {
        text.assign(small, static_cast<size_t>(length));
    } else {
        // For a 300-character result the string is resized to 300 and formatted again with room
        // 301, so the terminator fits and no character is cut.
        text.resize(static_cast<size_t>(length));
        platform::FormatCLocale(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

// The stopwatch's clock in seconds: the high-resolution counter, or the
// millisecond tick where the counter has no frequency.
double ClockSeconds()
{
    platform::IClock& clock = platform::Clock();
    const uint64_t frequency = clock.CounterFrequency();
    if (frequency == 0) {
        // TickMs is scaled from milliseconds, so both paths return seconds.
        return clock.TickMs() * 0.001;
    }
    return static_cast<double>(clock.Counter()) / static_cast<double>(frequency);
}

// The stopwatch's single shared state, changed only by TimerControl. base_time is the clock
// reading that application time counts from, and each stopped span moves it later;
// last_elapsed_time is where the next elapsed-time reading starts; stop_time is the frozen reading
// while stopped.
struct StopwatchState {
    double base_time = 0.0;
    double last_elapsed_time = 0.0;
    double stop_time = 0.0; // 0 while running
    bool stopped = false;
};

StopwatchState g_Stopwatch;

} // namespace

std::string IntToString(int value)
{
    return std::to_string(value);
}

std::string FloatToString(float value)
{
    std::string text;
    // This goes through the "C"-locale formatter, so the decimal point is '.' whatever the process
    // locale.
    FormatString(text, "%f", static_cast<double>(value));
    return text;
}

int StringToInt(std::string_view text)
{
    // Only a lower-case "0x" anywhere in the text selects hexadecimal; the hex reader then reads
    // again from the text's beginning.
    if (text.find("0x") != std::string_view::npos) {
        return ReadHexadecimal(text);
    }
    return ReadDecimal(text);
}

float StringToFloat(std::string_view text)
{
    // The text is copied because the parser needs a NUL-terminated string, and a string_view need
    // not end in one.
    const std::string terminated(text);
    return static_cast<float>(platform::ParseDoubleCLocale(terminated.c_str()));
}

bool StringToBool(std::string_view text)
{
    return StringToInt(text) != 0;
}

int HexToInt(std::string_view text)
{
    std::string prefixed = "0x";
    prefixed += text;
    return StringToInt(prefixed);
}

FLOAT_RECT StringToRect(std::string_view text)
{
    std::vector<std::string> pieces;
    // Blanks and commas both separate, so "10, 20 30,40" gives four pieces; each goes through
    // StringToInt, so "1.9" becomes 1.
    if (SplitString(&pieces, text, " ,") < 4) {
        return FLOAT_RECT();
    }
    return FLOAT_RECT(static_cast<float>(StringToInt(pieces[0])), static_cast<float>(StringToInt(pieces[1])),
                      static_cast<float>(StringToInt(pieces[2])), static_cast<float>(StringToInt(pieces[3])));
}

int SplitString(std::vector<std::string>* parsed, std::string_view text, std::string_view delimiters)
{
    if (!LOG_ASSERT(parsed != NULL)) {
        return 0;
    }
    parsed->clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t begin = text.find_first_not_of(delimiters, pos);
        if (begin == std::string_view::npos) {
            break;
        }
        // find_first_of returns npos for the last piece, and std::min turns that into the text's
        // end. "  a,,b " split on " ," gives "a" then "b", and the trailing blank ends the loop.
        const size_t end = std::min(text.find_first_of(delimiters, begin), text.size());
        parsed->emplace_back(text.substr(begin, end - begin));
        pos = end;
    }
    return static_cast<int>(parsed->size());
}

int SplitStringToInts(std::vector<int>* parsed, std::string_view text, std::string_view delimiters)
{
    if (!LOG_ASSERT(parsed != NULL)) {
        return 0;
    }
    std::vector<std::string> pieces;
    // The returned count is not used here: the result is the size of *parsed, which may already
    // hold earlier values.
    SplitString(&pieces, text, delimiters);
    for (const std::string& piece : pieces) {
        parsed->push_back(StringToInt(piece));
    }
    return static_cast<int>(parsed->size());
}

void FormatString(std::string& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    out = FormatV(format, arguments);
    va_end(arguments);
}

namespace {

int DrawBetween(int min_val, int max_val, int (*draw)(void*), void* generator)
{
    // Equal bounds return that value without calling draw, so the generator does not advance.
    if (min_val == max_val) {
        return min_val;
    }
    if (!LOG_ASSERT(max_val > min_val)) {
        // LOG_ASSERT returns false here, and the bounds are swapped so the draw still lies between
        // them.
        std::swap(min_val, max_val);
    }
    // The span may exceed the int range (INT_MIN to INT_MAX); the result never does.
    const int64_t span = int64_t(max_val) - min_val;
    // With min -5, max 5 and a draw of 23: span 10, 23 % 10 = 3, result -2. A non-negative draw
    // keeps the result in [min_val, max_val).
    return static_cast<int>(min_val + draw(generator) % span);
}

} // namespace

int RandomInt(int min_val, int max_val)
{
    // A lambda with no captures converts to a plain function pointer, so both overloads share
    // DrawBetween; the void* goes unused here.
    return DrawBetween(min_val, max_val, [](void*) { return platform::CrtRand(); }, nullptr);
}

int RandomInt(platform::CCrtRandom& generator, int min_val, int max_val)
{
    return DrawBetween(
        min_val, max_val, [](void* g) { return static_cast<platform::CCrtRandom*>(g)->Rand(); }, &generator);
}

platform::CCrtRandom& GameRandom()
{
    // The generator is built on the first call and shared by every later one.
    static platform::CCrtRandom generator;
    return generator;
}

bool RandomBool()
{
    // RandomInt(0, 101) gives 0..100; the 50 values from 51 to 100 return true, hence 50/101.
    return RandomInt(0, 101) > 50;
}

float TimerControl(int command)
{
    StopwatchState& watch = g_Stopwatch;
    // A stopped watch reads its stop time, except when it resumes or is asked
    // for the clock itself.
    const bool frozen = watch.stop_time != 0.0 && command != TIMER_START && command != TIMER_GETABSOLUTETIME;
    // After a stop at clock 15, every command except START and GETABSOLUTETIME reads 15, so
    // application and elapsed time stand still.
    const double now = frozen ? watch.stop_time : ClockSeconds();

    switch (command) {
    case TIMER_RESET:
        watch.base_time = now;
        watch.last_elapsed_time = now;
        watch.stop_time = 0.0;
        watch.stopped = false;
        return 0.0f;
    case TIMER_START:
        if (watch.stopped) {
            // Stopped at 15 and resumed at 20 with base_time 10, the base becomes 15, so
            // application time read at 22 is 7 and the five stopped seconds are left out.
            watch.base_time += now - watch.stop_time;
        }
        watch.stop_time = 0.0;
        watch.last_elapsed_time = now;
        watch.stopped = false;
        return 0.0f;
    case TIMER_STOP:
        // A second STOP keeps the first stop time.
        if (!watch.stopped) {
            watch.stop_time = now;
            watch.last_elapsed_time = now;
            watch.stopped = true;
        }
        return 0.0f;
    case TIMER_ADVANCE:
        // Moves the frozen reading on, so the next GETAPPTIME or GETELAPSEDTIME of a stopped watch
        // sees 0.1 s more.
        watch.stop_time += 0.1;
        return 0.0f;
    case TIMER_GETABSOLUTETIME:
        return static_cast<float>(now);
    case TIMER_GETAPPTIME:
        return static_cast<float>(now - watch.base_time);
    case TIMER_GETELAPSEDTIME: {
        const double elapsed = now - watch.last_elapsed_time;
        // Each call moves the start up to now, so two calls in a row measure the time between
        // them.
        watch.last_elapsed_time = now;
        return static_cast<float>(elapsed);
    }
    default:
        return -1.0f;
    }
}
