// Vectors, angles, rectangles, colours and the scalar helpers with their house rules.
#include "engine/game_math.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Compares both components with EXPECT_FLOAT_EQ, which accepts results within 4 ULPs, so quotients
// such as 3/5 pass without a hand-picked tolerance.
void ExpectVector(const CVector& v, float x, float y)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
}

} // namespace

// With a = (6,8) and b = (2,-4), a scalar on the left is applied first to each component: 1 - a
// gives (1-6, 1-8) = (-5,-7) and 24 / a gives (24/6, 24/8) = (4,3), so these operators are not
// commutative.
TEST(Vector, OperatorsApplyPerComponentWithTheLeftOperandFirst)
{
    const CVector a(6, 8);
    const CVector b(2, -4);
    ExpectVector(a + b, 8, 4);
    ExpectVector(a - b, 4, 12);
    ExpectVector(a * b, 12, -32);
    ExpectVector(a / b, 3, -2);
    ExpectVector(a - 1.0f, 5, 7);
    ExpectVector(1.0f - a, -5, -7);
    ExpectVector(24.0f / a, 4, 3);
    ExpectVector(a / 2.0f, 3, 4);
    ExpectVector(2.0f * a, 12, 16);
    ExpectVector(-a, -6, -8);

    // The compound steps build on each other: (1,2)+(2,-4) = (3,-2), times 2 = (6,-4), divided by
    // (3,-2) = (2,2), minus 0.5 = (1.5,1.5); changing one expectation shifts every later one.
    CVector c(1, 2);
    c += b;
    ExpectVector(c, 3, -2);
    c *= 2.0f;
    ExpectVector(c, 6, -4);
    c /= CVector(3, -2);
    ExpectVector(c, 2, 2);
    c -= 0.5f;
    ExpectVector(c, 1.5f, 1.5f);
}

TEST(Vector, NormalizeChangesTheVectorAndLeavesZeroAlone)
{
    CVector v(3, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5);
    // Normalize both rewrites v and returns the unit vector; (3,4) has length 5, so the components
    // become 3/5 and 4/5.
    const CVector copy = v.Normalize();
    ExpectVector(v, 0.6f, 0.8f);
    ExpectVector(copy, 0.6f, 0.8f);

    // A zero-length vector must come back as (0,0) from the member and both free forms instead of
    // dividing by a zero length.
    CVector zero;
    ExpectVector(zero.Normalize(), 0, 0);
    ExpectVector(Normalized(CVector()), 0, 0);
    ExpectVector(NormalizedByReciprocal(CVector()), 0, 0);

    // (-30,40) has length 50, giving -30/50 = -0.6 and 40/50 = 0.8 from both free functions.
    const CVector far(-30, 40);
    ExpectVector(Normalized(far), -0.6f, 0.8f);
    ExpectVector(NormalizedByReciprocal(far), -0.6f, 0.8f);
    ExpectVector(far, -30, 40); // the free forms copy
    EXPECT_FLOAT_EQ(Length(-3, 4), 5);

    // (0,5) turns into (1,0), a unit vector, so Perpendicular also normalizes; SignVector counts 0
    // as positive, as Sign(0) does further down.
    ExpectVector(CVector(0, 5).Perpendicular(), 1, 0);
    ExpectVector(CVector().Perpendicular(), 0, 0);
    ExpectVector(SignVector(CVector(-2, 0)), -1, 1);
}

TEST(Vector, AngleIsMeasuredClockwiseWithTheHouseDegreeConstant)
{
    struct Case {
        CVector v;
        float degrees;
    };
    // The degree constant sits slightly below the true value, so the axes come
    // out a hair short of 90 and 180; callers compare with that in mind.
    const Case cases[] = {
        {{0, 0}, 0.0f},       {{1, 0}, 0.0f},      {{1, 1}, 45.0f},  {{0, -5}, 270.0f},
        {{0, 1}, 89.99999f}, {{-1, 0}, 179.99998f}, {{1, -1}, 315.0f},
    };
    // Each case is printed with its vector so a failing axis case is identifiable; magnitude plays
    // no part, (0,-5) and (0,-2) both give 270.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.v.GetAngle().Get(), c.degrees) << c.v.x << "," << c.v.y;
    }
    // The strict less-than checks pin the shortfall itself, so switching to an exact degree
    // constant would fail here.
    EXPECT_LT(CVector(0, 1).GetAngle().Get(), 90.0f);
    EXPECT_LT(CVector(-1, 0).GetAngle().Get(), 180.0f);

    CAngle angle;
    angle.SetFromVector(CVector(0, -2));
    EXPECT_FLOAT_EQ(angle.Get(), 270.0f);
}

