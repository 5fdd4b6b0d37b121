// The effect library file: every field lands where it belongs, embedded
// textures become the right pixels, damaged files are refused whole with a
// logged reason, the writer tool's output reads back as described, and the
// shipped library is what its description builds and holds the effects the
// game names.
#include "sprites/pyro_library.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/recording_device.h"
#include "pyro_file_builder.h"
#include "sprites/pyro_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace Pyro;
using test_pyro::LibrarySpec;

// Reads the bytes through a memory-backed CPyroFile; the result is whatever Read returns.
bool ReadBytes(CParticleLibrary& library, const std::vector<uint8_t>& bytes)
{
    CPyroFile file;
    file.OpenMemory(bytes);
    return library.Read(file);
}

// Builder curves have one key at 0, so the default t = 0 returns that key's value.
float At(const CParticleParam& curve, float t = 0)
{
    return curve.GetValue(t);
}

} // namespace

TEST(PyroLibrary, ReadsEveryFieldOfARecord)
{
    CParticleLibrary library;
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library({})));
    ASSERT_EQ(library.GetTextureCount(), 1);
    const CTextureRecord& texture = library.GetTextureRecord(0);
    EXPECT_EQ(texture.GetId(), 7);
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_EQ(texture.GetBits(), 8);

    ASSERT_EQ(library.GetEmitterCount(), 1);
    const CParticleEmitter& e = library.GetEmitter(0);
    EXPECT_EQ(e.GetName(), "Burst");
    // Emitter curves follow the builder's list after the first one: size 2, rate 3, direction
    // 0.25, spread 0.5, shape size 12, tint blend 0.75.
    EXPECT_EQ(At(e.Curve(kSizeFactor)), 2.0f);
    EXPECT_EQ(At(e.Curve(kRateFactor)), 3.0f);
    EXPECT_EQ(At(e.Curve(kDirection)), 0.25f);
    EXPECT_EQ(At(e.Curve(kSpread)), 0.5f);
    EXPECT_EQ(At(e.Curve(kShapeSize)), 12.0f);
    EXPECT_EQ(At(e.Curve(kTintBlend)), 0.75f);
    // Gravity comes from the two floats after the curves. The tint is the four floats after the
    // name, and the last five ints fill ordered, point_count, reverse, both_ways and shape in that
    // order.
    const EmitterSettings& s = e.Settings();
    EXPECT_EQ(s.gravity_x, 5.0f);
    EXPECT_EQ(s.gravity_y, -6.0f);
    EXPECT_EQ(s.tint_r, 0.1f);
    EXPECT_EQ(s.tint_a, 0.4f);
    EXPECT_EQ(s.ordered, 1);
    EXPECT_EQ(s.point_count, 8);
    EXPECT_EQ(s.reverse, 1);
    EXPECT_EQ(s.both_ways, 1);
    EXPECT_EQ(s.shape, 2);

    ASSERT_EQ(e.Layers().size(), 1u);
    const CParticleLayer& layer = e.Layers()[0];
    // Layer texture id 7 resolves to the very record that FindTexture(7) holds, compared by
    // pointer.
    EXPECT_EQ(layer.GetTexture(), library.FindTexture(7).get());
    const LayerSettings& ls = layer.Settings();
    EXPECT_EQ(ls.additive, 1);
    EXPECT_EQ(ls.direction_mode, 2);
    EXPECT_EQ(ls.layer_angle, 45);
    EXPECT_EQ(ls.mirror_u, 1);
    EXPECT_EQ(ls.upright_v, 0);
    EXPECT_EQ(ls.single_burst, 1);
    EXPECT_EQ(ls.follow, 0.5f);
    EXPECT_EQ(ls.newest_first, 1);
    // The repeat comes from the Int(3) after the colour keys.
    EXPECT_EQ(layer.Color().GetRepeat(), 3);
    // The layer's curves hold the number of their place in the file.
    const std::vector<std::pair<LayerCurve, float>> roles = {
        {kLife, 1},           {kSize, 2},          {kSpin, 3},           {kSpeed, 4},
        {kRate, 5},           {kAlpha, 6},         {kTurbulence, 7},     {kLifeVariation, 8},
        {kSizeVariation, 9},  {kRateVariation, 10}, {kTurbulenceVariation, 11}, {kSpeedVariation, 12},
        {kTurbulenceOverLife, 14}, {kSpeedOverLife, 15}, {kSizeOverLife, 0.5f}, {kSpinOverLife, 17},
        {kDrift, 18},         {kDriftOverLife, 19}, {kDriftVariation, 20}, {kWeight, 21},
        {kWeightVariation, 22}, {kWeightOverLife, 23}, {kAlphaOverLife, 24},
    };
    // Each curve was written as its place in the file, 1 to 24. Place 13 has no role, and place 16
    // (size over life) holds the spec's 0.5.
    for (const auto& [curve, value] : roles) {
        EXPECT_EQ(At(layer.Curve(curve)), value) << "layer curve " << curve;
    }
}

