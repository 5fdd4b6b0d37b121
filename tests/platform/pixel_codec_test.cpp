// Decoding of texture levels to B, G, R, A bytes: DXT blocks built by hand and
// the 16-bit formats, checked against values worked out from their layouts.
#include "platform/pixel_codec.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Pixel = std::array<uint8_t, 4>; // B, G, R, A

// Pixel (x, y) starts at byte (y * width + x) * 4 of the tightly packed rows. The size_t cast
// comes before the multiply, so large levels do not wrap in 32 bits. With width 4, pixel (2, 0) is
// bytes 8 to 11.
Pixel At(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t x, uint32_t y)
{
    const size_t i = (size_t(y) * width + x) * 4;
    return {bgra[i], bgra[i + 1], bgra[i + 2], bgra[i + 3]};
}

// A colour block with pure red and pure blue ends; row 0 uses indices 0,1,2,3.
std::vector<uint8_t> ColorBlock(uint16_t c0, uint16_t c1)
{
    // The two end colours are written low byte first. 0xE4 is 11 10 01 00 in binary, read from the
    // low bits as indices 0, 1, 2, 3. The three zero bytes give rows 1 to 3 index 0.
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0, 0, 0};
}

// In the 5:6:5 layout, 0xF800 sets all five red bits and 0x001F sets all five blue bits, so each
// end decodes to 255 in one channel and 0 in the others.
constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;

} // namespace

TEST(PixelCodec, DxtColourBlocksInterpolateTheirEnds)
{
    struct Case {
        const char* what;
        PixelFormat format;
        std::vector<uint8_t> block;
        Pixel expected[4];
    };
    // Each byte holds two 4-bit alphas, low nibble first: 0x10 gives 0 then 1, and 0x32 gives 2
    // then 3.
    std::vector<uint8_t> dxt3 = {0x10, 0x32, 0, 0, 0, 0, 0, 0}; // alphas 0, 1, 2, 3 (x17)
    // The ends are swapped, so index 0 is blue, index 1 is red, and index 2 is two thirds blue: (2
    // * 255) / 3 = 170 in B.
    for (uint8_t b : ColorBlock(kBlue565, kRed565))             // c0 <= c1 keeps four colours here
        dxt3.push_back(b);
    // The alpha ends are 255 then 0. The next six bytes are 3-bit indices read from the low bits,
    // so 0x0D10 splits into 0, 2, 4, 6. With the first end above the second, index 2 is (6 * 255)
    // / 7 = 218, index 4 is 145 and index 6 is 72, each truncated.
    std::vector<uint8_t> dxt5 = {255, 0, 0x10, 0x0D, 0, 0, 0, 0}; // alpha indices 0, 2, 4, 6 in row 0
    for (uint8_t b : ColorBlock(kRed565, kBlue565))
        dxt5.push_back(b);

    // In four-colour DXT1, index 2 is two thirds of the first end: 170 red and 85 blue. In
    // three-colour mode, index 2 is 255 / 2 = 127 in both channels, and index 3 is zero in every
    // byte, alpha included.
    const Case cases[] = {
        {"DXT1 four colours", PixelFormat::DXT1, ColorBlock(kRed565, kBlue565),
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}}},
        {"DXT1 three colours and transparent", PixelFormat::DXT1, ColorBlock(kBlue565, kRed565),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {"DXT3 explicit alpha", PixelFormat::DXT3, dxt3,
         {{255, 0, 0, 0}, {0, 0, 255, 17}, {170, 0, 85, 34}, {85, 0, 170, 51}}},
        {"DXT5 interpolated alpha", PixelFormat::DXT5, dxt5,
         {{0, 0, 255, 255}, {255, 0, 0, 218}, {85, 0, 170, 145}, {170, 0, 85, 72}}},
    };
    for (const Case& c : cases) {
        const auto bgra = DecodeLevelToBgra(c.format, 4, 4, c.block);
        ASSERT_EQ(bgra.size(), 64u) << c.what;
        // Only row 0 is checked, since only its indices differ.
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(At(bgra, 4, x, 0), c.expected[x]) << c.what << " pixel " << x;
    }
}

TEST(PixelCodec, LevelsSmallerThanABlockTakeItsTopLeftCorner)
{
    // A 2x1 level still reads a whole 8-byte block and keeps its first two texels; pixel 1 has
    // index 1, the blue end.
    const auto bgra = DecodeLevelToBgra(PixelFormat::DXT1, 2, 1, ColorBlock(kRed565, kBlue565));
    ASSERT_EQ(bgra.size(), 8u);
    EXPECT_EQ(At(bgra, 2, 1, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(DecodeLevelToBgra(PixelFormat::DXT5, 4, 4, ColorBlock(kRed565, kBlue565)).empty())
        << "a DXT5 block needs 16 bytes";
}

TEST(PixelCodec, SixteenBitFormatsScaleEachChannelToFullRange)
{
    struct Case {
        PixelFormat format;
        uint16_t value;
        Pixel expected;
    };
    // 4-bit channels scale by 17, so the red nibble 8 of 0xF80F becomes 136. The all-set 6-bit
    // green of 0x07E0 and 5-bit red of 0x7C00 reach 255. A1R5G5B5 takes alpha 0 from the clear top
    // bit, while X1R5G5B5 gives 255 whatever that bit holds.
    const Case cases[] = {
        {PixelFormat::A4R4G4B4, 0xF80F, {255, 0, 136, 255}},
        {PixelFormat::A4R4G4B4, 0x0FFF, {255, 255, 255, 0}},
        {PixelFormat::R5G6B5, 0x07E0, {0, 255, 0, 255}},
        {PixelFormat::A1R5G5B5, 0x7C00, {0, 0, 255, 0}},
        {PixelFormat::X1R5G5B5, 0x7C00, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // The value is laid out low byte first.
        const uint8_t bytes[2] = {uint8_t(c.value), uint8_t(c.value >> 8)};
        const auto bgra = DecodeLevelToBgra(c.format, 1, 1, bytes);
        ASSERT_EQ(bgra.size(), 4u);
        EXPECT_EQ(At(bgra, 1, 0, 0), c.expected) << PixelFormatName(c.format) << " " << std::hex << c.value;
    }
}

TEST(PixelCodec, HalvingAveragesSquaresAndKeepsThinSides)
{
    // 2x2 of one channel: 0, 100, 200, 255 -> (555 + 2) / 4 = 139.
    const std::vector<uint8_t> square = {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 255, 0, 0, 0};
    // Only the first byte of each pixel is non-zero. Adding 2 before dividing by 4 rounds 138.75
    // to 139.
    EXPECT_EQ(HalveBgra(square, 2, 2), (std::vector<uint8_t>{139, 0, 0, 0}));
    // A 2x1 strip halves to 1x1 along x only.
    const std::vector<uint8_t> strip = {10, 0, 0, 0, 20, 0, 0, 0};
    // Width 2 halves to 1 while height 1 stays 1, so the two first bytes, 10 and 20, average to
    // 15.
    EXPECT_EQ(HalveBgra(strip, 2, 1), (std::vector<uint8_t>{15, 0, 0, 0}));
}
