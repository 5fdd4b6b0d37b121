// Player name check.
#include "app/player_name.h"

#include <iterator>

#include "engine/unicode_string.h"

bool IsAcceptablePlayerName(const std::string& name, std::size_t max_letters)
{
    std::u32string letters;
    Utf8ToUtf32(name.begin(), name.end(), std::back_inserter(letters), U'\0');
    // The decoder is lenient: a text is valid UTF-8 when it encodes back to itself.
    std::string again;
    Utf32ToUtf8(letters.begin(), letters.end(), std::back_inserter(again), uint8_t(0));
    if (again != name || letters.empty() || letters.size() > max_letters)
        return false;
    for (const char32_t c : letters) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return false;
    }
    return true;
}
