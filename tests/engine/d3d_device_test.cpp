// The engine's render device and main window on the recording render system:
// creation, the fixed 2D states, gamma, resets, the full-screen switch,
// shutdown and window activation.
#include "engine/d3d_device.h"

#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/recording_device.h"

using platform::CRecordingDevice;
using platform::CRecordingRenderSystem;
using platform::RenderCode;
using platform::RenderState;
using platform::TextureStageState;

namespace {

// Each test gets a fresh recording render system and device. Recorded and Window return the last
// device and window that system made, so they are meaningful only after Init has run.
class RenderDevice : public testing::Test {
protected:
    // g_DeviceWasReset is a global that outlives each test, so it is cleared before the test reads
    // it.
    void SetUp() override { g_DeviceWasReset = false; }

    bool Init(bool windowed) { return _device.Init(&_system, windowed); }
    CRecordingDevice& Recorded() { return *_system.LastDevice(); }
    platform::CRecordingWindow& Window() { return *_system.LastWindow(); }

    // State and Stage read back what the engine set on the recording device; Stage looks at
    // texture stage 0 only.
    uint32_t State(RenderState state)
    {
        uint32_t value = 0;
        Recorded().GetRenderState(state, &value);
        return value;
    }
    uint32_t Stage(TextureStageState state)
    {
        uint32_t value = 0;
        Recorded().GetTextureStageState(0, state, &value);
        return value;
    }
    D3DXMATRIX World()
    {
        D3DXMATRIX world;
        Recorded().GetTransform(platform::TransformKind::World, &world);
        return world;
    }

    // Members are built in declaration order and destroyed in reverse, so the capture exists
    // before the device and outlives it, keeping lines logged during teardown.
    CScopedLogCapture _log;
    CRecordingRenderSystem _system;
    CRenderDevice _device;
};

// Shifts by half the 800 x 600 view. Together with the view's flip of y, this puts the 2D origin
// at the top-left corner of the orthographic view.
D3DXMATRIX DefaultWorld()
{
    D3DXMATRIX world;
    return *D3DXMatrixTranslation(&world, -400, -300, 0);
}

} // namespace

