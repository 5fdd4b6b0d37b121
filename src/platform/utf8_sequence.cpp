// Whole UTF-8 sequences; see utf8_sequence.h.
#include "platform/utf8_sequence.h"

#include <cstdint>

namespace platform {

Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t at)
{
    if (at >= text.size())
        return {};
    const auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return {}; // a continuation byte, or a lead no shortest form has
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return {};
    for (size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length};
}

bool IsUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = ReadUtf8Sequence(text, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

size_t Utf8CutLength(std::string_view text, size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text.size();
    // A sequence that runs through the cut starts at most three bytes before
    // it, at the last byte that is no continuation byte; any byte before
    // that ends a sequence or stands alone.
    size_t lead = max_bytes;
    while (lead > 0 && max_bytes - lead < 3 && (uint8_t(text[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead + ReadUtf8Sequence(text, lead).length > max_bytes)
        return lead;
    return max_bytes;
}

} // namespace platform
