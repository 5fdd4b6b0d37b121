// Texture creation from image files in memory; see texture_loader.h.
//
// DDS header fields read (little-endian 32-bit words, offsets from the start of
// the file): 0 magic "DDS ", 8 flags (0x8: the pitch field holds the row
// pitch), 12 height, 16 width, 20 pitch, 80 pixel-format flags (0x1 alpha
// mask valid, 0x4 FourCC, 0x40 RGB, 0x20000 luminance), 84 FourCC, 88 bits
// per pixel, 92/96/100/104 red/green/blue/alpha masks. Pixels start at 128.
#include "platform/texture_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include <stb_image.h>

#include "platform/memory_resources.h"
#include "platform/pixel_codec.h"

namespace platform {

namespace {

constexpr size_t kDdsHeaderBytes = 128;

// A decoder's result: an empty bgra means failure and error says why; otherwise width*height*4
// bytes of blue, green, red and alpha per pixel.
struct DecodedImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
    std::string error;
};

uint32_t Word(std::span<const uint8_t> file, size_t offset)
{
    uint32_t value;
    // memcpy lets the word sit at any offset without alignment; the caller keeps offset + 4 within
    // the file.
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, matching the header's little-endian words.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

bool IsDds(std::span<const uint8_t> file)
{
    return file.size() >= 4 && std::memcmp(file.data(), "DDS ", 4) == 0;
}

// One channel of a pixel by its mask, scaled to 0..255; `missing` when the mask is empty.
uint8_t Channel(uint32_t pixel, uint32_t mask, uint8_t missing)
{
    if (mask == 0)
        return missing;
    // The masked bits are shifted down to bit 0 and widened by their count: mask 0xF800 on pixel
    // 0xF800 gives 31 in 5 bits, which ExpandBits scales to 0..255.
    return ExpandBits((pixel & mask) >> std::countr_zero(mask), std::popcount(mask));
}

DecodedImage DecodeMaskedDds(std::span<const uint8_t> file, uint32_t width, uint32_t height)
{
    DecodedImage image;
    const uint32_t flags = Word(file, 8), pf_flags = Word(file, 80), bits = Word(file, 88);
    const uint32_t red = Word(file, 92), green = Word(file, 96), blue = Word(file, 100);
    // The alpha mask is used when the alpha flag marks it valid or when the format is not RGB
    // (luminance or alpha-only files); an RGB file without the flag is opaque.
    const uint32_t alpha = (pf_flags & 0x1) || !(pf_flags & 0x40) ? Word(file, 104) : 0;
    // Luminance files keep their grey under the red mask; it is copied to all three colours below.
    const bool luminance = (pf_flags & 0x20000) != 0;
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || (red | green | blue | alpha) == 0) {
        image.error = "unsupported DDS pixel format";
        return image;
    }
    const size_t bytes_per_pixel = bits / 8;
    const size_t packed = width * bytes_per_pixel;
    // The header's pitch is used only when flagged and at least one packed row long; otherwise
    // rows are taken as tightly packed.
    const size_t pitch = (flags & 0x8) && Word(file, 20) >= packed ? Word(file, 20) : packed;
    // The last row needs only its packed bytes: 10 pixels of 24 bits with pitch 32 over 4 rows
    // need 32*3+30 = 126 bytes after the header. The subtraction cannot wrap, DecodeDds having
    // checked the header's length.
    if (file.size() - kDdsHeaderBytes < pitch * (height - 1) + packed) {
        image.error = "DDS file shorter than its pixels";
        return image;
    }
    image.width = width;
    image.height = height;
    image.bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            // Only bytes_per_pixel bytes are copied; the rest of pixel stays zero.
            std::memcpy(&pixel, file.data() + kDdsHeaderBytes + y * pitch + x * bytes_per_pixel, bytes_per_pixel);
            uint8_t* out = &image.bgra[(size_t(y) * width + x) * 4];
            const uint8_t r = Channel(pixel, red, 0);
            out[0] = luminance ? r : Channel(pixel, blue, 0);
            out[1] = luminance ? r : Channel(pixel, green, 0);
            out[2] = r;
            // A missing colour mask reads as 0, a missing alpha mask as 255, fully opaque.
            out[3] = Channel(pixel, alpha, 255);
        }
    return image;
}

