// Names and lines written where a terminal may show them: whatever would act
// on the terminal (a clear, a new title, a line of its own) or is no UTF-8
// comes out as an escape a reader can see, and every letter of every
// alphabet stays as it is.
#include "platform/escaped_text.h"

#include <string>

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(EscapedText, ControlsAndBytesThatAreNoUtf8ShowAsEscapesAndLettersStay)
{
    struct Case {
        const char* what;
        std::string text;
        std::string name;      // EscapedName
        std::string line;      // EscapedText
        std::string lines;     // EscapedText keeping line breaks
    };
    const Case cases[] = {
        {"letters of European alphabets", "Kestrune/Žofie Łęcka/Ærøskøbing/Ψάρι/Щука",
         "Kestrune/Žofie Łęcka/Ærøskøbing/Ψάρι/Щука", "Kestrune/Žofie Łęcka/Ærøskøbing/Ψάρι/Щука",
         "Kestrune/Žofie Łęcka/Ærøskøbing/Ψάρι/Щука"},
        {"a clear and a new title", "a\x1b[2J\x1b]0;owned\a", "a\\x1b[2J\\x1b]0;owned\\a",
         "a\\x1b[2J\\x1b]0;owned\\a", "a\\x1b[2J\\x1b]0;owned\\a"},
        {"a line break forging a line", "x\nError: forged\r\t", "x\\nError: forged\\r\\t",
         "x\\nError: forged\\r\\t", "x\nError: forged\\r\\t"},
        {"NUL, DEL and the other controls", "\0\x01\x7f\x1f\b\v\f"s, "\\x00\\x01\\x7f\\x1f\\b\\v\\f",
         "\\x00\\x01\\x7f\\x1f\\b\\v\\f", "\\x00\\x01\\x7f\\x1f\\b\\v\\f"},
        {"controls of the Latin-1 range", "\xc2\x9b" "2J\xc2\x85", "\\u009b2J\\u0085", "\\u009b2J\\u0085",
         "\\u009b2J\\u0085"},
        {"bytes that are no UTF-8", "\xff\xc3(\xe2\x82\xed\xa0\x80\xf4\x90\x80\x80",
         "\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80",
         "\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80",
         "\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"},
        {"controls of bidirectional text, reversing what follows",
         "a\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xaetxt.exe\xe2\x81\xa6\xe2\x81\xa7"
         "\xe2\x81\xa8\xe2\x81\xa9z",
         "a\\u202a\\u202b\\u202c\\u202d\\u202etxt.exe\\u2066\\u2067\\u2068\\u2069z",
         "a\\u202a\\u202b\\u202c\\u202d\\u202etxt.exe\\u2066\\u2067\\u2068\\u2069z",
         "a\\u202a\\u202b\\u202c\\u202d\\u202etxt.exe\\u2066\\u2067\\u2068\\u2069z"},
        {"the marks around them, kept", "\xe2\x80\x94\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\x94\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x80\x94\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\x94\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"a backslash, escaped in a name only", "C:\\x1b", "C:\\\\x1b", "C:\\x1b", "C:\\x1b"},
        {"nothing", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::EscapedName(c.text), c.name);
        EXPECT_EQ(platform::EscapedText(c.text), c.line);
        EXPECT_EQ(platform::EscapedText(c.text, true), c.lines);
        // A line of names escaped already passes unchanged.
        EXPECT_EQ(platform::EscapedText(c.name), c.name);
    }
}