// The window is centred on the recording desktop of 1920 x 1080: (1920 - 800) / 2 = 560 and (1080
// - 600) / 2 = 240, so it spans 560..1360 by 240..840.
TEST_F(RenderDevice, WindowedInitMakesTheCentredWindowAndSetsThe2DModel)
{
    ASSERT_TRUE(Init(true));
    EXPECT_EQ(Window().GetTitle(), "Vantrel 3");
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_FALSE(Window().IsFullscreen());
    // The recording adapter's desktop is 1920x1080.
    EXPECT_EQ(Window().GetPlacement(), (platform::WindowRect{560, 240, 1360, 840}));

    const platform::PresentParameters& used = Recorded().GetPresentParameters();
    EXPECT_TRUE(used.windowed);
    EXPECT_EQ(used.back_buffer_width, 800u);
    EXPECT_EQ(used.back_buffer_height, 600u);
    EXPECT_EQ(used.back_buffer_format, platform::PixelFormat::X8R8G8B8) << "the desktop's format";
    EXPECT_EQ(used.back_buffer_count, 2u);

    EXPECT_EQ(World(), DefaultWorld());
    D3DXMATRIX view, projection, expected;
    Recorded().GetTransform(platform::TransformKind::View, &view);
    Recorded().GetTransform(platform::TransformKind::Projection, &projection);
    EXPECT_EQ(view, *D3DXMatrixScaling(&expected, 1, -1, 1));
    EXPECT_EQ(projection, *D3DXMatrixOrthoLH(&expected, 800, 600, 1.0f, -1.0f));

    // These fixed states set up 2D drawing: no depth test, no lighting or clipping, and blending
    // by source alpha.
    const std::pair<RenderState, uint32_t> states[] = {
        {RenderState::ZEnable, 0}, {RenderState::Lighting, 0}, {RenderState::Clipping, 0},
        {RenderState::Ambient, 0x55555555}, {RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, platform::BlendSrcAlpha}, {RenderState::DestBlend, platform::BlendInvSrcAlpha},
    };
    for (const auto& [state, value] : states)
        EXPECT_EQ(State(state), value) << platform::RenderStateName(state);
    const std::pair<TextureStageState, uint32_t> stage[] = {
        {TextureStageState::AddressU, platform::AddressClamp}, {TextureStageState::AddressV, platform::AddressClamp},
        {TextureStageState::MinFilter, platform::FilterLinear}, {TextureStageState::MagFilter, platform::FilterLinear},
        {TextureStageState::MipFilter, platform::FilterLinear}, {TextureStageState::AlphaOp, platform::OpModulate},
        {TextureStageState::AlphaArg1, platform::ArgTexture},   {TextureStageState::AlphaArg2, platform::ArgDiffuse},
        {TextureStageState::ColorOp, platform::OpModulate},
    };
    for (const auto& [state, value] : stage)
        EXPECT_EQ(Stage(state), value) << platform::TextureStageStateName(state);
    // Light 1 is on while light 0 is off; the position and colour checks pick one field each from
    // lights 0 and 2.
    EXPECT_TRUE(Recorded().IsLightEnabled(1));
    EXPECT_FALSE(Recorded().IsLightEnabled(0));
    EXPECT_EQ(Recorded().LightAt(0).position.z, -700.0f);
    EXPECT_EQ(Recorded().LightAt(2).diffuse.r, 0.1f);

    EXPECT_TRUE(_log.Contains("D3DDevice initialization."));
    EXPECT_TRUE(_log.Contains("Available Texture Memory : 256 Mb"));
    EXPECT_EQ(_log.CountAt(LOG_ERROR), 0u);
}

// The desktop runs 1024 x 768 in 32 bits, but the adapter lists only 800 x 600 in R5G6B5 at 60 Hz.
// Full-screen Init takes that mode's format and refresh rate, not the desktop's.
TEST_F(RenderDevice, FullScreenInitAsksForTheSixteenBitModeOnATopmostWindow)
{
    platform::RecordingAdapter adapter;
    adapter.current = {1024, 768, 60, platform::PixelFormat::X8R8G8B8};
    adapter.modes = {{800, 600, 60, platform::PixelFormat::R5G6B5}};
    _system.SetAdapters({adapter});
    ASSERT_TRUE(Init(false));
    EXPECT_TRUE(_device.IsFullscreen());
    EXPECT_TRUE(Window().IsFullscreen());
    EXPECT_TRUE(Window().IsTopmost());
    const platform::PresentParameters& used = Recorded().GetPresentParameters();
    EXPECT_FALSE(used.windowed);
    EXPECT_EQ(used.back_buffer_format, platform::PixelFormat::R5G6B5);
    EXPECT_EQ(used.refresh_rate, 60u);
}

// A failed window stops Init before any device is made. A failed CreateDevice logs its code and
// leaves no device, after which each call that needs the device returns Failed.
TEST_F(RenderDevice, InitFailuresAreLoggedAndReported)
{
    _system.FailWindowCreation(true);
    EXPECT_FALSE(Init(true));
    EXPECT_TRUE(_log.Contains("Error: Failed to initialize main window!"));

    _system.FailWindowCreation(false);
    _system.FailDeviceCreation(RenderCode::OutOfMemory);
    EXPECT_FALSE(Init(true));
    EXPECT_TRUE(_log.Contains("Error A0470003: CreateDevice error"));
    EXPECT_EQ(_device.GetDevice(), nullptr);
    EXPECT_EQ(_device.BeginScene(), RenderCode::Failed);
    EXPECT_EQ(_device.Clear(), RenderCode::Failed);
    EXPECT_EQ(_device.Present(), RenderCode::Failed);
    EXPECT_EQ(_device.TestCooperativeLevel(), RenderCode::Failed);
}