TEST(Vector, RotationTurnsTheSameWayAsTheAngle)
{
    // RotateVector changes v in place; turning (1,0) by 90 gives (0,1), whose GetAngle is 90, so
    // rotation and angle measurement share one direction.
    CVector v(1, 0);
    RotateVector(v, CAngle(90));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.GetAngle().Get(), 90.0f, 1e-4f);

    // A half turn negates both components: (2,1) becomes (-2,-1), with a looser tolerance for the
    // larger magnitudes.
    CVector w(2, 1);
    RotateVector(w, CAngle(180));
    EXPECT_NEAR(w.x, -2.0f, 1e-5f);
    EXPECT_NEAR(w.y, -1.0f, 1e-5f);
}

TEST(Angle, EveryStoreMakesOneCorrectionEachWay)
{
    struct Case {
        float in;
        float stored;
    };
    const Case cases[] = {
        {-90, 270}, {360, 0}, {0, 0}, {359.5f, 359.5f}, {-360, 0}, {719, 359},
        {725, 365},   // beyond one turn: one correction only
        {-400, -40},
    };
    // Both the constructor and SetAndGet add or subtract 360 once: -90 becomes 270 and 719 becomes
    // 359, but -400 only reaches -40 and 725 stays 365.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CAngle(c.in).Get(), c.stored) << c.in;
        CAngle angle;
        EXPECT_FLOAT_EQ(angle.SetAndGet(c.in), c.stored) << c.in;
    }
    // Add stores and returns the corrected sum: 350+30 = 380 becomes 20, then 20-50 = -30 becomes
    // 330.
    CAngle angle(350);
    EXPECT_FLOAT_EQ(angle.Add(30), 20);
    EXPECT_FLOAT_EQ(angle.Get(), 20);
    EXPECT_FLOAT_EQ(angle.Add(-50), 330);
    EXPECT_FLOAT_EQ(CAngle(180).ToRadians(), 3.1415927f);
}

TEST(Angle, DifferenceIsTheShortestSignedTurnWithHalfTurnPositive)
{
    struct Case {
        float self;
        float other;
        float difference;
    };
    const Case cases[] = {
        {10, 350, 20}, {350, 10, -20}, {90, 270, 180}, {270, 90, 180}, {45, 45, 0}, {0, 181, 179}, {181, 0, -179},
    };
    // Difference is self minus other folded into (-180,180]: 10-350 = -340 gives 20, 0-181 = -181
    // gives 179, and an exact half turn is +180 from either side.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CAngle(c.self).Difference(CAngle(c.other)), c.difference) << c.self << " from " << c.other;
    }
}

TEST(FloatRect, GeometryHelpers)
{
    // The constructor order is left, top, right, bottom, so (10,20,50,80) is 40 wide and 60 high.
    FLOAT_RECT rect(10, 20, 50, 80);
    EXPECT_FLOAT_EQ(rect.Width(), 40);
    EXPECT_FLOAT_EQ(rect.Height(), 60);

    rect.Offset(5, -10);
    EXPECT_FLOAT_EQ(rect.left, 15);
    EXPECT_FLOAT_EQ(rect.right, 55);
    EXPECT_FLOAT_EQ(rect.top, 10);
    EXPECT_FLOAT_EQ(rect.bottom, 70);

    // After the offset the rect is (15,10,55,70); Inflate(10,4) splits each amount over both
    // sides, 5 horizontally and 2 vertically, and both changes rect and returns a copy, which the
    // loop checks together.
    const FLOAT_RECT grown = rect.Inflate(10, 4);
    for (const FLOAT_RECT& r : {rect, grown}) {
        EXPECT_FLOAT_EQ(r.left, 10);
        EXPECT_FLOAT_EQ(r.right, 60);
        EXPECT_FLOAT_EQ(r.top, 8);
        EXPECT_FLOAT_EQ(r.bottom, 72);
    }

    const FLOAT_RECT empty;
    EXPECT_EQ(empty.left + empty.top + empty.right + empty.bottom, 0.0f);

    // Conversion truncates toward zero: -0.5 and 0.5 give 0, 1.9 gives 1, 2.1 gives 2.
    const RECT truncated = FLOAT_RECT(-0.5f, 0.5f, 1.9f, 2.1f).ToRECT();
    EXPECT_EQ(truncated.left, 0);
    EXPECT_EQ(truncated.top, 0);
    EXPECT_EQ(truncated.right, 1);
    EXPECT_EQ(truncated.bottom, 2);

    // Values from a description file beyond the int range are clamped to it.
    const float huge = 1e30f;
    // 3e9 lies above INT32_MAX (about 2.147e9) and so clamps like 1e30, while NaN becomes 0.
    const RECT clamped = FLOAT_RECT(-huge, huge, std::nanf(""), 3e9f).ToRECT();
    EXPECT_EQ(clamped.left, INT32_MIN);
    EXPECT_EQ(clamped.top, INT32_MAX);
    EXPECT_EQ(clamped.right, 0);
    EXPECT_EQ(clamped.bottom, INT32_MAX);

    const FLOAT_RECT from_int(RECT{-3, 4, 5, 6});
    EXPECT_FLOAT_EQ(from_int.left, -3);
    EXPECT_FLOAT_EQ(from_int.bottom, 6);
}

