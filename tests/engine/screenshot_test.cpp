// Screenshots: the TGA header and pixel order for every screen format, the
// numbering after the largest existing number, and exclusive creation beside
// planted links.
#include "engine/screenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recording_device.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using platform::PixelFormat;
using platform::ScreenCopy;

namespace {

// A screen of `width` x `height` whose pixel (x, y) holds the bytes `pixel(x, y)`.
template <typename PixelOf>
ScreenCopy MakeScreen(PixelFormat format, uint32_t width, uint32_t height, PixelOf pixel)
{
    ScreenCopy screen;
    screen.width = width;
    screen.height = height;
    screen.format = format;
    const uint32_t bpp = platform::BytesPerPixel(format);
    // The three spare bytes make the pitch differ from width times bytes per pixel, so an encoder
    // that steps rows by width reads the wrong bytes; a 3-wide 32-bit screen has pitch 15.
    screen.pitch = int(width * bpp + 3); // rows padded, as a device may
    // Every padding byte keeps 0xEE, which would show in the output if the encoder copied padding.
    screen.bits.assign(size_t(screen.pitch) * height, 0xEE);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::vector<uint8_t> bytes = pixel(x, y);
            // Pixel (x, y) starts at y * pitch + x * bpp, and bpp bytes are copied, so the lambda
            // must return at least that many.
            std::memcpy(&screen.bits[y * screen.pitch + x * bpp], bytes.data(), bpp);
        }
    return screen;
}

// Reads a little-endian 16-bit field at byte at: bytes 0x02, 0x80 give 0x8002.
uint32_t Word(const std::vector<uint8_t>& file, size_t at)
{
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8;
}

void Touch(const fs::path& path)
{
    // Creates or truncates a one-byte file; the numbering looks only at its name.
    std::ofstream(path) << "x";
}

} // namespace

TEST(Screenshot, EncodesEveryScreenFormatWithHeaderAndBottomUpRows)
{
    // Pixel (x, y) carries x and y in its first two bytes, so the order of the
    // written pixels shows where each came from.
    struct Case {
        PixelFormat format;
        uint8_t depth, descriptor;
        std::vector<uint8_t> in;       // the bytes of pixel (2, 0) after its x, y
        std::vector<uint8_t> expected; // the same pixel as written
    };
    // Both 32-bit formats write 0xFF in the fourth byte, whatever the source held there (0x00 or
    // 0x40).
    const Case cases[] = {
        {PixelFormat::X8R8G8B8, 32, 0x08, {0x10, 0x00}, {0x02, 0x00, 0x10, 0xFF}},
        {PixelFormat::A8R8G8B8, 32, 0x08, {0x10, 0x40}, {0x02, 0x00, 0x10, 0xFF}},
        {PixelFormat::R8G8B8, 24, 0x00, {0x10}, {0x02, 0x00, 0x10}},
        {PixelFormat::X1R5G5B5, 16, 0x01, {}, {0x02, 0x80}},
        {PixelFormat::A1R5G5B5, 16, 0x01, {}, {0x02, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::PixelFormatName(c.format));
        const uint32_t bpp = platform::BytesPerPixel(c.format);
        const ScreenCopy screen = MakeScreen(c.format, 3, 2, [&](uint32_t x, uint32_t y) {
            std::vector<uint8_t> bytes{uint8_t(x), uint8_t(y)};
            bytes.insert(bytes.end(), c.in.begin(), c.in.end());
            return bytes;
        });
        const std::vector<uint8_t> file = EncodeScreenshot(screen);
        // A 3 x 2 image after the 18-byte header takes 42 bytes at 32 bits, 36 at 24 and 30 at 16,
        // so the source's row padding is not written.
        ASSERT_EQ(file.size(), 18u + 3 * 2 * (c.depth / 8));
        const std::vector<uint8_t> header(file.begin(), file.begin() + 12);
        // Byte 2 is TGA image type 2, uncompressed true colour, with no ID field, no colour map
        // and a zero origin.
        EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Word(file, 12), 3u);
        EXPECT_EQ(Word(file, 14), 2u);
        EXPECT_EQ(file[16], c.depth);
        // The descriptor's low bits count alpha bits (8, 0 or 1), and its bit 5 stays clear, which
        // in TGA marks bottom-up rows.
        EXPECT_EQ(file[17], c.descriptor);

        const size_t out_bpp = c.depth / 8;
        // The bottom row (y 1) comes first, left to right, then the top row.
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(file[18 + i * out_bpp], i % 3) << "pixel " << i;
            // Sixteen-bit output skips this check because its alpha bit lands in the second byte,
            // so y 1 would read 0x81.
            if (out_bpp > 2) {
                EXPECT_EQ(file[18 + i * out_bpp + 1], i < 3 ? 1 : 0) << "pixel " << i;
            }
        }
        if (bpp > 2) {
            // Output pixel 5 ends the second written row, which is source pixel (2, 0).
            const size_t at = 18 + 5 * out_bpp;
            EXPECT_EQ(std::vector<uint8_t>(file.begin() + long(at), file.begin() + long(at + out_bpp)), c.expected);
        } else {
            // (2, 0): x 2 and y 0 read as the word 0x0002, written with alpha set.
            EXPECT_EQ(Word(file, 18 + 5 * 2), 0x8002u);
        }
    }
}

