// The recording back end: states and their defaults, transforms, resources and
// their locks, draws with their checks, and the lost-device and reset paths.
#include "platform/recording_device.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test gets an 800x600 windowed main window and a hardware device. `owned` holds the device
// interface, while `device` is the system's LastDevice pointer, used for the recording-only
// members such as Calls, Draws and the failure switches.
struct RecordingDevice : testing::Test {
    CRecordingRenderSystem system;
    std::unique_ptr<IMainWindow> window;
    std::unique_ptr<IRenderDevice> owned;
    CRecordingDevice* device = nullptr;

    void SetUp() override
    {
        // Several tests depend on this 800x600 size: the screen copy, and the fullscreen reset
        // that records 800x600.
        ASSERT_TRUE(Succeeded(system.CreateMainWindow({"Test", {0, 0, 800, 600}, false}, &window)));
        ASSERT_TRUE(Succeeded(system.CreateDevice(0, DeviceType::Hardware, *window, {}, &owned)));
        device = system.LastDevice();
    }

    // Lock with offset 0 and size 0 maps the whole buffer; later, a size-0 lock from offset 90 of
    // a 96-byte buffer succeeds. EXPECT is used here because ASSERT cannot return from a function
    // that yields a value.
    BufferPtr VertexBufferWith(const std::vector<SpriteVertex>& vertices)
    {
        BufferPtr buffer;
        EXPECT_TRUE(Succeeded(device->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(SpriteVertex)), &buffer)));
        uint8_t* data = nullptr;
        EXPECT_TRUE(Succeeded(buffer->Lock(0, 0, &data, 0)));
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(SpriteVertex));
        EXPECT_TRUE(Succeeded(buffer->Unlock()));
        return buffer;
    }

    // Indices are 16 bits, so the byte size is twice the count.
    BufferPtr IndexBufferWith(const std::vector<uint16_t>& indices)
    {
        BufferPtr buffer;
        EXPECT_TRUE(Succeeded(device->CreateIndexBuffer(uint32_t(indices.size() * 2), &buffer)));
        uint8_t* data = nullptr;
        EXPECT_TRUE(Succeeded(buffer->Lock(0, 0, &data, 0)));
        std::memcpy(data, indices.data(), indices.size() * 2);
        EXPECT_TRUE(Succeeded(buffer->Unlock()));
        return buffer;
    }
};

// Vertex i has x = i, y = 10 * i and colour 0xFF000000 | i, so a recorded draw shows which source
// vertex each of its vertices came from.
std::vector<SpriteVertex> NumberedVertices(int count)
{
    std::vector<SpriteVertex> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back({float(i), float(10 * i), 0.0f, 0xFF000000u | uint32_t(i), 0.0f, 0.0f});
    return vertices;
}

} // namespace

TEST_F(RecordingDevice, ResetPutsEveryStateBackToItsDefaultAndKeepsResources)
{
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 5, 6, 7);
    device->SetTransform(TransformKind::World, moved);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetTextureStageState(0, TextureStageState::AddressU, AddressClamp);
    device->SetVertexFormat(kSpriteVertexFormat);

    TexturePtr texture;
    ASSERT_TRUE(Succeeded(device->CreateTexture(4, 4, 1, PixelFormat::A8R8G8B8, &texture)));
    LockedRect locked;
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &locked, nullptr, 0)));
    // One texel byte is marked, so the check after Reset can show the texture kept its contents.
    locked.bits[5] = 0x7B;
    texture->UnlockRect(0);
    device->SetTexture(0, texture);

    ASSERT_TRUE(Succeeded(device->Reset({})));

    D3DXMATRIX world, identity;
    device->GetTransform(TransformKind::World, &world);
    // After Reset, the world transform is back to identity, undoing the translation by 5, 6, 7.
    EXPECT_EQ(world, *D3DXMatrixIdentity(&identity));
    const std::pair<RenderState, uint32_t> states[] = {
        {RenderState::ZEnable, 1}, {RenderState::Lighting, 1}, {RenderState::CullMode, CullCounterClockwise},
        {RenderState::AlphaBlendEnable, 0}, {RenderState::SrcBlend, BlendOne}, {RenderState::DestBlend, BlendZero},
    };
    for (const auto& [state, value] : states) {
        // The 99 sentinel makes a getter that writes nothing fail the check, since no default here
        // is 99.
        uint32_t actual = 99;
        device->GetRenderState(state, &actual);
        EXPECT_EQ(actual, value) << RenderStateName(state);
    }
    // format starts at 1 for the same reason, because its expected default is 0.
    uint32_t address = 0, alpha_op = 0, format = 1;
    device->GetTextureStageState(0, TextureStageState::AddressU, &address);
    device->GetTextureStageState(0, TextureStageState::AlphaOp, &alpha_op);
    device->GetVertexFormat(&format);
    EXPECT_EQ(address, AddressWrap);
    EXPECT_EQ(alpha_op, OpSelectArg1);
    EXPECT_EQ(format, 0u);

    // The texture outlives the reset with its contents.
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &locked, nullptr, kLockReadOnly)));
    EXPECT_EQ(locked.bits[5], 0x7B);
    texture->UnlockRect(0);
}

