// Conversions, splitting, formatting, random numbers and the stopwatch.
#include "engine/engine_helpers.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/clock.h"
#include "platform/crt_random.h"
#include "support/test_support.h"

namespace {

// Selects, for the numbers of the whole process, a locale that writes and
// reads a ',' decimal point, built on the spot so the test needs no installed
// locale. Restores the "C" locale when it goes.
class ScopedCommaLocale {
public:
    // Builds a locale named "comma" from a definition written into a private temp folder, so the
    // test needs nothing installed. If any step fails, Active() stays false and the test skips
    // instead of failing.
    ScopedCommaLocale()
    {
        // The definition and the compiled locale both live in _dir. It is constructed before this
        // body runs because it is declared first.
        const auto definition = _dir.Path() / "comma.def";
        // Only LC_NUMERIC is defined: ',' as decimal point, '.' between thousands and groups of
        // three. Output that followed this locale would differ visibly from "C" output for values
        // such as 0.5 or 1234567.
        std::ofstream(definition) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                                     "END LC_NUMERIC\n";
        // Warnings about the categories left out make localedef exit non-zero; the output is still made.
        const std::string command =
            "localedef -c -i '" + definition.string() + "' '" + (_dir.Path() / "comma").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        // LOCPATH points locale lookup at the temp folder, where localedef wrote the locale under
        // the name "comma" that setlocale asks for next.
        setenv("LOCPATH", _dir.Path().c_str(), 1);
        // Both checks are needed. setlocale could succeed yet leave a '.' decimal point, and the
        // test would then prove nothing, so only a real ',' counts as active.
        _active = std::setlocale(LC_NUMERIC, "comma") != nullptr && std::localeconv()->decimal_point[0] == ',';
    }
    ~ScopedCommaLocale()
    {
        // Runs before _dir is destroyed, since member destructors follow this body, so the numeric
        // locale is back to "C" before the compiled locale's files go.
        std::setlocale(LC_NUMERIC, "C");
        // LOCPATH is removed outright, not set back to any earlier value.
        unsetenv("LOCPATH");
    }
    // Copies are refused so that only one object resets the locale and owns the temp folder.
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool Active() const { return _active; }

private:
    test_support::TempDir _dir;
    bool _active = false;
};

} // namespace

// Hexadecimal is chosen only by a lower-case "0x", and decimal reading stops at the first
// non-digit, so "1e3" gives 1. Decimal overflow saturates at the int limits: 99999999999 gives
// 2147483647. Hexadecimal keeps the low 32 bits instead: 0xFFFFFFFF gives -1 and 0x123456789 gives
// 0x23456789.
TEST(EngineHelpers, StringToIntReadsDecimalOrHexadecimalWithTheLowerCasePrefix)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"0x10", 16},         {"10", 10},          {"1e3", 1},     {"", 0},           {"  -42abc", -42},
        {"+7", 7},            {"abc", 0},          {"0X10", 0},    // upper-case X is not a prefix
        {"0xFFFFFFFF", -1},   {"0x7fffffff", 0x7fffffff},          {"  0x1A", 26},    {"-0x10", -16},
        {"10 0x5", 16},       // "0x" anywhere makes the whole text hexadecimal
        {"0x", 0},            {"0xZZ", 0},         {"2147483647", 2147483647},        {"-2147483648", -2147483647 - 1},
        {"99999999999", 2147483647},               {"-99999999999", -2147483647 - 1}, {"0x123456789", 0x23456789},
        {"\t\n 12", 12},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case in the test output.
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