TEST(PyroLibrary, ThirteenthLayerCurveHasNoEffect)
{
    LibrarySpec a;
    LibrarySpec b;
    // Only place 13 differs, so every role must read the same in both libraries.
    b.curve13 = 42.0f;
    CParticleLibrary first;
    CParticleLibrary second;
    ASSERT_TRUE(ReadBytes(first, test_pyro::Library(a)));
    ASSERT_TRUE(ReadBytes(second, test_pyro::Library(b)));
    const CParticleLayer& x = first.GetEmitter(0).Layers()[0];
    const CParticleLayer& y = second.GetEmitter(0).Layers()[0];
    for (int curve = 0; curve < kLayerCurveCount; ++curve) {
        EXPECT_EQ(At(x.Curve(LayerCurve(curve))), At(y.Curve(LayerCurve(curve)))) << "curve " << curve;
    }
}

TEST(PyroLibrary, FindsTexturesAndEmittersByExactKey)
{
    LibrarySpec spec;
    // With no record for id 8, the layer gets a null texture, yet the read still succeeds.
    spec.layer_texture = 8; // no record has this id
    CParticleLibrary library;
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec)));
    EXPECT_EQ(library.GetEmitter(0).Layers()[0].GetTexture(), nullptr);
    EXPECT_NE(library.FindTexture(7), nullptr);
    EXPECT_EQ(library.FindTexture(8), nullptr);
    EXPECT_NE(library.FindEmitter("Burst"), nullptr);
    // Names match case-sensitively, so "burst" misses.
    EXPECT_EQ(library.FindEmitter("burst"), nullptr);
    EXPECT_EQ(library.CreateEmitter("Missing"), nullptr);

    // Reading again into the same library. With no texture records, even id 7 resolves to null.
    spec.texture_count = 0;
    spec.layer_texture = 7;
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec)));
    EXPECT_EQ(library.GetEmitter(0).Layers()[0].GetTexture(), nullptr);
}

TEST(PyroLibrary, TextLengthsAreUnsignedBytes)
{
    LibrarySpec spec;
    // Lengths of 200 and 255 are above 127 and only read back correctly as unsigned bytes. An
    // empty name (length 0) reads as "".
    spec.name = std::string(200, 'n');
    spec.layer_name = std::string(255, 'l');
    CParticleLibrary library;
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec)));
    EXPECT_EQ(library.GetEmitter(0).GetName(), spec.name);
    spec.name.clear();
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec)));
    EXPECT_EQ(library.GetEmitter(0).GetName(), "");
}

TEST(PyroLibrary, EveryShortenedFileIsRefusedAndLeavesTheLibraryEmpty)
{
    const std::vector<uint8_t> whole = test_pyro::Library({});
    CScopedLogCapture log;
    // Every prefix, from no bytes up to one byte short of the whole file.
    for (size_t size = 0; size < whole.size(); ++size) {
        CParticleLibrary library;
        // The library is filled first, so a refused read must also clear what the earlier read
        // left.
        ASSERT_TRUE(ReadBytes(library, whole)); // filled before the damaged read
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        EXPECT_FALSE(ReadBytes(library, cut)) << size << " bytes";
        EXPECT_EQ(library.GetEmitterCount(), 0);
        EXPECT_EQ(library.GetTextureCount(), 0);
    }
    // The error count must equal the number of cut sizes tried.
    EXPECT_EQ(log.CountAt(LOG_ERROR), whole.size());
}

