// Matrix and vector helpers; see d3dx_math.h for the conventions.
#include "platform/d3dx_math.h"

#include <cmath>

D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DXVECTOR3 operator*(const D3DXVECTOR3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

bool operator==(const D3DXVECTOR2& a, const D3DXVECTOR2& b)
{
    return a.x == b.x && a.y == b.y;
}

bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Exact float comparison of all sixteen entries: 0.0 equals -0.0, and a matrix holding a NaN never
// equals anything.
bool operator==(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX{};
    for (int i = 0; i < 4; ++i)
        out->m[i][i] = 1.0f;
    return out;
}

// Row vectors carry w = 1 into row 3, so (1, 2, 3, 1) times a translation by (10, 0, 0) gives (11,
// 2, 3, 1).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    return out;
}

// At angle pi/2, c = 0 and s = 1: row 1 becomes (0, 0, 1), so the y axis turns onto +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

// The sum goes into a local matrix and is copied out at the end; writing straight into out would
// let an aliased operand be read after it was overwritten.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a->m[r][k] * b->m[k][c];
            product.m[r][c] = sum;
        }
    *out = product;
    return out;
}

// Depth is z * m22 + m32. With z_near 1 and z_far 11, m22 = 0.1 and m32 = -0.1, so z = 1 gives 0
// and z = 11 gives 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float z_near, float z_far)
{
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    out->m[2][2] = 1.0f / (z_far - z_near);
    out->m[3][2] = z_near / (z_near - z_far);
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    const float length = std::sqrt(D3DXVec3Dot(v, v));
    // Only an exactly zero length takes this branch, and it yields the zero vector; any nonzero
    // length, however tiny, is divided through.
    if (length == 0.0f) {
        *out = D3DXVECTOR3{};
        return out;
    }
    *out = *v * (1.0f / length);
    return out;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    // z points from the eye to the target, x = up x z, y = z x x. y needs no normalising because z
    // and x are unit length and perpendicular. An up parallel to the view direction makes x the
    // zero vector.
    D3DXVECTOR3 z_axis = *at - *eye;
    D3DXVec3Normalize(&z_axis, &z_axis);
    D3DXVECTOR3 x_axis;
    D3DXVec3Cross(&x_axis, up, &z_axis);
    D3DXVec3Normalize(&x_axis, &x_axis);
    D3DXVECTOR3 y_axis;
    D3DXVec3Cross(&y_axis, &z_axis, &x_axis);

    // The axes form the columns: a point's coordinates along them, relative to the eye.
    const D3DXVECTOR3* axes[3] = {&x_axis, &y_axis, &z_axis};
    D3DXMatrixIdentity(out);
    for (int c = 0; c < 3; ++c) {
        out->m[0][c] = axes[c]->x;
        out->m[1][c] = axes[c]->y;
        out->m[2][c] = axes[c]->z;
        // Minus each axis's dot with the eye, so the eye itself maps to the origin.
        out->m[3][c] = -D3DXVec3Dot(axes[c], eye);
    }
    return out;
}

namespace {

// (x, y, z, w) times m, all four result components.
void TransformRow(const float in[4], const D3DXMATRIX& m, float result[4])
{
    // Column c of the result is the row vector dotted with column c of m.
    for (int c = 0; c < 4; ++c)
        result[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
}

} // namespace

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m)
{
    const float in[4] = {v->x, v->y, 0.0f, 1.0f};
    float r[4];
    TransformRow(in, *m, r);
    // A w of exactly zero is treated as 1, so the result is left undivided.
    const float w = r[3] != 0.0f ? r[3] : 1.0f;
    *out = {r[0] / w, r[1] / w};
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    const float in[4] = {v->x, v->y, v->z, 1.0f};
    float r[4];
    TransformRow(in, *m, r);
    const float w = r[3] != 0.0f ? r[3] : 1.0f;
    *out = {r[0] / w, r[1] / w, r[2] / w};
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // With w = 0, row 3 drops out of every sum, so a normal ignores translation.
    const float in[4] = {v->x, v->y, v->z, 0.0f};
    float r[4];
    TransformRow(in, *m, r);
    *out = {r[0], r[1], r[2]};
    return out;
}