// StringToBool is true for any text that reads as a non-zero integer. So "-3" and "0x10" (16) are
// true, while words such as "true" or "yes" read as 0 and are false.
TEST(EngineHelpers, BooleansAndColoursAreNumbers)
{
    struct BoolCase {
        const char* text;
        bool value;
    };
    for (const BoolCase& c : {BoolCase{"1", true}, BoolCase{"-3", true}, BoolCase{"0x10", true}, BoolCase{"0", false},
                              BoolCase{"true", false}, BoolCase{"yes", false}, BoolCase{"", false}}) {
        EXPECT_EQ(StringToBool(c.text), c.value) << '"' << c.text << '"';
    }

    struct HexCase {
        const char* text;
        uint32_t value;
    };
    // HexToInt reads hex digits without a prefix; "xyz" and "" give 0.
    for (const HexCase& c : {HexCase{"FF000000", 0xFF000000u}, HexCase{"ff", 255u}, HexCase{"FFFFFFFF", 0xFFFFFFFFu},
                             HexCase{"80FF4000", 0x80FF4000u}, HexCase{"", 0u}, HexCase{"xyz", 0u}}) {
        // The cast to uint32_t compares bit patterns, so "FFFFFFFF" matches 0xFFFFFFFFu whatever
        // the signedness of the result.
        EXPECT_EQ(static_cast<uint32_t>(HexToInt(c.text)), c.value) << '"' << c.text << '"';
    }
}

TEST(EngineHelpers, StringToFloatReadsLikeAtof)
{
    struct Case {
        const char* text;
        float value;
    };
    // "0x10" gives 16 as a hexadecimal number, as strtod reads it. "  -1.5e2xyz" gives -150 after
    // skipping the blanks and stopping at 'x'.
    const Case cases[] = {
        {"2.25", 2.25f}, {"  -1.5e2xyz", -150.0f}, {"", 0.0f}, {"abc", 0.0f}, {".5", 0.5f}, {"3", 3.0f},
        {"0x10", 16.0f}, {"1,5", 1.0f}, // a comma ends the number
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // 1e300 lies beyond the float range, so the result is infinite rather than the largest float.
    EXPECT_TRUE(std::isinf(StringToFloat("1e300")));
}

TEST(EngineHelpers, NumbersBecomeText)
{
    EXPECT_EQ(IntToString(0), "0");
    // -2147483647 - 1 writes INT_MIN without the literal 2147483648, which does not fit an int.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(42), "42");
    // FloatToString writes six decimals. So 1e-7 rounds to "0.000000", and 0.1f prints as
    // "0.100000" although its float value is not exactly 0.1.
    EXPECT_EQ(FloatToString(0.1f), "0.100000");
    EXPECT_EQ(FloatToString(-2.5f), "-2.500000");
    EXPECT_EQ(FloatToString(1e-7f), "0.000000");
    EXPECT_EQ(FloatToString(123456.5f), "123456.500000");
}

// The dot must survive a process-wide ',' locale both for writing (FloatToString, FormatString,
// the log) and for reading (StringToFloat). %d must get no grouping: "1234567" stays whole though
// the locale groups by three.
TEST(EngineHelpers, NumbersUseADotWhateverTheProcessLocale)
{
    ScopedCommaLocale comma;
    if (!comma.Active()) {
        GTEST_SKIP() << "no comma-decimal locale could be made on this machine";
    }
    EXPECT_EQ(FloatToString(0.1f), "0.100000");
    EXPECT_FLOAT_EQ(StringToFloat("2.25"), 2.25f);
    // "2,25" still stops at the comma and gives 2, so reading ignores the locale's decimal point.
    EXPECT_FLOAT_EQ(StringToFloat("2,25"), 2.0f);
    std::string text;
    FormatString(text, "%.2f|%d|%g", 1.5, 1234567, 0.25);
    EXPECT_EQ(text, "1.50|1234567|0.25");
    CScopedLogCapture log;
    GetLog().Print(LOG_INFO, "step %f, %d keys", 0.5, 1234567);
    EXPECT_TRUE(log.Contains("step 0.500000, 1234567 keys"));
}

// StringToRect splits on blanks and commas, merging runs of them, and truncates each piece to an
// integer ("1.9" gives 1). It takes the first four pieces and ignores the rest; with fewer than
// four, the whole rectangle is zero.
TEST(EngineHelpers, StringToRectNeedsFourIntegers)
{
    struct Case {
        const char* text;
        FLOAT_RECT rect;
    };
    const Case cases[] = {
        {"0 0 64 32", {0, 0, 64, 32}},
        {"0,0,64,32", {0, 0, 64, 32}},
        {" 1, 2 ,, 3   4 ", {1, 2, 3, 4}},
        {"1.9, 2, 3, 4", {1, 2, 3, 4}},
        {"1 2 3 4 5 6", {1, 2, 3, 4}},
        {"0x10 -1 0 8", {16, -1, 0, 8}},
        {"1 2 3", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"1\t2\t3\t4", {0, 0, 0, 0}}, // tabs do not separate: one piece
    };
    for (const Case& c : cases) {
        const FLOAT_RECT rect = StringToRect(c.text);
        EXPECT_EQ(rect.left, c.rect.left) << '"' << c.text << '"';
        EXPECT_EQ(rect.top, c.rect.top) << '"' << c.text << '"';
        EXPECT_EQ(rect.right, c.rect.right) << '"' << c.text << '"';
        EXPECT_EQ(rect.bottom, c.rect.bottom) << '"' << c.text << '"';
    }
}

TEST(EngineHelpers, SplitStringDropsEmptyPiecesAndClearsItsOutput)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {",, a ,b,,  c,,", " ,", {"a", "b", "c"}},
        {"one", " ,", {"one"}},
        {"", " ,", {}},
        {",,, ", " ,", {}},
        {"a|b||c", "|", {"a", "b", "c"}},
        {"a b", "", {"a b"}},
        {"x=1;y=2", "=;", {"x", "1", "y", "2"}},
    };
    for (const Case& c : cases) {
        // Starting with "left over" proves SplitString clears its output before filling it.
        std::vector<std::string> pieces{"left over"};
        // The return value is the number of pieces kept. An empty delimiter set leaves the whole
        // text as one piece.
        EXPECT_EQ(SplitString(&pieces, c.text, c.delimiters), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST(EngineHelpers, SplitStringCanBeNestedInsideAnotherSplit)
{
    // Each call keeps its own position, so splitting the pieces of a split
    // while walking it gives every piece.
    std::vector<std::string> rows;
    SplitString(&rows, "1,2;3,4;5", ";");
    std::vector<std::string> all;
    for (const std::string& row : rows) {
        std::vector<std::string> cells;
        SplitString(&cells, row, ",");
        all.insert(all.end(), cells.begin(), cells.end());
    }
    EXPECT_EQ(all, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

// Unlike SplitString, SplitStringToInts appends and returns the vector's whole size, not the count
// added. After "1 2" and then "3" it returns 3, and "0x10,x,-4" brings it to 6, with "x" read as
// 0.
TEST(EngineHelpers, SplitStringToIntsAppends)
{
    std::vector<int> values;
    EXPECT_EQ(SplitStringToInts(&values, "1 2", " "), 2);
    EXPECT_EQ(SplitStringToInts(&values, "3", " "), 3);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SplitStringToInts(&values, "0x10,x,-4", ","), 6);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 16, 0, -4}));
}

