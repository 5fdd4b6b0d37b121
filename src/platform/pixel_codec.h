// Turning texture levels of any format of the layer into 8-bit B, G, R, A
// bytes: the form the OpenGL back end uploads and the image loader filters.
// DXT1/3/5 blocks are decoded here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render_device.h"

namespace platform {

// Decodes one level of `width` x `height` pixels stored in `format`'s layout
// (`bytes` must hold LevelSize(format, width, height)). Formats without alpha
// read as opaque. Empty for an unknown format or too few bytes.
std::vector<uint8_t> DecodeLevelToBgra(PixelFormat format, uint32_t width, uint32_t height,
                                       std::span<const uint8_t> bytes);

// Scales a field of `bits` bits to 0..255, rounding to the nearest step
// (fields wider than 8 bits keep their top 8).
uint8_t ExpandBits(uint32_t value, int bits);

// Halves a B, G, R, A image (each side at least 1) by averaging 2x2 squares;
// a side of 1 stays 1.
std::vector<uint8_t> HalveBgra(std::span<const uint8_t> bgra, uint32_t width, uint32_t height);

} // namespace platform
