// 2D objects on the recording device: shadows drawn just before their objects
// and following their geometry but not their look, own and shared batches,
// creation from a description's picture (also when its files are missing),
// grey objects, copies and docking.
#include "sprites/2d_object.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "recording_rig.h"
#include "sprites/texture_keeper.h"

namespace {

using Lefts = std::vector<float>;

class ObjectTest : public RecordingRig {
protected:
    const std::string _picture = Texture("Textures/Common/128.tga");

    // A 20x10 object at (x, y) on its own batch of the 128x128 picture.
    void Place(C2DObject& object, float x, float y)
    {
        object.SetRectTex(x, y, 20, 10, FLOAT_RECT(0, 0, 32, 32));
        ASSERT_TRUE(object.LoadRenderer(_picture.c_str()));
    }

    const platform::RecordedDraw& OnlyDraw(C2DObject& object)
    {
        const auto& draws = DrawnBy([&] { object.Render(); });
        EXPECT_EQ(draws.size(), 1u);
        return draws.at(0);
    }
};

} // namespace

TEST_F(ObjectTest, ShadowIsDrawnFirstAndFollowsGeometryButNotLook)
{
    C2DObject object;
    Place(object, 100, 50);
    EXPECT_EQ(object.GetShadow(), nullptr);
    EXPECT_TRUE(object.EnableShadow());
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{107, 100}));
    EXPECT_EQ(QuadTops(OnlyDraw(object)), (Lefts{57, 50}));
    EXPECT_EQ(QuadColors(OnlyDraw(object)), (std::vector<uint32_t>{0x64202020, 0xFFFFFFFF}));

    // Colour, alpha and a new rectangle stay with the object; enabling the
    // shown shadow again refreshes nothing.
    object.SetColor(0xFF0000, 4);
    object.SetAlpha(0x80, 4);
    object.SetRectTex(0, 0, 20, 10, FLOAT_RECT(0, 0, 32, 32));
    object.EnableShadow();
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{107, 0}));
    EXPECT_EQ(QuadColors(OnlyDraw(object)), (std::vector<uint32_t>{0x64202020, 0x80FF0000}));

    object.SetPosition(200, 100);
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{207, 200}));
    object.Move(-10, 5);
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{197, 190}));
    EXPECT_EQ(QuadTops(OnlyDraw(object)), (Lefts{112, 105}));
    object.SetSize(40, 30);
    EXPECT_EQ(object.GetShadow()->GetWidth(), 40);
    EXPECT_EQ(object.GetShadow()->GetHeight(), 30);
    EXPECT_EQ(object.GetWidth(), 40);
    EXPECT_EQ(object.GetHeight(), 30);
    object.SetAngle(90);
    EXPECT_EQ(object.GetShadow()->GetAngle(), 90);
    object.SetAngle(0);
    object.StopAnimation();
    EXPECT_FALSE(object.GetShadow()->IsAnimationPlaying());

    // A hidden shadow is not drawn and stays where it was; shown again it is
    // fitted to the object with the offset of that moment.
    EXPECT_TRUE(object.DisableShadow());
    ASSERT_NE(object.GetShadow(), nullptr);
    const float hidden_left = object.GetShadow()->GetX();
    object.SetPosition(300, 300);
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{300}));
    EXPECT_EQ(object.GetShadow()->GetX(), hidden_left);
    object.SetShadowOffset(-3, 4);
    object.EnableShadow();
    EXPECT_EQ(QuadLefts(OnlyDraw(object)), (Lefts{297, 300}));
    EXPECT_EQ(QuadTops(OnlyDraw(object)), (Lefts{304, 300}));
    EXPECT_EQ(object.GetShadow()->GetWidth(), object.GetWidth());
}

