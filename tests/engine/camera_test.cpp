// The look-at camera against views worked out by hand.
#include "engine/camera.h"

#include <numbers>

#include <gtest/gtest.h>

#include "platform/recording_device.h"

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

D3DXVECTOR3 Seen(const CCamera3D& camera, D3DXVECTOR3 world)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &world, &camera.GetView());
    return out;
}

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST(Camera3D, AccumulatedMovesShapeTheView)
{
    struct Case {
        const char* what;
        void (*move)(CCamera3D&);
        D3DXVECTOR3 world, seen;
    };
    const Case cases[] = {
        {"untouched: the world as it is", [](CCamera3D&) {}, {1, 2, 3}, {1, 2, 3}},
        {"backed off along z", [](CCamera3D& c) { c.Translate(0, 0, -5); }, {1, 2, 0}, {1, 2, 5}},
        // Turned about y by a quarter: looking along +x.
        {"turned about y", [](CCamera3D& c) { c.RotateY(kQuarterTurn); }, {10, 0, 0}, {0, 0, 10}},
        {"turned about x", [](CCamera3D& c) { c.RotateX(-kQuarterTurn); }, {0, 7, 0}, {0, 0, 7}},
        // Rolled about z: up becomes -x.
        {"rolled about z", [](CCamera3D& c) { c.RotateZ(kQuarterTurn); }, {-1, 0, 5}, {0, 1, 5}},
        {"scaled, then moved", [](CCamera3D& c) { c.Scale(2, 2, 2); c.Translate(0, 0, 1); }, {0, 0, 5}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        CCamera3D camera;
        c.move(camera);
        camera.Apply();
        ExpectNear(Seen(camera, c.world), c.seen, c.what);
    }
}

TEST(Camera3D, MovesFollowTheDirectionsOfTheLastApply)
{
    CCamera3D camera;
    camera.MoveForward(0.5f); // before any Apply: along (0, 0, 10)
    camera.Apply();
    EXPECT_FLOAT_EQ(camera.GetEyeX(), 0);
    ExpectNear(Seen(camera, {0, 0, 5}), {0, 0, 0}, "eye moved to z 5");

    // Turned a quarter about y, the right point lies at (0, 0, -5): ten units
    // behind the eye along z, so a tenth of that moves the eye to z 4.
    camera.RotateY(kQuarterTurn);
    camera.Apply();
    camera.MoveRight(0.1f);
    camera.Apply();
    ExpectNear(Seen(camera, {0, 0, 4}), {0, 0, 0}, "eye moved to z 4");
    ExpectNear(Seen(camera, {3, 0, 4}), {0, 0, 3}, "still looking along +x");
}

TEST(Camera3D, ApplySetsTheViewOnTheDevice)
{
    CCamera3D camera;
    EXPECT_EQ(camera.Apply(), platform::RenderCode::Failed);

    platform::CRecordingDevice device({});
    camera.SetDevice(&device);
    camera.Translate(3, 4, 0);
    ASSERT_TRUE(platform::Succeeded(camera.Apply()));
    EXPECT_FLOAT_EQ(camera.GetEyeX(), 3);
    EXPECT_FLOAT_EQ(camera.GetEyeY(), 4);
    D3DXMATRIX view;
    device.GetTransform(platform::TransformKind::View, &view);
    EXPECT_EQ(view, camera.GetView());
}
