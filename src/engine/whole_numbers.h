// Whole-number arithmetic for figures a player reads and sums that grow with
// play: shares computed exactly in 64 bits (a quotient of floating-point
// numbers comes out a hair below a whole result, and truncation then loses
// one), and sums held inside their type instead of wrapping around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The value held inside the int range.
constexpr int32_t ClampToInt(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// sum + gain, held inside the int range (a stored total near the maximum
// stays at the maximum).
constexpr int32_t SaturatingAdd(int32_t sum, int64_t gain)
{
    // Any gain past the int range saturates the same way; cutting it first
    // keeps the sum itself inside 64 bits.
    return ClampToInt(int64_t(sum) + std::clamp<int64_t>(gain, -(int64_t(1) << 33), int64_t(1) << 33));
}

// A tick plus a span, held at the last tick a 32-bit counter reaches.
constexpr uint32_t SaturatingTick(uint32_t tick, uint32_t span)
{
    return uint32_t(std::min<uint64_t>(uint64_t(tick) + span, std::numeric_limits<uint32_t>::max()));
}

// part / whole × scale, truncated toward zero, exactly: 29 of 50 in percent
// is 58. 0 when whole is 0. The caller keeps part × scale inside 64 bits
// (a difference of ints times a percentage or a 32-bit span does).
constexpr int64_t WholeShare(int64_t part, int64_t whole, int64_t scale)
{
    return whole == 0 ? 0 : part * scale / whole;
}
