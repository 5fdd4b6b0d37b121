// Texture creation from an image file held in memory: TGA, PNG, BMP, JPEG and
// the other formats stb_image reads, and DDS files (uncompressed pixels
// described by their channel masks, DXT1/3/5), decoded here. The texture is
// made in A8R8G8B8 with the image's own size (no rounding to powers of two)
// and, on request, a chain of smaller levels averaged from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/render_device.h"

namespace platform {

struct ImageInfo {
    uint32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::Unknown; // of the texture made
};

// Largest image side, and largest number of pixels, the loader accepts.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 4096ull * 4096;

// mip_levels: 0 makes the full chain down to 1x1, otherwise that many levels
// (capped at the full chain). color_key: an ARGB value whose pixels become
// transparent black (0x00000000); 0 turns keying off. On failure `texture` is
// left empty, the result says why (InvalidData for an undecodable file) and
// `error`, when given, holds a readable reason.
RenderCode CreateTextureFromFileInMemory(IRenderDevice& device, std::span<const uint8_t> file, uint32_t mip_levels,
                                         uint32_t color_key, TexturePtr* texture, ImageInfo* info,
                                         std::string* error = nullptr);

} // namespace platform