TEST(PyroLibrary, InconsistentFilesAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        void (*damage)(LibrarySpec&);
        const char* reason;
    };
    // Reasons are matched as substrings of the log. With width 1000, two rows of 8-bit pixels need
    // 2000 bytes, more than the rest of the built file holds. A curve with 0 keys is refused, so
    // every curve needs at least one key.
    const Case cases[] = {
        {"negative texture count", [](LibrarySpec& s) { s.texture_count = -1; }, "count of textures: -1"},
        {"huge texture count", [](LibrarySpec& s) { s.texture_count = 0x7FFFFFFF; }, "count of textures"},
        {"negative emitter count", [](LibrarySpec& s) { s.emitter_count = -5; }, "count of emitters: -5"},
        {"huge emitter count", [](LibrarySpec& s) { s.emitter_count = 1 << 30; }, "count of emitters"},
        {"negative layer count", [](LibrarySpec& s) { s.layer_count = -1; }, "count of layers: -1"},
        {"huge layer count", [](LibrarySpec& s) { s.layer_count = 1 << 20; }, "count of layers"},
        {"zero width", [](LibrarySpec& s) { s.width = 0; }, "texture of 0 x 2"},
        {"negative height", [](LibrarySpec& s) { s.height = -2; }, "texture of 2 x -2"},
        {"huge texture", [](LibrarySpec& s) { s.width = s.height = 1 << 15; }, "texture of 32768"},
        {"12-bit texture", [](LibrarySpec& s) { s.bits = 12; }, "12 bits per pixel"},
        {"pixels past the end", [](LibrarySpec& s) { s.width = 1000; }, "pixels run past the end"},
        {"curve without keys", [](LibrarySpec& s) { s.emitter_curve_keys = 0; }, "curve with 0 keys"},
        {"curve with negative keys", [](LibrarySpec& s) { s.emitter_curve_keys = -3; }, "curve with -3 keys"},
        {"colour curve without keys", [](LibrarySpec& s) { s.color_keys = 0; }, "colour curve with 0 keys"},
    };
    for (const Case& c : cases) {
        LibrarySpec spec;
        c.damage(spec);
        std::vector<uint8_t> bytes = test_pyro::Library(spec);
        CScopedLogCapture log;
        CParticleLibrary library;
        EXPECT_FALSE(ReadBytes(library, bytes)) << c.name;
        EXPECT_EQ(library.GetEmitterCount(), 0) << c.name;
        // On failure, shows the first logged entry to help diagnose it.
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

TEST(PyroLibrary, CurveKeyCountLargerThanTheFileIsRefused)
{
    // A key count patched to a huge value right where the first emitter curve
    // starts: 12 header bytes, the texture record (1 + 7 name bytes, four
    // ints, four pixels), the emitter count.
    std::vector<uint8_t> bytes = test_pyro::Library({});
    // 12 header bytes + 8 name bytes + 16 bytes of four ints + 4 pixels + 4 for the emitter count
    // = 44.
    const size_t at = 12 + 8 + 16 + 4 + 4;
    // The top byte of the little-endian count 1 turns it into 0x10000001 keys.
    bytes[at + 3] = 0x10;
    CScopedLogCapture log;
    CParticleLibrary library;
    EXPECT_FALSE(ReadBytes(library, bytes));
    EXPECT_TRUE(log.Contains("longer than the file"));
}

TEST(PyroTexture, PixelsOfEveryDepthBecomeBlueGreenRedAlpha)
{
    struct Case {
        int bits;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> expected;
    };
    // 8 bits become grey with alpha 255. The 16-bit pair 200, 0 gives grey 200 with alpha 0. 24
    // bits are copied with alpha 255, and 32 bits are copied as they are.
    const Case cases[] = {
        {8, {128}, {128, 128, 128, 255}},
        {16, {200, 0}, {200, 200, 200, 0}},
        {24, {1, 2, 3}, {1, 2, 3, 255}},
        {32, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        LibrarySpec spec;
        spec.width = 1;
        spec.height = 1;
        spec.bits = c.bits;
        spec.pixels = c.pixel;
        CParticleLibrary library;
        ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec))) << c.bits;
        const std::vector<uint8_t> tga = library.GetTextureRecord(0).ToTga();
        // An 18-byte TGA header plus one 4-byte pixel.
        ASSERT_EQ(tga.size(), 18u + 4u);
        // In the TGA header, byte 2 = 2 marks uncompressed true colour, bytes 12 and 14 are the
        // low bytes of width and height, and byte 16 is the bit depth.
        EXPECT_EQ(tga[2], 2);
        EXPECT_EQ(tga[12], 1);
        EXPECT_EQ(tga[14], 1);
        EXPECT_EQ(tga[16], 32);
        EXPECT_EQ(std::vector<uint8_t>(tga.begin() + 18, tga.end()), c.expected) << c.bits << " bits";
    }
}