// The cases fit entry i = (i + 10 × level) × 256, clamped to 0..0xFFFF. At level 25, entry 5 gives
// 255 × 256 and entry 6 clamps to 0xFFFF; at level -3, entries up to 29 are zero and entry 31
// gives 256. Levels of a million either way saturate the whole ramp.
TEST_F(RenderDevice, GammaRampFollowsTheLevelWithinItsRange)
{
    ASSERT_TRUE(Init(true));
    struct Case {
        int level;
        int entry;
        uint16_t value;
    };
    const Case cases[] = {
        {0, 0, 0},      {0, 255, 255 * 256}, {25, 5, 255 * 256}, {25, 6, 0xFFFF},
        {-3, 0, 0},     {-3, 29, 0},         {-3, 31, 256},      {1000000, 0, 0xFFFF},
        {-1000000, 255, 0},
    };
    for (const Case& c : cases) {
        _device.SetGamma(c.level);
        platform::GammaRamp ramp;
        Recorded().GetGammaRamp(&ramp);
        EXPECT_EQ(ramp.red[c.entry], c.value) << "level " << c.level << " entry " << c.entry;
        EXPECT_EQ(ramp.blue[c.entry], c.value);
        // The level is stored as given, not clamped.
        EXPECT_EQ(_device.GetGammaLevel(), c.level);
    }
    // RestoreGamma puts back the ramp read at creation, here the straight one, whose last entry is
    // 0xFFFF.
    _device.RestoreGamma();
    platform::GammaRamp ramp;
    Recorded().GetGammaRamp(&ramp);
    EXPECT_EQ(ramp.green[255], 0xFFFF) << "the ramp found at creation";
}

// SetWorldTransform moves before it turns: at 90 degrees the offset (10, 0) is turned a quarter to
// (0, 10), which is where the origin lands.
TEST_F(RenderDevice, WorldTransformMovesThenTurnsAndBlendAndFilterSwitch)
{
    ASSERT_TRUE(Init(true));
    _device.SetWorldTransform(0, -400, -300);
    EXPECT_EQ(World(), DefaultWorld());

    _device.SetWorldTransform(90, 10, 0);
    D3DXVECTOR3 origin{0, 0, 0}, moved;
    const D3DXMATRIX world = World();
    D3DXVec3TransformCoord(&moved, &origin, &world);
    EXPECT_NEAR(moved.x, 0, 1e-4f);
    EXPECT_NEAR(moved.y, 10, 1e-4f);

    // Mode 1 sets source colour and one as the blend factors; an unknown mode such as 7 leaves
    // them as they were.
    _device.SetBlendMode(1);
    EXPECT_EQ(State(RenderState::SrcBlend), platform::BlendSrcColor);
    EXPECT_EQ(State(RenderState::DestBlend), platform::BlendOne);
    _device.SetBlendMode(7);
    EXPECT_EQ(State(RenderState::SrcBlend), platform::BlendSrcColor) << "unknown modes change nothing";

    // Turning filtering off sets both the minification and mip filters to none.
    _device.EnableFiltering(false);
    EXPECT_EQ(Stage(TextureStageState::MinFilter), platform::FilterNone);
    EXPECT_EQ(Stage(TextureStageState::MipFilter), platform::FilterNone);
}

