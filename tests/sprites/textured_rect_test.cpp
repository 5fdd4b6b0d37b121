// Sprite quads: vertex positions about the pivot, texture coordinates,
// colours, resizing and the dirty bits that make the rebuild lazy.
#include "sprites/textured_rect.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

struct Corner {
    float x, y;
};

// Reads the vertices through GetVertices, which also runs the lazy rebuild: the dirty-bit test
// shows the bits dropping to 0 after that call. The 1e-3 tolerance absorbs the float error that
// the sine and cosine of a turned quad leave in the corners.
void ExpectCorners(CTexturedRect& quad, const std::array<Corner, 4>& expected)
{
    const VERTEX_2DPNT1* v = quad.GetVertices();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-3) << "vertex " << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-3) << "vertex " << i;
    }
}

// Builds an animation with exactly one frame that holds the given texel rectangle and optional
// outline. The animation is returned by value, so each caller keeps its own.
CAnimation Still(const FLOAT_RECT& tex_rect, const CPolygon* polygon = nullptr)
{
    CAnimation animation;
    animation.Init(true, 1);
    animation.AddFrame(tex_rect, polygon);
    return animation;
}

} // namespace

TEST(TexturedRect, QuadIsPlacedAndTurnedAboutItsPivot)
{
    CTexturedRect quad;
    quad.SetRect(FLOAT_RECT(100, 50, 120, 60), nullptr);
    // The corners come out in the order top left, top right, bottom left, bottom right, each half
    // a pixel up and left of the rectangle. For example, the left edge 100 becomes 99.5 and the
    // right edge 120 becomes 119.5.
    ExpectCorners(quad, {{{99.5f, 49.5f}, {119.5f, 49.5f}, {99.5f, 59.5f}, {119.5f, 59.5f}}});

    // Local (-10, -5) turns clockwise to (5, -10) about the centre (110, 55).
    quad.SetAngle(90);
    ExpectCorners(quad, {{{114.5f, 44.5f}, {114.5f, 64.5f}, {104.5f, 44.5f}, {104.5f, 64.5f}}});

    // With the pivot 10 to the right the quad turns about (120, 55).
    quad.SetPivot(10, 0);
    quad.SetPosition(100, 50);
    // SetPosition puts the left and top edges back at (100, 50), so only the pivot has moved. The
    // top-left corner is (-20, -5) from the pivot (120, 55), turns to (5, -20), lands on (125, 35)
    // and is drawn at (124.5, 34.5).
    ExpectCorners(quad, {{{124.5f, 34.5f}, {124.5f, 54.5f}, {114.5f, 34.5f}, {114.5f, 54.5f}}});

    // Move shifts by an offset and keeps the size, so (100, 50) becomes (0, 60) and the quad stays
    // 20 by 10.
    quad.Move(-100, 10);
    EXPECT_EQ(quad.GetX(), 0);
    EXPECT_EQ(quad.GetY(), 60);
    EXPECT_EQ(quad.GetWidth(), 20);
    EXPECT_EQ(quad.GetHeight(), 10);
}

TEST(TexturedRect, TextureCoordinatesComeFromTheFrameInTexels)
{
    CTexturedRect quad;
    const CAnimation still = Still(FLOAT_RECT(0, 0, 32, 16));
    quad.SetRect(FLOAT_RECT(0, 0, 32, 16), &still);
    quad.SetTextureSize(64, 64);
    const VERTEX_2DPNT1* v = quad.GetVertices();
    // Each coordinate is a texel position divided by the texture size, for example 32 / 64 = 0.5
    // across and 16 / 64 = 0.25 down.
    const float expected[4][2] = {{0, 0}, {0.5f, 0}, {0, 0.25f}, {0.5f, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, expected[i][0]);
        EXPECT_FLOAT_EQ(v[i].v, expected[i][1]);
    }

    CScopedLogCapture log;
    // A zero width is refused with a logged error. The scales then fall back to 1, so the right
    // edge's u is the raw texel count 32 rather than a fraction.
    quad.SetTextureSize(0, 64);
    EXPECT_TRUE(log.Contains("Error: Object texture not defined! (CTexturedRect::SetTextureSize)"));
    EXPECT_FLOAT_EQ(quad.GetVertices()[1].u, 32) << "scales fall back to 1";
}