TEST_F(RecordingDevice, RecordsEveryStateChangeAsText)
{
    // ClearRecord drops what SetUp recorded, so CreateTexture is the first line.
    device->ClearRecord();
    TexturePtr texture;
    device->CreateTexture(32, 16, 1, PixelFormat::A8R8G8B8, &texture);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetTextureStageState(0, TextureStageState::MagFilter, FilterLinear);
    device->SetTexture(0, texture);
    device->SetTexture(0, nullptr);
    // Stage 7 is refused, yet the call is still recorded, with "-> InvalidCall" appended.
    device->SetTextureStageState(7, TextureStageState::MagFilter, FilterLinear);
    device->Clear(0xFF102030);
    device->LightEnable(1, true);

    // State values are recorded as plain numbers (the BlendSrcAlpha value appears as 5), and the
    // clear colour as eight hex digits. A created texture is named by a running number that
    // SetTexture then reuses.
    const std::vector<std::string> expected = {
        "CreateTexture(32x16, 1, A8R8G8B8) texture#1",
        "SetRenderState(SrcBlend, 5)",
        "SetTextureStageState(0, MagFilter, 2)",
        "SetTexture(0, texture#1)",
        "SetTexture(0, null)",
        "SetTextureStageState(7, MagFilter, 2) -> InvalidCall",
        "Clear(FF102030)",
        "LightEnable(1, 1)",
    };
    EXPECT_EQ(device->Calls(), expected);
}

