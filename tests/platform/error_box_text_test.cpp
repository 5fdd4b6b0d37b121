// The error box's text: lines that keep the box on a small screen (long
// paths broken after a separator, characters never split), and the message
// between the program and the box's process, read with every malformed
// input refused.
#include "platform/error_box_text.h"
#include "platform/utf8_sequence.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Splits at each '\n' and keeps empty pieces. "a\n\nb" gives "a", "" and "b", an empty string
// gives one empty line, and a trailing newline gives a trailing empty line.
std::vector<std::string> SplitBoxLines(const std::string& lines)
{
    std::vector<std::string> split;
    for (size_t at = 0;;) {
        // find returns npos on the last piece, and the min turns that into the string's end, which
        // also stops the loop.
        const size_t end = std::min(lines.find('\n', at), lines.size());
        split.push_back(lines.substr(at, end - at));
        if (end == lines.size())
            return split;
        at = end + 1;
    }
}

} // namespace

TEST(ErrorBoxText, LinesBreakAtBlanksThenAfterPathSeparatorsThenWhereFull)
{
    // The cases go from simple to hard: blank runs (tabs and CR too) fold to one space and are
    // trimmed, and a trailing newline is dropped. A path is broken after a separator when the next
    // part would overflow the line. A word with no separator is cut where the line is full. When
    // the rows run out, the last row becomes "...". Widths count UTF-8 characters, and each stray
    // byte counts as one.
    const struct {
        const char* name;
        std::string text;
        size_t columns, rows;
        std::string lines;
    } cases[] = {
        {"short", "short", 10, 5, "short"},
        {"at blanks", "one two three four", 10, 5, "one two\nthree four"},
        {"exactly full", "abcde fghij", 5, 5, "abcde\nfghij"},
        {"blanks collapse", "  a \t  b  \r", 10, 5, "a b"},
        {"own breaks kept", "a\n\nb\n", 10, 5, "a\n\nb"},
        {"path after words", "see /usr/share/games/x", 10, 5, "see /usr/\nshare/\ngames/x"},
        {"backslashes", "Levels\\Episode_0\\Level_0.xml", 12, 5, "Levels\\\nEpisode_0\\\nLevel_0.xml"},
        {"no separator", "abcdefghijklmnop", 5, 5, "abcde\nfghij\nklmno\np"},
        {"no separator after words", "ab cdefghijkl", 5, 5, "ab\ncdefg\nhijkl"},
        {"characters, not bytes", "Жжжжжж", 4, 5, "Жжжж\nжж"},
        {"four-byte characters", "\xD0\x96\xF0\x90\x8C\xB0\xD0\x96", 2, 5, "\xD0\x96\xF0\x90\x8C\xB0\n\xD0\x96"},
        {"a stray byte counts as one", "\xFF\xFF\xFF", 2, 5, "\xFF\xFF\n\xFF"},
        {"rows run out", "a b c d e", 3, 2, "a b\n..."},
        {"rows just enough", "a b c d e", 3, 3, "a b\nc d\ne"},
        {"empty", "", 10, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WrapBoxText(c.text, c.columns, c.rows), c.lines) << c.name;
}

TEST(ErrorBoxText, AFailedStartNamingALongPathFitsTheBox)
{
    // 150 letters of folder name are too long for any line, so the wrap has to break the path
    // after its separators rather than at blanks.
    const std::string folder = "/home/player/" + std::string(150, 'x') + "/data";
    const std::string text = "Error: failed to parse xml file: 'Settings/Mouse.xml' (line 1, column 2) in " + folder +
                             "\nTo start afresh, move the file aside.";
    const std::string lines = platform::WrapBoxText(text, platform::kBoxColumns, platform::kBoxRows);
    std::string joined;
    for (const std::string& line : SplitBoxLines(lines)) {
        // The text is ASCII, so bytes and columns are the same and size() is the width.
        EXPECT_LE(line.size(), platform::kBoxColumns) << line;
        joined += line;
    }
    // The wrapped text fills exactly five lines for this text at the box's own size.
    EXPECT_EQ(SplitBoxLines(lines).size(), 5u) << lines;
    // The lines are joined without their breaks, so this finds the prefix wherever the breaks
    // fell, as long as none of it was lost to the "..." row.
    EXPECT_NE(joined.find("/home/player/"), std::string::npos) << "the folder breaks after its separator";
    // The text's own '\n' survives the wrap, so the advice begins a line of its own.
    EXPECT_NE(lines.find("\nTo start afresh"), std::string::npos) << "the way on starts its own line";
}

TEST(ErrorBoxText, MessagesReadBackOrAreRefusedWithTheReason)
{
    // "Error" plus its NUL takes 6 bytes, so this message is exactly kMaxBoxMessageBytes long. The
    // case after it adds one byte and is refused.
    const std::string longest = "Error\0"s + std::string(platform::kMaxBoxMessageBytes - 6, 't');
    const struct {
        const char* name;
        std::string input;
        // A refused input leaves caption and text empty. The message splits at its first NUL, so
        // the text may be empty but may not hold a second NUL. Both parts must be strict UTF-8:
        // overlong forms, surrogates, values above U+10FFFF and a sequence cut at the end are all
        // refused.
        std::string caption, text, error;
    } cases[] = {
        {"caption and text", "Error\0Error: file 'x' is broken\n"s, "Error", "Error: file 'x' is broken\n", ""},
        {"empty text", "Error\0"s, "Error", "", ""},
        {"Cyrillic and more", "Ошибка\0\xF0\x9F\x98\x80 ж"s, "Ошибка", "\xF0\x9F\x98\x80 ж", ""},
        {"at the bound", longest, "Error", longest.substr(6), ""},
        {"over the bound", longest + "t", "", "", "longer than 16384 bytes"},
        {"no separator", "Error: no caption", "", "", "no NUL between its caption and its text"},
        {"empty", "", "", "", "no NUL between its caption and its text"},
        {"second NUL", "Error\0a\0b"s, "", "", "text holds a NUL"},
        {"stray continuation", "Error\0\x80"s, "", "", "not UTF-8"},
        {"overlong slash", "Error\0\xC0\xAF"s, "", "", "not UTF-8"},
        {"overlong three bytes", "Error\0\xE0\x80\xAF"s, "", "", "not UTF-8"},
        {"surrogate", "Error\0\xED\xA0\x80"s, "", "", "not UTF-8"},
        {"above U+10FFFF", "Error\0\xF4\x90\x80\x80"s, "", "", "not UTF-8"},
        {"cut at the end", "Error\0\xE2\x82"s, "", "", "not UTF-8"},
        {"in the caption", "Err\xFF\0text"s, "", "", "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::BoxMessage message = platform::DecodeBoxMessage(c.input);
        if (c.error.empty()) {
            EXPECT_EQ(message.error, "");
        } else {
            // The reason is matched as a substring, so the decoder may add detail around it.
            EXPECT_NE(message.error.find(c.error), std::string::npos) << message.error;
        }
        EXPECT_EQ(message.caption, c.caption);
        EXPECT_EQ(message.text, c.text);
    }
}

TEST(ErrorBoxText, WhatTheProgramSendsIsAlwaysReadBack)
{
    // Encoding never fails. NULs become spaces, bytes that are not UTF-8 become '?', and the text
    // is cut to keep the message within the bound. In "cut whole", 2 bytes of caption and NUL plus
    // kMax−3 x's leave 1 byte, which is too few for the 2-byte 'Ж', so 'Ж' is dropped whole.
    const struct {
        const char* name;
        std::string caption, text;
        std::string read_caption, read_text;
    } cases[] = {
        {"as it is", "Error", "Error: 'Жук.xml' is broken", "Error", "Error: 'Жук.xml' is broken"},
        {"a file name in another encoding", "Error", "'Caf\xE9.xml'", "Error", "'Caf?.xml'"},
        {"NULs", "Err\0or"s, "a\0b"s, "Err or", "a b"},
        {"cut whole", "E", std::string(platform::kMaxBoxMessageBytes - 3, 'x') + "Ж", "E",
         std::string(platform::kMaxBoxMessageBytes - 3, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sent = platform::EncodeBoxMessage(c.caption, c.text);
        // Each encoded message must decode without error and fit within the bound.
        EXPECT_LE(sent.size(), platform::kMaxBoxMessageBytes);
        const platform::BoxMessage message = platform::DecodeBoxMessage(sent);
        EXPECT_EQ(message.error, "");
        EXPECT_EQ(message.caption, c.read_caption);
        EXPECT_EQ(message.text, c.read_text);
    }
}

TEST(ErrorBoxText, WideLettersTakeTwoColumnsAndAreNeverSplit)
{
    // A wide letter takes two columns. With 6 columns, three ideographs fill a line. With 5, two
    // take 4 columns, and a third would make 6, so one column stays free. With 1 column, a wide
    // letter still gets a line of its own. The ideographic space is a letter, so no break falls at
    // it.
    const struct {
        const char* name;
        std::string text;
        size_t columns;
        std::string lines;
    } cases[] = {
        {"CJK", "日本語のフォルダ", 6, "日本語\nのフォ\nルダ"},
        {"an odd budget leaves a column free", "日本語", 5, "日本\n語"},
        {"fullwidth Latin", "ＡＢＣ", 4, "ＡＢ\nＣ"},
        {"halfwidth katakana are narrow", "ｱｲｳｴｵ", 4, "ｱｲｳｴ\nｵ"},
        {"Hangul", "한국어", 4, "한국\n어"},
        {"emoji", "\xF0\x9F\x98\x80\xF0\x9F\x9A\x80\xE2\x98\x95", 4,
         "\xF0\x9F\x98\x80\xF0\x9F\x9A\x80\n\xE2\x98\x95"},
        {"mixed", "Жж日本", 5, "Жж日\n本"},
        {"a long word after words starts its own line", "ab 日本語", 5, "ab\n日本\n語"},
        {"a line of one column holds one wide letter", "日本", 1, "日\n本"},
        {"paths break after separators", "/home/用户/文件夹/profile.db", 12, "/home/用户/\n文件夹/\nprofile.db"},
        {"ideographic space is a letter, not a blank", "日\xE3\x80\x80本", 4, "日\xE3\x80\x80\n本"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WrapBoxText(c.text, c.columns, 5), c.lines) << c.name;
}

TEST(ErrorBoxText, ColumnsFollowTheEastAsianWidthsOfUnicode)
{
    const struct {
        char32_t code;
        size_t columns;
    } cases[] = {
        {U'a', 1},     {U'Ж', 1},     {0x00E9, 1},   {0x1100, 2},   {0x1160, 1},   {0x2614, 2},
        {0x2616, 1},   {0x3000, 2},   {0x3042, 2},   {0x303F, 1},   {0x4E00, 2},   {0x9FFF, 2},
        {0xAC00, 2},   {0xD7A3, 2},   {0xD7B0, 1},   {0xFF01, 2},   {0xFF61, 1},   {0xFFE0, 2},
        {0xFFE8, 1},   {0x1F300, 2},  {0x1F321, 1},  {0x1F600, 2},  {0x1F680, 2},  {0x1F6F4, 2},
        {0x1F90C, 2},  {0x20000, 2},  {0x2FFFD, 2},  {0x30000, 2},  {0x3FFFE, 1},  {0x10FFFF, 1},
        {0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::BoxColumnsOf(c.code), c.columns) << std::hex << uint32_t(c.code);

    // The C library's widths under its built-in UTF-8 locale (a thread's own,
    // so the process's is never touched) agree: all it knows to be wide is
    // wide here, and what is wide here only it is, or not yet assigned.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    // Some systems lack C.UTF-8, and then there is nothing to compare against.
    if (utf8 == locale_t(0))
        GTEST_SKIP() << "no C.UTF-8 locale";
    // uselocale changes only this thread's locale. It is put back and freed once the sweep ends.
    const locale_t before = uselocale(utf8);
    std::vector<uint32_t> narrower, wider;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogate values are not characters that UTF-8 can carry, so they are left out.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const int width = wcwidth(wchar_t(code));
        const size_t columns = platform::BoxColumnsOf(code);
        // narrower collects what the C library calls wide but BoxColumnsOf does not. The test
        // wants this list empty.
        if (width == 2 && columns != 2)
            narrower.push_back(code);
        // wider collects what BoxColumnsOf calls wide but the C library gives 0 or 1. A width of
        // −1 is not counted, so the wide ranges may cover unassigned codes.
        if (columns == 2 && width != 2 && width != -1)
            wider.push_back(code);
    }
    uselocale(before);
    freelocale(utf8);
    EXPECT_EQ(narrower, std::vector<uint32_t>{});
    // Marks drawn over a wide letter, kept wide with their ranges.
    EXPECT_EQ(wider, (std::vector<uint32_t>{0x16FE4}));
}

TEST(ErrorBoxText, EveryLineOfAFailedStartUnderForeignFoldersFitsTheBox)
{
    // One path is mostly kana and ideographs. The other mixes Cyrillic, ideographs and emoji with
    // blanks, so breaks at blanks and at separators both come into play.
    const std::string cjk = "/home/プレイヤー/ゲームのフォルダ/保存されたデータ/設定ファイルの場所/" + std::string("長い名前のフォルダ/") +
                            "さらに深いフォルダの中/またフォルダ/.local/share/Kestrune/Vantrel 3/profile.db";
    const std::string mixed = "/home/Игрок/игры и 游戏 \xF0\x9F\x8E\xAE/сохранения 保存 \xF0\x9F\x92\xBE\xF0\x9F\x92\xBE/" +
                              std::string("ещё одна папка 另一个文件夹 \xF0\x9F\x93\x81/") +
                              "очень длинное имя папки с буквами 非常长的文件夹名字/profile.db";
    for (const std::string& path : {cjk, mixed}) {
        const std::string text = "Error: the profile database '" + path +
                                 "' is damaged (file is not a database). To start afresh, move it aside.";
        const std::vector<std::string> lines =
            SplitBoxLines(platform::WrapBoxText(text, platform::kBoxColumns, platform::kBoxRows));
        std::string joined;
        for (const std::string& line : lines) {
            // Every letter of these paths that takes three bytes or four
            // (ideographs, kana, Hangul, emoji) is a wide one.
            size_t columns = 0;
            for (size_t i = 0; i < line.size();) {
                const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(line, i);
                // A length of 0 means a multi-byte character was cut by a line break.
                ASSERT_NE(sequence.length, 0u) << "a character split in " << line;
                columns += sequence.length >= 3 ? 2 : 1;
                i += sequence.length;
            }
            EXPECT_LE(columns, platform::kBoxColumns) << line;
            joined += line;
        }
        // Nothing may run past the box's rows.
        EXPECT_LE(lines.size(), platform::kBoxRows);
        std::string all = text, kept = joined;
        // Breaks at blanks drop the blank, so both sides lose their spaces before the compare. Any
        // lost or reordered letter, or a "..." row, then shows as a mismatch.
        std::erase(all, ' ');
        std::erase(kept, ' ');
        EXPECT_EQ(kept, all) << "nothing lost, nothing moved";
    }
}
