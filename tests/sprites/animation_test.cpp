// Frame animations built in code: stepping by delay and rate, the end of a
// run, and an animation without frames answering every query safely.
#include "sprites/animation.h"

#include <gtest/gtest.h>

namespace {

CAnimation Frames(int count, int delay)
{
    CAnimation animation;
    animation.Init(true, delay);
    for (int i = 0; i < count; ++i) {
        animation.AddFrame(FLOAT_RECT(32.0f * i, 0, 32.0f * i + 32, 32), nullptr);
    }
    return animation;
}

// The frame shown after each of `ticks` updates.
std::vector<int> ShownFrames(CAnimation& animation, int ticks)
{
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        animation.Update();
        shown.push_back(animation.GetCurrentFrame());
    }
    return shown;
}

} // namespace

TEST(Animation, FramesLastTheirDelayTimesTheRate)
{
    CAnimation speed3 = Frames(4, 3);
    EXPECT_EQ(ShownFrames(speed3, 13), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0}));

    CAnimation every_tick = Frames(3, 0);
    EXPECT_EQ(ShownFrames(every_tick, 4), (std::vector<int>{1, 2, 0, 1}));

    CAnimation slowed = Frames(2, 1);
    slowed.SetRate(2.0f);
    EXPECT_EQ(ShownFrames(slowed, 5), (std::vector<int>{0, 1, 1, 0, 0}));

    CAnimation stopped = Frames(2, 1);
    stopped.SetPlaying(false);
    EXPECT_FALSE(stopped.Update());
    EXPECT_EQ(stopped.GetCurrentFrame(), 0);
}

TEST(Animation, PlayedOnceStopsOnTheLastFrameAndResumesFromIt)
{
    CAnimation once = Frames(3, 1);
    once.SetAnimateOnce(true);
    EXPECT_EQ(ShownFrames(once, 5), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_FALSE(once.IsPlaying());
    once.SetPlaying(true);
    EXPECT_TRUE(once.Update());
    EXPECT_EQ(once.GetCurrentFrame(), 2);
    EXPECT_FALSE(once.IsPlaying());
}

TEST(Animation, CurrentFrameOutOfRangeIsIgnored)
{
    CAnimation animation = Frames(4, 5);
    animation.SetCurrentFrame(2);
    animation.SetCurrentFrame(4);
    animation.SetCurrentFrame(-1);
    EXPECT_EQ(animation.GetCurrentFrame(), 2);
    EXPECT_EQ(animation.GetTexRect().left, 64);
    animation.Rewind();
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
}

TEST(Animation, TextureRectsAreWholeTexelsAndPolygonsFollowTheLastFrameAdded)
{
    CPolygon triangle;
    triangle.SetVertices({{0, -8}, {8, 8}, {-8, 8}});
    CAnimation animation;
    animation.Init(true, 1);
    animation.AddFrame(FLOAT_RECT(10.7f, -3.9f, 42.2f, 16.5f), &triangle);
    EXPECT_TRUE(animation.HasPolygons());
    const FLOAT_RECT rect = animation.GetTexRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, -3);
    EXPECT_EQ(rect.right, 42);
    EXPECT_EQ(rect.bottom, 16);

    // A 32x16 frame shown 64x64: the polygon grows by (2, 4).
    animation.SetTexRect(FLOAT_RECT(0, 0, 32, 16));
    animation.FitPolygons(FLOAT_RECT(0, 0, 64, 64));
    EXPECT_EQ(animation.GetPolygon()->pVertices[1].x, 16);
    EXPECT_EQ(animation.GetPolygon()->pVertices[1].y, 32);

    animation.AddFrame(RECT{0, 0, 8, 8}, nullptr);
    EXPECT_FALSE(animation.HasPolygons());
}

TEST(Animation, WithoutFramesEveryQueryIsSafe)
{
    CAnimation empty;
    empty.Init(true, 3);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Update());
    empty.NextFrame();
    empty.SetTexRect(FLOAT_RECT(1, 2, 3, 4));
    empty.FitPolygons(FLOAT_RECT(0, 0, 10, 10));
    EXPECT_EQ(empty.GetCurrentFrame(), 0);
    EXPECT_EQ(empty.GetTexRect().right, 0);
    ASSERT_NE(empty.GetPolygon(), nullptr);
    EXPECT_EQ(empty.GetPolygon()->GetVertexCount(), 0);
}
