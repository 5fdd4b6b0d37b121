// Textures and their cache: loading through the file opener, our DDS reader
// with the loader behind it, sharing by name, grey clones and teardown.
#include "sprites/texture.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "dds_builder.h"
#include "support/log_capture.h"
#include "platform/recording_device.h"
#include "sprites/texture_keeper.h"
#include "support/test_support.h"

namespace {

using platform::PixelFormat;

// Each test gets its own temporary directory for written files and a recording device to load
// textures on.
class TextureTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const auto path = _dir.Path() / name;
        // The stream is a temporary, so it is closed and its bytes flushed before the path is
        // returned and the file is read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path.string();
    }

    std::vector<uint8_t> LevelBytes(CTexture& texture, uint32_t level = 0)
    {
        platform::SurfaceDesc desc;
        texture.GetD3DTexture()->GetLevelDesc(level, &desc);
        // The level's description is read first so the copy takes exactly LevelSize bytes for its
        // format and dimensions; the lock is released before returning.
        const uint8_t* bits = texture.Lock(1, 0, 0, 0, 0, level);
        std::vector<uint8_t> bytes(bits, bits + platform::LevelSize(desc.format, desc.width, desc.height));
        texture.Unlock(level);
        return bytes;
    }

    PixelFormat FormatOf(const CTexture& texture)
    {
        platform::SurfaceDesc desc;
        texture.GetD3DTexture()->GetLevelDesc(0, &desc);
        return desc.format;
    }

    test_support::TempDir _dir;
    platform::CRecordingDevice _device{platform::PresentParameters{}};
};

std::string Shipped(const char* name)
{
    return test_support::ShippedData(name).string();
}

} // namespace

