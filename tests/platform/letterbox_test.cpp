// The logical screen's placement in windows of several shapes, and the round
// trip of a point through it.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, PlacementForWindowShapes)
{
    struct Case {
        int window_w, window_h;
        int x, y, w, h;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600},     // exact
        {1600, 1200, 0, 0, 1600, 1200}, // scaled, same shape
        {1920, 1080, 240, 0, 1440, 1080}, // wide: bars left and right
        {800, 800, 0, 100, 800, 600},   // tall: bars top and bottom
        {0, 600, 0, 0, 800, 600},       // degenerate: identity
    };
    for (const Case& c : cases) {
        const auto box = platform::ComputeLetterbox(c.window_w, c.window_h);
        EXPECT_EQ(box.x, c.x) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.y, c.y) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.width, c.w) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.height, c.h) << c.window_w << "x" << c.window_h;
    }
}

TEST(Letterbox, PointsMapBothWays)
{
    const auto box = platform::ComputeLetterbox(1920, 1080);
    EXPECT_FLOAT_EQ(box.ToLogicalX(240.0f), 0.0f);
    EXPECT_FLOAT_EQ(box.ToLogicalX(1680.0f), 800.0f);
    EXPECT_FLOAT_EQ(box.ToLogicalY(540.0f), 300.0f);
    EXPECT_FLOAT_EQ(box.ToWindowX(box.ToLogicalX(1000.0f)), 1000.0f);
    EXPECT_FLOAT_EQ(box.ToWindowY(box.ToLogicalY(77.0f)), 77.0f);
}