TEST(PyroTexture, TexturesAreMadeOnTheDeviceWithTheFileRowsBottomUp)
{
    // A 1x2 picture: the file's first row is the bottom one.
    LibrarySpec spec;
    spec.width = 1;
    spec.height = 2;
    spec.bits = 24;
    // Stored blue, green, red: the first row 0,0,255 is red and the second 255,0,0 is blue.
    spec.pixels = {0, 0, 255, 255, 0, 0}; // bottom red, top blue
    CParticleLibrary library;
    ASSERT_TRUE(ReadBytes(library, test_pyro::Library(spec)));
    platform::CRecordingDevice device{platform::PresentParameters{}};
    ASSERT_TRUE(library.CreateTextures(&device));
    const platform::TexturePtr& texture = library.GetTextureRecord(0).GetTexture();
    ASSERT_NE(texture, nullptr);
    platform::LockedRect locked;
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &locked, nullptr, platform::kLockReadOnly)));
    // Locked row 0 is the top of the texture, so it holds the file's second row.
    const uint8_t* top = locked.bits;
    const uint8_t* bottom = locked.bits + locked.pitch;
    EXPECT_EQ(top[0], 255); // blue
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[2], 255); // red
    EXPECT_EQ(bottom[0], 0);
    texture->UnlockRect(0);
    // A null device is refused.
    EXPECT_FALSE(library.CreateTextures(nullptr));
}

// ---- the writer tool and the shipped library ----

