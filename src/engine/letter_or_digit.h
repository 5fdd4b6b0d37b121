// Which characters are letters or digits, for text a player types (a name):
// decided by a fixed table of the alphabets, never by the process's locale,
// which the program keeps at "C" on purpose. The table holds the Latin,
// Greek, Cyrillic, Armenian, Hebrew and Arabic letters, kana, the common CJK
// ideographs and the Hangul syllables; the digits are 0 to 9. Punctuation,
// blanks, symbols (№, ©, ×) and combining marks are none of them, and
// neither are the ordinal indicators ª and º, the micro sign µ and the
// superscript digits: they stand in abbreviations and units, not in names,
// and the ordinals show as raised small letters beside a name's own.
#pragma once

bool IsLetterOrDigit(char32_t code);