TEST(Screenshot, SixteenBitScreenDropsGreensLowestBit)
{
    struct Case {
        uint16_t in, out;
    };
    // 5-6-5 to 1-5-5-5: red and blue keep their bits, green loses its lowest.
    const Case cases[] = {
        {0xFFFF, 0xFFFF}, {0x0000, 0x8000}, {0xF800, 0xFC00},
        {0x07E0, 0x83E0}, {0x0020, 0x8000}, {0x001F, 0x801F},
    };
    // Tracing 0xF800: red's five bits move down one place to 0x7C00, and the alpha bit adds
    // 0x8000, giving 0xFC00. With 0x0020, green's lowest bit alone, only 0x8000 is left.
    for (const Case& c : cases) {
        const ScreenCopy screen = MakeScreen(PixelFormat::R5G6B5, 1, 1, [&](uint32_t, uint32_t) {
            // Low byte first, as a 16-bit pixel lies in memory; one pixel gives the 18-byte header
            // plus one word, 20 bytes.
            return std::vector<uint8_t>{uint8_t(c.in & 0xFF), uint8_t(c.in >> 8)};
        });
        const std::vector<uint8_t> file = EncodeScreenshot(screen);
        ASSERT_EQ(file.size(), 20u);
        EXPECT_EQ(file[16], 16);
        EXPECT_EQ(file[17], 0x01);
        EXPECT_EQ(Word(file, 18), c.out) << std::hex << c.in;
    }
}

TEST(Screenshot, RefusesFormatsAndCopiesItCannotWrite)
{
    // Each copy below is a valid 4 x 4 screen with a 19-byte pitch, broken in one way.
    const auto pixel = [](uint32_t, uint32_t) { return std::vector<uint8_t>(4, 0); };
    ScreenCopy short_bits = MakeScreen(PixelFormat::X8R8G8B8, 4, 4, pixel);
    // Ten bytes short, so the last row would run past the buffer.
    short_bits.bits.resize(short_bits.bits.size() - 10);
    ScreenCopy narrow_pitch = MakeScreen(PixelFormat::X8R8G8B8, 4, 4, pixel);
    // Twelve bytes per row is less than the 16 that four 32-bit pixels need.
    narrow_pitch.pitch = 12;
    ScreenCopy empty = MakeScreen(PixelFormat::X8R8G8B8, 4, 4, pixel);
    empty.height = 0;
    ScreenCopy block = MakeScreen(PixelFormat::X8R8G8B8, 4, 4, pixel);
    block.format = PixelFormat::DXT1;
    ScreenCopy a4 = MakeScreen(PixelFormat::A4R4G4B4, 4, 4, pixel);

    // Refusal shows as an empty vector, not as a header without pixels.
    for (const ScreenCopy* screen : {&short_bits, &narrow_pitch, &empty, &block, &a4})
        EXPECT_TRUE(EncodeScreenshot(*screen).empty());
}

