// The letters and digits of typed text; see letter_or_digit.h.
#include "engine/letter_or_digit.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// In ascending order, inclusive; the gaps are the signs among the letters.
constexpr CodeRange kLettersAndDigits[] = {
    {U'0', U'9'},
    {U'A', U'Z'},
    {U'a', U'z'},
    {0x00C0, 0x00D6}, // Latin-1 letters; × at 0x00D7 and ÷ at 0x00F7 are signs
    {0x00D8, 0x00F6},
    {0x00F8, 0x024F}, // Latin Extended-A and -B
    {0x0386, 0x0386}, // Greek; the tonos and ano teleia (0x0384, 0x0387) are signs
    {0x0388, 0x03F5},
    {0x03F7, 0x03FF},
    {0x0400, 0x0481}, // Cyrillic; the thousands sign and combining marks follow
    {0x048A, 0x052F}, // Cyrillic and its supplement
    {0x0531, 0x0556}, // Armenian capitals
    {0x0561, 0x0587}, // Armenian small letters
    {0x05D0, 0x05EA}, // Hebrew
    {0x0620, 0x064A}, // Arabic
    {0x1E00, 0x1EFF}, // Latin Extended Additional (Vietnamese and others)
    {0x3041, 0x3096}, // Hiragana
    {0x30A1, 0x30FA}, // Katakana
    {0x4E00, 0x9FFF}, // CJK ideographs
    {0xAC00, 0xD7A3}, // Hangul syllables
};

} // namespace

bool IsLetterOrDigit(char32_t code)
{
    // The first range that ends at or after the code holds it if any does.
    const auto range = std::lower_bound(std::begin(kLettersAndDigits), std::end(kLettersAndDigits), code,
                                        [](const CodeRange& r, char32_t c) { return r.last < c; });
    return range != std::end(kLettersAndDigits) && range->first <= code;
}