TEST_F(ObjectTest, CreateFromPictureFallsBackToStillFrameOrToNothing)
{
    struct Case {
        const char* what;
        std::string texture;
        std::string animation;
        size_t frames;     // frames of the object's animation
        bool polygons;     // the object's frames carry collision polygons
        bool draws;
    };
    const std::string missing = Texture("Textures/Common/no_such_file.tga");
    const Case cases[] = {
        {"animation file", _picture, Texture("Textures/Sprites/ship.xml"), 2, true, true},
        {"no animation file", _picture, "", 1, false, true},
        {"animation without frames", _picture, test_support::Fixture("sprites/no_frames.xml").string(), 1, false, true},
        {"animation with a bad frame", _picture, test_support::Fixture("sprites/bad_tex_rect.xml").string(), 1, false,
         true},
        {"texture missing", missing, "", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseGraphics graphics;
        graphics.texture = c.texture;
        graphics.animation_file = c.animation;
        graphics.width = 64;
        graphics.height = 32;
        graphics.color = 0x80FF8000;
        graphics.tex_rect = FLOAT_RECT(32, 0, 64, 32);
        CScopedLogCapture log;
        C2DObject object;
        object.Create(10, 20, graphics);
        EXPECT_EQ(object.GetAnimation()->GetFrames().size(), c.frames);
        EXPECT_EQ(object.GetAnimation()->HasPolygons(), c.polygons);
        EXPECT_EQ(object.GetRect().right, 74);
        EXPECT_EQ(object.GetRect().bottom, 52);

        const auto& draws = DrawnBy([&] { object.Render(); });
        ASSERT_EQ(draws.size(), c.draws ? 1u : 0u);
        if (!c.draws) {
            continue;
        }
        EXPECT_EQ(draws[0].vertices[0].color, 0x80FF8000u);
        if (c.frames == 1) {
            EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 0.25f) << "the still frame shows tex_rect";
            EXPECT_FLOAT_EQ(draws[0].vertices[1].u, 0.5f);
        }
        // The shadow shows the frames without taking part in hit tests.
        object.EnableShadow();
        EXPECT_EQ(object.GetShadow()->GetAnimation()->GetFrames().size(), c.frames);
        EXPECT_FALSE(object.GetShadow()->GetAnimation()->HasPolygons());
        EXPECT_EQ(object.GetAnimation()->HasPolygons(), c.polygons);
    }
}

TEST_F(ObjectTest, SharedBatchKeepsOrderAndIsLeftOnReleaseAndDestruction)
{
    CTexturedRectsList batch;
    batch.LoadTexture(_picture.c_str());
    C2DObject a, b;
    a.SetRectTex(0, 0, 20, 10, FLOAT_RECT(0, 0, 32, 32));
    b.SetRectTex(50, 0, 20, 10, FLOAT_RECT(0, 0, 32, 32));
    EXPECT_FALSE(a.SetSharedRenderer(nullptr));
    EXPECT_FALSE(a.IsRendererShared());
    ASSERT_TRUE(a.SetSharedRenderer(&batch));
    ASSERT_TRUE(b.SetSharedRenderer(&batch));
    EXPECT_TRUE(a.IsRendererShared());

    // Showing a shadow moves the object, its shadow first, to the end.
    a.EnableShadow();
    EXPECT_EQ(QuadLefts(OnlyDraw(b)), (Lefts{50, 7, 0})) << "any member's Render draws the whole batch";

    a.ReleaseRenderer();
    EXPECT_TRUE(a.IsRendererShared());
    EXPECT_EQ(QuadLefts(OnlyDraw(a)), (Lefts{50})) << "a released object still draws its batch";
    a.SetSharedRenderer(&batch);
    EXPECT_EQ(QuadLefts(OnlyDraw(a)), (Lefts{50, 7, 0}));

    {
        C2DObject passing;
        passing.SetRectTex(90, 0, 20, 10, FLOAT_RECT(0, 0, 32, 32));
        passing.SetSharedRenderer(&batch);
        passing.EnableShadow();
        EXPECT_EQ(batch.GetObjectCount(), 5);
    }
    EXPECT_EQ(QuadLefts(OnlyDraw(a)), (Lefts{50, 7, 0})) << "a destroyed object left the batch";

    // Setters mark the shared batch stale, so the next Render shows them.
    b.SetPosition(60, 0);
    EXPECT_EQ(QuadLefts(OnlyDraw(a)), (Lefts{60, 7, 0}));

    CScopedLogCapture log;
    EXPECT_THROW(a.LoadRenderer(_picture.c_str()), std::runtime_error);
    EXPECT_TRUE(log.Contains("Feature not implemented yet!"));
    EXPECT_EQ(a.GetRenderer(), &batch);
}