TEST(FloatRect, TouchingEdgesIntersectAndContainPoints)
{
    const FLOAT_RECT a(0, 0, 10, 10);
    struct Case {
        FLOAT_RECT other;
        bool intersects;
    };
    // Edges are inclusive, so rectangles sharing x = 10 overlap; each case is tested in both
    // directions, so Intersects must be symmetric.
    const Case cases[] = {
        {{10, 0, 20, 10}, true},      // shares the right edge
        {{0, 10, 10, 20}, true},      // shares the bottom edge
        {{10.01f, 0, 20, 10}, false}, // just apart
        {{2, 2, 3, 3}, true},         // inside
        {{-5, -5, -0.5f, 20}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Intersects(c.other), c.intersects) << c.other.left << "," << c.other.top;
        EXPECT_EQ(c.other.Intersects(a), c.intersects);
    }

    const RECT ints{0, 0, 10, 10};
    struct Point {
        int x, y;
        bool inside;
    };
    // Both corners (0,0) and (10,10) count as inside, so the right and bottom edges belong to the
    // rect in the float and int overloads alike.
    for (const Point& p : {Point{0, 0, true}, Point{10, 10, true}, Point{5, 11, false}, Point{-1, 5, false}}) {
        EXPECT_EQ(IsPointInRect(a, p.x, p.y), p.inside) << p.x << "," << p.y;
        EXPECT_EQ(IsPointInRect(ints, p.x, p.y), p.inside) << p.x << "," << p.y;
    }
}