DecodedImage DecodeDds(std::span<const uint8_t> file)
{
    DecodedImage image;
    // Checked before any Word read; every offset read lies within the header.
    if (file.size() < kDdsHeaderBytes) {
        image.error = "DDS file shorter than its header";
        return image;
    }
    const uint32_t height = Word(file, 12), width = Word(file, 16);
    // Sides are checked before anything is allocated from them: 16384 by 16384 passes the side
    // limit but not the 4096*4096 pixel limit.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        uint64_t(width) * height > kMaxImagePixels) {
        image.error = "DDS image size out of range";
        return image;
    }
    // Without the FourCC flag the pixels are uncompressed and described by their masks.
    if (!(Word(file, 80) & 0x4))
        return DecodeMaskedDds(file, width, height);

    PixelFormat format = PixelFormat::Unknown;
    switch (Word(file, 84)) {
    case FourCC('D', 'X', 'T', '1'): format = PixelFormat::DXT1; break;
    case FourCC('D', 'X', 'T', '3'): format = PixelFormat::DXT3; break;
    case FourCC('D', 'X', 'T', '5'): format = PixelFormat::DXT5; break;
    default: image.error = "unsupported DDS compression"; return image;
    }
    // Only the top level is checked and decoded; smaller levels in the file are not read, the
    // chain being made again by halving.
    if (file.size() - kDdsHeaderBytes < LevelSize(format, width, height)) {
        image.error = "DDS file shorter than its pixels";
        return image;
    }
    image.width = width;
    image.height = height;
    image.bgra = DecodeLevelToBgra(format, width, height, file.subspan(kDdsHeaderBytes));
    return image;
}

// Uncompressed TGA files have no end marker and the image library fills a cut
// file with black; their length is checked here instead. Byte 0 holds the
// length of the id field, 1 the colour-map type, 2 the image type (1 mapped,
// 2 true colour, 3 grey), 5-6 the map length, 7 the map entry bits, 12-15 the
// size and 16 the pixel bits.
bool IsCutUncompressedTga(std::span<const uint8_t> file, int width, int height)
{
    // A header cut short reads as zeros, as the image library reads it.
    std::array<uint8_t, 18> header{};
    std::copy_n(file.begin(), std::min(file.size(), header.size()), header.begin());
    // Only the uncompressed types 1 to 3 are checked; run-length types are left to the image
    // library.
    if (header[2] < 1 || header[2] > 3)
        return false;
    // A header whose size differs from what the library reported is not judged here.
    if (header[12] + (header[13] << 8) != width || header[14] + (header[15] << 8) != height)
        return false;
    // Map entries times bytes per entry, bits rounded up: 256 entries of 24 bits take 768 bytes.
    const size_t map_bytes = header[1] ? size_t(header[5] + (header[6] << 8)) * ((header[7] + 7) / 8) : 0;
    const size_t pixel_bytes = size_t(width) * height * ((header[16] + 7) / 8);
    // The expected length is the 18-byte header, the id field, the map and the pixels: a 100x50
    // image of 32 bits needs 18 + id + map + 20000 bytes.
    return file.size() < header.size() + header[0] + map_bytes + pixel_bytes;
}