TEST_F(ObjectTest, OnlyAnOwnBatchTurnsGrey)
{
    C2DObject own, shared, bare;
    Place(own, 0, 0);
    CTexturedRectsList batch;
    batch.LoadTexture(_picture.c_str());
    shared.SetSharedRenderer(&batch);

    EXPECT_FALSE(bare.MakeGrayscale());
    EXPECT_FALSE(shared.MakeGrayscale());
    EXPECT_EQ(batch.GetTexture()->GetD3DTexture(), own.GetRenderer()->GetTexture()->GetD3DTexture());
    EXPECT_TRUE(own.MakeGrayscale());
    EXPECT_EQ(CTextureKeeper::Instance()->GetKey(own.GetRenderer()->GetTexture()).rfind("__cloned_", 0), 0u);
    EXPECT_EQ(OnlyDraw(own).texture, own.GetRenderer()->GetTexture()->GetD3DTexture().get());
}

TEST_F(ObjectTest, CopiesDrawLikeTheirOriginals)
{
    // Own batch: the copy gets a batch of its own on the same texture, and a
    // shadow because the original once had one.
    C2DObject original;
    Place(original, 100, 0);
    original.EnableShadow();
    original.DisableShadow();
    C2DObject copy(original);
    EXPECT_NE(copy.GetRenderer(), original.GetRenderer());
    EXPECT_EQ(copy.GetRenderer()->GetTexture(), original.GetRenderer()->GetTexture());
    EXPECT_EQ(QuadLefts(OnlyDraw(copy)), (Lefts{107, 100}));
    EXPECT_EQ(QuadLefts(OnlyDraw(original)), (Lefts{100}));

    // Shared batch: the copy joins it after the others.
    CTexturedRectsList batch;
    batch.LoadTexture(_picture.c_str());
    C2DObject member;
    member.SetRectTex(10, 0, 20, 10, FLOAT_RECT(0, 0, 32, 32));
    member.SetSharedRenderer(&batch);
    copy = member;
    copy.SetPosition(30, 0);
    EXPECT_TRUE(copy.IsRendererShared());
    EXPECT_EQ(QuadLefts(OnlyDraw(member)), (Lefts{10, 30}));
    copy = copy;
    EXPECT_EQ(batch.GetObjectCount(), 2);
}

TEST_F(ObjectTest, DockPlacesTheCentreAtTheTurnedOffset)
{
    struct Case {
        float anchor_angle;
        CVector anchor_pivot;
        CVector own_pivot;
        float dx, dy;
        float left, top; // expected for a 10x10 object
    };
    // The anchor is 40x20 at (100, 100): its centre is (120, 110).
    const Case cases[] = {
        {0, {}, {}, 30, 0, 145, 105},
        {90, {}, {}, 30, 0, 115, 135},
        {180, {}, {}, 30, 10, 85, 95},
        {90, {5, 0}, {}, 30, 0, 120, 135},
        {0, {}, {2, 3}, 0, 0, 113, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.anchor_angle << " offset " << c.dx << "," << c.dy);
        C2DObject anchor, object;
        anchor.SetRectTex(100, 100, 40, 20, FLOAT_RECT(0, 0, 32, 32));
        anchor.SetPivot(c.anchor_pivot.x, c.anchor_pivot.y);
        anchor.SetAngle(c.anchor_angle);
        object.SetRectTex(0, 0, 10, 10, FLOAT_RECT(0, 0, 32, 32));
        object.SetPivot(c.own_pivot.x, c.own_pivot.y);
        object.EnableShadow();
        object.DockTo(&anchor, c.dx, c.dy);
        EXPECT_NEAR(object.GetX(), c.left, 1e-4);
        EXPECT_NEAR(object.GetY(), c.top, 1e-4);
        EXPECT_NEAR(object.GetShadow()->GetX(), c.left + 7, 1e-4) << "the shadow follows";
        object.DockTo(nullptr, 50, 50);
        EXPECT_NEAR(object.GetX(), c.left, 1e-4);
    }
}
