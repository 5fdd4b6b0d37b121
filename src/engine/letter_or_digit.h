// Which characters are letters or digits, for text a player types (a name):
// decided by a fixed table of the alphabets, never by the process's locale,
// which the program keeps at "C" on purpose. The table holds the Latin,
// Greek, Cyrillic, Armenian, Hebrew and Arabic letters, kana, the common CJK
// ideographs and the Hangul syllables; the digits are 0 to 9. Punctuation,
// blanks, symbols (№, ©, ×) and combining marks are none of them.
#pragma once

bool IsLetterOrDigit(char32_t code);