TEST(Screenshot, NumberFollowsTheLargestNumberThatStartsATgaName)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int expected;
    };
    // Only names ending in .tga, in any letter case, count. A run of digits that saturates, or the
    // largest int, leaves no number, so the result is -1 even when 3.tga is present.
    const Case cases[] = {
        {"empty folder", {}, 0},
        {"number with a tail", {"41abc.tga"}, 42},
        {"gap below the largest", {"00000000.tga", "00000005.tga"}, 6},
        {"name without digits counts 0", {"shot.tga"}, 1},
        {"other extensions do not count", {"00000099.png", "7.tga.bak"}, 0},
        {"extension in capitals", {"00000007.TGA"}, 8},
        {"numbers used up", {"2147483647.tga"}, -1},
        {"too many digits saturate", {"99999999999999999999.tga", "3.tga"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        for (const std::string& name : c.names)
            Touch(dir.Path() / name);
        EXPECT_EQ(NextScreenshotNumber(dir.Path().string() + "/"), c.expected);
    }
}

class ScreenshotFile : public testing::Test {
protected:
    test_support::TempDir dir;
    // Declared after dir, so dir exists when this initialiser reads its path.
    std::string folder = dir.Path().string() + "/";
    platform::CRecordingDevice device{platform::PresentParameters{}};

    std::string Save()
    {
        std::string path;
        // An empty string marks a failed save, so tests compare paths directly.
        return SaveScreenshot(device, folder, &path) ? path : "";
    }
};

TEST_F(ScreenshotFile, WritesTheWholeLogicalScreenUnderConsecutiveNumbers)
{
    // ARGB 0xFF102030 fills the screen, and the file holds each pixel as the bytes B, G, R, A.
    device.Clear(0xFF102030);
    EXPECT_EQ(Save(), folder + "00000000.tga");
    EXPECT_EQ(Save(), folder + "00000001.tga");

    const std::string file = test_support::ReadFile(folder + "00000001.tga");
    // 800 x 600 at 4 bytes each is the screen the default present parameters give here.
    ASSERT_EQ(file.size(), 18u + 800 * 600 * 4);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    EXPECT_EQ(Word(bytes, 12), 800u);
    EXPECT_EQ(Word(bytes, 14), 600u);
    EXPECT_EQ(bytes[16], 32);
    EXPECT_EQ(bytes[17], 0x08);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0xFF}));
}

TEST_F(ScreenshotFile, PlantedLinkIsNeitherFollowedNorOverwritten)
{
    const fs::path target = dir.Path() / "victim.txt";
    std::ofstream(target) << "keep";
    // The link, numbered 4, points at a plain file; with 00000001.tga it makes 4 the largest
    // number.
    fs::create_symlink(target, dir.Path() / "00000004.tga");
    Touch(dir.Path() / "00000001.tga");

    // The link's number counts, so the save takes 5 and never writes through the link.
    EXPECT_EQ(Save(), folder + "00000005.tga");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "00000005.tga")));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "00000004.tga"));
    EXPECT_EQ(test_support::ReadFile(target), "keep");
}

TEST_F(ScreenshotFile, NothingIsWrittenWhenTheScreenCannotBeSaved)
{
    ScreenCopy block;
    block.width = 800;
    block.height = 600;
    block.format = PixelFormat::DXT1;
    block.pitch = 1600;
    block.bits.resize(1600 * 150);
    // A block-compressed screen cannot be encoded, so Save fails before any file exists.
    device.SetScreenContents(block);
    EXPECT_EQ(Save(), "");

    device.SetScreenContents(ScreenCopy{});
    EXPECT_EQ(Save(), "");
    // Neither failed save may leave a file behind.
    EXPECT_TRUE(fs::is_empty(dir.Path()));

    // A save folder that does not exist.
    folder = (dir.Path() / "gone").string() + "/";
    // The encoder accepts this screen, so only the missing folder can make this save fail.
    device.SetScreenContents(MakeScreen(PixelFormat::X8R8G8B8, 800, 600, [](uint32_t, uint32_t) {
        return std::vector<uint8_t>(4, 0);
    }));
    EXPECT_EQ(Save(), "");
}
