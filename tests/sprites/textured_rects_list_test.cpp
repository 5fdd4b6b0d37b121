// Sprite batches on the recording device: one draw per batch, the shared
// index buffer, lazy rebuilds, registered objects and shadows, polygon
// outlines, failures and teardown in any order.
#include "sprites/textured_rects_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/d3d_device.h"
#include "engine/startup_options.h"
#include "support/log_capture.h"
#include "platform/recording_device.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/test_support.h"
#include "recording_rig.h"

namespace {

using platform::PrimitiveType;

// A quad that shows a shadow, as the 2D objects do.
class ShadowedQuad : public CTexturedRect {
public:
    ShadowedQuad() { SetShadowEnabled(true); }
    // The batch reads the shadow through this override and draws it just before the object itself.
    CTexturedRect* GetShadow() override { return &shadow; }
    CTexturedRect shadow;
};

class BatchTest : public RecordingRig {};

} // namespace

TEST_F(BatchTest, OwnedQuadsAndObjectsGoOutInOneIndexedDraw)
{
    CTexturedRectsList batch;
    ASSERT_TRUE(batch.LoadTexture(Texture("Textures/Common/128.tga").c_str()));
    ASSERT_TRUE(batch.HasTexture());
    for (int i = 0; i < 3; ++i) {
        batch.AddRect(FLOAT_RECT(10.0f * i, 0, 10.0f * i + 8, 8), FLOAT_RECT(0, 0, 32, 32));
    }
    CTexturedRect first, second;
    first.SetRect(FLOAT_RECT(100, 0, 108, 8), nullptr);
    second.SetRect(FLOAT_RECT(200, 0, 208, 8), nullptr);
    batch.AddObject(&first);
    batch.AddObject(&second);

    _device.ClearRecord();
    batch.Render();
    // Five quads go out in one call: 3 owned plus 2 registered, which makes 20 vertices and 10
    // triangles.
    EXPECT_EQ(_device.CallsStartingWith("DrawIndexedPrimitive"),
              (std::vector<std::string>{"DrawIndexedPrimitive(TriangleList, 0, 20, 0, 10)"}));
    ASSERT_EQ(_device.Draws().size(), 1u);
    const auto& draw = _device.Draws()[0];
    EXPECT_EQ(draw.texture, batch.GetTexture()->GetD3DTexture().get());
    EXPECT_EQ(QuadLefts(draw), (std::vector<float>{0, 10, 20, 100, 200})) << "owned quads first";
    // Triangles (top left, top right, bottom left) and (bottom right, bottom left, top right).
    EXPECT_EQ(draw.vertices[0].y, draw.vertices[1].y);
    EXPECT_EQ(draw.vertices[3].x, draw.vertices[1].x);
    EXPECT_EQ(draw.vertices[3].y, draw.vertices[2].y);
    // u is the texel position divided by the texture width, and 32 / 128 = 0.25.
    EXPECT_FLOAT_EQ(draw.vertices[1].u, 0.25f) << "32 of 128 texels";
    // The size is counted in bytes. 5 quads × 6 indices × 2 bytes for each 16-bit index = 60, and
    // only the prefix of the logged call is compared.
    EXPECT_EQ(_device.CallsStartingWith("CreateIndexBuffer").at(0).rfind("CreateIndexBuffer(60)", 0), 0u)
        << "room for 5 quads of 6 indices";
    // first and second are destroyed before batch, so they are unregistered here. batch then holds
    // no pointer to them when it is destroyed.
    batch.RemoveObject(&first);
    batch.RemoveObject(&second);
}

TEST_F(BatchTest, EmptyBatchDoesNothingAtAll)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    _device.ClearRecord();
    batch.Render();
    // Without quads, Render makes no device call at all, not even a state or buffer setup.
    EXPECT_TRUE(_device.Calls().empty());
}