TEST(EngineHelpers, MissingOutputVectorIsReported)
{
    CScopedLogCapture capture;
    // A null output vector makes both splitters log a warning and return 0.
    EXPECT_EQ(SplitString(nullptr, "a b", " "), 0);
    EXPECT_EQ(SplitStringToInts(nullptr, "1 2", " "), 0);
    ASSERT_EQ(capture.Entries().size(), 2u);
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.level, LOG_WARNING);
        // rfind from position 0 can only match at the start, so this checks that the text begins
        // with the assert message.
        EXPECT_EQ(entry.text.rfind("Assert failed: 'parsed != NULL'", 0), 0u) << entry.text;
    }
}

TEST(EngineHelpers, FormatStringHasNoLengthLimitAndNests)
{
    // "old" must be replaced by the result, not appended to.
    std::string text = "old";
    FormatString(text, "cursor_%d", 3);
    EXPECT_EQ(text, "cursor_3");
    // A null format leaves the text empty.
    FormatString(text, nullptr);
    EXPECT_EQ(text, "");

    // Far beyond any fixed buffer: kept whole.
    const std::string long_name(100000, 'n');
    // 100000 bytes of argument check that the output grows to fit, with nothing cut off.
    FormatString(text, "INSERT INTO players VALUES('%s', %d)", long_name.c_str(), 7);
    EXPECT_EQ(text, "INSERT INTO players VALUES('" + long_name + "', 7)");

    // A result used as an argument of the next call.
    std::string inner;
    FormatString(inner, "ID_MISSION_%d", 12);
    FormatString(text, "[%s|%s]", inner.c_str(), inner.c_str());
    EXPECT_EQ(text, "[ID_MISSION_12|ID_MISSION_12]");
}