// In a window, one failed Reset is retried: there are two Reset calls and the second succeeds.
// Then the world, the render states and the stored gamma come back, with level 3 giving red[0] =
// 30 × 256.
TEST_F(RenderDevice, ResetRestoresStatesAndMarksTheResetWithOneRetryInAWindow)
{
    ASSERT_TRUE(Init(true));
    _device.SetGamma(3);
    Recorded().FailNextResets({RenderCode::OutOfMemory});
    ASSERT_TRUE(_device.Reset());
    EXPECT_TRUE(g_DeviceWasReset);
    EXPECT_EQ(World(), DefaultWorld());
    EXPECT_EQ(State(RenderState::Lighting), 0u);
    platform::GammaRamp ramp;
    Recorded().GetGammaRamp(&ramp);
    EXPECT_EQ(ramp.red[0], 30 * 256) << "the stored gamma level again";
    EXPECT_EQ(Recorded().CallsStartingWith("Reset(").size(), 2u);

    g_DeviceWasReset = false;
    // Two failures in a row throw. The flag stays unset, and the logged code 0xA0470004 is the
    // second failure's.
    Recorded().FailNextResets({RenderCode::OutOfMemory, RenderCode::DeviceLost});
    EXPECT_THROW(_device.Reset(), std::runtime_error);
    EXPECT_FALSE(g_DeviceWasReset);
    EXPECT_TRUE(_log.Contains("Error: Failed to reset! Error code: 0xA0470004"));
}

// In full screen there is no retry: one failed Reset throws with this message. Clearing the record
// first makes the count cover this Reset alone.
TEST_F(RenderDevice, FullScreenResetFailureThrowsWithoutRetry)
{
    ASSERT_TRUE(Init(false));
    Recorded().ClearRecord();
    Recorded().FailNextResets({RenderCode::DeviceLost});
    try {
        _device.Reset();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to reset D3DDevice");
    }
    EXPECT_EQ(Recorded().CallsStartingWith("Reset(").size(), 1u);
}

// Going full screen returns 0, places a topmost window over 0..800 by 0..600 and marks the reset.
// Going back restores the centred placement and drops topmost.
TEST_F(RenderDevice, ToggleSwitchesModeAndPlacesTheWindow)
{
    ASSERT_TRUE(Init(true));
    Recorded().ClearRecord();
    EXPECT_EQ(_device.ToggleFullscreen(), 0);
    EXPECT_TRUE(_log.Contains("Toggling to fullscreen mode..."));
    EXPECT_TRUE(_device.IsFullscreen());
    EXPECT_TRUE(Window().IsFullscreen());
    EXPECT_TRUE(Window().IsTopmost());
    EXPECT_EQ(Window().GetPlacement(), (platform::WindowRect{0, 0, 800, 600}));
    EXPECT_TRUE(g_DeviceWasReset);
    // Bindings are dropped before the reset.
    const auto& calls = Recorded().Calls();
    // The first four calls since ClearRecord unbind the texture, the indices and the stream source
    // in that order, and then reset in full screen.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "SetTexture(0, null)");
    EXPECT_EQ(calls[1], "SetIndices(null, 0)");
    EXPECT_EQ(calls[2], "SetStreamSource(0, null, 24)");
    EXPECT_EQ(calls[3].rfind("Reset(fullscreen", 0), 0u);

    EXPECT_EQ(_device.ToggleFullscreen(), 0);
    EXPECT_TRUE(_log.Contains("Toggling to windowed mode..."));
    EXPECT_FALSE(Window().IsFullscreen());
    EXPECT_FALSE(Window().IsTopmost());
    EXPECT_EQ(Window().GetPlacement(), (platform::WindowRect{560, 240, 1360, 840}));
}

// A failed toggle returns -1 and logs the Unsupported code 0xA0470007. The window, the present
// parameters and the world stay as in the old mode.
TEST_F(RenderDevice, FailedToggleKeepsThePreviousModeAndSaysSo)
{
    ASSERT_TRUE(Init(true));
    Recorded().FailNextResets({RenderCode::Unsupported});
    EXPECT_EQ(_device.ToggleFullscreen(), -1);
    EXPECT_TRUE(_device.IsWindowed());
    EXPECT_FALSE(Window().IsFullscreen());
    EXPECT_TRUE(_log.Contains("Error: Failed to reset! Error code: 0xA0470007"));
    EXPECT_EQ(World(), DefaultWorld()) << "the device works on in the old mode";
    EXPECT_TRUE(Recorded().GetPresentParameters().windowed);

    // Neither mode can be had: nothing is left to draw with.
    Recorded().FailNextResets({RenderCode::Unsupported, RenderCode::Unsupported, RenderCode::Unsupported});
    // With resets failing for the new mode and then for the old one, toggling throws.
    EXPECT_THROW(_device.ToggleFullscreen(), std::runtime_error);
}

