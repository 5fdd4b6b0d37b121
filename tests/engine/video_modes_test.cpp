// The adapter list and the choice of the full-screen refresh rate, on the
// recording render system's made-up adapters.
#include "engine/video_modes.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "engine/startup_options.h"
#include "platform/recording_device.h"

using platform::DisplayMode;
using platform::PixelFormat;

namespace {

// Sets the global full-screen refresh switch for one case and always turns it back on at scope
// end, whatever it was before, so a case that switches it off cannot leak into the next case or
// test.
struct AutoRefresh {
    explicit AutoRefresh(bool on) { g_AutoRefreshRate = on; }
    ~AutoRefresh() { g_AutoRefreshRate = true; }
};

// Builds one fake adapter with a fixed description; the test below reads that description back
// from the enumerated list.
platform::RecordingAdapter Adapter(DisplayMode current, std::vector<DisplayMode> modes)
{
    platform::RecordingAdapter adapter;
    adapter.identifier.description = "made-up adapter";
    adapter.current = current;
    adapter.modes = std::move(modes);
    return adapter;
}

} // namespace

TEST(VideoModes, RefreshRateIsSixtyOnlyForAnExactSixteenBitModeWhenAllowed)
{
    const DisplayMode desktop{1920, 1080, 60, PixelFormat::X8R8G8B8};
    const DisplayMode wanted{800, 600, 60, PixelFormat::R5G6B5};
    struct Case {
        const char* what;
        DisplayMode current;
        std::vector<DisplayMode> modes;
        bool auto_refresh;
        int refresh;
    };
    // Only the exact wanted mode (800x600, 60 Hz, R5G6B5) gets 60, whether it is listed or is the
    // desktop mode, and only while the switch is on. The 75 Hz or 32-bit variants give 0, yet
    // size, format and two back buffers stay the same in every case.
    const Case cases[] = {
        {"listed and allowed", desktop, {wanted}, true, 60},
        {"listed but switched off", desktop, {wanted}, false, 0},
        {"only at 75 Hz", desktop, {{800, 600, 75, PixelFormat::R5G6B5}}, true, 0},
        {"only in 32 bits", desktop, {{800, 600, 60, PixelFormat::X8R8G8B8}}, true, 0},
        {"the desktop itself is the mode", wanted, {}, true, 60},
    };
    for (const Case& c : cases) {
        // A fresh render system and enumeration per case, so adapter lists from earlier cases do
        // not pile up.
        platform::CRecordingRenderSystem system;
        system.SetAdapters({Adapter(c.current, c.modes)});
        AutoRefresh setting(c.auto_refresh);
        CVideoEnums modes;
        modes.Enumerate(&system);
        modes.ChooseDefaults();
        EXPECT_EQ(modes.GetRefreshRate(), c.refresh) << c.what;
        EXPECT_EQ(modes.GetWidth(), 800);
        EXPECT_EQ(modes.GetHeight(), 600);
        EXPECT_EQ(modes.GetFullscreenFormat(), PixelFormat::R5G6B5);
        EXPECT_EQ(modes.GetBackBufferCount(), 2);
    }
}

TEST(VideoModes, EnumerationListsTheCurrentModeFirstAndCollectsTheChecks)
{
    platform::CRecordingRenderSystem system;
    system.SetAdapters({Adapter({1024, 768, 60, PixelFormat::X8R8G8B8}, {{640, 480, 60, PixelFormat::A1R5G5B5}}),
                        Adapter({1280, 1024, 75, PixelFormat::R5G6B5}, {})});
    CVideoEnums modes;
    EXPECT_EQ(modes.Enumerate(&system), 0);
    EXPECT_EQ(g_AdapterCount, 2);
    const cAdapter& first = modes.GetAdapters().at(0);
    EXPECT_EQ(first.description, "made-up adapter");
    // Two modes: the adapter's current mode comes first, then its single listed mode.
    ASSERT_EQ(first.mode_count, 2);
    EXPECT_EQ(first.modes[0].width, 1024u);
    EXPECT_EQ(first.modes[0].bits_per_pixel, 32);
    EXPECT_EQ(first.modes[1].bits_per_pixel, 0) << "A1R5G5B5 counts no bits";
    EXPECT_TRUE(first.device_ok[0]);
    EXPECT_FALSE(first.device_ok[1]) << "no reference device";
    EXPECT_TRUE(first.format_ok[0][3]);
    EXPECT_TRUE(first.depth_ok[0][3][1]);
    // The desktop mode is the last adapter's current mode.
    EXPECT_EQ(modes.GetDesktopMode().width, 1280u);

    const cAdapter::cMode current{1280, 1024, 75, PixelFormat::R5G6B5, 16};
    // The first argument is an adapter index. Index 1 is the second adapter, whose current mode
    // matches. Index 2 is past the end and gives false rather than failing.
    EXPECT_TRUE(modes.HasMode(1, current));
    EXPECT_FALSE(modes.HasMode(2, current));
    // Clear empties the adapter list and resets the global adapter count, so the same query now
    // finds nothing.
    modes.Clear();
    EXPECT_EQ(g_AdapterCount, 0);
    EXPECT_FALSE(modes.HasMode(1, current));
}

TEST(VideoModes, EnumeratingWithoutRenderSystemFailsItsCheck)
{
    CScopedLogCapture capture;
    CVideoEnums modes;
    // A null render system fails a logged check, which throws; the log holds the text of the
    // failed condition.
    EXPECT_THROW(modes.Enumerate(nullptr), std::runtime_error);
    EXPECT_TRUE(capture.Contains("'p_d3d != NULL'"));
}

TEST(VideoModes, BitsPerPixelOfDisplayFormats)
{
    // The 24- and 32-bit formats and the two 16-bit formats without alpha map to their bit counts;
    // the 16-bit formats with alpha bits give 0.
    const std::pair<PixelFormat, int> cases[] = {
        {PixelFormat::R8G8B8, 24},   {PixelFormat::A8R8G8B8, 32}, {PixelFormat::X8R8G8B8, 32},
        {PixelFormat::R5G6B5, 16},   {PixelFormat::X1R5G5B5, 16}, {PixelFormat::A1R5G5B5, 0},
        {PixelFormat::A4R4G4B4, 0},
    };
    for (const auto& [format, bits] : cases)
        EXPECT_EQ(BitsPerPixel(format), bits) << platform::PixelFormatName(format);
}
