// The recorded input of a demonstration level (the DemoInfo file): the ship
// target of every tick and the ticks at which the guns fired.
//
// Layout, little-endian, no header, no padding; counts and ticks are
// unsigned 32-bit, coordinates 32-bit IEEE floats:
//   u32 N, N x (f32 x, f32 y)   ship target of ticks 0 .. N-1, screen pixels
//   u32 M, M x u32              ticks at which the primary gun fired
//   u32 K, K x u32              ticks at which the secondary gun fired
// Ticks are stored in the order they occurred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_math.h"

struct DemoInfo {
    // More positions than this is not a recording (over an hour of play).
    static constexpr uint32_t kMaxPositions = 1u << 20;

    std::vector<CVector> positions;
    std::vector<uint32_t> primary_ticks;
    std::vector<uint32_t> secondary_ticks;

    // Decodes a whole file. False with the reason in `error` when a count
    // runs past the end, N is 0 or above the maximum, or a coordinate is not
    // finite; `out` is then left empty. Bytes after the last list are
    // accepted, with a note in `warning`.
    static bool Decode(const uint8_t* data, size_t size, DemoInfo& out, std::string& error, std::string& warning);
    std::vector<uint8_t> Encode() const;
};
