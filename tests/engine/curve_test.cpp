// Curves: paths from steps with mirroring, positions by parameter, smooth
// paths through points, and the inputs that must fail without harm.
#include "engine/curve.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Three steps: (0, 0), then 10 along x, then 5 along y. Built from (100, 100) without mirroring,
// they give (100, 100), (110, 100) and (110, 105), each step added to the previous path point.
CCurve SmallCurve()
{
    CCurve curve;
    curve.AddPoint(0, 0);
    curve.AddPoint(10, 0);
    curve.AddPoint(0, 5);
    return curve;
}

std::vector<CVector> PointList(std::initializer_list<CVector> points)
{
    return points;
}

void ExpectPath(const CCurve& curve, const std::vector<CVector>& expected, const std::string& what)
{
    ASSERT_EQ(curve.GetPathPointCount(), int(expected.size())) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(curve.GetPathPoints()[i].x, expected[i].x) << what << " point " << i;
        EXPECT_FLOAT_EQ(curve.GetPathPoints()[i].y, expected[i].y) << what << " point " << i;
    }
}

} // namespace

// Mirroring on x turns the 10 into -10, giving 90; mirroring on y turns the 5 into -5, giving 95.
// The first step of (0, 0) leaves the start as it is either way.
TEST(Curve, StepsBuildAPathFromTheStartWithMirroring)
{
    const struct {
        bool mirror_x, mirror_y;
        std::vector<CVector> path;
    } cases[] = {
        {false, false, {{100, 100}, {110, 100}, {110, 105}}},
        {true, false, {{100, 100}, {90, 100}, {90, 105}}},
        {false, true, {{100, 100}, {110, 100}, {110, 95}}},
        {true, true, {{100, 100}, {90, 100}, {90, 95}}},
    };
    for (const auto& c : cases) {
        CCurve curve = SmallCurve();
        curve.SetMirrorX(c.mirror_x);
        curve.SetMirrorY(c.mirror_y);
        curve.BuildPath(100, 100);
        ExpectPath(curve, c.path, "mirror " + std::to_string(c.mirror_x) + std::to_string(c.mirror_y));
    }

    // A lone step of (50, 50) still yields only the start, so the first step's value is not added.
    CCurve single;
    single.AddPoint(50, 50);
    single.BuildPath(3, 4);
    ExpectPath(single, {{3, 4}}, "the first step never moves");
}

// The whole part of t picks a path point and the fraction moves toward the next one: t = 1.5 lies
// halfway from (110, 100) to (110, 105), giving y 102.5. Any t at or past the last index, up to
// infinity, gives the last point.
TEST(Curve, PositionInterpolatesBetweenPathPoints)
{
    CCurve curve = SmallCurve();
    curve.BuildPath(100, 100);
    const struct {
        float t;
        float x, y;
    } cases[] = {
        {0.0f, 100, 100}, {0.5f, 105, 100}, {1.5f, 110, 102.5f}, {2.0f, 110, 105},
        {7.0f, 110, 105}, {1e30f, 110, 105}, {std::numeric_limits<float>::infinity(), 110, 105},
    };
    for (const auto& c : cases) {
        float x = -1, y = -1;
        EXPECT_TRUE(curve.GetPosition(c.t, x, y)) << c.t;
        EXPECT_FLOAT_EQ(x, c.x) << c.t;
        EXPECT_FLOAT_EQ(y, c.y) << c.t;
    }
    // A fraction below 0.00001 gives the path point itself, exactly.
    float x = 0, y = 0;
    // 1.000001 leaves a fraction of about 0.000001, under the threshold, so the point comes back
    // bit for bit; hence EXPECT_EQ rather than EXPECT_FLOAT_EQ.
    curve.GetPosition(1.000001f, x, y);
    EXPECT_EQ(x, 110.0f);
    EXPECT_EQ(y, 100.0f);
}