TEST_F(TextureTest, DdsFilesKeepTheirFormatAndTopLevel)
{
    struct Case {
        const char* name;
        test_dds::Spec spec;
        size_t size;
        PixelFormat format;
    };
    test_dds::Spec argb4;
    argb4.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    test_dds::Spec mipmapped = test_dds::Dxt("DXT1", 8, 8);
    mipmapped.flags |= 0x20000;
    mipmapped.mip_count = 4;
    // Sizes are the top level's bytes: DXT1 64×64 is 16×16 blocks of 8 bytes, 2048; DXT3 64×32 is
    // 16×8 blocks of 16, 2048; DXT5 64×64 is 256 blocks of 16, 4096; the mip-mapped 8×8 DXT1 holds
    // 32 + 8 + 8 + 8 = 56 bytes for its four levels.
    const Case cases[] = {
        {"dxt1.dds", test_dds::Dxt("DXT1", 64, 64), 2048, PixelFormat::DXT1},
        {"dxt3.dds", test_dds::Dxt("DXT3", 64, 32), 2048, PixelFormat::DXT3},
        {"dxt5.dds", test_dds::Dxt("DXT5", 64, 64), 4096, PixelFormat::DXT5},
        {"argb4.dds", argb4, 32, PixelFormat::A4R4G4B4},
        {"argb8.dds", test_dds::Spec{}, 64, PixelFormat::A8R8G8B8},
        // Mip-mapped with size field 0: its top level, no exception.
        {"mipmapped.dds", mipmapped, 56, PixelFormat::DXT1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> payload(c.size);
        for (size_t i = 0; i < payload.size(); ++i) {
            // The bytes change along the payload, so a shifted or truncated copy does not match.
            payload[i] = uint8_t(i * 7);
        }
        CScopedLogCapture log;
        CTexture texture;
        ASSERT_TRUE(texture.Load(&_device, Write(c.name, test_dds::Make(c.spec, payload)).c_str(), 1));
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(FormatOf(texture), c.format);
        // Only one level is kept, even for the mip-mapped file.
        EXPECT_EQ(texture.GetLevelCount(), 1u);
        float width = 0, height = 0;
        texture.GetSize(&width, &height);
        EXPECT_EQ(width, c.spec.width);
        EXPECT_EQ(height, c.spec.height);
        const auto level = LevelBytes(texture);
        // The comparison runs over the level's length, so for the mip-mapped file only the first
        // 32 payload bytes, its top level, are checked.
        EXPECT_TRUE(std::equal(level.begin(), level.end(), payload.begin()));
    }
}

TEST_F(TextureTest, RefusedDdsFilesAreLoggedAndHandedToTheImageLoader)
{
    test_dds::Spec no_alpha;
    no_alpha.width = no_alpha.height = 2;
    no_alpha.masks[3] = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // 4095 is one byte short of the 4096 a 64×64 DXT5 needs; the second file has no payload at
    // all; DXT2 and a format without an alpha mask are not read as DDS.
    const Case cases[] = {
        {"short.dds", test_dds::Make(test_dds::Dxt("DXT5", 64, 64), 4095), "Error: corrupted dds file!"},
        {"header.dds", test_dds::Make(test_dds::Dxt("DXT5", 64, 64), 0), "Error: corrupted dds file!"},
        {"dxt2.dds", test_dds::Make(test_dds::Dxt("DXT2", 4, 4), 16), "Error: Unknown dds format!"},
        {"no_alpha.dds", test_dds::Make(no_alpha, 16), "Error: Unknown dds format!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedLogCapture log;
        CTexture texture;
        const std::string path = Write(c.name, c.bytes);
        texture.Load(&_device, path.c_str(), 1);
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries()[0].text, c.message);
        EXPECT_EQ(log.Entries()[0].level, LOG_ERROR);
        // When the fallback loader fails as well, its own error follows the DDS message.
        if (!texture.GetD3DTexture()) {
            EXPECT_TRUE(log.Contains("Error: Loading texture " + path + "! Error code: 0x")) << "the loader tried";
        }
    }
}

TEST_F(TextureTest, ImageFilesGoThroughTheLoaderWithoutDdsMessages)
{
    CScopedLogCapture log;
    CTexture texture;
    // A TGA goes straight to the loader and logs nothing.
    ASSERT_TRUE(texture.Load(&_device, Shipped("Textures/Sprites/ship.tga").c_str(), 1));
    EXPECT_TRUE(log.Entries().empty());
    float width = 0, height = 0;
    texture.GetSize(&width, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    // Opaque black would be keyed out; the ship's corners are transparent.
    EXPECT_EQ(LevelBytes(texture)[3], 0);

    CTexture broken;
    // Five junk bytes fail in the loader; the error names the texture and no message mentions DDS.
    EXPECT_FALSE(broken.Load(&_device, Write("junk.tga", {1, 2, 3, 4, 5}).c_str(), 1));
    EXPECT_TRUE(log.Contains("Error: Loading texture"));
    EXPECT_FALSE(log.Contains("dds"));
}

TEST_F(TextureTest, ShippedDdsFilesMatchTheirImage)
{
    CTexture tga, abgr, dxt1;
    ASSERT_TRUE(tga.Load(&_device, Shipped("Textures/Sprites/orb.tga").c_str(), 1));
    ASSERT_TRUE(abgr.Load(&_device, Shipped("Textures/Sprites/orb_abgr.dds").c_str(), 1));
    ASSERT_TRUE(dxt1.Load(&_device, Shipped("Textures/Sprites/orb_dxt1.dds").c_str(), 1));
    EXPECT_EQ(FormatOf(abgr), PixelFormat::A8R8G8B8);
    EXPECT_EQ(FormatOf(dxt1), PixelFormat::DXT1);
    // The blue-green-red file holds the first 32x32 frame: same pixels as the TGA.
    const auto image = LevelBytes(tga);
    const auto swapped = LevelBytes(abgr);
    // A row of the 32-pixel-wide DDS is 128 bytes and a row of the 128-pixel-wide TGA is 512, so
    // the first 128 bytes of each TGA row are compared for 32 rows.
    for (uint32_t y = 0; y < 32; ++y) {
        EXPECT_TRUE(std::equal(swapped.begin() + y * 128, swapped.begin() + y * 128 + 128, image.begin() + y * 512))
            << "row " << y;
    }
}

TEST_F(TextureTest, CacheSharesOneTexturePerNormalisedName)
{
    CTextureKeeper keeper;
    const std::string name = Shipped("Textures/Common/square.tga");
    std::string other = name;
    // The last 26 characters are the relative path; the replacement changes its case and uses
    // backslashes, one of them doubled, yet the cache maps both names to one entry.
    other.replace(other.size() - 26, 26, "textures\\\\COMMON\\Square.TGA");
    CTexture* first = keeper.Load(&_device, name.c_str());
    CTexture* second = keeper.Load(&_device, other.c_str());
    ASSERT_EQ(first, second);
    // Each Load of a cached name adds a reference, so two loads give 2.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_TRUE(first->GetD3DTexture());
    // The entry stays until its last reference is released.
    keeper.Release(first);
    EXPECT_EQ(keeper.GetCount(), 1u);
    keeper.Release(second);
    EXPECT_EQ(keeper.GetCount(), 0u);
    keeper.Release(second); // no longer cached: only compared, ignored
}

TEST_F(TextureTest, MissingFileStaysCachedEmptyWithoutAnotherTry)
{
    CTextureKeeper keeper;
    CScopedLogCapture log;
    const std::string name = (_dir.Path() / "missing.tga").string();
    // A missing file still gets a cache entry: an empty texture of size 0 and one logged error.
    CTexture* texture = keeper.Load(&_device, name.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->GetD3DTexture());
    float width = -1, height = -1;
    texture->GetSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(log.CountAt(LOG_ERROR), 1u);
    EXPECT_TRUE(log.Contains("Error: Failed to open texture file '"));

    // The file now exists, but the cached entry comes back without another attempt and gains a
    // reference.
    Write("missing.tga", std::vector<uint8_t>(10, 0));
    EXPECT_EQ(keeper.Load(&_device, name.c_str()), texture);
    EXPECT_EQ(log.CountAt(LOG_ERROR), 1u) << "the file is not tried again";
    EXPECT_EQ(texture->GetReferenceCount(), 2);
}

TEST_F(TextureTest, GreyClonesAreCachedUnderNumberedKeys)
{
    CTextureKeeper keeper;
    test_dds::Spec spec;
    spec.width = 2;
    spec.height = 1;
    // Blue 200, green 100, red 0; then blue 10, green 20, red 255, alpha 7.
    const std::vector<uint8_t> pixels{200, 100, 0, 255, 10, 20, 255, 7};
    CTexture* source = keeper.Load(&_device, Write("two.dds", test_dds::Make(spec, pixels)).c_str());

    CTexture outsider;
    // A texture the keeper does not hold cannot be cloned.
    EXPECT_EQ(keeper.MakeClone(&outsider), nullptr);
    CTexture* first = keeper.MakeClone(source);
    CTexture* second = keeper.MakeClone(source);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Clones take their keys from a running counter, 0 and then 1.
    EXPECT_EQ(keeper.GetKey(first), "__cloned_0");
    EXPECT_EQ(keeper.GetKey(second), "__cloned_1");
    EXPECT_EQ(first->GetReferenceCount(), 1);

    ASSERT_TRUE(first->MakeGrayscale());
    // The colour bytes of each pixel become one grey value while the alpha bytes 255 and 7 carry
    // over; the clone has its own pixels, so the source is unchanged.
    EXPECT_EQ(LevelBytes(*first), (std::vector<uint8_t>{150, 150, 150, 255, 15, 15, 15, 7}));
    EXPECT_EQ(LevelBytes(*source), pixels) << "the source keeps its colours";

    CScopedLogCapture log;
    CTexture* dxt = keeper.Load(&_device, Write("dxt.dds", test_dds::Make(test_dds::Dxt("DXT1", 4, 4), 8)).c_str());
    // Compressed DXT1 data cannot be made grey and the refusal is logged; a texture without data
    // refuses too.
    EXPECT_FALSE(dxt->MakeGrayscale());
    EXPECT_TRUE(log.Contains("Error: Unable to make gray scale texture! Invalid texture format."));
    EXPECT_FALSE(CTexture().MakeGrayscale());
}

TEST_F(TextureTest, ReleaseAfterTheCacheLetGoTouchesNothing)
{
    auto keeper = std::make_unique<CTextureKeeper>();
    CTexture* texture = keeper->Load(&_device, Shipped("Textures/Common/128.tga").c_str());
    keeper->ReleaseAll();
    EXPECT_EQ(keeper->GetCount(), 0u);
    // ReleaseAll already emptied the cache, so releasing the old pointer is ignored.
    keeper->Release(texture);
    keeper.reset();
    // Destroying this keeper leaves the shared instance available.
    EXPECT_NE(CTextureKeeper::Instance(), nullptr);
}
