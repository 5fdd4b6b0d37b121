// The DDS reader accepts the game's five formats, computes every size itself,
// refuses hostile headers and reads channels by their mask positions.
#include "sprites/dds_reader.h"

#include "dds_builder.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelFormat;
using dds::ReadResult;

// The default Spec is 32 bits per pixel, with alpha in the top byte, then red, green and blue.
// Only the size changes.
test_dds::Spec Argb8(uint32_t width, uint32_t height)
{
    test_dds::Spec spec;
    spec.width = width;
    spec.height = height;
    return spec;
}

// 16 bits per pixel, one nibble per channel: alpha in the top nibble, then red, green and blue.
test_dds::Spec Argb4(uint32_t width, uint32_t height)
{
    test_dds::Spec spec;
    spec.width = width;
    spec.height = height;
    spec.bit_count = 16;
    spec.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    return spec;
}

ReadResult Read(const std::vector<uint8_t>& bytes, dds::Image& image)
{
    return dds::ReadDDS(bytes, image);
}

} // namespace

TEST(DdsReader, TopLevelSizeFollowsFormatAndDimensions)
{
    struct Case {
        const char* name;
        test_dds::Spec spec;
        PixelFormat format;
        size_t level_size;
    };
    // level_size worked: DXT1 takes 8 bytes per 4x4 block and DXT3/DXT5 take 16, so 64x64 DXT1 is
    // 16*16*8 = 2048. 5x3 rounds up to 2 by 1 blocks, giving 16. 3x2 A8R8G8B8 is 6 pixels * 4 =
    // 24, and A4R4G4B4 is 6 * 2 = 12.
    const Case cases[] = {
        {"DXT1 64x64", test_dds::Dxt("DXT1", 64, 64), PixelFormat::DXT1, 64 * 64 / 2},
        {"DXT3 64x64", test_dds::Dxt("DXT3", 64, 64), PixelFormat::DXT3, 64 * 64},
        {"DXT5 64x64", test_dds::Dxt("DXT5", 64, 64), PixelFormat::DXT5, 64 * 64},
        // Sizes that are no multiple of 4 still take whole 4x4 blocks.
        {"DXT1 5x3", test_dds::Dxt("DXT1", 5, 3), PixelFormat::DXT1, 2 * 1 * 8},
        {"DXT5 1x1", test_dds::Dxt("DXT5", 1, 1), PixelFormat::DXT5, 16},
        {"A8R8G8B8 3x2", Argb8(3, 2), PixelFormat::A8R8G8B8, 24},
        {"A4R4G4B4 3x2", Argb4(3, 2), PixelFormat::A4R4G4B4, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dds::Image image;
        // One byte short must be refused before the exact size is accepted. The same image is
        // reused, so the accepted read has to fill it from scratch.
        EXPECT_EQ(Read(test_dds::Make(c.spec, c.level_size - 1), image), ReadResult::Corrupted);
        ASSERT_EQ(Read(test_dds::Make(c.spec, c.level_size), image), ReadResult::Ok);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, c.spec.height);
        // pixels holds exactly one level's bytes.
        EXPECT_EQ(image.pixels.size(), c.level_size);
        // With the default flags and mip_count 0, the reader reports a single level.
        EXPECT_EQ(image.declared_levels, 1u);
    }
}

