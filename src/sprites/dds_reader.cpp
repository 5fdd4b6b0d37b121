// DDS reader: every size is computed from the format and the dimensions and
// checked against the file before a byte of pixel data is touched.
#include "sprites/dds_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace dds {
namespace {

using platform::PixelFormat;
using platform::LevelSize;

// Bit in the header flags word; without it the mip count field is ignored and ReadDDS assumes one
// level.
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelFlagFourCC = 0x4;

// Little-endian read with no bounds check: offset + 3 must be inside the span. ReadDDS checks that
// the file is longer than the 128-byte header before it reads any field.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// Packs four characters the way ReadU32 reads them, so FourCC('D','X','T','1') equals the word
// stored at offset 84 of a DXT1 file.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

struct Header {
    uint32_t flags;
    uint32_t height;
    uint32_t width;
    uint32_t size_field;
    uint32_t mip_count;
    uint32_t pixel_flags;
    uint32_t fourcc;
    std::array<uint32_t, 4> masks; // red, green, blue, alpha
};

// The last field read ends at byte 108, which is inside the header that ReadDDS has already
// required.
Header ParseHeader(std::span<const uint8_t> bytes)
{
    return Header{ReadU32(bytes, 8),
                  ReadU32(bytes, 12),
                  ReadU32(bytes, 16),
                  ReadU32(bytes, 20),
                  ReadU32(bytes, 28),
                  ReadU32(bytes, 80),
                  ReadU32(bytes, 84),
                  {ReadU32(bytes, 92), ReadU32(bytes, 96), ReadU32(bytes, 100), ReadU32(bytes, 104)}};
}

// A channel mask as a shift and a bit count; only contiguous masks qualify.
struct Channel {
    uint32_t shift = 0;
    uint32_t bits = 0;
};

// A zero mask gives an absent channel (shift 0, bits 0). For 0x00FF0000 the shift is 16 and bits
// is 8, and 0xFF0000 >> 16 = 0xFF = (1 << 8) - 1, so the mask qualifies; 0x00FF00FF has 16 bits
// but shifts to 0xFF00FF, not 0xFFFF, so it is refused.
std::optional<Channel> MaskChannel(uint32_t mask)
{
    if (mask == 0) {
        return Channel{};
    }
    const uint32_t shift = uint32_t(std::countr_zero(mask));
    const uint32_t bits = uint32_t(std::popcount(mask));
    // A full 32-bit mask is handled apart because 1u << 32 is undefined.
    if ((mask >> shift) != (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1)) {
        return std::nullopt;
    }
    return Channel{shift, bits};
}

// Uncompressed formats are told apart by the bit count of each mask. The masks
// must also be contiguous, disjoint and fit the pixel, so that every channel
// can be read from its own position.
std::optional<PixelFormat> UncompressedFormat(const Header& header, std::array<Channel, 4>& channels)
{
    uint32_t bits = 0;
    uint32_t seen = 0;
    for (size_t i = 0; i < 4; ++i) {
        const auto channel = MaskChannel(header.masks[i]);
        // A mask that overlaps an earlier one is refused, so no two channels share a bit.
        if (!channel || (header.masks[i] & seen) != 0) {
            return std::nullopt;
        }
        seen |= header.masks[i];
        channels[i] = *channel;
        // All four masks must have the same bit count. A zero alpha mask counts 0 bits, so a file
        // whose masks give no alpha fails here.
        if (i > 0 && channel->bits != bits) {
            return std::nullopt;
        }
        bits = channel->bits;
    }
    if (bits == 8) {
        return PixelFormat::A8R8G8B8;
    }
    // The 4-bit channels must lie in the low 16 bits so that a pixel fits two bytes. Four disjoint
    // contiguous 8-bit masks fill all 32 bits, so that case needs no test.
    if (bits == 4 && seen <= 0xFFFF) {
        return PixelFormat::A4R4G4B4;
    }
    return std::nullopt;
}

std::optional<PixelFormat> GetDDSFormat(const Header& header, std::array<Channel, 4>& channels)
{
    // Without the FourCC flag the masks decide the format; with it the masks are ignored and the
    // channels stay zeroed.
    if ((header.pixel_flags & kPixelFlagFourCC) == 0) {
        return UncompressedFormat(header, channels);
    }
    switch (header.fourcc) {
    case FourCC('D', 'X', 'T', '1'):
        return PixelFormat::DXT1;
    case FourCC('D', 'X', 'T', '3'):
        return PixelFormat::DXT3;
    case FourCC('D', 'X', 'T', '5'):
        return PixelFormat::DXT5;
    default:
        return std::nullopt;
    }
}

// Levels down to 1x1 along the longer side: 256 gives 9 (256, 128, ... 1), and 300 also gives 9.
uint32_t MaxLevels(uint32_t width, uint32_t height)
{
    return uint32_t(std::bit_width(std::max(width, height)));
}

// Each side is halved per level but kept at least 1, so a 3-level chain of a 4x1 image counts 4x1,
// 2x1 and 1x1; LevelSize decides any block rounding.
size_t ChainSize(PixelFormat format, uint32_t width, uint32_t height, uint32_t levels)
{
    size_t total = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        total += LevelSize(format, std::max(1u, width >> level), std::max(1u, height >> level));
    }
    return total;
}