TEST_F(BatchTest, BufferIsRebuiltOnlyWhenInvalid)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    // Freezing the animation keeps Render from marking the quads itself, so only Invalidate or the
    // batch's own setters force a rebuild here.
    batch.EnableAnimation(false);
    CTexturedRect object;
    object.SetRect(FLOAT_RECT(50, 0, 58, 8), nullptr);
    batch.AddObject(&object);
    batch.Render();

    // A registered quad changed behind the batch's back shows only after
    // Invalidate.
    object.SetPosition(70, 0);
    _device.ClearRecord();
    batch.Render();
    EXPECT_EQ(QuadLefts(_device.Draws().back()), std::vector<float>{50});
    batch.Invalidate();
    batch.Render();
    EXPECT_EQ(QuadLefts(_device.Draws().back()), std::vector<float>{70});

    // Owned quads are moved through the batch, which invalidates itself.
    batch.AddRect(FLOAT_RECT(0, 0, 8, 8), FLOAT_RECT(0, 0, 8, 8));
    // Move shifts only the owned quads: the owned quad goes from 0 to 5 while the registered
    // object stays at 70. SetAlpha reaches both kinds.
    batch.Move(5, 0);
    batch.SetAlpha(0x80);
    batch.Render();
    const auto& draw = _device.Draws().back();
    EXPECT_EQ(QuadLefts(draw), (std::vector<float>{5, 70}));
    EXPECT_EQ(draw.vertices[0].color, 0x80FFFFFFu);
    // Each quad has 4 vertices, so vertex 6 belongs to the second quad, which is the registered
    // object.
    EXPECT_EQ(draw.vertices[6].color, 0x80FFFFFFu) << "objects are recoloured too";
    batch.RemoveObject(&object);
}

TEST_F(BatchTest, RenderStepsTheAnimationsUnlessFrozen)
{
    CAnimation frames;
    frames.Init(true, 1);
    frames.AddFrame(FLOAT_RECT(0, 0, 64, 64), nullptr);
    frames.AddFrame(FLOAT_RECT(64, 0, 128, 64), nullptr);
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Sprites/ship.tga").c_str());
    batch.AddRect(FLOAT_RECT(0, 0, 64, 64), &frames);

    std::vector<float> us;
    for (int i = 0; i < 3; ++i) {
        batch.Render();
        us.push_back(_device.Draws().back().vertices[0].u);
    }
    // Render steps the animation before it draws, so the first draw already shows frame 1 at 64 /
    // 128 = 0.5. The two frames then loop back to 0.
    EXPECT_EQ(us, (std::vector<float>{0.5f, 0, 0.5f}));
    batch.EnableAnimation(false);
    batch.Render();
    EXPECT_EQ(_device.Draws().back().vertices[0].u, 0.5f);
    // With the animation off, Render leaves the frame where it was, at frame 1.
    EXPECT_EQ(batch.GetRect(0)->GetAnimation()->GetCurrentFrame(), 1);
}

TEST_F(BatchTest, ObjectsAndShadowsRegisterAndUnregister)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    CTexturedRect plain;
    plain.SetRect(FLOAT_RECT(10, 0, 18, 8), nullptr);
    ShadowedQuad shadowed;
    shadowed.SetRect(FLOAT_RECT(30, 0, 38, 8), nullptr);
    shadowed.shadow.SetRect(FLOAT_RECT(33, 3, 41, 11), nullptr);

    batch.AddObject(&plain);
    // Registering the same quad twice is accepted, and each registration is drawn.
    batch.AddObject(&plain);
    batch.AddObject(&shadowed);
    batch.AddObject(&shadowed);
    batch.Render();
    EXPECT_EQ(QuadLefts(_device.Draws().back()), (std::vector<float>{10, 10, 33, 30, 33, 30}))
        << "twice registered, twice drawn; the shadow just before its object";

    // Each removal takes one registration of the quad. For a shadowed quad it also takes every
    // copy of its shadow, which is why 10 and 30 remain but 33 is gone entirely.
    EXPECT_TRUE(batch.RemoveObject(&plain));
    EXPECT_TRUE(batch.RemoveObject(&shadowed));
    EXPECT_FALSE(batch.RemoveObject(nullptr));
    batch.Render();
    EXPECT_EQ(QuadLefts(_device.Draws().back()), (std::vector<float>{10, 30})) << "every shadow goes at once";
    // The locals are still alive here, and clearing the registrations before the scope ends leaves
    // batch with no pointer to them.
    batch.RemoveAllObjects();

    CScopedLogCapture log;
    batch.AddObject(nullptr);
    CTexturedRectsList bare;
    // A batch without a texture refuses registrations, so its count stays 0 and an assert is
    // logged.
    bare.AddObject(&plain);
    EXPECT_EQ(bare.GetObjectCount(), 0);
    EXPECT_TRUE(log.Contains("Assert failed: 'p_obj != NULL'"));
    EXPECT_TRUE(log.Contains("Assert failed: '_texture != NULL'"));
}