TEST_F(RecordingDevice, IndexedDrawRecordsTheVerticesItReachesWithTheStatesInForce)
{
    device->SetVertexFormat(kSpriteVertexFormat);
    device->SetStreamSource(0, VertexBufferWith(NumberedVertices(8)), sizeof(SpriteVertex));
    // Two quads' worth of the sprite pattern; base vertex 4 starts at the second quad.
    device->SetIndices(IndexBufferWith({0, 1, 2, 3, 2, 1}), 4);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, -400, -300, 0);
    device->SetTransform(TransformKind::World, moved);

    ASSERT_TRUE(Succeeded(device->BeginScene()));
    // Two triangles read six indices from start 0. Adding base vertex 4 to 0, 1, 2, 3, 2, 1
    // reaches vertices 4, 5, 6, 7, 6, 5, and min 0 with count 4 covers the indices before the base
    // is added.
    ASSERT_TRUE(Succeeded(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2)));
    ASSERT_EQ(device->Draws().size(), 1u);
    // A draw keeps one vertex per index read, in order, along with the world transform, render
    // states and texture in force when it was issued.
    const RecordedDraw& draw = device->Draws()[0];
    std::vector<float> xs;
    for (const SpriteVertex& v : draw.vertices)
        xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<float>{4, 5, 6, 7, 6, 5}));
    EXPECT_EQ(draw.primitive_count, 2u);
    EXPECT_EQ(draw.RenderStateValue(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(draw.world, moved);
    EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(device->CallsStartingWith("DrawIndexed"),
              (std::vector<std::string>{"DrawIndexedPrimitive(TriangleList, 0, 4, 0, 2)"}));
}

TEST_F(RecordingDevice, LineStripDrawsItsVerticesInOrder)
{
    device->SetVertexFormat(kSpriteVertexFormat);
    device->SetStreamSource(0, VertexBufferWith(NumberedVertices(5)), sizeof(SpriteVertex));
    device->BeginScene();
    // Three line-strip segments from vertex 1 use four vertices, 1 to 4, shown by their colours
    // 0xFF000001 through 0xFF000004.
    ASSERT_TRUE(Succeeded(device->DrawPrimitive(PrimitiveType::LineStrip, 1, 3)));
    const RecordedDraw& draw = device->Draws().at(0);
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_EQ(draw.vertices.front().color, 0xFF000001u);
    EXPECT_EQ(draw.vertices.back().color, 0xFF000004u);
}

TEST_F(RecordingDevice, DrawsThatWouldReachPastTheirBuffersAreRefused)
{
    // Four vertices and nine indices set the limits each refused case goes past.
    const BufferPtr vertices = VertexBufferWith(NumberedVertices(4));
    const BufferPtr indices = IndexBufferWith({0, 1, 2, 3, 2, 1, 4, 5, 6});
    struct Case {
        const char* what;
        bool in_scene;
        uint32_t format;
        bool bind_indices;
        uint32_t base_vertex;
        uint32_t min_index, vertex_count, start_index, triangles;
    };
    // With four vertices, count 5 is too many, and base 1 plus count 4 ends at 5. Start 3 with
    // three triangles needs indices 3 to 11 of only 9. Start 3 with two triangles reads indices 4,
    // 5 and 6, outside the declared 0 to 3.
    const Case cases[] = {
        {"outside a scene", false, kSpriteVertexFormat, true, 0, 0, 4, 0, 2},
        {"another vertex format", true, 0x12, true, 0, 0, 4, 0, 2},
        {"no index buffer", true, kSpriteVertexFormat, false, 0, 0, 4, 0, 2},
        {"vertex range beyond the stream", true, kSpriteVertexFormat, true, 0, 0, 5, 0, 2},
        {"base vertex pushes past the stream", true, kSpriteVertexFormat, true, 1, 0, 4, 0, 2},
        {"indices beyond the index buffer", true, kSpriteVertexFormat, true, 0, 0, 4, 3, 3},
        {"an index outside the declared range", true, kSpriteVertexFormat, true, 0, 0, 4, 3, 2},
        {"no triangles", true, kSpriteVertexFormat, true, 0, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        // Reset puts the states back to their defaults before each case, so one case's vertex
        // format does not carry into the next.
        device->Reset({});
        device->SetVertexFormat(c.format);
        device->SetStreamSource(0, vertices, sizeof(SpriteVertex));
        if (c.bind_indices)
            device->SetIndices(indices, c.base_vertex);
        if (c.in_scene)
            device->BeginScene();
        EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, c.min_index, c.vertex_count,
                                               c.start_index, c.triangles),
                  RenderCode::InvalidCall)
            << c.what;
    }
    // No refused draw leaves a record.
    EXPECT_TRUE(device->Draws().empty());

    // Binding the wrong kind of buffer is refused too.
    EXPECT_EQ(device->SetIndices(vertices, 0), RenderCode::InvalidCall);
    // A buffer bound as the wrong kind is refused. A stride of 20 that does not match the vertex
    // size is refused too.
    EXPECT_EQ(device->SetStreamSource(0, indices, 24), RenderCode::InvalidCall);
    EXPECT_EQ(device->SetStreamSource(0, vertices, 20), RenderCode::InvalidCall);
}

TEST_F(RecordingDevice, LostDeviceSkipsUntilItCanBeReset)
{
    EXPECT_EQ(device->TestCooperativeLevel(), RenderCode::Ok);

    // While the device is lost, Present and Reset both return DeviceLost instead of working.
    device->SetCooperativeLevel(RenderCode::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderCode::DeviceLost);
    EXPECT_EQ(device->Present(), RenderCode::DeviceLost);
    EXPECT_EQ(device->Reset({}), RenderCode::DeviceLost);

    device->SetCooperativeLevel(RenderCode::DeviceNotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderCode::DeviceNotReset);
    // The queued code makes only the next Reset fail. The device stays DeviceNotReset, and the
    // Reset after it succeeds and brings the level back to Ok.
    device->FailNextResets({RenderCode::OutOfMemory});
    EXPECT_EQ(device->Reset({}), RenderCode::OutOfMemory);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderCode::DeviceNotReset);
    EXPECT_EQ(device->Reset({}), RenderCode::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderCode::Ok);
    EXPECT_EQ(device->Present(), RenderCode::Ok);
    // The Present refused while lost is not counted, so only the last one makes 1.
    EXPECT_EQ(device->PresentCount(), 1);
}