TEST(TexturedRect, ColoursAndAlphaPerVertexOrForAll)
{
    CTexturedRect quad;
    EXPECT_EQ(quad.GetColor(0), 0xFFFFFFFFu);
    // Vertex numbers 4 and 5 address every vertex in these setters. Vertex 0 is touched only by
    // this call and the SetColor call to all, and it ends at full alpha 0xFF.
    quad.SetAlpha(300, 4);
    quad.SetAlpha(0x40, 1);
    quad.SetColor(0xFFFF0000, 2);
    quad.SetColor(0x00123456, 5);
    // SetColor changes only the RGB part and keeps each vertex's alpha. So vertex 1 keeps the 0x40
    // it was given and combines it with 0x123456.
    EXPECT_EQ(quad.GetColor(0), 0xFF123456u);
    EXPECT_EQ(quad.GetColor(1), 0x40123456u);
    EXPECT_EQ(quad.GetAlpha(2), 255u);
    const VERTEX_2DPNT1* v = quad.GetVertices();
    EXPECT_EQ(v[1].color, 0x40123456u);
    EXPECT_EQ(v[3].color, 0xFF123456u);

    CScopedLogCapture log;
    // The getters accept only 0 to 3. A larger number logs the failed assert and then throws,
    // unlike the setters.
    EXPECT_THROW(quad.GetColor(4), std::exception);
    EXPECT_THROW(quad.GetAlpha(7), std::exception);
    EXPECT_TRUE(log.Contains("Assert failed: 'vertex < 4'"));
}

TEST(TexturedRect, GrowKeepsTheCentreAndStopsAtZero)
{
    CTexturedRect quad;
    quad.SetRect(FLOAT_RECT(100, 50, 120, 60), nullptr);
    // Grow adds to the width and height and keeps the centre (110, 55). The width 20 + 10 = 30
    // puts the edges at 95 and 125, and the height 10 + 4 = 14 puts them at 48 and 62.
    quad.Grow(10, 4);
    EXPECT_EQ(quad.GetRect().left, 95);
    EXPECT_EQ(quad.GetRect().bottom, 62);
    ExpectCorners(quad, {{{94.5f, 47.5f}, {124.5f, 47.5f}, {94.5f, 61.5f}, {124.5f, 61.5f}}});

    // 30 - 31 would leave a width of -1, so the call changes nothing.
    quad.Grow(-31, 0);
    EXPECT_EQ(quad.GetWidth(), 30) << "a negative width is refused";
    quad.Grow(-30, 0);
    EXPECT_EQ(quad.GetWidth(), 0);
    // The height also stays at 14, so the whole call is ignored, not just its width part.
    quad.Grow(10, 10);
    EXPECT_EQ(quad.GetWidth(), 0) << "a quad of no width stays so";
    EXPECT_EQ(quad.GetHeight(), 14);
}

TEST(TexturedRect, SettersMarkOnlyWhatTheyChange)
{
    CTexturedRect quad;
    const CAnimation frames = [] {
        CAnimation a = Still(FLOAT_RECT(0, 0, 8, 8));
        a.AddFrame(FLOAT_RECT(8, 0, 16, 8), nullptr);
        return a;
    }();
    quad.SetRect(FLOAT_RECT(0, 0, 8, 8), &frames);
    // SetRect marks every bit at once, and the first GetVertices clears them all.
    EXPECT_EQ(quad.GetDirtyBits(), 255);
    quad.GetVertices();
    EXPECT_EQ(quad.GetDirtyBits(), 0);

    struct Case {
        const char* name;
        void (*change)(CTexturedRect&);
        int bits;
    };
    const Case cases[] = {
        {"SetPosition", [](CTexturedRect& q) { q.SetPosition(5, 5); }, CTexturedRect::DIRTY_GEOMETRY},
        {"SetAngle", [](CTexturedRect& q) { q.SetAngle(30); }, CTexturedRect::DIRTY_GEOMETRY},
        {"SetPivot", [](CTexturedRect& q) { q.SetPivot(1, 1); }, CTexturedRect::DIRTY_GEOMETRY},
        {"Grow", [](CTexturedRect& q) { q.Grow(2, 2); }, CTexturedRect::DIRTY_GEOMETRY},
        {"SetZ", [](CTexturedRect& q) { q.SetZ(0.5f); }, 0},
        {"SetColor", [](CTexturedRect& q) { q.SetColor(0xFF, 4); }, CTexturedRect::DIRTY_COLORS},
        {"SetAlpha", [](CTexturedRect& q) { q.SetAlpha(10, 0); }, CTexturedRect::DIRTY_COLORS},
        {"SetTextureSize", [](CTexturedRect& q) { q.SetTextureSize(16, 8); }, CTexturedRect::DIRTY_TEXCOORDS},
        {"Animate to the next frame", [](CTexturedRect& q) { EXPECT_TRUE(q.Animate()); },
         CTexturedRect::DIRTY_TEXCOORDS},
    };
    // Each case runs from clean bits, because the GetVertices at the end of the loop rebuilds
    // whatever the previous change marked.
    for (const auto& c : cases) {
        c.change(quad);
        EXPECT_EQ(quad.GetDirtyBits(), c.bits) << c.name;
        quad.GetVertices();
    }
    EXPECT_EQ(quad.GetVertices()[0].z, 0) << "the depth waits for the next geometry rebuild";
    // Move marks the geometry, and that rebuild finally copies the depth 0.5 set earlier into the
    // vertices.
    quad.Move(1, 0);
    EXPECT_EQ(quad.GetVertices()[0].z, 0.5f);
}