TEST_F(BatchTest, OwnedQuadsAreIndexedAndChecked)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    for (int i = 0; i < 3; ++i) {
        // AddRect returns the new quad's position in the list, counting from 0.
        EXPECT_EQ(batch.AddRect(RECT{i * 10, 0, i * 10 + 5, 5}, RECT{0, 0, 4, 4}), i);
    }
    EXPECT_TRUE(batch.RemoveRect(1));
    EXPECT_EQ(batch.GetRectCount(), 2);
    EXPECT_EQ(batch.GetRect(1)->GetX(), 20) << "later quads move down";

    CScopedLogCapture log;
    // Out-of-range positions log an assert and fail softly: GetRect gives nullptr, RemoveRect
    // gives false, and the list stays at two quads.
    EXPECT_EQ(batch.GetRect(2), nullptr);
    EXPECT_FALSE(batch.RemoveRect(5));
    EXPECT_TRUE(log.Contains("Assert failed: 'num < _tex_rect.size()'"));
    EXPECT_TRUE(log.Contains("Assert failed: 'n < _tex_rect.size()'"));
    EXPECT_EQ(batch.GetRectCount(), 2);
}

TEST_F(BatchTest, BatchBeyondSixteenBitIndicesIsDrawnInSlices)
{
    // The expected calls show the limit at 16384 quads, which is 65536 vertices, the most that
    // 16-bit indices can address. Three quads more forces a second slice.
    constexpr int kQuads = int(CTexturedRectsList::kMaxQuadsPerDraw) + 3;
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    batch.EnableAnimation(false);
    for (int i = 0; i < kQuads; ++i) {
        batch.AddRect(FLOAT_RECT(float(i), 0, float(i) + 1, 1), FLOAT_RECT(0, 0, 1, 1));
    }
    _device.ClearRecord();
    batch.Render();
    EXPECT_EQ(_device.CallsStartingWith("DrawIndexedPrimitive"),
              (std::vector<std::string>{"DrawIndexedPrimitive(TriangleList, 0, 65536, 0, 32768)",
                                        "DrawIndexedPrimitive(TriangleList, 0, 12, 0, 6)"}));
    const auto indices = _device.CallsStartingWith("SetIndices");
    ASSERT_EQ(indices.size(), 2u);
    // The second slice binds the same index buffer with a base vertex of 65536 rather than using
    // indices past 16 bits.
    EXPECT_NE(indices[1].find(", 65536)"), std::string::npos) << indices[1];
    ASSERT_EQ(_device.Draws().size(), 2u);
    // The second slice holds quads 16384 to 16386, placed at the lefts equal to their numbers.
    EXPECT_EQ(QuadLefts(_device.Draws()[1]), (std::vector<float>{16384, 16385, 16386}));
}

TEST_F(BatchTest, EachDrawBindsTheSharedIndexBufferItself)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    batch.AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    batch.AddRect(FLOAT_RECT(10, 0, 14, 4), FLOAT_RECT(0, 0, 4, 4));
    batch.Render();

    // Other code leaves a buffer of its own bound.
    platform::BufferPtr foreign;
    // The argument is in bytes: 12 indices × 2 bytes.
    _device.CreateIndexBuffer(12 * 2, &foreign);
    _device.SetIndices(foreign, 0);
    // The batch binds its own index buffer before each draw, so the foreign binding does not
    // change what is drawn.
    batch.Render();
    EXPECT_EQ(QuadLefts(_device.Draws().back()), (std::vector<float>{0, 10}));

    // A reset flag stays until a batch creates or grows the shared buffer.
    g_DeviceWasReset = true;
    // batch already has room for its two quads, so this render touches neither the shared buffer
    // nor the flag.
    batch.Render();
    EXPECT_TRUE(g_DeviceWasReset);
    CTexturedRectsList bigger;
    bigger.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    for (int i = 0; i < 3; ++i) {
        bigger.AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    }
    // bigger needs room for three quads, one more than batch, so the shared buffer grows and the
    // flag is cleared.
    bigger.Render();
    EXPECT_FALSE(g_DeviceWasReset);
}

TEST_F(BatchTest, FailedBuffersAndMissingTexturesDrawNothing)
{
    CScopedLogCapture log;
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    batch.AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    _device.FailCreation(true);
    // While creation fails, Render logs the error and draws nothing. The batch keeps its quads, so
    // the next Render builds the buffer again.
    batch.Render();
    EXPECT_TRUE(_device.Draws().empty());
    EXPECT_TRUE(log.Contains("Unable to create the vertex buffer"));
    _device.FailCreation(false);
    batch.Render();
    EXPECT_EQ(_device.Draws().size(), 1u) << "the next frame tries again";

    CTexturedRectsList missing;
    // LoadTexture reports success for a missing file, yet HasTexture is false. Render then issues
    // no draw at all rather than untextured quads.
    EXPECT_TRUE(missing.LoadTexture("Textures\\Common\\no_such_picture.tga"));
    EXPECT_FALSE(missing.HasTexture());
    missing.AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    _device.ClearRecord();
    missing.Render();
    EXPECT_TRUE(_device.CallsStartingWith("Draw").empty()) << "no white boxes";
}

