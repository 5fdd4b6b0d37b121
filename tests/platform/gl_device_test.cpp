// Pixels drawn by the OpenGL back end on SDL's offscreen driver: blending,
// texture times colour, the colour key, pixel centres, line strips, filtering,
// addressing, DXT upload, gamma and the window's size at present, all as exact
// byte values; and screen copies that hold the whole last frame while the
// driver draws on threads.
#include "platform/gl_device.h"

#include <SDL.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/crt_random.h"
#include "platform/render_system.h"
#include "platform/sdl_main_window.h"
#include "platform/texture_loader.h"
#include "support/test_support.h"

using namespace platform;

namespace {

using Rgb = std::array<int, 3>;

class GlDevice : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        _system = CreateOpenGLRenderSystem(&error);
        ASSERT_NE(_system, nullptr) << error;
        ASSERT_TRUE(Succeeded(_system->CreateMainWindow({"Test", {0, 0, 800, 600}, false}, &_window)))
            << _system->LastErrorText();
        PresentParameters parameters;
        parameters.vsync = false;
        ASSERT_TRUE(Succeeded(_system->CreateDevice(0, DeviceType::Hardware, *_window, parameters, &_device)))
            << _system->LastErrorText();
        device().SetVertexFormat(kSpriteVertexFormat);
        SetScreenTransforms();
        device().SetRenderState(RenderState::Lighting, 0);
        ASSERT_TRUE(Succeeded(device().BeginScene()));
    }

    void TearDown() override
    {
        _device.reset();
        _window.reset();
        _system.reset();
    }

    IRenderDevice& device() { return *_device; }
    IMainWindow& window() { return *_window; }
    IRenderSystem& system() { return *_system; }
    CGlDevice& gl() { return dynamic_cast<CGlDevice&>(*_device); }

    // A vertex at logical (x, y) lands on screen pixel (x, y), y down.
    void SetScreenTransforms()
    {
        D3DXMATRIX m;
        device().SetTransform(TransformKind::World, *D3DXMatrixTranslation(&m, -400, -300, 0));
        device().SetTransform(TransformKind::View, *D3DXMatrixScaling(&m, 1, -1, 1));
        device().SetTransform(TransformKind::Projection, *D3DXMatrixOrthoLH(&m, 800, 600, 1.0f, -1.0f));
    }

    void Blend(uint32_t src, uint32_t dst)
    {
        device().SetRenderState(RenderState::AlphaBlendEnable, 1);
        device().SetRenderState(RenderState::SrcBlend, src);
        device().SetRenderState(RenderState::DestBlend, dst);
    }

    void ModulateTextureAndColour()
    {
        for (auto state : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
            device().SetTextureStageState(0, state, OpModulate);
    }

    // Draws the quad (left, top)-(right, bottom) as two indexed triangles in the
    // sprite order, texture coordinates (u0, v0)-(u1, v1).
    void Quad(float left, float top, float right, float bottom, uint32_t color, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1)
    {
        const SpriteVertex vertices[4] = {{left, top, 0, color, u0, v0},
                                          {right, top, 0, color, u1, v0},
                                          {left, bottom, 0, color, u0, v1},
                                          {right, bottom, 0, color, u1, v1}};
        const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
        device().SetStreamSource(0, Buffer(false, vertices, sizeof vertices), sizeof(SpriteVertex));
        device().SetIndices(Buffer(true, indices, sizeof indices), 0);
        ASSERT_TRUE(Succeeded(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2)));
    }

    BufferPtr Buffer(bool indices, const void* data, uint32_t size)
    {
        BufferPtr buffer;
        EXPECT_TRUE(Succeeded(indices ? device().CreateIndexBuffer(size, &buffer)
                                      : device().CreateVertexBuffer(size, &buffer)));
        uint8_t* bytes = nullptr;
        buffer->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, data, size);
        buffer->Unlock();
        return buffer;
    }

    // A one-level A8R8G8B8 texture from ARGB texels, rows top first.
    TexturePtr Texture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
    {
        TexturePtr texture;
        EXPECT_TRUE(Succeeded(device().CreateTexture(width, height, 1, PixelFormat::A8R8G8B8, &texture)));
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        std::memcpy(locked.bits, argb.data(), argb.size() * 4);
        texture->UnlockRect(0);
        return texture;
    }

    ScreenCopy Screen()
    {
        ScreenCopy copy;
        EXPECT_TRUE(Succeeded(device().CopyScreen(&copy)));
        return copy;
    }

    static Rgb PixelAt(const ScreenCopy& copy, int x, int y)
    {
        const uint8_t* p = &copy.bits[size_t(y) * copy.pitch + size_t(x) * 4];
        return {p[2], p[1], p[0]};
    }