TEST(FloatColor, ArgbRoundTripsAndConvertsByTruncation)
{
    // Each 8-bit channel maps to n/255 and back exactly, so every pattern survives the round trip.
    for (uint32_t argb : {0xFFFFFFFFu, 0x00000000u, 0x80FF4000u, 0x12345678u}) {
        EXPECT_EQ(CFloatColor(argb).ToARGB(), argb) << std::hex << argb;
    }
    const CFloatColor parts(0x80FF4000u);
    EXPECT_FLOAT_EQ(parts.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(parts.r, 1.0f);
    EXPECT_FLOAT_EQ(parts.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(parts.b, 0.0f);

    // Argument order is r, g, b, a; 0.999*255 = 254.7 truncates to 0xFE and 0.5*255 = 127.5 to
    // 0x7F.
    EXPECT_EQ(CFloatColor(1.0f, 0.999f, 0.5f, 1.0f).ToARGB(), 0xFFFFFE7Fu);
    EXPECT_EQ(CFloatColor().ToARGB(), 0u);
}

TEST(FloatColor, ComponentsOutOfRangeAreClampedNotSpilled)
{
    // Red above 1 once carried into alpha; each channel now stops at its own edge.
    EXPECT_EQ(CFloatColor(1.2f, 0.0f, 0.0f, 0.0f).ToARGB(), 0x00FF0000u);
    EXPECT_EQ(CFloatColor(-0.5f, 1.0f, -3.0f, 0.5f).ToARGB(), 0x7F00FF00u);
    EXPECT_EQ(CFloatColor(2.0f, 2.0f, 2.0f, 2.0f).ToARGB(), 0xFFFFFFFFu);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CFloatColor(nan, 1.0f, nan, 1.0f).ToARGB(), 0xFF00FF00u);

    // Saturate clamps each channel into [0,1] in place.
    CFloatColor saturated(1.5f, -0.25f, 0.5f, 7.0f);
    saturated.Saturate();
    EXPECT_EQ(saturated, CFloatColor(1.0f, 0.0f, 0.5f, 1.0f));
}

TEST(FloatColor, ArithmeticIsPerComponentAndEqualityExact)
{
    const CFloatColor x(0.5f, 0.25f, 1.0f, 0.75f);
    const CFloatColor y(0.25f, 0.25f, 0.5f, 0.25f);
    EXPECT_EQ(x + y, CFloatColor(0.75f, 0.5f, 1.5f, 1.0f));
    EXPECT_EQ(x - y, CFloatColor(0.25f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(x * y, CFloatColor(0.125f, 0.0625f, 0.5f, 0.1875f));
    EXPECT_EQ(x / y, CFloatColor(2.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ(1.0f - x, CFloatColor(0.5f, 0.75f, 0.0f, 0.25f));
    EXPECT_EQ(x * 2.0f, 2.0f * x);
    EXPECT_EQ(x / 0.5f, CFloatColor(1.0f, 0.5f, 2.0f, 1.5f));
    EXPECT_EQ(1.0f / y, CFloatColor(4.0f, 4.0f, 2.0f, 4.0f));
    EXPECT_EQ(-x, CFloatColor(-0.5f, -0.25f, -1.0f, -0.75f));

    // x + y - x equals y exactly because all these values are binary fractions that float holds
    // without rounding.
    CFloatColor z = x;
    z += y;
    z -= x;
    EXPECT_EQ(z, y);
    z *= 4.0f;
    EXPECT_EQ(z, CFloatColor(1.0f, 1.0f, 2.0f, 1.0f));
    // Equality is exact: a one-ULP difference in alpha already makes the colours unequal.
    EXPECT_NE(z, CFloatColor(1.0f, 1.0f, 2.0f, 1.0000001f));
}

TEST(ScalarHelpers, HouseRounding)
{
    struct Case {
        float in;
        float out;
    };
    // Positive values round up from just under one half (0.495 gives 1, 2.4909 gives 2, 2.4919
    // gives 3), while any negative fraction drops to the next lower integer (-0.2 gives -1, -2.9
    // gives -3).
    const Case cases[] = {
        {0.495f, 1}, {0.49f, 0}, {2.4909f, 2}, {2.4919f, 3}, {-0.2f, -1}, {-2.3f, -3}, {-2.9f, -3},
        {3.0f, 3},   {0.0f, 0},  {7.999f, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    }
}

TEST(ScalarHelpers, SmallRules)
{
    // The approximation overshoots for (3,4), 5.125 against the true 5, is exact when one axis is
    // zero, and ignores the signs of its inputs.
    EXPECT_FLOAT_EQ(FastDistance(3, 4), 5.125f);
    EXPECT_FLOAT_EQ(FastDistance(0, -7), 7);
    EXPECT_FLOAT_EQ(FastDistance(-4, 3), 5.125f);

    EXPECT_EQ(Max(1, 2), 2);
    EXPECT_EQ(Min(1, 2), 1);
    EXPECT_EQ(Max(-1, -2), -1);
    EXPECT_EQ(Min(-1, -2), -2);

    // Zero counts as positive for int, float and double; -1e-300 is a double and still gives -1.
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0.0f), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    EXPECT_EQ(Sign(-1e-300), -1);
    EXPECT_EQ(Sign(2.0), 1);

    struct ClampCase {
        int value, min, max, result;
    };
    for (const ClampCase& c : {ClampCase{5, 0, 10, 5}, ClampCase{-1, 0, 10, 0}, ClampCase{11, 0, 10, 10},
                               ClampCase{0, 0, 10, 0}, ClampCase{10, 0, 10, 10}}) {
        int value = c.value;
        // Clamp changes its argument by reference, and both bounds are inclusive.
        Clamp(value, c.min, c.max);
        EXPECT_EQ(value, c.result) << c.value;
    }
}

TEST(ScalarHelpers, BallisticPathFollowsTheThrowAndAlwaysEnds)
{
    std::vector<CVector> path{CVector(99, 99)};
    // The earlier contents are replaced; with duration 2.5 and step 1 the points are t = 0, 1, 2.
    // At angle 0 and speed 10, x gains 10 per step while y drops 0.15 at t=1 and 0.6 at t=2.
    BallisticPath(0, 10, CVector(100, 200), 2.5f, 1.0f, path);
    ASSERT_EQ(path.size(), 3u); // t = 0, 1, 2
    ExpectVector(path[0], 100, 200);
    ExpectVector(path[1], 110, 200 - 0.15f);
    ExpectVector(path[2], 120, 200 - 0.6f);

    // At 90 degrees the throw goes along +y, so at t=1 y is 10 minus the same 0.15 drop.
    BallisticPath(90, 10, CVector(0, 0), 1.5f, 1.0f, path);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(path[1].y, 10 - 0.15f, 1e-5f);

    // Steps that could never reach the duration end the path instead of hanging.
    for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        BallisticPath(45, 10, CVector(0, 0), 5.0f, step, path);
        // The path is left empty rather than keeping the previous throw's points.
        EXPECT_TRUE(path.empty()) << step;
    }
}