TEST_F(BatchTest, OutlinesOfPolygonsAreDrawnWhileShown)
{
    CPolygon outline;
    outline.SetFromRect(FLOAT_RECT(0, 0, 16, 16));
    CAnimation framed;
    framed.Init(true, 1);
    framed.AddFrame(FLOAT_RECT(0, 0, 32, 32), &outline);
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Sprites/orb.tga").c_str());
    batch.AddRect(FLOAT_RECT(100, 100, 132, 132), &framed);
    batch.AddRect(FLOAT_RECT(0, 0, 8, 8), FLOAT_RECT(0, 0, 8, 8));

    batch.Render();
    EXPECT_TRUE(DrawsOf(PrimitiveType::LineStrip).empty());
    // The global g_ShowPoly turns on outline drawing. It is switched off again right after the
    // render, so a failing ASSERT cannot leave it on for later tests.
    g_ShowPoly = true;
    _device.ClearRecord();
    batch.Render();
    g_ShowPoly = false;
    const auto lines = DrawsOf(PrimitiveType::LineStrip);
    ASSERT_EQ(lines.size(), 1u) << "only the quad with a polygon";
    // 4 line segments in a strip make 5 points, which closes the square.
    EXPECT_EQ(lines[0]->primitive_count, 4u);
    EXPECT_EQ(lines[0]->texture, nullptr);
    // The 16-texel outline on a 32-texel frame shown 32 pixels wide: 16 pixels.
    EXPECT_FLOAT_EQ(lines[0]->vertices[0].x, 108);
    EXPECT_FLOAT_EQ(lines[0]->vertices[2].y, 124);
    EXPECT_EQ(lines[0]->vertices[0].color, 0xFFFFFFFFu);
}

TEST_F(BatchTest, GreyBatchSwapsInACloneAndReturnsTheOriginal)
{
    CTextureKeeper& keeper = *CTextureKeeper::Instance();
    const size_t before = keeper.GetCount();
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/boss_health.tga").c_str());
    CTexture* colour = batch.GetTexture();
    ASSERT_TRUE(batch.MakeGrayscale());
    EXPECT_NE(batch.GetTexture(), colour);
    // The grey clone is cached under a key starting with "__cloned_". The cache grows by one
    // because the colour texture stays cached next to it.
    EXPECT_EQ(keeper.GetKey(batch.GetTexture()).rfind("__cloned_", 0), 0u);
    EXPECT_EQ(keeper.GetCount(), before + 1) << "the colour texture went back to the cache";
    const uint8_t* pixel = batch.GetTexture()->Lock(1, 0, 0, 0, 0, 0);
    // Row 5, column 12: inside the arrow head, red in colour.
    pixel += (5 * 32 + 12) * 4;
    EXPECT_EQ(pixel[0], pixel[2]);
    EXPECT_EQ(pixel[1], pixel[2]);
    batch.GetTexture()->Unlock(0);
    // Clear releases the clone, and the cache count returns to where it started.
    batch.Clear();
    EXPECT_EQ(keeper.GetCount(), before);
}

TEST_F(BatchTest, CopiesShareTheTextureAndOwnTheirQuads)
{
    CTextureKeeper& keeper = *CTextureKeeper::Instance();
    auto batch = std::make_unique<CTexturedRectsList>();
    batch->LoadTexture(Texture("Textures/Common/square.tga").c_str());
    batch->AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    CTexturedRectsList copy(*batch);
    // A copy holds a second reference to the same texture but gets its own quad objects.
    EXPECT_EQ(copy.GetTexture()->GetReferenceCount(), 2);
    EXPECT_NE(copy.GetRect(0), batch->GetRect(0));
    const size_t cached = keeper.GetCount();
    batch.reset();
    EXPECT_EQ(keeper.GetCount(), cached) << "the copy still holds it";
    copy.Render();
    EXPECT_EQ(_device.Draws().size(), 1u);
    const CTexturedRectsList& same = copy;
    // Self-assignment through a reference must keep the one quad.
    copy = same;
    EXPECT_EQ(copy.GetRectCount(), 1);
}

TEST_F(BatchTest, TeardownInAnyOrderTouchesNoFreedMemory)
{
    auto keeper = std::make_unique<CTextureKeeper>();
    auto batch = std::make_unique<CTexturedRectsList>();
    batch->Init(&_device, keeper->Load(&_device, Texture("Textures/Common/square.tga").c_str()));
    batch->AddRect(FLOAT_RECT(0, 0, 4, 4), FLOAT_RECT(0, 0, 4, 4));
    batch->Render();
    // The cache lets go of everything first; the batch's texture pointer is
    // only ever compared afterwards.
    keeper->ReleaseAll();
    keeper.reset();
    batch.reset();
    SUCCEED();
}

