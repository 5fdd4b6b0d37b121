// Collision polygons: octants, point-in-polygon, overlap and placement.
#include "sprites/polygon.h"

#include <gtest/gtest.h>

namespace {

// Builds a polygon from the listed vertices through SetVertices and returns it by value.
CPolygon Polygon(std::vector<CVector> vertices)
{
    CPolygon polygon;
    polygon.SetVertices(vertices);
    return polygon;
}

// Corners run top-left, top-right, bottom-right, bottom-left.
CPolygon Box(float left, float top, float right, float bottom)
{
    return Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

} // namespace

TEST(Polygon, OctantsTurnClockwiseFromPositiveX)
{
    const CVector directions[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // Octants are numbered 1 to 8 from (1, 0), and each listed 45-degree step adds one.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CPolygon::GetOctant(directions[i].x, directions[i].y), i + 1) << "direction " << i;
    }
    // The zero vector has no direction and gives 0.
    EXPECT_EQ(CPolygon::GetOctant(0, 0), 0);
    // Each octant is the sector that starts at its listed direction and runs up to the next one.
    // (-0.5, -3) lies between (-1, -1) and (0, -1), so it gives 6 even though it is nearer (0,
    // -1). (0.5, -3) has just passed (0, -1), so it gives 7.
    EXPECT_EQ(CPolygon::GetOctant(3, 0.5f), 1);
    EXPECT_EQ(CPolygon::GetOctant(-0.5f, -3), 6);
    EXPECT_EQ(CPolygon::GetOctant(0.5f, -3), 7);
}

TEST(Polygon, PointInsideCountsVerticesAndEdgesAsInside)
{
    struct Case {
        float x, y;
        bool inside;
    };
    // Corners (0,0) and (10,10) and edge points (5,0) and (10,3) count as inside; points half a
    // unit outside do not.
    const Case cases[] = {
        {5, 5, true},   {15, 5, false}, {11, 11, false}, {-1, 5, false}, {5, -0.5f, false},
        {0, 0, true},   {10, 10, true}, {5, 0, true},    {10, 3, true},  {9.99f, 9.99f, true},
    };
    const CPolygon clockwise = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The same square with the opposite winding must give every answer unchanged.
    const CPolygon counter = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    for (const auto& c : cases) {
        EXPECT_EQ(clockwise.IsPointInside(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(counter.IsPointInside(c.x, c.y), c.inside) << c.x << "," << c.y << " reversed";
    }
}

TEST(Polygon, PointInsideFollowsConcaveOutlines)
{
    // An L: the notch at the top right is outside.
    const CPolygon l_shape = Polygon({{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}});
    EXPECT_TRUE(l_shape.IsPointInside(2, 2));
    EXPECT_TRUE(l_shape.IsPointInside(8, 8));
    EXPECT_FALSE(l_shape.IsPointInside(8, 2));
    // An empty polygon contains no point.
    EXPECT_FALSE(CPolygon().IsPointInside(0, 0));
}

TEST(Polygon, OverlapNeedsAVertexOfOneInsideTheOther)
{
    struct Case {
        const char* name;
        CPolygon a, b;
        bool overlap;
    };
    // Only vertex containment counts. Crossing bars overlap in area, yet neither has a vertex
    // inside the other. The first triangle's vertices satisfy x + y <= 10 and the second's x + y
    // >= 11, so neither holds a vertex of the other. A shared corner counts because boundary
    // points are inside.
    const Case cases[] = {
        {"apart", Box(0, 0, 10, 10), Box(20, 0, 30, 10), false},
        {"sharing a corner", Box(0, 0, 10, 10), Box(10, 10, 20, 20), true},
        {"one holding the other", Box(0, 0, 10, 10), Box(2, 2, 4, 4), true},
        {"corners overlapping", Box(0, 0, 10, 10), Box(5, 5, 15, 15), true},
        // Bars crossing like a plus sign: no vertex inside, so no overlap.
        {"crossing bars", Box(-10, -1, 10, 1), Box(-1, -10, 1, 10), false},
        // Boxes overlap, shapes do not.
        {"triangles back to back", Polygon({{0, 0}, {10, 0}, {0, 10}}), Polygon({{10, 10}, {10, 1}, {1, 10}}), false},
        {"empty polygon", Box(0, 0, 10, 10), CPolygon(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.overlap) << c.name;
        EXPECT_EQ(c.b.Intersects(c.a), c.overlap) << c.name << " reversed";
    }
}

TEST(Polygon, RectangleIsCentredAndClosed)
{
    CPolygon polygon;
    // A 20x10 rectangle becomes vertices at plus or minus 10 and 5 around the origin; its position
    // 100, 50 is dropped.
    polygon.SetFromRect(FLOAT_RECT(100, 50, 120, 60));
    EXPECT_EQ(polygon.GetVertexCount(), 4);
    // A fifth entry repeats the first to close the outline, while GetVertexCount still reports 4.
    ASSERT_EQ(polygon.pVertices.size(), 5u);
    ASSERT_EQ(polygon.pVerticesScr.size(), 5u);
    const CVector expected[] = {{-10, -5}, {-10, 5}, {10, 5}, {10, -5}, {-10, -5}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(polygon.pVertices[i].x, expected[i].x);
        EXPECT_EQ(polygon.pVertices[i].y, expected[i].y);
    }
    // Past the last vertex comes the closing entry.
    EXPECT_EQ(polygon.GetScreenVertex(9).x, -10);
    EXPECT_EQ(polygon.GetScreenVertex(-1).y, -5);
    FLOAT_RECT box;
    // The box of the centred model runs from left -10 to bottom 5. A null output pointer, or a
    // polygon with no vertices, gives false.
    ASSERT_TRUE(polygon.GetBoundingBox(&box));
    EXPECT_EQ(box.left, -10);
    EXPECT_EQ(box.bottom, 5);
    EXPECT_FALSE(polygon.GetBoundingBox(nullptr));
    EXPECT_FALSE(CPolygon().GetBoundingBox(&box));
    EXPECT_EQ(CPolygon().GetVertexCount(), 0);
}

TEST(Polygon, CentreShiftsAgainAtEveryCall)
{
    CPolygon polygon = Polygon({{0, 0}, {10, 0}, {0, 10}});
    // Each call subtracts (2, 3) again. Two calls move (10, 0) to (6, -6) in the model and (0, 10)
    // to (-4, 4) on the screen.
    polygon.SetCenter(2, 3);
    polygon.SetCenter(2, 3);
    EXPECT_EQ(polygon.pVertices[1].x, 6);
    EXPECT_EQ(polygon.pVertices[1].y, -6);
    EXPECT_EQ(polygon.pVerticesScr[2].x, -4);
    EXPECT_EQ(polygon.pVerticesScr[2].y, 4);
}

TEST(Polygon, ScreenPlacementTurnsThenMovesTheModel)
{
    CPolygon polygon;
    polygon.SetFromRect(FLOAT_RECT(0, 0, 20, 10));
    D3DXMATRIX rotation, scale, translation;
    // 90 degrees in radians.
    D3DXMatrixRotationZ(&rotation, 90 * 0.017453292f);
    D3DXMatrixScaling(&scale, 5, 5, 5); // ignored
    D3DXMatrixTranslation(&translation, 110, 55, 0);
    polygon.SetScreenTransform(rotation, scale, translation);
    // Model (-10, -5) turns clockwise on the screen to (5, -10).
    EXPECT_NEAR(polygon.GetScreenVertex(0).x, 115, 1e-4);
    EXPECT_NEAR(polygon.GetScreenVertex(0).y, 45, 1e-4);
    EXPECT_EQ(polygon.pVertices[0].x, -10) << "the model stays";
    // The turned box spans x 105 to 115 and y 45 to 65 on the screen. So (110, 64) is inside and
    // (119, 55) is past the right edge.
    EXPECT_TRUE(polygon.IsPointInside(110, 64));
    EXPECT_FALSE(polygon.IsPointInside(119, 55));

    // Shifts the screen vertices by 100 in x, so 115 becomes 215.
    polygon.Translate(100, 0);
    EXPECT_NEAR(polygon.GetScreenVertex(0).x, 215, 1e-4);

    D3DXMATRIX doubling;
    D3DXMatrixScaling(&doubling, 2, 3, 1);
    // The matrix applies to the model itself: (-10, -5) scaled by (2, 3) becomes (-20, -15).
    polygon.Transform(doubling);
    EXPECT_EQ(polygon.pVertices[0].x, -20);
    EXPECT_EQ(polygon.pVertices[0].y, -15);
}