// The size field is only a cross-check: writers put either the whole level or,
// for uncompressed files, one row's pitch there, or leave it 0.
bool SizeFieldAgrees(const Header& header, PixelFormat format, size_t level_size)
{
    if (header.size_field == 0 || header.size_field == level_size) {
        return true;
    }
    // For a 256-wide A8R8G8B8 file a value of 1024 passes as a row pitch; a compressed file must
    // give 0 or the exact top-level size.
    const size_t row_pitch = size_t(header.width) * platform::BytesPerPixel(format);
    return !platform::IsBlockCompressed(format) && header.size_field == row_pitch;
}

uint32_t Extract(uint32_t pixel, Channel channel)
{
    // A zero-bit channel gives 0. Only 4- and 8-bit formats reach this, so the shift stays below
    // 32.
    return channel.bits == 0 ? 0 : (pixel >> channel.shift) & ((1u << channel.bits) - 1);
}

// Rewrites uncompressed pixels with their channels in the layout the drawing
// layer expects; a file already in that layout is copied as it stands.
void ConvertPixels(std::span<const uint8_t> source, PixelFormat format, const std::array<Channel, 4>& channels,
                   std::vector<uint8_t>& out)
{
    // The bit width of one output channel: 8 for A8R8G8B8, 4 for A4R4G4B4.
    const uint32_t step = format == PixelFormat::A8R8G8B8 ? 8 : 4;
    // Output positions in the order red, green, blue, alpha; for 8 bits these are 16, 8, 0 and 24,
    // which is 0xAARRGGBB.
    const std::array<Channel, 4> canonical{{{2 * step, step}, {step, step}, {0, step}, {3 * step, step}}};
    const bool same = std::equal(channels.begin(), channels.end(), canonical.begin(), [](Channel a, Channel b) {
        return a.shift == b.shift && a.bits == b.bits;
    });
    // The copy sets the output size; the loop then overwrites each whole pixel while reading from
    // source.
    out.assign(source.begin(), source.end());
    if (same) {
        return;
    }
    const size_t size = platform::BytesPerPixel(format);
    // Example with red mask 0xFF and alpha mask 0xFF000000: the bytes 11 22 33 44 read as
    // 0x44332211, the value is 0x44112233, and it is written back as 33 22 11 44.
    for (size_t offset = 0; offset + size <= out.size(); offset += size) {
        uint32_t pixel = 0;
        for (size_t i = 0; i < size; ++i) {
            pixel |= uint32_t(source[offset + i]) << (8 * i);
        }
        const uint32_t value = Extract(pixel, channels[3]) << (3 * step) | Extract(pixel, channels[0]) << (2 * step) |
                               Extract(pixel, channels[1]) << step | Extract(pixel, channels[2]);
        for (size_t i = 0; i < size; ++i) {
            out[offset + i] = uint8_t(value >> (8 * i));
        }
    }
}

} // namespace

ReadResult ReadDDS(std::span<const uint8_t> bytes, Image& image)
{
    // The magic is checked first, so a file of another kind gives NotDds, which logs nothing.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "DDS ", 4) != 0) {
        return ReadResult::NotDds;
    }
    // The file must be longer than the header. This covers every offset ParseHeader reads and
    // leaves at least one data byte.
    if (bytes.size() <= kHeaderBytes) {
        return ReadResult::Corrupted;
    }
    const Header header = ParseHeader(bytes);
    std::array<Channel, 4> channels{};
    const auto format = GetDDSFormat(header, channels);
    if (!format) {
        return ReadResult::UnknownFormat;
    }
    // Zero sides and sides above kMaxSide are refused before any size is computed from them.
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide) {
        return ReadResult::Corrupted;
    }
    const size_t level_size = LevelSize(*format, header.width, header.height);
    if (!SizeFieldAgrees(header, *format, level_size)) {
        return ReadResult::Corrupted;
    }
    // A set mip-count flag with a count of 0 is read as one level.
    const uint32_t levels = (header.flags & kFlagMipCount) ? std::max(1u, header.mip_count) : 1;
    // A file may not declare more levels than there are halvings down to 1x1; a 256x64 file may
    // declare at most 9.
    if (levels > MaxLevels(header.width, header.height)) {
        return ReadResult::Corrupted;
    }
    const size_t data_size = bytes.size() - kHeaderBytes;
    // The data must hold at least the top level and no more than the declared chain. With one
    // level, ChainSize equals level_size, so the data must match the top level exactly.
    if (data_size < level_size || data_size > ChainSize(*format, header.width, header.height, levels)) {
        return ReadResult::Corrupted;
    }

    // Only the top level is kept; the lower levels are counted in the size check but never read.
    const auto top = bytes.subspan(kHeaderBytes, level_size);
    if (platform::IsBlockCompressed(*format)) {
        image.pixels.assign(top.begin(), top.end());
    } else {
        ConvertPixels(top, *format, channels, image.pixels);
    }
    image.width = header.width;
    image.height = header.height;
    image.format = *format;
    image.declared_levels = levels;
    return ReadResult::Ok;
}

const char* ResultText(ReadResult result)
{
    switch (result) {
    case ReadResult::Corrupted:
        return "Error: corrupted dds file!";
    case ReadResult::UnknownFormat:
        return "Error: Unknown dds format!";
    case ReadResult::Ok:
    case ReadResult::NotDds:
        break;
    }
    return "";
}

} // namespace dds
