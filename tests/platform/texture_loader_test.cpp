// Textures made from image files in memory: TGA through the image library, DDS
// by our own reader, the colour key, the level chain, and malformed files.
#include "platform/texture_loader.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/recording_device.h"

using namespace platform;

namespace {

using Pixel = std::array<uint8_t, 4>; // B, G, R, A

// Builds an 18-byte TGA header followed by two rows of three-byte BGR pixels. top_down changes
// only the descriptor byte and the order the rows are stored in, so both files describe the same
// image and must decode alike.
std::vector<uint8_t> Tga2x2(bool top_down)
{
    // 24-bit uncompressed; pixels black, red / white, (B 10, G 20, R 30) from the top.
    std::vector<uint8_t> file(18, 0);
    file[2] = 2;
    // Width and height are 16-bit little-endian fields at offsets 12 and 14. Only their low bytes
    // are set, which gives 2 for each.
    file[12] = 2;
    file[14] = 2;
    file[16] = 24;
    // Bit 5 of the descriptor marks rows stored from the top. When it is clear, the first stored
    // row is the bottom one.
    file[17] = top_down ? 0x20 : 0x00;
    const std::vector<uint8_t> top = {0, 0, 0, 0, 0, 255};
    const std::vector<uint8_t> bottom = {255, 255, 255, 10, 20, 30};
    // A bottom-up file stores the bottom row first, so the loader must flip it for texel (0, 0) to
    // come out black in both cases.
    for (const auto* row : top_down ? std::array{&top, &bottom} : std::array{&bottom, &top})
        file.insert(file.end(), row->begin(), row->end());
    return file;
}

// Writes the 4-byte magic and a 124-byte header, 128 bytes in all. Only the size, dimensions,
// pixel-format size, flags, four-character code, bit count and the red, green, blue and alpha
// masks are set. The pixels follow directly, so each file holds one level.
std::vector<uint8_t> Dds(uint32_t width, uint32_t height, uint32_t pf_flags, const char* fourcc, uint32_t bits,
                         std::array<uint32_t, 4> masks, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> file(128, 0);
    const auto put = [&](size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); };
    std::memcpy(file.data(), "DDS ", 4);
    put(4, 124);
    put(12, height);
    put(16, width);
    put(76, 32);
    put(80, pf_flags);
    if (fourcc)
        std::memcpy(&file[84], fourcc, 4);
    put(88, bits);
    for (size_t i = 0; i < 4; ++i)
        put(92 + 4 * i, masks[i]);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

struct Loaded {
    RenderCode code;
    TexturePtr texture;
    ImageInfo info;
    std::string error;
};

Loaded Load(IRenderDevice& device, const std::vector<uint8_t>& file, uint32_t levels, uint32_t key)
{
    Loaded loaded;
    loaded.code = CreateTextureFromFileInMemory(device, file, levels, key, &loaded.texture, &loaded.info, &loaded.error);
    return loaded;
}

// Reads four bytes at y * pitch + x * 4, which assumes a 4-byte texel. Rows are stepped by the
// locked pitch, not by width * 4, and the bytes are copied out before the unlock.
Pixel TexelOf(IRenderTexture& texture, uint32_t level, uint32_t x, uint32_t y)
{
    LockedRect locked;
    EXPECT_TRUE(Succeeded(texture.LockRect(level, &locked, nullptr, kLockReadOnly)));
    const uint8_t* p = locked.bits + y * locked.pitch + x * 4;
    Pixel pixel{p[0], p[1], p[2], p[3]};
    texture.UnlockRect(level);
    return pixel;
}

} // namespace