TEST(TexturedRect, PolygonFollowsTheQuadAndItsFrames)
{
    // Two frames of 16x16 texels shown 32x32; the second frame's outline is
    // moved 4 texels right.
    CPolygon square;
    square.SetVertices({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
    CPolygon moved;
    moved.SetVertices({{0, -4}, {8, -4}, {8, 4}, {0, 4}});
    CAnimation frames;
    frames.Init(true, 1);
    frames.AddFrame(FLOAT_RECT(0, 0, 16, 16), &square);
    frames.AddFrame(FLOAT_RECT(16, 0, 32, 16), &moved);

    CTexturedRect quad;
    // The frame is 16 texels shown 32 pixels wide, which doubles the outline. Its ±4 texels become
    // ±8 pixels about the centre (216, 116), so x = 223 is inside and x = 225 is outside.
    quad.SetRect(FLOAT_RECT(200, 100, 232, 132), &frames);
    quad.GetVertices();
    EXPECT_TRUE(quad.GetPolygon()->IsPointInside(216 + 7, 116));
    EXPECT_FALSE(quad.GetPolygon()->IsPointInside(216 + 9, 116));

    // The square outline is symmetric, so a quarter turn leaves its box at 208 to 224 and 108 to
    // 124.
    quad.SetAngle(90);
    quad.GetVertices();
    // The fitted outline spans 8 pixels each side of the centre.
    FLOAT_RECT box;
    ASSERT_TRUE(quad.GetPolygon()->GetBoundingBox(&box));
    EXPECT_NEAR(box.left, 208, 1e-3);
    EXPECT_NEAR(box.bottom, 124, 1e-3);

    // The next frame's outline is placed although the quad did not move:
    // turned by 90 degrees, 8 pixels right becomes 8 pixels down.
    ASSERT_TRUE(quad.Animate());
    quad.GetVertices();
    ASSERT_TRUE(quad.GetPolygon()->GetBoundingBox(&box));
    // The second outline spans 0 to 8 texels right, which is 0 to 16 pixels. After the quarter
    // turn it spans 116 to 132 downward.
    EXPECT_NEAR(box.top, 116, 1e-3);
    EXPECT_NEAR(box.bottom, 132, 1e-3);
}

TEST(TexturedRect, EmptyAnimationNeverReplacesTheQuadsOwn)
{
    CTexturedRect quad;
    const CAnimation still = Still(FLOAT_RECT(4, 4, 8, 8));
    quad.SetRect(FLOAT_RECT(0, 0, 4, 4), &still);
    CAnimation empty;
    // An animation without frames is ignored, so the quad keeps its single frame whose texel
    // rectangle starts at 4.
    quad.SetRect(FLOAT_RECT(0, 0, 4, 4), &empty);
    EXPECT_EQ(quad.GetAnimation()->GetFrameCount(), 1);
    EXPECT_EQ(quad.GetAnimation()->GetTexRect().left, 4);
}
