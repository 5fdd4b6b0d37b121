// Whole UTF-8 sequences; see utf8_sequence.h.
#include "platform/utf8_sequence.h"

#include <cstdint>

namespace platform {

namespace {

// How far the bytes at `at` go as one sequence: the length its lead byte
// asks for and how many of its bytes, from the lead on, are as that form
// allows (the text's end or a wrong byte stops the count).
struct Utf8Reading {
    char32_t code = 0;
    size_t wanted = 0; // 0 when the byte there leads no sequence
    size_t fitting = 0;
};

Utf8Reading ReadAt(std::string_view text, size_t at)
{
    if (at >= text.size())
        return {};
    const auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, 1};
    Utf8Reading reading;
    uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        reading.wanted = 2;
        reading.code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        reading.wanted = 3;
        reading.code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        reading.wanted = 4;
        reading.code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return {}; // a continuation byte, or a lead no shortest form has
    }
    reading.fitting = 1;
    while (reading.fitting < reading.wanted && at + reading.fitting < text.size()) {
        const uint8_t next = byte(reading.fitting);
        if (next < (reading.fitting == 1 ? low : 0x80) || next > (reading.fitting == 1 ? high : 0xBF))
            break;
        reading.code = (reading.code << 6) | (next & 0x3F);
        ++reading.fitting;
    }
    return reading;
}

} // namespace

Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t at)
{
    const Utf8Reading reading = ReadAt(text, at);
    if (reading.wanted == 0 || reading.fitting < reading.wanted)
        return {};
    return {reading.code, reading.wanted};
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
    const Utf8Reading reading = ReadAt(text, lead);
    if (reading.wanted > 0 && lead + reading.wanted > max_bytes) {
        // Whole, or cut short by the text's end (a text already cut by a
        // bounded buffer): dropped whole either way.
        if (reading.fitting == reading.wanted || lead + reading.fitting == text.size())
            return lead;
    }
    return max_bytes;
}

} // namespace platform