TEST(TextureLoader, TgaRowsLandTopDownWithTheColourKeyApplied)
{
    CRecordingDevice device({});
    for (const bool top_down : {true, false}) {
        // 0xFF000000 matches opaque black, which comes out as all-zero transparent black. The
        // other texels keep alpha 255.
        const Loaded keyed = Load(device, Tga2x2(top_down), 1, 0xFF000000);
        ASSERT_TRUE(Succeeded(keyed.code)) << keyed.error;
        EXPECT_EQ(keyed.info.width, 2u);
        EXPECT_EQ(keyed.info.height, 2u);
        EXPECT_EQ(keyed.texture->GetLevelCount(), 1u);
        EXPECT_EQ(TexelOf(*keyed.texture, 0, 0, 0), (Pixel{0, 0, 0, 0})) << "opaque black keyed out";
        EXPECT_EQ(TexelOf(*keyed.texture, 0, 1, 0), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(TexelOf(*keyed.texture, 0, 1, 1), (Pixel{10, 20, 30, 255}));
    }
    // No texel of this fully opaque image equals 0, so black keeps alpha 255.
    const Loaded unkeyed = Load(device, Tga2x2(true), 1, 0);
    EXPECT_EQ(TexelOf(*unkeyed.texture, 0, 0, 0), (Pixel{0, 0, 0, 255}));
}

TEST(TextureLoader, LevelZeroAsksForTheWholeChainOfAveragedLevels)
{
    CRecordingDevice device({});
    const Loaded loaded = Load(device, Tga2x2(true), 0, 0xFF000000);
    ASSERT_TRUE(Succeeded(loaded.code)) << loaded.error;
    // A 2x2 base halves once to 1x1, so the chain is two levels. Alpha averages too: (0 + 255 +
    // 255 + 255 + 2) / 4 = 191.
    ASSERT_EQ(loaded.texture->GetLevelCount(), 2u);
    // (0 + 0 + 255 + 10 + 2) / 4 and so on, the keyed pixel counting as transparent black.
    EXPECT_EQ(TexelOf(*loaded.texture, 1, 0, 0), (Pixel{66, 69, 135, 191}));
}

TEST(TextureLoader, DdsPixelsAreReadByTheirMasksOrBlocks)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Pixel expected;
    };
    const std::vector<uint8_t> dxt1_red = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    // Flags 0x41 mean RGB with alpha, 0x40 RGB alone, 0x20000 luminance and 0x4 a four-character
    // code. Channels are taken by mask and widened to 8 bits. In A4R4G4B4 the bytes read as
    // 0xF80F: red 0x8 becomes 136, blue and alpha 0xF become 255. The DXT1 file is a single 8-byte
    // block for all 4x4 texels.
    const Case cases[] = {
        {"A8R8G8B8", Dds(1, 1, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 4}), {1, 2, 3, 4}},
        {"X8R8G8B8 ignores the spare byte", Dds(1, 1, 0x40, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 99}),
         {1, 2, 3, 255}},
        {"A4R4G4B4", Dds(1, 1, 0x41, nullptr, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x0F, 0xF8}), {255, 0, 136, 255}},
        {"R8G8B8", Dds(1, 1, 0x40, nullptr, 24, {0xFF0000, 0xFF00, 0xFF, 0}, {7, 8, 9}), {7, 8, 9, 255}},
        {"luminance", Dds(1, 1, 0x20000, nullptr, 8, {0xFF, 0, 0, 0}, {77}), {77, 77, 77, 255}},
        {"DXT1", Dds(4, 4, 0x4, "DXT1", 0, {}, dxt1_red), {0, 0, 255, 255}},
    };
    CRecordingDevice device({});
    for (const Case& c : cases) {
        // Key 0, so the expected texels come from decoding alone.
        const Loaded loaded = Load(device, c.file, 1, 0);
        ASSERT_TRUE(Succeeded(loaded.code)) << c.what << ": " << loaded.error;
        EXPECT_EQ(TexelOf(*loaded.texture, 0, 0, 0), c.expected) << c.what;
    }
}

TEST(TextureLoader, MalformedFilesAreRefusedWithAReason)
{
    // The PNG signature and the start of a first chunk, so the file is recognised but cut short.
    std::vector<uint8_t> png_signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H'};
    std::vector<uint8_t> short_tga = Tga2x2(true);
    // 18 header bytes and only 2 of the 12 pixel bytes.
    short_tga.resize(20);
    // A header one byte short (no descriptor), promising a 4x4 image.
    const std::vector<uint8_t> cut_header = {0, 0, 2, 0, 0, 0, 0, 0, 0xD6, 0x5B, 0, 0, 4, 0, 4, 0, 0x20};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // At 32 bits a 4x4 image needs 64 pixel bytes against the 3 given. An 8x8 DXT5 image is four
    // 16-byte blocks, 64 bytes, against 63.
    const Case cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}},
        {"DDS header cut short", std::vector<uint8_t>{'D', 'D', 'S', ' ', 0, 0, 0}},
        {"DDS of width 0", Dds(0, 4, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {})},
        {"DDS wider than any texture", Dds(100000, 1, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {})},
        {"DDS with another compression", Dds(4, 4, 0x4, "DXT2", 0, {}, std::vector<uint8_t>(16, 0))},
        {"DDS with 12 bits a pixel", Dds(1, 1, 0x40, nullptr, 12, {0xF00, 0xF0, 0xF, 0}, {0, 0})},
        {"DDS without masks", Dds(1, 1, 0x40, nullptr, 32, {0, 0, 0, 0}, {0, 0, 0, 0})},
        {"DDS shorter than its pixels", Dds(4, 4, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3})},
        {"DXT5 shorter than its blocks", Dds(8, 8, 0x4, "DXT5", 0, {}, std::vector<uint8_t>(63, 0))},
        {"PNG cut after its signature", png_signature},
        {"TGA cut inside its pixels", short_tga},
        {"TGA cut inside its header", cut_header},
        {"DDS of more pixels than allowed", Dds(8192, 8192, 0x41, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {})},
    };
    CRecordingDevice device({});
    for (const Case& c : cases) {
        const Loaded loaded = Load(device, c.file, 1, 0xFF000000);
        EXPECT_EQ(loaded.code, RenderCode::InvalidData) << c.what;
        EXPECT_EQ(loaded.texture, nullptr) << c.what;
        EXPECT_FALSE(loaded.error.empty()) << c.what;
    }
}

TEST(TextureLoader, DeviceFailureIsPassedOn)
{
    CRecordingDevice device({});
    // The device's own creation fails, so the code checked comes from the device, not from parsing
    // this valid TGA.
    device.FailCreation(true);
    const Loaded loaded = Load(device, Tga2x2(true), 1, 0);
    EXPECT_EQ(loaded.code, RenderCode::OutOfMemory);
    EXPECT_EQ(loaded.texture, nullptr);
}
