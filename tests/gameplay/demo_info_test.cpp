// Decoding of recorded demonstration input: good files, and damaged ones
// that must be refused without reading past the end or allocating wildly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "gameplay/demo_info.h"
#include "support/test_support.h"

namespace {

// Writes v lowest byte first (little-endian) and returns out, so calls can be chained as
// F32(F32(out, x), y) does.
std::vector<uint8_t>& U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
    return out;
}

// Copies the float's bit pattern into a 32-bit integer with memcpy and writes that through U32, so
// floats go out byte-for-byte in the same order as counts.
std::vector<uint8_t>& F32(std::vector<uint8_t>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(out, bits);
}

// N positions (i, 2i), then the two tick lists.
std::vector<uint8_t> File(uint32_t n, std::vector<uint32_t> primary, std::vector<uint32_t> secondary)
{
    // Layout: a 4-byte position count, 8 bytes per position, then each tick list as a 4-byte count
    // followed by 4 bytes per tick; File(3, {1, 5, 9}, {4}) gives 4 + 24 + 4 + 12 + 4 + 4 = 52
    // bytes.
    std::vector<uint8_t> out;
    U32(out, n);
    for (uint32_t i = 0; i < n; ++i)
        F32(F32(out, float(i)), float(2 * i));
    U32(out, uint32_t(primary.size()));
    for (uint32_t t : primary)
        U32(out, t);
    U32(out, uint32_t(secondary.size()));
    for (uint32_t t : secondary)
        U32(out, t);
    return out;
}

} // namespace

TEST(DemoInfo, DecodesFilesAndRefusesDamagedOnes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t positions;
        const char* error_part;
    };
    std::vector<uint8_t> nan_file = File(3, {}, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The offset 4 + 8 + 4 skips the count, all of position 0 and the x of position 1, landing on
    // that position's y.
    std::memcpy(nan_file.data() + 4 + 8 + 4, &nan, 4); // y of position 1
    std::vector<uint8_t> inf_file = File(2, {}, {});
    const float inf = std::numeric_limits<float>::infinity();
    // Offset 4 is the x of position 0, which the expected error names.
    std::memcpy(inf_file.data() + 4, &inf, 4);
    std::vector<uint8_t> huge;
    // A lone count of 0xFFFFFFFF with no positions after it; the decoder must refuse it by message
    // ("more than") instead of reserving room for that many.
    U32(huge, 0xFFFFFFFFu);
    std::vector<uint8_t> huge_ticks = File(1, {}, {});
    // Cutting to 12 bytes keeps the count and position 0 and drops both tick lists; the primary
    // count 0x40000000 then stands with no ticks behind it, and at 4 bytes a tick it comes to 2^32
    // bytes.
    huge_ticks.resize(12);
    U32(huge_ticks, 0x40000000u);
    std::vector<uint8_t> trailing = File(2, {5}, {});
    // One stray byte after a complete file still decodes, but must produce a warning.
    trailing.push_back(7);

    // Each case gives the bytes, whether decoding succeeds, how many positions remain afterwards,
    // and a piece of the expected error text.
    const Case cases[] = {
        {"good", File(3, {1, 5, 9}, {4}), true, 3, ""},
        {"no fire ticks", File(1, {}, {}), true, 1, ""},
        {"trailing bytes", trailing, true, 2, ""},
        {"empty file", {}, false, 0, "shorter"},
        {"zero positions", File(0, {}, {}), false, 0, "no positions"},
        {"truncated positions", [] { auto f = File(3, {}, {}); f.resize(4 + 8 * 2 + 3); return f; }(), false, 0,
         "only"},
        {"primary count missing", [] { auto f = File(2, {}, {}); f.resize(4 + 16); return f; }(), false, 0,
         "primary fire count"},
        {"secondary list cut", [] { auto f = File(2, {}, {1, 2}); f.pop_back(); return f; }(), false, 0,
         "secondary fire"},
        {"huge position count", huge, false, 0, "more than"},
        {"huge tick count", huge_ticks, false, 0, "primary fire list"},
        {"NaN coordinate", nan_file, false, 0, "position 1"},
        {"infinite coordinate", inf_file, false, 0, "position 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoInfo info;
        info.positions.resize(9); // a failed decode must not leave old data
        std::string error, warning;
        EXPECT_EQ(DemoInfo::Decode(c.bytes.data(), c.bytes.size(), info, error, warning), c.ok);
        EXPECT_EQ(info.positions.size(), c.positions);
        if (!c.ok) {
            EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
        }
        // Only the trailing-bytes case may warn; every other case, good or bad, leaves the warning
        // empty.
        EXPECT_EQ(warning.empty(), std::string(c.what) != "trailing bytes");
    }
}

TEST(DemoInfo, EncodedRecordingDecodesToTheSameValuesInLittleEndianOrder)
{
    DemoInfo info;
    info.positions = {{400.0f, 300.0f}, {412.5f, -3.25f}};
    info.primary_ticks = {1, 2, 70000};
    info.secondary_ticks = {9};
    const std::vector<uint8_t> bytes = info.Encode();
    // 44 bytes: count, two positions of 8, primary count, three ticks of 4, secondary count, one
    // tick.
    ASSERT_EQ(bytes.size(), 4u + 16 + 4 + 12 + 4 + 4);
    // 70000 = 0x00011170, lowest byte first.
    EXPECT_EQ(bytes[4 + 16 + 4 + 8], 0x70);
    EXPECT_EQ(bytes[4 + 16 + 4 + 9], 0x11);
    EXPECT_EQ(bytes[4 + 16 + 4 + 10], 0x01);
    DemoInfo back;
    std::string error, warning;
    ASSERT_TRUE(DemoInfo::Decode(bytes.data(), bytes.size(), back, error, warning)) << error;
    EXPECT_EQ(back.positions[1].x, 412.5f);
    EXPECT_EQ(back.positions[1].y, -3.25f);
    EXPECT_EQ(back.primary_ticks, info.primary_ticks);
    EXPECT_EQ(back.secondary_ticks, info.secondary_ticks);
}

TEST(DemoInfo, ShippedRecordingsDecodeAndCoverTheirDemo)
{
    const std::filesystem::path levels = test_support::ShippedData("Levels");
    int checked = 0;
    for (const auto& folder : std::filesystem::directory_iterator(levels)) {
        // Only recordings inside folders whose names begin with Demo_ are checked.
        if (folder.path().filename().string().rfind("Demo_", 0) != 0)
            continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() != ".dat")
                continue;
            SCOPED_TRACE(file.path().string());
            const std::string bytes = test_support::ReadFile(file.path());
            DemoInfo info;
            std::string error, warning;
            EXPECT_TRUE(DemoInfo::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info, error,
                                         warning))
                << error;
            EXPECT_TRUE(warning.empty()) << warning;
            // Longer than the shortest demo time, with fire in it.
            EXPECT_GT(info.positions.size(), 1000u);
            EXPECT_FALSE(info.primary_ticks.empty());
            EXPECT_FALSE(info.secondary_ticks.empty());
            ++checked;
        }
    }
    // Fails if no recording was found at all, so an empty or moved folder cannot pass silently.
    EXPECT_GT(checked, 0);
}