DecodedImage DecodeWithStb(std::span<const uint8_t> file)
{
    DecodedImage image;
    // The image library takes the length as an int.
    if (file.size() > size_t(INT_MAX)) {
        image.error = "image file too large";
        return image;
    }
    int width = 0, height = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = int(file.size());
    // Reads only the header, so the size limits are checked before the library allocates for the
    // pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        image.error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        return image;
    }
    if (width <= 0 || height <= 0 || uint32_t(width) > kMaxImageSide || uint32_t(height) > kMaxImageSide ||
        uint64_t(width) * uint64_t(height) > kMaxImagePixels) {
        image.error = "image size out of range";
        return image;
    }
    if (IsCutUncompressedTga(file, width, height)) {
        image.error = "TGA file shorter than its pixels";
        return image;
    }
    // Asks for four channels, so every image comes back as R, G, B, A bytes whatever its own
    // channel count.
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!rgba) {
        image.error = stbi_failure_reason() ? stbi_failure_reason() : "image could not be decoded";
        return image;
    }
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    // Copied out so the library's buffer is freed at once; the swap then turns RGBA into BGRA.
    image.bgra.assign(rgba, rgba + size_t(width) * height * 4);
    stbi_image_free(rgba);
    for (size_t i = 0; i < image.bgra.size(); i += 4)
        std::swap(image.bgra[i], image.bgra[i + 2]);
    return image;
}

// B, G, R, A bytes read as one little-endian word are the ARGB value.
void ApplyColorKey(std::vector<uint8_t>& bgra, uint32_t color_key)
{
    for (size_t i = 0; i < bgra.size(); i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, &bgra[i], 4);
        // The match is exact, alpha included: key 0xFFFF00FF hits only opaque magenta, stored as
        // bytes FF 00 FF FF.
        if (pixel == color_key)
            std::memset(&bgra[i], 0, 4);
    }
}

RenderCode Fail(RenderCode code, std::string text, std::string* error)
{
    if (error)
        *error = std::move(text);
    return code;
}

} // namespace

RenderCode CreateTextureFromFileInMemory(IRenderDevice& device, std::span<const uint8_t> file, uint32_t mip_levels,
                                         uint32_t color_key, TexturePtr* texture, ImageInfo* info, std::string* error)
{
    if (!texture)
        return Fail(RenderCode::InvalidCall, "no texture to fill", error);
    // Emptied first, so every failure below leaves it empty.
    texture->reset();
    if (file.empty())
        return Fail(RenderCode::InvalidData, "empty image file", error);

    DecodedImage image = IsDds(file) ? DecodeDds(file) : DecodeWithStb(file);
    // An empty pixel buffer is how a decoder reports failure; its error text is passed on.
    if (image.bgra.empty())
        return Fail(RenderCode::InvalidData, image.error, error);
    if (color_key != 0)
        ApplyColorKey(image.bgra, color_key);

    const uint32_t full_chain = FullChainLevels(image.width, image.height);
    // 0, or any count above the full chain, takes the full chain down to 1x1.
    const uint32_t levels = mip_levels == 0 || mip_levels > full_chain ? full_chain : mip_levels;
    TexturePtr made;
    // A8R8G8B8 keeps the decoded blue, green, red, alpha byte order in memory.
    const RenderCode code = device.CreateTexture(image.width, image.height, levels, PixelFormat::A8R8G8B8, &made);
    if (!Succeeded(code))
        return Fail(code, "the device could not make the texture", error);

    // The pixels are moved out; image.width and image.height still hold the top level's size for
    // info.
    std::vector<uint8_t> level_pixels = std::move(image.bgra);
    uint32_t width = image.width, height = image.height;
    for (uint32_t level = 0; level < levels; ++level) {
        LockedRect locked;
        // On a failed lock made is dropped, so texture stays empty.
        if (!Succeeded(made->LockRect(level, &locked, nullptr, 0)))
            return Fail(RenderCode::Failed, "texture level could not be locked", error);
        std::memcpy(locked.bits, level_pixels.data(), level_pixels.size());
        made->UnlockRect(level);
        if (level + 1 < levels) {
            // Halved only when another level follows; sides stop at 1, so 5x3 goes to 2x1 and then
            // 1x1.
            level_pixels = HalveBgra(level_pixels, width, height);
            width = std::max<uint32_t>(1, width / 2);
            height = std::max<uint32_t>(1, height / 2);
        }
    }
    // info gets the top level's size and the texture's format.
    if (info)
        *info = {image.width, image.height, PixelFormat::A8R8G8B8};
    *texture = std::move(made);
    return RenderCode::Ok;
}

} // namespace platform
