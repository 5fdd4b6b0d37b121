// The letters and digits of typed text: the alphabets' letters and 0 to 9,
// never the signs, blanks and marks that stand among or beside them.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/letter_or_digit.h"

// Every entry of each list is checked on its own, so one failure does not hide the others.
TEST(LetterOrDigit, AlphabetsAreLettersAndTheSignsBesideThemAreNot)
{
    // Many entries are the first and last letters of a run, such as 0 and 9 or À and Ö around the
    // excluded ×, so a range that is one off fails here.
    const char32_t letters[] = {U'0', U'9', U'A', U'Z', U'a', U'z', U'À', U'Ö', U'Ø', U'ö', U'ø', U'ÿ',
                                U'Ł', U'ɏ', U'Ά', U'Α', U'λ', U'ω', U'Ѐ', U'Ё', U'А', U'я', U'ё', U'ѓ',
                                U'Ҋ', U'ԯ', U'Ա', U'և', U'א', U'ת', U'ا', U'ي', U'ạ', U'ỹ', U'あ', U'ン',
                                U'中', U'龥', U'한', U'ß', U'ẞ', U'ĸ', U'ŉ', U'ſ', U'ž', U'Ґ', U'ґ',
                                U'Ї', U'ї', U'Є', U'Ў', U'џ'};
    // The ASCII entries sit just beside the digit and letter runs, such as / and : around 0 to 9,
    // and the list ends at U+10FFFF, the highest code point.
    const char32_t others[] = {U' ',  U'/',  U':',  U'@',      U'[',      U'`',      U'{',      U'\u007F',
                               U'\u00A0', U'©', U'«', U'µ',   U'×',      U'÷',      U'\u0300', U'΄',
                               U'ª',  U'º',  U'¹',  U'½',      U'\u00AD', U'¿',      U'¤',      U'ˇ',
                               U'·',  U'϶',  U'҂',  U'\u0483', U'–',      U'…',      U'№',      U'€',
                               U'、', U'。', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'};
    // The failure message gives the code point in hex, since many of these characters look alike
    // when printed.
    for (const char32_t c : letters)
        EXPECT_TRUE(IsLetterOrDigit(c)) << "U+" << std::hex << uint32_t(c);
    for (const char32_t c : others)
        EXPECT_FALSE(IsLetterOrDigit(c)) << "U+" << std::hex << uint32_t(c);
}
