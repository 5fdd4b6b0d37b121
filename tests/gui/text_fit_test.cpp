// Fitting a text without spaces (a folder's path) into a few lines of a
// panel: where the lines break, what is left out of the middle when they are
// too few, and the letters that are whole code points. The measure here is
// 10 pixels a letter, so widths read as letters.
#include "gui/text_fit.h"

#include <iterator>

#include <gtest/gtest.h>

#include "engine/unicode_string.h"

namespace {

int TenPixelsALetter(const std::string& line)
{
    std::u32string codes;
    Utf8ToUtf32(line.begin(), line.end(), std::back_inserter(codes), U'?');
    return int(codes.size()) * 10;
}

} // namespace

TEST(TextFit, LinesBreakAfterASlashWhenOneIsNearElseWhereTheyAreFullAndLongTextsLoseTheirMiddle)
{
    struct Case {
        const char* what;
        std::string text;
        int width;
        int lines;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a text that fits", "/home/pilot/", 120, 1, {"/home/pilot/"}},
        {"breaks after the slashes", "/home/pilot/saves/", 100, 3, {"/home/", "pilot/", "saves/"}},
        {"a slash early in the line is passed over", "/ab/cdefghijklm", 100, 2, {"/ab/cdefgh", "ijklm"}},
        {"no slash", "abcdefghijklmnop", 50, 4, {"abcde", "fghij", "klmno", "p"}},
        {"too long: the middle left out, the head keeps the odd letter", "abcdefghijklmnopqrstuvwxyz", 50, 2,
         {"abcde", "\u2026wxyz"}},
        {"too long for one line", "/home/pilot/.local/share/", 100, 1, {"/home\u2026are/"}},
        {"letters of several bytes are never split", "\u00e9\u00e9\u00e9\u00e9\u00e9", 30, 2,
         {"\u00e9\u00e9\u00e9", "\u00e9\u00e9"}},
        {"bytes that are no UTF-8 are read as the fonts read them", "ab\x80" "c\xff", 100, 1, {"ab\u0080c"}},
        {"bars and percents are letters", "a|b%sc", 100, 1, {"a|b%sc"}},
        {"an empty text", "", 100, 2, {}},
        {"not even the ellipsis fits", "abc", 5, 2, {}},
        {"no line to fill", "abc", 100, 0, {}},
        {"no width", "abc", 0, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitTextInLines(c.text, c.width, c.lines, "\u2026", TenPixelsALetter), c.expected);
    }
}

// A real path with a measure whose letters differ in width: whatever the
// box, no line is wider than it, there are no more lines than it holds, and
// the lines hold the path's head and tail with at most one ellipsis between.
TEST(TextFit, NoLineIsWiderThanTheBoxAndBothEndsOfThePathStay)
{
    const std::string path = "/home/p\u00eflot with a long name/.local/share/Kestrune/Vantrel 3/\u65e5\u672c/";
    const TextMeasure measure = [](const std::string& line) {
        int width = 0;
        for (const char c : line)
            width += c == '/' ? 4 : (c & 0x80) ? 7 : 9;
        return width;
    };
    for (const int width : {40, 90, 200, 512}) {
        for (const int lines : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(width) + " pixels, " + std::to_string(lines) + " lines");
            const std::vector<std::string> fitted = FitTextInLines(path, width, lines, "\u2026", measure);
            ASSERT_FALSE(fitted.empty());
            EXPECT_LE(int(fitted.size()), lines);
            std::string joined;
            for (const std::string& line : fitted) {
                EXPECT_LE(measure(line), width) << line;
                joined += line;
            }
            const size_t mark = joined.find("\u2026");
            if (mark == std::string::npos) {
                EXPECT_EQ(joined, path);
                continue;
            }
            EXPECT_EQ(joined.find("\u2026", mark + 1), std::string::npos);
            EXPECT_EQ(path.rfind(joined.substr(0, mark), 0), 0u) << "the head";
            EXPECT_TRUE(path.ends_with(joined.substr(mark + 3))) << "the tail";
            EXPECT_GE(mark, 1u);
        }
    }
}

// A name in the one line its label has: whole when it fits, else as much of
// its head as fits and the ellipsis (or, for a name being typed, the
// ellipsis and its end), cut between letters.
TEST(TextFit, ANameTooWideForItsRoomIsCutBetweenLettersAtTheEllipsis)
{
    struct Case {
        const char* what;
        std::string name;
        int width;
        std::string ellipsis;
        std::string expected;
        KeptEnd kept = KeptEnd::Head;
    };
    const Case cases[] = {
        {"a name that fits", "Tamsin", 100, "\u2026", "Tamsin"},
        {"a name being typed keeps its end", "Wwwwwwwwwwwwwwwww_", 100, "\u2026", "\u2026wwwwwwww_", KeptEnd::Tail},
        {"its end whole when it fits", "Tamsin_", 100, "\u2026", "Tamsin_", KeptEnd::Tail},
        {"a name exactly as wide as the room", "Tamsin", 60, "\u2026", "Tamsin"},
        {"a typed name's end: Cyrillic letters whole", "\u0416\u0428\u0429\u042e\u0416\u0428", 40, "\u2026",
         "\u2026\u042e\u0416\u0428", KeptEnd::Tail},
        {"one letter too many", "Tamsins", 60, "\u2026", "Tamsi\u2026"},
        {"wide letters at the entry's limit", "Wwwwwwwwwwwwwwwww", 100, "\u2026", "Wwwwwwww\u2026"},
        {"Cyrillic letters are never split", "\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e", 50, "\u2026",
         "\u0416\u0428\u0429\u042e\u2026"},
        {"a font without the ellipsis: three dots", "Tamsins", 60, "...", "Tam..."},
        {"only the ellipsis fits", "Tamsin", 15, "\u2026", "\u2026"},
        {"not even the ellipsis fits", "Tamsin", 5, "\u2026", ""},
        {"an empty name", "", 50, "\u2026", ""},
    };
    // The wide "W" of the sans fonts is twice a narrow letter.
    const TextMeasure measure = [](const std::string& text) {
        int width = TenPixelsALetter(text);
        for (const char c : text)
            width += c == 'W' ? 10 : 0;
        return width;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fitted = FitTextInWidth(c.name, c.width, c.ellipsis, measure, c.kept);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(measure(fitted), c.width);
    }
}