namespace {

// Tool binaries sit under the tools folder of the build's binary directory.
fs::path Tool(const char* name)
{
    return fs::path(VANTREL_BINARY_DIR) / "tools" / name;
}

// Each path is wrapped in single quotes and the tool's stderr is discarded. The return is
// std::system's status, nonzero when the tool fails.
int RunWriter(const fs::path& description, const fs::path& output)
{
    const std::string command =
        "'" + Tool("make_pyro_library").string() + "' '" + description.string() + "' '" + output.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

} // namespace

TEST(PyroWriterTool, DescriptionReadsBackThroughTheReader)
{
    test_support::TempDir dir;
    const fs::path output = dir.Path() / "round.pyro";
    ASSERT_EQ(RunWriter(test_support::Fixture("sprites/pyro_round_trip.txt"), output), 0);
    CPyroFile file;
    ASSERT_TRUE(file.Open(output.string().c_str()));
    CParticleLibrary library;
    ASSERT_TRUE(library.Read(file));

    ASSERT_EQ(library.GetTextureCount(), 2);
    EXPECT_EQ(library.GetTextureRecord(0).GetId(), 3);
    EXPECT_EQ(library.GetTextureRecord(0).GetWidth(), 16);
    EXPECT_EQ(library.GetTextureRecord(0).GetBits(), 16);
    EXPECT_EQ(library.GetTextureRecord(1).GetBits(), 32);

    ASSERT_EQ(library.GetEmitterCount(), 2);
    const CParticleEmitter& ring = library.GetEmitter(0);
    EXPECT_EQ(ring.GetName(), "Test_Ring");
    EXPECT_EQ(ring.Settings().shape, kShapeCircle);
    EXPECT_EQ(ring.Settings().ordered, 1);
    EXPECT_EQ(ring.Settings().point_count, 6);
    EXPECT_EQ(ring.Settings().gravity_y, 40.0f);
    EXPECT_EQ(ring.Settings().tint_g, 0.5f);
    // The description writes angles in degrees and the reader gets radians.
    EXPECT_NEAR(At(ring.Curve(kDirection)), -1.5708f, 1e-4f); // written as -90d
    // Halfway between keys 0:10 and 10:20, at t = 5, the value is 15.
    EXPECT_EQ(At(ring.Curve(kShapeSize), 5), 15.0f);           // keys 0:10 10:20
    EXPECT_EQ(At(ring.Curve(kZoom)), 1.0f);                    // default
    ASSERT_EQ(ring.Layers().size(), 2u);
    const CParticleLayer& glow = ring.Layers()[0];
    EXPECT_EQ(glow.GetTexture(), library.FindTexture(3).get());
    EXPECT_EQ(glow.Settings().additive, 1);
    EXPECT_EQ(glow.Settings().single_burst, 1);
    EXPECT_EQ(glow.Settings().layer_angle, 30);
    EXPECT_EQ(glow.Settings().follow, 0.25f);
    EXPECT_EQ(At(glow.Curve(kRate), 2), 150.0f);
    EXPECT_EQ(At(glow.Curve(kSizeOverLife), 1), 2.0f);
    EXPECT_EQ(At(glow.Curve(kSpeed)), 100.0f); // default
    EXPECT_EQ(glow.Color().Keys().size(), 2u);
    EXPECT_EQ(glow.Color().GetRepeat(), 2);
    EXPECT_EQ(glow.Color().Keys()[1].g, 0.25f);
    EXPECT_EQ(ring.Layers()[1].GetTexture(), nullptr);
    EXPECT_EQ(library.GetEmitter(1).GetName(), "Test_Plain");
    EXPECT_TRUE(library.GetEmitter(1).Layers().empty());
}

TEST(PyroWriterTool, RefusesBrokenDescriptions)
{
    test_support::TempDir dir;
    // Each text breaks one rule, and the tool must exit nonzero for each.
    const std::vector<std::string> broken = {
        "emitter A\n  layer B\n  end\n",                 // emitter never ends
        "emitter A\n  rate 0:1\nend\n",                    // a layer curve on an emitter
        "emitter A\n  layer B\n    life 1:1 0:2\n  end\nend\n", // keys out of order
        "emitter A\n  layer B\n    texture 4\n  end\nend\n",    // texture not made
        "texture 1 t 16 12 glow 2\n",                      // 12 bits
        "emitter A\n  zoom 0:x\nend\n",                    // not a number
    };
    for (const std::string& text : broken) {
        const fs::path description = dir.Path() / "broken.txt";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the tool runs.
        std::ofstream(description) << text;
        EXPECT_NE(RunWriter(description, dir.Path() / "broken.pyro"), 0) << text;
    }
}

TEST(PyroShippedLibrary, IsWhatItsDescriptionBuildsAndHoldsTheGamesEffects)
{
    test_support::TempDir dir;
    const fs::path built = dir.Path() / "PyroDemo.pyro";
    ASSERT_EQ(RunWriter(fs::path(VANTREL_DATA_DIR) / "../tools/pyro/PyroDemo.txt", built), 0);
    const fs::path shipped = test_support::ShippedData("Textures/Pyro/PyroDemo.pyro");
    // The rebuilt and shipped libraries must match byte for byte.
    EXPECT_EQ(test_support::ReadFile(built), test_support::ReadFile(shipped))
        << "data/Textures/Pyro/PyroDemo.pyro is older than tools/pyro/PyroDemo.txt";

    CPyroFile file;
    ASSERT_TRUE(file.Open(shipped.string().c_str()));
    CParticleLibrary library;
    ASSERT_TRUE(library.Read(file));
    platform::CRecordingDevice device{platform::PresentParameters{}};
    EXPECT_TRUE(library.CreateTextures(&device));
    // Every effect name the game asks for must be present, and every one of its layers must have a
    // texture.
    for (const char* name : {"Explosion_Small", "Explosion_Big", "Explosion_Hero", "Explosion_Blue", "Tail_Rocket",
                             "Tail_Plasma", "Tail_Spark", "Back_Smoke", "Back_Fire", "Back_Beacon", "Back_Glint"}) {
        const CParticleEmitter* emitter = library.FindEmitter(name);
        ASSERT_NE(emitter, nullptr) << name;
        for (const CParticleLayer& layer : emitter->Layers()) {
            EXPECT_NE(layer.GetTexture(), nullptr) << name << ": every shipped layer is textured";
        }
    }
}

TEST(PyroFile, OpensContentPathsWithBackslashesFromTheDisk)
{
    test_support::TempDir dir;
    fs::create_directories(dir.Path() / "Textures/Pyro");
    const std::vector<uint8_t> bytes = test_pyro::Library({});
    std::ofstream(dir.Path() / "Textures/Pyro/Lib.pyro", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The working directory moves into the temporary folder, so the relative backslash paths
    // resolve inside it.
    test_support::ScopedWorkingDir cwd(dir.Path());
    CPyroFile file;
    ASSERT_TRUE(file.Open("Textures\\Pyro\\Lib.pyro"));
    // Right after opening, the whole file remains to be read.
    EXPECT_EQ(file.Remaining(), bytes.size());
    EXPECT_FALSE(file.Open("Textures\\Pyro\\Missing.pyro"));
    EXPECT_FALSE(file.Open("Textures\\Pyro")); // a folder
    // Taken as the file opener takes a path: "." steps name no step, and a
    // relative path with a ".." step names no file.
    EXPECT_TRUE(file.Open(".\\Textures\\.\\Pyro\\Lib.pyro"));
    EXPECT_FALSE(file.Open("Textures\\..\\Textures\\Pyro\\Lib.pyro"));
}