TEST_F(RecordingDevice, ResetEntersAndLeavesFullScreenOnTheWindow)
{
    PresentParameters full;
    full.windowed = false;
    full.refresh_rate = 60;
    // The fullscreen reset gives no size, and the record shows the window's 800x600. Reset with
    // default parameters makes the window windowed again.
    ASSERT_TRUE(Succeeded(device->Reset(full)));
    EXPECT_TRUE(system.LastWindow()->IsFullscreen());
    EXPECT_EQ(device->Calls().back(), "Reset(fullscreen 800x600 60Hz)");
    ASSERT_TRUE(Succeeded(device->Reset({})));
    EXPECT_FALSE(system.LastWindow()->IsFullscreen());
}

TEST_F(RecordingDevice, TextureLevelsKeepTheirFormatsByteLayout)
{
    struct Case {
        PixelFormat format;
        uint32_t width, height, levels;
        uint32_t level, level_width, level_height;
        int pitch;
    };
    // levels 0 asks for the full chain: 64x32 halves to 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1, which
    // is 7 levels. Pitches are the width times the bytes per pixel, so 10 * 2 = 20, 5 * 3 = 15
    // without padding, and 16 * 4 = 64. For DXT formats the pitch is one row of 4x4 blocks: a DXT5
    // level 64 wide holds 16 blocks of 16 bytes, 256 in all.
    const Case cases[] = {
        {PixelFormat::A8R8G8B8, 64, 32, 0, 6, 1, 1, 4},  // full chain: 64x32 down to 1x1 is 7 levels
        {PixelFormat::A8R8G8B8, 64, 32, 0, 2, 16, 8, 64},
        {PixelFormat::A4R4G4B4, 10, 6, 1, 0, 10, 6, 20},
        {PixelFormat::R8G8B8, 5, 5, 1, 0, 5, 5, 15},
        {PixelFormat::DXT1, 64, 64, 3, 2, 16, 16, 32}, // 4 blocks a row, 8 bytes a block
        {PixelFormat::DXT5, 64, 64, 1, 0, 64, 64, 256},
        {PixelFormat::DXT3, 2, 2, 1, 0, 2, 2, 16}, // a level smaller than a block still holds one
    };
    for (const Case& c : cases) {
        TexturePtr texture;
        ASSERT_TRUE(Succeeded(device->CreateTexture(c.width, c.height, c.levels, c.format, &texture)));
        // The level count is checked only for the full-chain case, where the 7 levels are derived
        // rather than given.
        if (c.levels == 0) {
            EXPECT_EQ(texture->GetLevelCount(), 7u);
        }
        SurfaceDesc desc;
        ASSERT_TRUE(Succeeded(texture->GetLevelDesc(c.level, &desc)));
        EXPECT_EQ(desc.width, c.level_width) << PixelFormatName(c.format);
        EXPECT_EQ(desc.height, c.level_height) << PixelFormatName(c.format);
        LockedRect locked;
        ASSERT_TRUE(Succeeded(texture->LockRect(c.level, &locked, nullptr, 0)));
        EXPECT_EQ(locked.pitch, c.pitch) << PixelFormatName(c.format);
        EXPECT_TRUE(Succeeded(texture->UnlockRect(c.level)));
    }
}