// Both mirror flags are set before Load, yet the path runs forward in x and y, so loading clears
// them. The steps of both curves in the file are appended in order.
TEST(Curve, LoadsStepsFromCurveFiles)
{
    CCurve curve;
    curve.SetMirrorX(true);
    curve.SetMirrorY(true);
    curve.Load(test_support::Fixture("content/curves.xml").string());
    curve.BuildPath(0, 0);
    ExpectPath(curve, {{0, 0}, {10, 0}, {10, 5}, {7.5f, 5}}, "both curves of the file, mirror flags cleared");

    CCurve copy;
    copy.Assign(curve);
    copy.Assign(copy);
    ExpectPath(copy, curve.GetPathPoints(), "copy");

    // A file with no points leaves the built path untouched until the next BuildPath, which then
    // gives the start alone.
    curve.Load(test_support::Fixture("content/no_points.xml").string());
    ExpectPath(curve, copy.GetPathPoints(), "loading keeps the old path");
    curve.BuildPath(7, 8);
    ExpectPath(curve, {{7, 8}}, "a file without points gives the start alone");
}

// Checks that each shipped curve loads, by requiring more than ten path points from a start of
// (400, 0).
TEST(Curve, ShippedCurvesLoad)
{
    for (const char* name : {"cv_bonus.xml", "cv_swoop.xml", "cv_dive.xml", "cv_loop.xml"}) {
        CCurve curve;
        curve.Load(test_support::ShippedData(std::string("Curves/") + name).string());
        curve.BuildPath(400, 0);
        EXPECT_GT(curve.GetPathPointCount(), 10) << name;
    }
}

TEST(Curve, SmoothPathFollowsTheSplineThroughThePoints)
{
    const struct {
        std::vector<CVector> points;
        float step;
        std::vector<CVector> path;
    } cases[] = {
        // Two keys: both end tangents are the difference, a straight line at even speed.
        {{{0, 0}, {10, 0}}, 0.25f, {{0, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}, {10, 0}}},
        {{{0, 0}, {10, 10}, {20, 0}}, 1.0f, {{0, 0}, {10, 10}, {20, 0}}},
        // Catmull-Rom inside, the neighbour difference at the ends.
        {{{0, 0}, {10, 10}, {20, 0}}, 0.5f, {{0, 0}, {5, 6.25f}, {10, 10}, {15, 6.25f}, {20, 0}}},
        // The samples use rounded keys; the last point stays as given.
        {{{0.2f, 0}, {9.6f, 0}}, 0.5f, {{0, 0}, {5, 0}, {9.6f, 0}}},
        {{{4, 5}}, 0.5f, {{4, 5}}},
    };
    for (const auto& c : cases) {
        CCurve curve;
        // The step is a share of one segment: 0.25 gives four samples per segment plus the final
        // key.
        EXPECT_TRUE(curve.BuildSmoothPath(c.points, c.step));
        ExpectPath(curve, c.path, "step " + std::to_string(c.step));
    }
}

