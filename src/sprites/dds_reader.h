// Reader of DirectDraw Surface files: turns the bytes of a DDS file into the
// top level of a texture in the drawing layer's byte layout. Pure bytes in,
// bytes out; the texture code creates the device texture from the result.
//
// File layout (little-endian 32-bit numbers, offsets from the file start):
//   0 "DDS "   4 header size   8 flags (0x20000: mip count present)
//  12 height  16 width  20 pitch or linear size  28 mip count
//  80 pixel format flags (0x4: FourCC present)  84 FourCC
//  92/96/100/104 red/green/blue/alpha masks   128 pixel data, top level first
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render_device.h"

namespace dds {

// The formats read are DXT1, DXT3, DXT5, A4R4G4B4 and A8R8G8B8. Uncompressed
// pixels are written out as little-endian words with alpha in the top bits
// (A8R8G8B8: 0xAARRGGBB, A4R4G4B4: 0xARGB), whatever order the file's masks
// give them.

enum class ReadResult {
    Ok,
    NotDds,        // no "DDS " magic: some other image file
    Corrupted,     // too short, too long, bad size field or bad dimensions
    UnknownFormat, // a FourCC or mask combination the game does not use
};

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    platform::PixelFormat format = platform::PixelFormat::A8R8G8B8;
    uint32_t declared_levels = 1; // mip levels the file says it holds
    std::vector<uint8_t> pixels;  // the top level only
};

// Largest width or height accepted; anything above is treated as corrupted.
inline constexpr uint32_t kMaxSide = 8192;
inline constexpr size_t kHeaderBytes = 128;

// Reads the file; on anything but Ok the image is left untouched.
ReadResult ReadDDS(std::span<const uint8_t> bytes, Image& image);

// The log line for a refusal ("" for Ok and NotDds, which log nothing).
const char* ResultText(ReadResult result);

} // namespace dds