TEST_F(RecordingDevice, TextureLocksCheckLevelsAreasAndNesting)
{
    TexturePtr texture;
    ASSERT_TRUE(Succeeded(device->CreateTexture(16, 8, 1, PixelFormat::A8R8G8B8, &texture)));
    LockedRect whole, part;
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &whole, nullptr, 0)));
    // A level that is already locked cannot be locked again, and an unlocked level cannot be
    // unlocked.
    EXPECT_EQ(texture->LockRect(0, &part, nullptr, 0), RenderCode::InvalidCall) << "locked twice";
    texture->UnlockRect(0);
    EXPECT_EQ(texture->UnlockRect(0), RenderCode::InvalidCall) << "unlocked twice";

    const LockArea area{3, 2, 5, 4};
    ASSERT_TRUE(Succeeded(texture->LockRect(0, &part, &area, 0)));
    // A part lock points at its top-left texel: 2 rows of the 16 * 4 = 64-byte pitch plus 3 texels
    // of 4 bytes, which is 140 bytes into the level.
    EXPECT_EQ(part.bits - whole.bits, 2 * 64 + 3 * 4);
    texture->UnlockRect(0);

    const LockArea outside{0, 0, 17, 1};
    // A right edge of 17 goes past the 16-wide level, and a one-level texture has no level 1.
    EXPECT_EQ(texture->LockRect(0, &part, &outside, 0), RenderCode::InvalidCall);
    EXPECT_EQ(texture->LockRect(1, &part, nullptr, 0), RenderCode::InvalidCall);

    TexturePtr blocks;
    ASSERT_TRUE(Succeeded(device->CreateTexture(16, 16, 1, PixelFormat::DXT1, &blocks)));
    const LockArea off_block{2, 0, 8, 4};
    // DXT areas must lie on 4-texel block edges; a left edge of 2 is refused, while 4 and 16 are
    // accepted.
    EXPECT_EQ(blocks->LockRect(0, &part, &off_block, 0), RenderCode::InvalidCall);
    const LockArea on_block{4, 4, 16, 16};
    ASSERT_TRUE(Succeeded(blocks->LockRect(0, &part, &on_block, 0)));
    blocks->UnlockRect(0);
}

TEST_F(RecordingDevice, ResourceCreationRefusesNonsenseAndReportsFailure)
{
    TexturePtr texture;
    BufferPtr buffer;
    EXPECT_EQ(device->CreateTexture(0, 4, 1, PixelFormat::A8R8G8B8, &texture), RenderCode::InvalidCall);
    // A 4x4 chain has only three levels (4, 2, 1), so asking for four is refused. The 3-byte index
    // buffer after it holds no whole number of 16-bit indices.
    EXPECT_EQ(device->CreateTexture(4, 4, 4, PixelFormat::A8R8G8B8, &texture), RenderCode::InvalidCall);
    EXPECT_EQ(device->CreateIndexBuffer(3, &buffer), RenderCode::InvalidCall);
    // While FailCreation is set, creation returns OutOfMemory and leaves the out pointer null.
    device->FailCreation(true);
    EXPECT_EQ(device->CreateVertexBuffer(96, &buffer), RenderCode::OutOfMemory);
    EXPECT_EQ(buffer, nullptr);

    device->FailCreation(false);
    ASSERT_TRUE(Succeeded(device->CreateVertexBuffer(96, &buffer)));
    uint8_t* data = nullptr;
    // On the 96-byte buffer, offset 90 with size 10 would end at 100 and is refused. Size 0 from
    // 90 locks the last 6 bytes. A second lock while the buffer is still locked is refused.
    EXPECT_EQ(buffer->Lock(90, 10, &data, 0), RenderCode::InvalidCall);
    ASSERT_TRUE(Succeeded(buffer->Lock(90, 0, &data, 0)));
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), RenderCode::InvalidCall);
    EXPECT_TRUE(Succeeded(buffer->Unlock()));
}

TEST_F(RecordingDevice, ScreenCopyShowsTheClearColourUnlessGivenAnImage)
{
    // With no image given, the copy is filled with the last clear colour.
    device->Clear(0xFF336699);
    ScreenCopy copy;
    ASSERT_TRUE(Succeeded(device->CopyScreen(&copy)));
    EXPECT_EQ(copy.width, 800u);
    EXPECT_EQ(copy.height, 600u);
    // The pitch is 800 pixels times 4 bytes. Colour 0xFF336699 is stored as B, G, R, A bytes 99,
    // 66, 33, FF, and the last pixel is read to show the whole frame is filled.
    EXPECT_EQ(copy.pitch, 3200);
    const uint8_t last_pixel[4] = {0x99, 0x66, 0x33, 0xFF};
    EXPECT_EQ(std::memcmp(&copy.bits[copy.bits.size() - 4], last_pixel, 4), 0);
}