// Registrations and removals in bulk, against the plain rule they must keep:
// the batch draws its registered quads in registration order, a removal
// takes the first registration of a quad and every one of its shadow, and
// the rest keep their order. Removals come in runs from the front, the back,
// every other quad and at random, with draws in between and after.
TEST_F(BatchTest, BulkRemovalsKeepTheDrawingOrderOfTheRest)
{
    CTexturedRectsList batch;
    batch.LoadTexture(Texture("Textures/Common/square.tga").c_str());
    batch.EnableAnimation(false);
    constexpr int kPlain = 300;
    constexpr int kShadowed = 40;
    std::vector<CTexturedRect> plain(kPlain);
    std::vector<ShadowedQuad> shadowed(kShadowed);
    std::vector<CTexturedRect*> all;
    for (int i = 0; i < kPlain; ++i) {
        plain[i].SetRect(FLOAT_RECT(float(i), 0, float(i) + 8, 8), nullptr);
        all.push_back(&plain[i]);
    }
    for (int i = 0; i < kShadowed; ++i) {
        shadowed[i].SetRect(FLOAT_RECT(float(1000 + i), 0, float(1008 + i), 8), nullptr);
        shadowed[i].shadow.SetRect(FLOAT_RECT(float(2000 + i), 0, float(2008 + i), 8), nullptr);
        all.push_back(&shadowed[i]);
    }

    std::vector<CTexturedRect*> expected;
    // Mirrors the batch's rule in expected: the shadow goes just before its quad.
    const auto add = [&](CTexturedRect* quad) {
        batch.AddObject(quad);
        if (quad->GetShadow() != nullptr)
            expected.push_back(quad->GetShadow());
        expected.push_back(quad);
    };
    // Mirrors removal: every copy of the shadow goes, but only the first registration of the quad.
    const auto remove = [&](CTexturedRect* quad) {
        EXPECT_TRUE(batch.RemoveObject(quad));
        if (CTexturedRect* shadow = quad->GetShadow())
            std::erase(expected, shadow);
        if (const auto found = std::find(expected.begin(), expected.end(), quad); found != expected.end())
            expected.erase(found);
    };
    const auto check = [&](const char* step) {
        std::vector<float> lefts;
        for (CTexturedRect* quad : expected)
            lefts.push_back(quad->GetX());
        // Compares the registration count, then the left edges of the single draw in order, which
        // can tell each quad and shadow apart.
        EXPECT_EQ(batch.GetObjectCount(), int(expected.size())) << step;
        _device.ClearRecord();
        batch.Render();
        if (expected.empty()) {
            EXPECT_TRUE(_device.Draws().empty()) << step;
            return;
        }
        ASSERT_EQ(_device.Draws().size(), 1u) << step;
        EXPECT_EQ(QuadLefts(_device.Draws()[0]), lefts) << step;
    };
    const auto add_all = [&] {
        for (CTexturedRect* quad : all)
            add(quad);
        // Every tenth plain quad twice: two registrations, two draws.
        for (int i = 0; i < kPlain; i += 10)
            add(&plain[i]);
    };

    add_all();
    check("registered");
    for (int i = 0; i < 120; ++i)
        remove(all[i]);
    check("the first 120 gone");
    // all has 340 entries, so this removes the 40 shadowed quads and plain quads 250 to 299.
    for (int i = int(all.size()) - 1; i >= 250; --i)
        remove(all[i]);
    check("the last ones gone");
    for (int i = 120; i < 250; i += 2)
        remove(all[i]);
    check("every other one gone");
    add_all();
    check("registered again behind the rest");
    uint32_t seed = 12345;
    for (int round = 0; round < 6; ++round) {
        for (int n = 0; n < 97; ++n) {
            // A fixed seed makes the sequence of removals the same on every run. Shifting right by
            // 8 drops the low bits, which vary least in this kind of generator.
            seed = seed * 1103515245u + 12345u;
            remove(all[(seed >> 8) % all.size()]);
        }
        check("random removals");
        // Re-registers quads 0, 7, 14 and so on between rounds, adding them behind the rest.
        add(all[size_t(round) * 7]);
    }
    while (!expected.empty())
        remove(expected.back());
    check("all gone");
    add(&shadowed[0]);
    add(&plain[5]);
    check("a new start");
    // Clears the registrations while plain and shadowed are still alive.
    batch.RemoveAllObjects();
}