TEST(EngineHelpers, RandomIntDrawsFromTheProgramGenerator)
{
    CScopedLogCapture capture;
    // Each RandomInt(min, max) result is min + draw % (max - min), as the trailing numbers trace:
    // 41 % 100 = 41 for the first call.
    platform::CrtSrand(1); // 41, 18467, 6334, 26500, 19169, ...
    EXPECT_EQ(RandomInt(0, 100), 41);
    EXPECT_EQ(RandomInt(10, 20), 17);   // 10 + 18467 % 10
    EXPECT_EQ(RandomInt(-5, 5), -1);    // -5 + 6334 % 10
    // 26500 % 1 is 0, so a range holding one value gives min.
    EXPECT_EQ(RandomInt(0, 1), 0);
    EXPECT_TRUE(RandomBool());          // 19169 % 101 = 80 > 50
    // Equal bounds give that bound, and the check below shows they log no warning.
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(capture.Entries().size(), 0u);

    platform::CrtSrand(7);
    // With seed 7, 1000 draws stay in [-3, 4), so the upper bound is exclusive.
    for (int i = 0; i < 1000; ++i) {
        const int value = RandomInt(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        // The widest range, whose width does not fit an int, must still stay below its upper bound
        // and log nothing.
        const int wide = RandomInt(-2147483647 - 1, 2147483647);
        ASSERT_LT(wide, 2147483647);
    }
    EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST(EngineHelpers, RandomIntWithReversedBoundsReportsAndStaysBetweenThem)
{
    CScopedLogCapture capture;
    platform::CrtSrand(3);
    for (int i = 0; i < 200; ++i) {
        // Reversed bounds still give a value in [4, 10), and each of the 200 calls logs its own
        // warning.
        const int value = RandomInt(10, 4);
        ASSERT_GE(value, 4);
        ASSERT_LT(value, 10);
    }
    ASSERT_EQ(capture.Entries().size(), 200u);
    EXPECT_EQ(capture.Entries()[0].level, LOG_WARNING);
    EXPECT_EQ(capture.Entries()[0].text.rfind("Assert failed: 'max_val > min_val'", 0), 0u)
        << capture.Entries()[0].text;
}

TEST(EngineHelpers, StopwatchFreezesAdvancesAndResumes)
{
    // The stopwatch reads the manual clock while scope lives, so every time below is exact. The
    // clock is advanced 5 s first so that absolute time and app time differ.
    platform::CManualClock clock;
    platform::CScopedClock scope(clock);
    clock.AdvanceMs(5000);

    EXPECT_EQ(TimerControl(TIMER_RESET), 0.0f);
    clock.AdvanceMs(1500);
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETAPPTIME), 1.5f);
    // Absolute time ignores the reset: 5 + 1.5 = 6.5.
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETABSOLUTETIME), 6.5f);
    // Elapsed time is measured from the previous elapsed query or the reset: 1.5 s here, then only
    // the next 0.25 s.
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETELAPSEDTIME), 1.5f);
    clock.AdvanceMs(250);
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETELAPSEDTIME), 0.25f);

    TimerControl(TIMER_STOP);
    clock.AdvanceMs(3000);
    // App time stops at 1.5 + 0.25 = 1.75, while absolute time reaches 6.75 + 3 = 9.75.
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETAPPTIME), 1.75f);       // frozen
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETABSOLUTETIME), 9.75f);  // the clock goes on
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETELAPSEDTIME), 0.0f);
    // TIMER_ADVANCE steps the stopped app time by 0.1 s, from 1.75 to 1.85.
    TimerControl(TIMER_ADVANCE);
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETAPPTIME), 1.85f);

    TimerControl(TIMER_START);
    clock.AdvanceMs(1000);
    // After the start, 1.85 + 1 = 2.85, and elapsed time counts only that second, not the stopped
    // time.
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETAPPTIME), 2.85f);
    EXPECT_FLOAT_EQ(TimerControl(TIMER_GETELAPSEDTIME), 1.0f);

    // Commands outside the known set answer -1.
    EXPECT_EQ(TimerControl(7), -1.0f);
    EXPECT_EQ(TimerControl(-1), -1.0f);
}