TEST(RecordingRenderSystem, AnswersFromItsAdapters)
{
    CRecordingRenderSystem system;
    RecordingAdapter adapter;
    adapter.current = {1024, 768, 75, PixelFormat::R5G6B5};
    adapter.modes = {{800, 600, 75, PixelFormat::R5G6B5}};
    // Two identical adapters, each with one listed mode: mode 1 and adapter 2 are one past the
    // end. Reference device caps are not offered.
    system.SetAdapters({adapter, adapter});
    EXPECT_EQ(system.GetAdapterCount(), 2u);
    DisplayMode mode;
    ASSERT_TRUE(Succeeded(system.EnumAdapterModes(1, 0, &mode)));
    EXPECT_EQ(mode.refresh_rate, 75u);
    EXPECT_EQ(system.EnumAdapterModes(1, 1, &mode), RenderCode::InvalidCall);
    EXPECT_EQ(system.GetAdapterDisplayMode(2, &mode), RenderCode::InvalidCall);
    DeviceCaps caps;
    EXPECT_FALSE(Succeeded(system.GetDeviceCaps(0, DeviceType::Reference, &caps)));

    std::unique_ptr<IMainWindow> window;
    std::unique_ptr<IRenderDevice> device;
    // Window creation fails only while its switch is set. Device creation returns the chosen code
    // and leaves the out pointer null.
    system.FailWindowCreation(true);
    EXPECT_FALSE(Succeeded(system.CreateMainWindow({}, &window)));
    system.FailWindowCreation(false);
    ASSERT_TRUE(Succeeded(system.CreateMainWindow({}, &window)));
    system.FailDeviceCreation(RenderCode::OutOfMemory);
    EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, *window, {}, &device), RenderCode::OutOfMemory);
    EXPECT_EQ(device, nullptr);
}

// A long headless run keeps one frame's record: what a frame drew stays
// readable once it is presented, and goes when the next frame begins. A
// device made without the setting keeps every frame.
TEST(RecordingRenderSystem, DevicesKeepOnlyTheLastFrameWhenAsked)
{
    // Both settings run the same three frames, so only the size of what is kept differs.
    for (const bool last_only : {true, false}) {
        SCOPED_TRACE(last_only ? "last frame only" : "whole record");
        CRecordingRenderSystem system;
        system.KeepLastFrameOnly(last_only);
        std::unique_ptr<IMainWindow> window;
        std::unique_ptr<IRenderDevice> owned;
        ASSERT_TRUE(Succeeded(system.CreateMainWindow({"Test", {0, 0, 800, 600}, false}, &window)));
        ASSERT_TRUE(Succeeded(system.CreateDevice(0, DeviceType::Hardware, *window, {}, &owned)));
        CRecordingDevice& device = *system.LastDevice();
        BufferPtr vertices;
        ASSERT_TRUE(Succeeded(device.CreateVertexBuffer(6 * sizeof(SpriteVertex), &vertices)));
        device.SetVertexFormat(kSpriteVertexFormat);
        device.SetStreamSource(0, vertices, sizeof(SpriteVertex));
        // ClearRecord removes the setup calls, so counts start with frame 1.
        device.ClearRecord();

        size_t calls_before = 0;
        size_t draws_before = 0;
        for (uint32_t frame = 1; frame <= 3; ++frame) {
            // The frame number serves as the clear colour, so the first recorded line tells the
            // frames apart: frame 2 records "Clear(00000002)".
            device.Clear(frame);
            device.BeginScene();
            for (uint32_t d = 0; d < frame; ++d)
                device.DrawPrimitive(PrimitiveType::TriangleList, 0, 2);
            device.EndScene();
            device.Present();
            // Frame 2 makes 2 draws and 6 calls.
            const size_t calls = 3 + frame + 1; // Clear, BeginScene, draws, EndScene, Present
            if (last_only) {
                EXPECT_EQ(device.Calls().size(), calls) << "frame " << frame;
                EXPECT_EQ(device.Calls().front(), "Clear(0000000" + std::to_string(frame) + ")");
                EXPECT_EQ(device.Calls().back(), "Present");
                EXPECT_EQ(device.Draws().size(), frame);
            } else {
                EXPECT_EQ(device.Calls().size(), calls_before + calls) << "frame " << frame;
                EXPECT_EQ(device.Draws().size(), draws_before + frame);
            }
            calls_before = device.Calls().size();
            draws_before = device.Draws().size();
        }
        EXPECT_EQ(device.PresentCount(), 3);
        device.SetRenderState(RenderState::AlphaBlendEnable, 1);
        // After the third Present, one more call starts a new frame. With last_only, the record
        // then holds just that call and no draws; otherwise everything is kept.
        EXPECT_EQ(device.Calls().size(), last_only ? 1u : calls_before + 1);
        EXPECT_EQ(device.Draws().size(), last_only ? 0u : draws_before);
    }
}