TEST(DdsReader, RefusesHostileAndForeignFiles)
{
    // Starts each case from a readable 64x64 DXT5 spec and applies one change. Clearing fourcc
    // switches to the 32-bit mask layout, which needs 64*64*4 bytes.
    auto with = [](auto change) {
        test_dds::Spec spec = test_dds::Dxt("DXT5", 64, 64);
        change(spec);
        return spec;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ReadResult result;
    };
    // Without the "DDS " magic, or under four bytes, a file is NotDds; with the magic but a short
    // header it is Corrupted. A 64x64 DXT5 level is 16*16 blocks * 16 = 4096 bytes, so 4097 is one
    // stray byte and 0 is none. The size 64x64 halves through 7 sizes down to 1x1, so 8 levels
    // cannot fit. An alpha mask of 0xF0000 lies outside a 16-bit pixel.
    const Case cases[] = {
        {"empty", {}, ReadResult::NotDds},
        {"three bytes", {'D', 'D', 'S'}, ReadResult::NotDds},
        {"a TGA header", std::vector<uint8_t>(200, 0), ReadResult::NotDds},
        {"magic only", {'D', 'D', 'S', ' '}, ReadResult::Corrupted},
        {"header without data", test_dds::Make(test_dds::Dxt("DXT5", 64, 64), 0), ReadResult::Corrupted},
        {"DXT2", test_dds::Make(test_dds::Dxt("DXT2", 64, 64), 4096), ReadResult::UnknownFormat},
        {"no alpha mask",
         test_dds::Make(with([](auto& s) { s.fourcc.clear(), s.masks[3] = 0; }), 64 * 64 * 4),
         ReadResult::UnknownFormat},
        {"eight bits split over a gap",
         test_dds::Make(with([](auto& s) { s.fourcc.clear(), s.masks[0] = 0x0F0F0000; }), 64 * 64 * 4),
         ReadResult::UnknownFormat},
        {"overlapping masks",
         test_dds::Make(with([](auto& s) { s.fourcc.clear(), s.masks[1] = 0x00FF0000; }), 64 * 64 * 4),
         ReadResult::UnknownFormat},
        {"4-bit masks beyond 16 bits",
         test_dds::Make(with([](auto& s) { s = Argb4(64, 64), s.masks[3] = 0xF0000; }), 64 * 64 * 2),
         ReadResult::UnknownFormat},
        {"width 0", test_dds::Make(with([](auto& s) { s.width = 0; }), 4096), ReadResult::Corrupted},
        {"width beyond the bound", test_dds::Make(with([](auto& s) { s.width = 0x80000000u; }), 4096),
         ReadResult::Corrupted},
        {"size field larger than the level", test_dds::Make(with([](auto& s) { s.size_field = 1u << 30; }), 4096),
         ReadResult::Corrupted},
        {"size field smaller than the level", test_dds::Make(with([](auto& s) { s.size_field = 16; }), 4096),
         ReadResult::Corrupted},
        {"more mip levels than the size allows",
         test_dds::Make(with([](auto& s) { s.flags |= 0x20000, s.mip_count = 8; }), 4096 * 2),
         ReadResult::Corrupted},
        {"bytes beyond every declared level", test_dds::Make(test_dds::Dxt("DXT5", 64, 64), 4097), ReadResult::Corrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dds::Image image;
        // 77 is a sentinel: a refused read must leave every field of the image as it was.
        image.width = 77;
        EXPECT_EQ(Read(c.bytes, image), c.result);
        EXPECT_EQ(image.width, 77u) << "a refused file leaves the image alone";
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(DdsReader, SizeFieldIsAcceptedWhenItAgrees)
{
    // The size field equals the whole level: 8x8 DXT1 is 2x2 blocks * 8 = 32 bytes.
    test_dds::Spec level = test_dds::Dxt("DXT1", 8, 8);
    level.size_field = 32;
    test_dds::Spec pitch = Argb8(8, 2);
    pitch.size_field = 8 * 4; // one row, as some writers store it
    dds::Image image;
    EXPECT_EQ(Read(test_dds::Make(level, 32), image), ReadResult::Ok);
    EXPECT_EQ(Read(test_dds::Make(pitch, 64), image), ReadResult::Ok);
    // The image holds 8*2*4 = 64 bytes, the whole level, not the 32-byte row the field named.
    EXPECT_EQ(image.pixels.size(), 64u);
}

TEST(DdsReader, MipMappedFileGivesItsTopLevel)
{
    // 8x8 DXT1 with four levels: 32 + 8 + 8 + 8 bytes of data.
    test_dds::Spec spec = test_dds::Dxt("DXT1", 8, 8);
    spec.flags |= 0x20000;
    spec.mip_count = 4;
    // 32 bytes of 0x11 form the top level; 24 bytes of 0x22 follow for the three smaller levels of
    // one 8-byte block each.
    std::vector<uint8_t> payload(32, 0x11);
    payload.resize(56, 0x22);
    dds::Image image;
    ASSERT_EQ(Read(test_dds::Make(spec, payload), image), ReadResult::Ok);
    EXPECT_EQ(image.declared_levels, 4u);
    // Only the top level's bytes are copied; the 0x22 levels are left out.
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(32, 0x11));
    // Only the top level has to be present.
    EXPECT_EQ(Read(test_dds::Make(spec, 32), image), ReadResult::Ok);
}

TEST(DdsReader, ChannelsAreReadFromTheirMaskPositions)
{
    // One pixel: red 0x11, green 0x22, blue 0x33, alpha 0x44, in three layouts.
    struct Case {
        const char* name;
        std::array<uint32_t, 4> masks;
        uint32_t stored;
    };
    const Case cases[] = {
        {"ARGB", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x44112233},
        {"ABGR (red and blue swapped)", {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 0x44332211},
        {"RGBA", {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, 0x11223344},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_dds::Spec spec = Argb8(1, 1);
        spec.masks = c.masks;
        std::vector<uint8_t> payload(4);
        // Stored little-endian, as one pixel of a file would be.
        test_dds::PutU32(payload, 0, c.stored);
        dds::Image image;
        ASSERT_EQ(Read(test_dds::Make(spec, payload), image), ReadResult::Ok);
        // Blue, green, red, alpha in memory: 0xAARRGGBB little-endian.
        EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x44}));
    }

    test_dds::Spec swapped = Argb4(1, 1);
    swapped.masks = {0x000F, 0x00F0, 0x0F00, 0xF000};
    dds::Image image;
    // The bytes 0x21, 0x43 read as 0x4321. The masks then give red 1, green 2, blue 3 and alpha 4,
    // which is repacked in ARGB nibble order.
    ASSERT_EQ(Read(test_dds::Make(swapped, std::vector<uint8_t>{0x21, 0x43}), image), ReadResult::Ok);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0x23, 0x41})); // 0x4123: a 4, r 1, g 2, b 3
}
