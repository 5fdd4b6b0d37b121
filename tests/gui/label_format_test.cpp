// The checked printf of label texts: valid use prints what the C library
// prints, anything else prints the conversion as written and reads nothing,
// and the result never passes 511 bytes or splits a letter.
#include "gui/label_format.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Format(std::string_view format, std::vector<CLabelArg> args = {})
{
    return FormatLabel(format, args).text;
}

} // namespace

TEST(LabelFormat, ValidConversionsPrintAsTheCLibraryDoes)
{
    char expected[256];
    // Each row: the label's result next to snprintf with the same arguments.
    const auto check = [&](const char* format, const std::string& actual, int n) {
        ASSERT_GE(n, 0);
        EXPECT_EQ(actual, std::string(expected)) << format;
    };
    check("%d|%d", Format("%d|%d", {4, -5}), std::snprintf(expected, sizeof expected, "%d|%d", 4, -5));
    check("%05d", Format("%05d", {42}), std::snprintf(expected, sizeof expected, "%05d", 42));
    check("%-6d|", Format("%-6d|", {42}), std::snprintf(expected, sizeof expected, "%-6d|", 42));
    check("%+d %i", Format("%+d %i", {7, 8}), std::snprintf(expected, sizeof expected, "%+d %i", 7, 8));
    check("%u", Format("%u", {-1}), std::snprintf(expected, sizeof expected, "%u", -1));
    check("%x %X %o", Format("%x %X %o", {255, 255u, 8}), std::snprintf(expected, sizeof expected, "%x %X %o", 255, 255u, 8));
    check("%hhd", Format("%hhd", {300}), std::snprintf(expected, sizeof expected, "%hhd", 300));
    check("%lld", Format("%lld", {1LL << 40}), std::snprintf(expected, sizeof expected, "%lld", 1LL << 40));
    check("%d:%02d:%02d", Format("%d:%02d:%02d", {1, 2, 5}), std::snprintf(expected, sizeof expected, "%d:%02d:%02d", 1, 2, 5));
    check("%.1f", Format("%.1f", {59.94}), std::snprintf(expected, sizeof expected, "%.1f", 59.94));
    check("%8.3e", Format("%8.3e", {1234.5f}), std::snprintf(expected, sizeof expected, "%8.3e", 1234.5));
    check("%g%%", Format("%g%%", {0.5}), std::snprintf(expected, sizeof expected, "%g%%", 0.5));
    check("%s!", Format("%s!", {"Pilot"}), std::snprintf(expected, sizeof expected, "%s!", "Pilot"));
    check("[%-8s]", Format("[%-8s]", {std::string("ab")}), std::snprintf(expected, sizeof expected, "[%-8s]", "ab"));
    check("%.2s", Format("%.2s", {"abc"}), std::snprintf(expected, sizeof expected, "%.2s", "abc"));
    check("%*d", Format("%*d", {5, 42}), std::snprintf(expected, sizeof expected, "%*d", 5, 42));
    check("%-*d|", Format("%-*d|", {-5, 42}), std::snprintf(expected, sizeof expected, "%-*d|", -5, 42));
    check("%.*f", Format("%.*f", {2, 3.14159}), std::snprintf(expected, sizeof expected, "%.*f", 2, 3.14159));
    check("%c%c", Format("%c%c", {'o', 'k'}), std::snprintf(expected, sizeof expected, "%c%c", 'o', 'k'));
    check("100%%", Format("100%%"), std::snprintf(expected, sizeof expected, "100%%"));
    check("Привет, %s", Format("Привет, %s", {"Мир"}), std::snprintf(expected, sizeof expected, "Привет, %s", "Мир"));
    // The most negative width left-justifies at the capped width instead of
    // overflowing when it is negated.
    const std::string widest = Format("%*d|", {std::numeric_limits<long long>::min(), 7});
    ASSERT_FALSE(widest.empty());
    EXPECT_EQ(widest.front(), '7');
    EXPECT_LE(widest.size(), 511u);
    // Arguments left over are ignored, as printf ignores them.
    check("%d", Format("%d", {1, 2, "x"}), std::snprintf(expected, sizeof expected, "%d", 1));
}

TEST(LabelFormat, ConversionsWithoutAFittingArgumentPrintAsWrittenAndReadNothing)
{
    struct Case {
        const char* format;
        std::vector<CLabelArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%d|%d", {}, "%d|%d"},
        {"%d and %d", {1}, "1 and %d"},
        {"%s", {42}, "%s"},            // a number where text is wanted
        {"%d", {"text"}, "%d"},        // text where a number is wanted
        {"%f", {3}, "%f"},             // an integer where floating point is wanted
        {"%d %s", {"a", 2}, "%d a"},   // a mismatch takes nothing
        {"%n%d", {1}, "%n1"},          // never writes through an argument
        {"%p", {1}, "%p"},
        {"%*d", {"x", 1}, "%*d"},
        {"end %", {}, "end %"},
        {"%5.2", {1}, "%5.2"},
        {"%y%d", {1}, "%y1"},
    };
    for (const Case& c : cases) {
        const LabelFormatResult result = FormatLabel(c.format, c.args);
        EXPECT_EQ(result.text, c.expected) << c.format;
        EXPECT_FALSE(result.complete) << c.format;
    }
    EXPECT_TRUE(FormatLabel("%d", std::vector<CLabelArg>{1, 2}).complete);
    const char* null_text = nullptr;
    EXPECT_EQ(Format("%s", {null_text}), "(null)");
}

TEST(LabelFormat, ResultIsCutAt511BytesOnALetterBoundary)
{
    EXPECT_EQ(Format(std::string(600, 'A')).size(), kMaxLabelBytes);
    EXPECT_EQ(Format("%s", {std::string(2000, 'x')}).size(), kMaxLabelBytes);

    // 255 two-byte letters are 510 bytes; the 256th would end at 512.
    std::string cyrillic;
    for (int i = 0; i < 300; ++i)
        cyrillic += "Ж";
    const std::string cut = Format("%s", {cyrillic});
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_EQ(cut, cyrillic.substr(0, 510));
    EXPECT_EQ(Format("A%s", {cyrillic}).size(), 511u);

    // A huge width is bounded: no runaway padding and the same first bytes.
    const auto start = std::chrono::steady_clock::now();
    const std::string padded = Format("%2000000000d|%99999999.99999999f", {1, 1.0});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(padded, std::string(kMaxLabelBytes, ' '));
    EXPECT_EQ(Format("%600d", {7}), std::string(kMaxLabelBytes, ' '));
}
