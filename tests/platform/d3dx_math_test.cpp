// Matrix and vector helpers against values worked out by hand, with row vectors
// (p' = p * M) and left-handed conventions.
#include "platform/d3dx_math.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(D3dxMath, BasicTransformsMovePointsAsWorkedOut)
{
    D3DXMATRIX m;
    struct Case {
        const char* what;
        D3DXMATRIX matrix;
        D3DXVECTOR3 in, out;
    };
    const Case cases[] = {
        {"identity", *D3DXMatrixIdentity(&m), {1, 2, 3}, {1, 2, 3}},
        {"translation", *D3DXMatrixTranslation(&m, 10, 20, 30), {1, 2, 3}, {11, 22, 33}},
        {"scaling", *D3DXMatrixScaling(&m, 2, -1, 0.5f), {1, 2, 4}, {2, -2, 2}},
        // About z: +x turns towards +y (clockwise on a y-down screen).
        {"rotation z", *D3DXMatrixRotationZ(&m, kQuarterTurn), {1, 0, 0}, {0, 1, 0}},
        {"rotation z of y", *D3DXMatrixRotationZ(&m, kQuarterTurn), {0, 1, 0}, {-1, 0, 0}},
        {"rotation x", *D3DXMatrixRotationX(&m, kQuarterTurn), {0, 1, 0}, {0, 0, 1}},
        {"rotation y", *D3DXMatrixRotationY(&m, kQuarterTurn), {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases)
        ExpectNear(Apply(c.matrix, c.in), c.out, c.what);
}

TEST(D3dxMath, ProductAppliesTheLeftMatrixFirst)
{
    D3DXMATRIX move, turn, both;
    D3DXMatrixTranslation(&move, 1, 0, 0);
    D3DXMatrixRotationZ(&turn, kQuarterTurn);
    D3DXMatrixMultiply(&both, &move, &turn);
    // (1, 0) moved to (2, 0), then turned about the origin to (0, 2).
    ExpectNear(Apply(both, {1, 0, 0}), {0, 2, 0}, "move then turn");

    // The result may be written over an operand.
    D3DXMatrixMultiply(&move, &move, &turn);
    EXPECT_EQ(move, both);
}

TEST(D3dxMath, ScreenTransformsMapTheLogicalScreenOntoClipSpace)
{
    // The 2D model: world moves the screen's centre to the origin, view flips y,
    // the orthographic projection scales 800x600 to -1..1 with near 1 and far -1.
    D3DXMATRIX world, view, projection, all;
    D3DXMatrixTranslation(&world, -400, -300, 0);
    D3DXMatrixScaling(&view, 1, -1, 1);
    D3DXMatrixOrthoLH(&projection, 800, 600, 1.0f, -1.0f);
    D3DXMatrixMultiply(&all, &world, &view);
    D3DXMatrixMultiply(&all, &all, &projection);

    ExpectNear(Apply(all, {0, 0, 0}), {-1, 1, 0.5f}, "top left");
    ExpectNear(Apply(all, {800, 600, 0}), {1, -1, 0.5f}, "bottom right");
    ExpectNear(Apply(all, {400, 300, 1}), {0, 0, 0}, "z at the near plane");
    ExpectNear(Apply(all, {400, 300, -1}), {0, 0, 1}, "z at the far plane");
}

TEST(D3dxMath, LookAtPutsTheEyeAtTheOriginLookingDownZ)
{
    struct Case {
        const char* what;
        D3DXVECTOR3 eye, at, up, point, seen;
    };
    const Case cases[] = {
        {"from the origin along +z", {0, 0, 0}, {0, 0, 10}, {0, 10, 0}, {1, 2, 3}, {1, 2, 3}},
        {"backed off along -z", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {1, 2, 5}},
        // Looking along -x from +x: world +z lies to the right.
        {"from +x towards the origin", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 5}},
        // The up vector need not be unit length nor square to the view direction.
        {"slanted up vector", {0, 0, 0}, {0, 0, 1}, {0, 3, 3}, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up);
        ExpectNear(Apply(view, c.point), c.seen, c.what);
    }
}

TEST(D3dxMath, CoordinatesDivideByWAndNormalsIgnoreTranslation)
{
    D3DXMATRIX perspective;
    D3DXMatrixIdentity(&perspective);
    perspective(2, 3) = 1; // w = z
    perspective(3, 3) = 0;
    ExpectNear(Apply(perspective, {2, 4, 2}), {1, 2, 1}, "divided by w");

    D3DXVECTOR2 flat{3, 4}, flat_out;
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 1, 1, 7);
    D3DXVec2TransformCoord(&flat_out, &flat, &move);
    EXPECT_EQ(flat_out, (D3DXVECTOR2{4, 5}));

    D3DXVECTOR3 normal{0, 1, 0}, normal_out;
    D3DXVec3TransformNormal(&normal_out, &normal, &move);
    EXPECT_EQ(normal_out, (D3DXVECTOR3{0, 1, 0}));
}
