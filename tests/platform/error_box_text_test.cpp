// The error box's text: lines that keep the box on a small screen (long
// paths broken after a separator, characters never split), and the message
// between the program and the box's process, read with every malformed
// input refused.
#include "platform/error_box_text.h"

#include <string>

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(ErrorBoxText, LinesBreakAtBlanksThenAfterPathSeparatorsThenWhereFull)
{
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
        {"four-byte characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, 5,
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80"},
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
    const std::string folder = "/home/player/" + std::string(150, 'x') + "/data";
    const std::string text = "Error: failed to parse xml file: 'Settings/Mouse.xml' (line 1, column 2) in " + folder +
                             "\nTo start afresh, move the file aside.";
    const std::string lines = platform::WrapBoxText(text, platform::kBoxColumns, platform::kBoxRows);
    size_t at = 0, rows = 0;
    std::string joined;
    for (;;) {
        const size_t end = std::min(lines.find('\n', at), lines.size());
        EXPECT_LE(end - at, platform::kBoxColumns) << lines.substr(at, end - at);
        joined += lines.substr(at, end - at);
        ++rows;
        if (end == lines.size())
            break;
        at = end + 1;
    }
    EXPECT_EQ(rows, 4u) << lines;
    EXPECT_NE(joined.find("/home/player/"), std::string::npos) << "the folder breaks after its separator";
    EXPECT_NE(lines.find("\nTo start afresh"), std::string::npos) << "the way on starts its own line";
}

TEST(ErrorBoxText, MessagesReadBackOrAreRefusedWithTheReason)
{
    const std::string longest = "Error\0"s + std::string(platform::kMaxBoxMessageBytes - 6, 't');
    const struct {
        const char* name;
        std::string input;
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
            EXPECT_NE(message.error.find(c.error), std::string::npos) << message.error;
        }
        EXPECT_EQ(message.caption, c.caption);
        EXPECT_EQ(message.text, c.text);
    }
}

TEST(ErrorBoxText, WhatTheProgramSendsIsAlwaysReadBack)
{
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
        EXPECT_LE(sent.size(), platform::kMaxBoxMessageBytes);
        const platform::BoxMessage message = platform::DecodeBoxMessage(sent);
        EXPECT_EQ(message.error, "");
        EXPECT_EQ(message.caption, c.read_caption);
        EXPECT_EQ(message.text, c.read_text);
    }
}
