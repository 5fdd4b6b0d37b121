// Matrix and vector helpers of the drawing layer: 4x4 matrices for row vectors
// (a point is a row, multiplied on the left: p' = p * M), so a product A * B
// applies A first. Left-handed conventions throughout: +z points into the screen.
// The names are those the engine's drawing code is written against.
#pragma once

struct D3DXVECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct D3DXVECTOR3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 operator*(const D3DXVECTOR3& v, float s);
bool operator==(const D3DXVECTOR2& a, const D3DXVECTOR2& b);
bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

// m[row][column]; row 3 holds the translation.
struct D3DXMATRIX {
    float m[4][4] = {};

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
};

bool operator==(const D3DXMATRIX& a, const D3DXMATRIX& b);

// Each function writes its result into `out` and returns `out`, so calls nest.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z);
// Rotations by an angle in radians; seen from the positive axis towards the
// origin they turn clockwise (left-handed).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// out = a * b (a applied first). `out` may alias either operand.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// Orthographic projection of a w x h view volume centred on the z axis,
// mapping z_near..z_far to depth 0..1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float z_near, float z_far);
// View transform of an eye looking at `at` with `up` pointing up.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);

// Point transforms: (x, y, 0, 1) or (x, y, z, 1) times m, divided by the
// resulting w. A w of zero leaves the undivided result.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Direction transform: (x, y, z, 0) times m; translation does not apply.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