// Shutdown releases the device, hides the window and zeroes g_AdapterCount. The calls left on the
// destroyed device show the straight ramp set back before the texture is unbound, and nothing else
// after ClearRecord.
TEST_F(RenderDevice, ShutdownGivesTheRampBackAndHidesTheWindow)
{
    ASSERT_TRUE(Init(true));
    _device.SetGamma(10);
    Recorded().ClearRecord();
    _device.Shutdown();
    EXPECT_EQ(_device.GetDevice(), nullptr);
    EXPECT_FALSE(Window().IsVisible());
    EXPECT_EQ(g_AdapterCount, 0);
    // The straight ramp the device started with goes back before the device does.
    EXPECT_EQ(_system.CallsOfDestroyedDevices(),
              (std::vector<std::string>{"SetGammaRamp(0..65535)", "SetTexture(0, null)"}));
}

// Activation sets g_AppActive, hides the pointer and calls the handler with true; deactivation
// does the reverse and passes false. MouseEntered does not reach the handler.
TEST_F(RenderDevice, ActivationHidesThePointerAndReachesTheHandler)
{
    ASSERT_TRUE(Init(true));
    std::vector<bool> seen;
    _device.SetActivationHandler([&](bool active) { seen.push_back(active); });

    Window().DeliverEvent({platform::WindowEventKind::Activated});
    EXPECT_TRUE(g_AppActive);
    EXPECT_FALSE(Window().IsCursorVisible());
    Window().DeliverEvent({platform::WindowEventKind::Deactivated});
    EXPECT_FALSE(g_AppActive);
    EXPECT_TRUE(Window().IsCursorVisible());
    Window().DeliverEvent({platform::WindowEventKind::MouseEntered});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Runs on the render system that CDirect3D creates rather than the recording one. Create logs
// adapter details, and Init, Clear, Present and two toggles must all succeed.
TEST(RenderDeviceOnOpenGL, ComesUpDrawsAndSwitchesModes)
{
    CScopedLogCapture log;
    CDirect3D d3d;
    ASSERT_TRUE(d3d.Create());
    EXPECT_TRUE(log.Contains("Video Adapter : "));
    EXPECT_TRUE(log.Contains("Max Texture Width = "));
    CRenderDevice device;
    ASSERT_TRUE(device.Init(d3d.GetDirect3D(), true));
    EXPECT_EQ(log.CountAt(LOG_ERROR), 0u);

    device.SetClearColor(0xFF102030);
    ASSERT_TRUE(platform::Succeeded(device.Clear()));
    platform::ScreenCopy screen;
    ASSERT_TRUE(platform::Succeeded(device.GetDevice()->CopyScreen(&screen)));
    // The colour 0xFF102030 has red 0x10, green 0x20 and blue 0x30, so the copy holds blue in byte
    // 0 and red in byte 2.
    EXPECT_EQ(screen.bits[0], 0x30);
    EXPECT_EQ(screen.bits[2], 0x10);
    EXPECT_TRUE(platform::Succeeded(device.Present()));

    ASSERT_EQ(device.ToggleFullscreen(), 0);
    EXPECT_TRUE(device.GetWindow()->IsFullscreen());
    ASSERT_EQ(device.ToggleFullscreen(), 0);
    EXPECT_FALSE(device.GetWindow()->IsFullscreen());
    // Clearing after the two toggles shows the device still draws in the restored window.
    EXPECT_TRUE(platform::Succeeded(device.Clear()));
    device.Shutdown();
}