private:
    std::unique_ptr<IRenderSystem> _system;
    std::unique_ptr<IMainWindow> _window;
    std::unique_ptr<IRenderDevice> _device;
};

// The device with Mesa's software renderer drawing on threads of its own
// (the suite's runs may ask it for none through the same variable); other
// drivers pass over the variable.
class GlDeviceOnDrawingThreads : public GlDevice {
    test_support::ScopedEnv _threads{"LP_NUM_THREADS", "4"};
};

} // namespace

TEST_F(GlDevice, OneByOneQuadLightsExactlyItsPixelAndSamplesTheTexelCentre)
{
    device().Clear(0xFF000000);
    ModulateTextureAndColour();
    // Linear filtering would blend neighbours if the sample missed the centre.
    device().SetTextureStageState(0, TextureStageState::MagFilter, FilterLinear);
    device().SetTextureStageState(0, TextureStageState::MinFilter, FilterLinear);
    device().SetTexture(0, Texture(2, 2, {0xFF204060, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    // The sprite code writes a 1x1 sprite at (10, 20) as this quad.
    Quad(9.5f, 19.5f, 10.5f, 20.5f, 0xFFFFFFFF, 0, 0, 0.5f, 0.5f);

    const ScreenCopy screen = Screen();
    EXPECT_EQ(PixelAt(screen, 10, 20), (Rgb{0x20, 0x40, 0x60}));
    for (const auto& [x, y] : {std::pair{9, 20}, {11, 20}, {10, 19}, {10, 21}})
        EXPECT_EQ(PixelAt(screen, x, y), (Rgb{0, 0, 0})) << x << "," << y;
}

TEST_F(GlDevice, BlendModesMixWithTheScreenAsTheirFactorsSay)
{
    struct Case {
        const char* what;
        uint32_t src, dst;
        uint32_t screen, quad;
        Rgb expected;
    };
    const Case cases[] = {
        // alpha: 0x33 (0.2) of (255, 0, 100) over (0, 255, 50): (51, 204, 60)
        {"alpha", BlendSrcAlpha, BlendInvSrcAlpha, 0xFF00FF32, 0x33FF0064, {51, 204, 60}},
        {"alpha, opaque", BlendSrcAlpha, BlendInvSrcAlpha, 0xFF00FF32, 0xFFFF0064, {255, 0, 100}},
        {"alpha, transparent", BlendSrcAlpha, BlendInvSrcAlpha, 0xFF00FF32, 0x00FF0064, {0, 255, 50}},
        // additive: source times itself plus the screen: 255*255/255 + 0 and 0 + 255 saturate.
        {"additive", BlendSrcColor, BlendOne, 0xFF00FF32, 0x80FF0033, {255, 255, 60}},
    };
    for (const Case& c : cases) {
        device().Clear(c.screen);
        Blend(c.src, c.dst);
        ModulateTextureAndColour();
        Quad(100, 100, 110, 110, c.quad);
        EXPECT_EQ(PixelAt(Screen(), 105, 105), c.expected) << c.what;
    }
}

TEST_F(GlDevice, TextureTimesVertexColourAndNoTextureReadsAsWhite)
{
    device().Clear(0xFF000000);
    ModulateTextureAndColour();
    device().SetTexture(0, Texture(1, 1, {0xFFCC6633}));
    Quad(0, 0, 10, 10, 0xFF80FF00); // (0xCC, 0x66, 0x33) x (0x80, 0xFF, 0): (102, 102, 0)
    device().SetTexture(0, nullptr);
    Quad(20, 0, 30, 10, 0xFF123456);

    const ScreenCopy screen = Screen();
    EXPECT_EQ(PixelAt(screen, 5, 5), (Rgb{102, 102, 0}));
    EXPECT_EQ(PixelAt(screen, 25, 5), (Rgb{0x12, 0x34, 0x56}));
}

TEST_F(GlDevice, ColourKeyedTexelLetsTheScreenThrough)
{
    // 2x1 TGA: opaque black, then (R 200, G 10, B 20).
    std::vector<uint8_t> tga(18, 0);
    tga[2] = 2, tga[12] = 2, tga[14] = 1, tga[16] = 24, tga[17] = 0x20;
    tga.insert(tga.end(), {0, 0, 0, 20, 10, 200});
    TexturePtr texture;
    ASSERT_TRUE(Succeeded(CreateTextureFromFileInMemory(device(), tga, 1, 0xFF000000, &texture, nullptr)));

    device().Clear(0xFF3050F0);
    Blend(BlendSrcAlpha, BlendInvSrcAlpha);
    ModulateTextureAndColour();
    device().SetTexture(0, texture);
    Quad(-0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFF); // one pixel per texel at (0, 0) and (1, 0)

    const ScreenCopy screen = Screen();
    EXPECT_EQ(PixelAt(screen, 0, 0), (Rgb{0x30, 0x50, 0xF0}));
    EXPECT_EQ(PixelAt(screen, 1, 0), (Rgb{200, 10, 20}));
}

TEST_F(GlDevice, LineStripLightsThePixelsFromEachStartUpToItsEnd)
{
    device().Clear(0xFF000000);
    const SpriteVertex strip[3] = {{10, 30, 0, 0xFFFFFFFF, 0.5f, 0.5f},
                                   {20, 30, 0, 0xFFFFFFFF, 0.5f, 0.5f},
                                   {20, 40, 0, 0xFFFFFFFF, 0.5f, 0.5f}};
    device().SetTexture(0, nullptr);
    device().SetStreamSource(0, Buffer(false, strip, sizeof strip), sizeof(SpriteVertex));
    ASSERT_TRUE(Succeeded(device().DrawPrimitive(PrimitiveType::LineStrip, 0, 2)));

    const ScreenCopy screen = Screen();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    struct Probe {
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {{10, 30, white}, {15, 30, white}, {19, 30, white}, {20, 35, white}, {20, 39, white},
                            {9, 30, black},  {15, 29, black}, {15, 31, black}, {21, 35, black}, {20, 41, black}};
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(screen, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(GlDevice, FilteringAndAddressingFollowTheStageStates)
{
    // Black and white texels stretched over 8 pixels; u runs from 0 to 2.
    const TexturePtr texture = Texture(2, 1, {0xFF000000, 0xFFFFFFFF});
    struct Case {
        const char* what;
        uint32_t filter, address;
        Rgb at_1, at_5;
    };
    const Case cases[] = {
        // Pixel 1 samples u = 0.375 (texel 0); pixel 5 samples u = 1.375.
        {"point, clamp", FilterPoint, AddressClamp, {0, 0, 0}, {255, 255, 255}},
        {"point, wrap", FilterPoint, AddressWrap, {0, 0, 0}, {0, 0, 0}},
        // Linear at u = 0.375: a quarter of the way from texel 0's centre to texel 1's.
        {"linear, clamp", FilterLinear, AddressClamp, {64, 64, 64}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        device().Clear(0xFF808080);
        ModulateTextureAndColour();
        device().SetTexture(0, texture);
        for (auto state : {TextureStageState::MagFilter, TextureStageState::MinFilter})
            device().SetTextureStageState(0, state, c.filter);
        for (auto state : {TextureStageState::AddressU, TextureStageState::AddressV})
            device().SetTextureStageState(0, state, c.address);
        Quad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1);
        const ScreenCopy screen = Screen();
        EXPECT_EQ(PixelAt(screen, 1, 0), c.at_1) << c.what;
        EXPECT_EQ(PixelAt(screen, 5, 0), c.at_5) << c.what;
    }
}

TEST_F(GlDevice, DxtLevelsAreDecodedWhenUploaded)
{
    TexturePtr texture;
    ASSERT_TRUE(Succeeded(device().CreateTexture(4, 4, 1, PixelFormat::DXT1, &texture)));
    LockedRect locked;
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &locked, nullptr, 0)));
    const uint8_t red_block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}; // every texel colour 0: pure red
    std::memcpy(locked.bits, red_block, sizeof red_block);
    texture->UnlockRect(0);

    device().Clear(0xFF000000);
    ModulateTextureAndColour();
    device().SetTexture(0, texture);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(PixelAt(Screen(), 2, 2), (Rgb{255, 0, 0}));
}

TEST_F(GlDevice, GammaChangesWhatIsPresentedButNotTheScreenCopy)
{
    device().Clear(0xFF204080);
    ScreenCopy presented;
    ASSERT_TRUE(Succeeded(gl().ReadPresented(&presented)));
    EXPECT_EQ(PixelAt(presented, 400, 300), (Rgb{0x20, 0x40, 0x80})) << "the straight ramp changes nothing";

    GammaRamp bright;
    for (int i = 0; i < 256; ++i) {
        bright.red[i] = uint16_t(std::min(0xFFFF, (100 + i) * 256));
        bright.green[i] = bright.blue[i] = uint16_t(i * 256);
    }
    device().SetGammaRamp(bright);
    ASSERT_TRUE(Succeeded(gl().ReadPresented(&presented)));
    EXPECT_EQ(presented.width, 800u);
    EXPECT_EQ(PixelAt(presented, 400, 300), (Rgb{0x20 + 100, 0x40, 0x80}));
    EXPECT_EQ(PixelAt(Screen(), 400, 300), (Rgb{0x20, 0x40, 0x80}));
    EXPECT_TRUE(Succeeded(device().Present()));
}

TEST_F(GlDevice, DefaultCullingDropsCounterClockwiseTrianglesOnly)
{
    // The sprite order (top left, top right, bottom left) turns clockwise on the
    // screen; the same corners in the other order turn counter-clockwise.
    struct Case {
        const char* what;
        uint32_t cull;
        bool mirrored;
        Rgb expected;
    };
    const Case cases[] = {
        {"clockwise kept by default", CullCounterClockwise, false, {255, 255, 255}},
        {"counter-clockwise dropped by default", CullCounterClockwise, true, {0, 0, 0}},
        {"counter-clockwise kept without culling", CullNone, true, {255, 255, 255}},
        {"clockwise dropped when culled", CullClockwise, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        device().Clear(0xFF000000);
        device().SetRenderState(RenderState::CullMode, c.cull);
        if (c.mirrored)
            Quad(10, 0, 0, 10, 0xFFFFFFFF); // left and right swapped
        else
            Quad(0, 0, 10, 10, 0xFFFFFFFF);
        EXPECT_EQ(PixelAt(Screen(), 5, 5), c.expected) << c.what;
    }
}

TEST_F(GlDevice, PresentLetterboxesTheScreenIntoAWiderWindow)
{
    device().Clear(0xFF0000FF);
    Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);
    window().SetPlacement({0, 0, 1600, 600}, false);
    ScreenCopy presented;
    ASSERT_TRUE(Succeeded(gl().ReadPresented(&presented)));
    // The 800x600 screen fits unscaled in the middle of 1600x600.
    EXPECT_EQ(presented.width, 800u);
    EXPECT_EQ(presented.height, 600u);
    EXPECT_EQ(PixelAt(presented, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(presented, 1, 1), (Rgb{0, 0, 255}));
}

TEST_F(GlDevice, PresentFollowsASizeTheWindowWasGivenUntold)
{
    device().Clear(0xFF0000FF);
    Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);
    // Shrunk as a tiling window manager does, then given its 800x600 back
    // behind the layer's back, with no size event reaching the window.
    auto& sdl_window = dynamic_cast<CSdlMainWindow&>(window());
    window().SetPlacement({0, 0, 400, 300}, false);
    SDL_SetWindowSize(sdl_window.Handle(), 800, 600);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    ScreenCopy presented;
    ASSERT_TRUE(Succeeded(gl().ReadPresented(&presented)));
    // The whole window holds the picture, unscaled, and the pointer is mapped
    // through the same size.
    EXPECT_EQ(presented.width, 800u);
    EXPECT_EQ(presented.height, 600u);
    EXPECT_EQ(PixelAt(presented, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(presented, 799, 599), (Rgb{0, 0, 255}));
    int width = 0, height = 0;
    ASSERT_TRUE(MainWindowPointerSize(sdl_window.WindowId(), &width, &height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(GlDevice, AskingTheSystemForCapsLeavesTheDeviceDrawing)
{
    // The first caps query builds a context of its own to ask the driver.
    DeviceCaps caps;
    ASSERT_TRUE(Succeeded(system().GetDeviceCaps(0, DeviceType::Hardware, &caps)));
    device().Clear(0xFF000000);
    Quad(0, 0, 10, 10, 0xFF00FF00);
    EXPECT_EQ(PixelAt(Screen(), 5, 5), (Rgb{0, 255, 0}));
}

TEST_F(GlDeviceOnDrawingThreads, ScreenCopyAfterFramesInARowHoldsTheWholeLastFrame)
{
    // Frames drawn one after the other as the game draws them: blended quads
    // over the screen, on textures made and sent as the frame goes, and every
    // frame presented. The last quad of a frame covers the screen in that
    // frame's own colour: a copy holding anything else holds squares of an
    // earlier frame or of one not yet drawn to its end.
    CCrtRandom random(7);
    const auto up_to = [&random](int range) { return float(random.Rand() % range); };
    for (int frame = 0; frame < 30; ++frame) {
        device().Clear(0xFF000000);
        Blend(BlendSrcAlpha, BlendInvSrcAlpha);
        ModulateTextureAndColour();
        for (int draw = 0; draw < 100; ++draw) {
            if (draw % 25 == 0) {
                const uint32_t texel = 0x80000000u | uint32_t(random.Rand()) << 8 | uint32_t(draw);
                device().SetTexture(0, Texture(64, 64, std::vector<uint32_t>(64 * 64, texel)));
            }
            const float left = up_to(700) - 100, top = up_to(500) - 100;
            Quad(left, top, left + 60 + up_to(400), top + 60 + up_to(300), 0xFFFFFFFF);
        }
        device().SetRenderState(RenderState::AlphaBlendEnable, 0);
        device().SetTexture(0, nullptr);
        const Rgb own = {frame * 8, 0x40, 0x80};
        Quad(-1, -1, 801, 601, 0xFF000000u | uint32_t(own[0]) << 16 | uint32_t(own[1]) << 8 | uint32_t(own[2]));
        ASSERT_TRUE(Succeeded(device().EndScene()));
        ASSERT_TRUE(Succeeded(device().Present()));
        ASSERT_TRUE(Succeeded(device().BeginScene()));
        if (frame % 3 != 2)
            continue;
        const ScreenCopy copy = Screen();
        int others = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                others += PixelAt(copy, x, y) != own ? 1 : 0;
        EXPECT_EQ(others, 0) << "pixels of another frame in the copy of frame " << frame << " (red " << own[0]
                             << "); the centre's red is " << PixelAt(copy, 400, 300)[0];
    }
}