// Inputs outside what a path can be made of fail with a log line and leave
// the outputs as they were, instead of reading out of bounds or looping.
TEST(Curve, UnusableInputsFailWithoutHarm)
{
    // Before any BuildPath the path is empty, so GetPosition fails on its assert and leaves x and
    // y as they were set.
    CCurve curve = SmallCurve();
    CScopedLogCapture log;
    float x = -1, y = -2;
    EXPECT_FALSE(curve.GetPosition(0.5f, x, y)) << "no path built yet";
    EXPECT_TRUE(log.Contains("Assert failed: '!_path_points.empty()'"));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -2);

    curve.BuildPath(0, 0);
    // A negative or NaN parameter is refused with one error line each.
    for (float t : {-0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        log.Clear();
        EXPECT_FALSE(curve.GetPosition(t, x, y)) << t;
        EXPECT_EQ(log.CountAt(LOG_ERROR), 1u) << t;
        EXPECT_EQ(x, -1);
    }

    // Each failing BuildSmoothPath below must leave this earlier path in place.
    const std::vector<CVector> before = curve.GetPathPoints();
    std::vector<CVector> too_many(CCurveSpline::kMaxKeys + 1, CVector(1, 1));
    // 1e-9 added to a parameter near 1 is lost in float rounding, so sampling could not advance.
    // 1e-6 does advance, but over two segments it would make about two million points, past the
    // 65536 limit.
    const struct {
        const char* what;
        std::vector<CVector> points;
        float step;
        const char* logged;
    } cases[] = {
        {"no points", {}, 1.0f, "Assert failed: '!points.empty()'"},
        {"zero step", PointList({{0, 0}, {1, 1}}), 0.0f, "is not positive"},
        {"negative step", PointList({{0, 0}, {1, 1}}), -1.0f, "is not positive"},
        {"NaN step", PointList({{0, 0}, {1, 1}}), std::numeric_limits<float>::quiet_NaN(), "is not positive"},
        {"step lost in rounding", PointList({{0, 0}, {1, 1}, {2, 2}}), 1e-9f, "too small to advance"},
        {"more points than a spline holds", too_many, 1.0f, "at most 100 points"},
        {"step making millions of points", PointList({{0, 0}, {1, 1}, {2, 2}}), 1e-6f, "more than 65536 points"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(curve.BuildSmoothPath(c.points, c.step)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        ExpectPath(curve, before, c.what);
    }
}

// Keys are stored rounded to whole numbers, so (2.6, 3.2) becomes (3, 3) and is found by either
// form, while (2, 3) is not found.
TEST(CurveSpline, KeysAndRangeOfTheParameter)
{
    CCurveSpline spline;
    EXPECT_TRUE(spline.AddKey(2.6f, 3.2f));
    EXPECT_TRUE(spline.AddKey(10, 0));
    EXPECT_EQ(spline.FindKey({2.6f, 3.2f}), 0) << "stored rounded as (3, 3)";
    EXPECT_EQ(spline.FindKey({3, 3}), 0);
    EXPECT_EQ(spline.FindKey({2, 3}), -1);
    EXPECT_EQ(spline.Offset(1, 1), 2);
    // After Offset(1, 1) the first key is found at (4, 4), so the offset moves the stored keys.
    EXPECT_EQ(spline.FindKey({4, 4}), 0);

    CScopedLogCapture log;
    float x = -7, y = -7;
    // The assert allows t from 0 to the key count, but with two keys only t below 1 lies on a
    // segment. The values 1, 1.5 and 2 pass the assert and are refused with one error line each.
    EXPECT_FALSE(spline.Evaluate(-1, x, y));
    EXPECT_TRUE(log.Contains("Assert failed: '(t >= 0) && (t <= GetKeyCount())'"));
    log.Clear();
    for (float t : {1.0f, 1.5f, 2.0f}) {
        EXPECT_FALSE(spline.Evaluate(t, x, y)) << "past the last key: " << t;
        EXPECT_EQ(log.CountAt(LOG_ERROR), 1u);
        log.Clear();
    }
    EXPECT_EQ(x, -7);
    // The shifted keys give a straight segment from (4, 4) to (11, 1), whose midpoint is (7.5,
    // 2.5).
    EXPECT_TRUE(spline.Evaluate(0.5f, x, y));
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FLOAT_EQ(y, 2.5f);

    // Indices 2 and -1 lie outside the two keys. After index 0 is removed one key remains, which
    // makes no segment.
    EXPECT_FALSE(spline.RemoveKey(2));
    EXPECT_FALSE(spline.RemoveKey(-1));
    EXPECT_TRUE(spline.RemoveKey(0));
    EXPECT_EQ(spline.GetKeyCount(), 1);
    EXPECT_FALSE(spline.Evaluate(0, x, y)) << "one key makes no segment";

    spline.Clear();
    for (int i = 0; i < CCurveSpline::kMaxKeys; ++i)
        EXPECT_TRUE(spline.AddKey(float(i), 0));
    EXPECT_FALSE(spline.AddKey(0, 0));
    EXPECT_EQ(spline.GetKeyCount(), CCurveSpline::kMaxKeys);
}
