// Level decoding to B, G, R, A bytes; see pixel_codec.h.
//
// DXT block layouts (all little-endian):
//  - colour block, 8 bytes: two R5G6B5 end colours c0 and c1, then 16 two-bit
//    indices, pixel 0 in the lowest bits, rows top to bottom. Index 0 is c0, 1
//    is c1, 2 and 3 the colours a third and two thirds of the way from c0 to
//    c1. In DXT1 a block whose c0 <= c1 has instead 2 = the midpoint and
//    3 = transparent black.
//  - DXT3 puts 8 bytes of explicit 4-bit alphas (pixel 0 in the low nibble)
//    before the colour block.
//  - DXT5 puts two alpha end values a0, a1 and 16 three-bit indices before it:
//    with a0 > a1, indices 2..7 interpolate in sevenths; otherwise 2..5
//    interpolate in fifths, 6 is 0 and 7 is 255.
#include "platform/pixel_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

struct Bgra {
    uint8_t b = 0, g = 0, r = 0, a = 255;
};

uint32_t ReadLittle(const uint8_t* p, uint32_t bytes)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= uint32_t(p[i]) << (8 * i);
    return value;
}

Bgra From565(uint16_t v)
{
    return {ExpandBits(v & 0x1F, 5), ExpandBits((v >> 5) & 0x3F, 6), ExpandBits(v >> 11, 5), 255};
}

Bgra Mix(const Bgra& a, const Bgra& b, int weight_a, int weight_b)
{
    const int sum = weight_a + weight_b;
    return {uint8_t((a.b * weight_a + b.b * weight_b) / sum), uint8_t((a.g * weight_a + b.g * weight_b) / sum),
            uint8_t((a.r * weight_a + b.r * weight_b) / sum), 255};
}

void DecodeColorBlock(const uint8_t* block, bool dxt1, std::array<Bgra, 16>& out)
{
    const uint16_t c0 = uint16_t(ReadLittle(block, 2));
    const uint16_t c1 = uint16_t(ReadLittle(block + 2, 2));
    std::array<Bgra, 4> palette{From565(c0), From565(c1)};
    if (!dxt1 || c0 > c1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = {0, 0, 0, 0};
    }
    const uint32_t indices = ReadLittle(block + 4, 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* block, std::array<Bgra, 16>& out)
{
    for (int i = 0; i < 16; ++i) {
        const uint8_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0x0F;
        out[i].a = uint8_t(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, std::array<Bgra, 16>& out)
{
    const int a0 = block[0], a1 = block[1];
    std::array<uint8_t, 8> alphas{uint8_t(a0), uint8_t(a1)};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            alphas[i] = uint8_t(((8 - i) * a0 + (i - 1) * a1) / 7);
    } else {
        for (int i = 2; i < 6; ++i)
            alphas[i] = uint8_t(((6 - i) * a0 + (i - 1) * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i].a = alphas[(bits >> (3 * i)) & 7];
}

void DecodeBlocks(PixelFormat format, uint32_t width, uint32_t height, const uint8_t* bytes, uint8_t* bgra)
{
    const uint32_t block_bytes = format == PixelFormat::DXT1 ? 8 : 16;
    const uint32_t blocks_wide = (width + 3) / 4, blocks_high = (height + 3) / 4;
    std::array<Bgra, 16> texels;
    for (uint32_t by = 0; by < blocks_high; ++by)
        for (uint32_t bx = 0; bx < blocks_wide; ++bx) {
            const uint8_t* block = bytes + (size_t(by) * blocks_wide + bx) * block_bytes;
            if (format == PixelFormat::DXT1) {
                DecodeColorBlock(block, true, texels);
            } else {
                DecodeColorBlock(block + 8, false, texels);
                if (format == PixelFormat::DXT3)
                    DecodeExplicitAlpha(block, texels);
                else
                    DecodeInterpolatedAlpha(block, texels);
            }
            // Blocks hang over the edge of levels that are not multiples of 4.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    const Bgra& t = texels[y * 4 + x];
                    uint8_t* p = bgra + ((size_t(by) * 4 + y) * width + bx * 4 + x) * 4;
                    p[0] = t.b, p[1] = t.g, p[2] = t.r, p[3] = t.a;
                }
        }
}

// One uncompressed pixel of `format` (value read little-endian).
Bgra DecodePixel(PixelFormat format, uint32_t v)
{
    switch (format) {
    case PixelFormat::R8G8B8:
    case PixelFormat::X8R8G8B8: return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 255};
    case PixelFormat::A8R8G8B8: return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    case PixelFormat::R5G6B5: return From565(uint16_t(v));
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: {
        Bgra p{ExpandBits(v & 0x1F, 5), ExpandBits((v >> 5) & 0x1F, 5), ExpandBits((v >> 10) & 0x1F, 5), 255};
        if (format == PixelFormat::A1R5G5B5 && !(v & 0x8000))
            p.a = 0;
        return p;
    }
    case PixelFormat::A4R4G4B4:
        return {ExpandBits(v & 0xF, 4), ExpandBits((v >> 4) & 0xF, 4), ExpandBits((v >> 8) & 0xF, 4), ExpandBits((v >> 12) & 0xF, 4)};
    default: return {};
    }
}

} // namespace

uint8_t ExpandBits(uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return uint8_t(value >> (bits - 8));
    const uint32_t top = (1u << bits) - 1;
    return uint8_t((value * 255 + top / 2) / top);
}

std::vector<uint8_t> DecodeLevelToBgra(PixelFormat format, uint32_t width, uint32_t height,
                                       std::span<const uint8_t> bytes)
{
    if (format == PixelFormat::Unknown || bytes.size() < LevelSize(format, width, height))
        return {};
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    if (IsBlockCompressed(format)) {
        DecodeBlocks(format, width, height, bytes.data(), bgra.data());
        return bgra;
    }
    if (format == PixelFormat::A8R8G8B8) {
        std::memcpy(bgra.data(), bytes.data(), bgra.size());
        return bgra;
    }
    const uint32_t size = BytesPerPixel(format);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const Bgra p = DecodePixel(format, ReadLittle(bytes.data() + i * size, size));
        bgra[i * 4] = p.b, bgra[i * 4 + 1] = p.g, bgra[i * 4 + 2] = p.r, bgra[i * 4 + 3] = p.a;
    }
    return bgra;
}

std::vector<uint8_t> HalveBgra(std::span<const uint8_t> bgra, uint32_t width, uint32_t height)
{
    const uint32_t half_w = width > 1 ? width / 2 : 1, half_h = height > 1 ? height / 2 : 1;
    std::vector<uint8_t> half(size_t(half_w) * half_h * 4);
    for (uint32_t y = 0; y < half_h; ++y)
        for (uint32_t x = 0; x < half_w; ++x) {
            const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint32_t y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](uint32_t px, uint32_t py) { return bgra[(size_t(py) * width + px) * 4 + c]; };
                half[(size_t(y) * half_w + x) * 4 + c] =
                    uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        }
    return half;
}

} // namespace platform
