// Sprite quads: placement about the pivot and the lazy vertex rebuild.
#include "sprites/textured_rect.h"

#include "engine/log_file.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// The x and y part of a row-vector matrix: (x, y) -> (x xx + y yx + tx, x xy + y yy + ty).
struct Affine2D {
    float xx, xy, yx, yy, tx, ty;

    static Affine2D Of(const D3DXMATRIX& m)
    {
        return {m(0, 0), m(0, 1), m(1, 0), m(1, 1), m(3, 0), m(3, 1)};
    }

    // This map followed by the next one.
    Affine2D Then(const Affine2D& n) const
    {
        return {xx * n.xx + xy * n.yx, xx * n.xy + xy * n.yy, yx * n.xx + yy * n.yx,
                yx * n.xy + yy * n.yy, tx * n.xx + ty * n.yx + n.tx, tx * n.xy + ty * n.yy + n.ty};
    }
};

} // namespace

CTexturedRect::CTexturedRect() : _colors{kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite}
{
    D3DXMatrixIdentity(&_rotation);
    D3DXMatrixIdentity(&_translation);
    D3DXMatrixIdentity(&_scale);
}

void CTexturedRect::SetRect(const FLOAT_RECT& screen, const CAnimation* animation)
{
    _screen = screen;
    if (animation != nullptr && !animation->IsEmpty()) {
        _animation = *animation;
    }
    D3DXMatrixIdentity(&_rotation);
    D3DXMatrixIdentity(&_translation);
    D3DXMatrixIdentity(&_scale);
    _animation.FitPolygons(screen);
    UpdateLocalRect();
    SetPosition(screen.left, screen.top);
    _dirty = DIRTY_ALL;
}

void CTexturedRect::SetRect(const RECT& screen, const CAnimation* animation)
{
    SetRect(FLOAT_RECT(screen), animation);
}

// The local rectangle is the quad around the pivot point, which is the
// rectangle's centre moved by the pivot.
void CTexturedRect::UpdateLocalRect()
{
    const float half_w = _screen.Width() / 2;
    const float half_h = _screen.Height() / 2;
    _local = FLOAT_RECT(-half_w - _pivot.x, -half_h - _pivot.y, half_w - _pivot.x, half_h - _pivot.y);
    _dirty |= DIRTY_GEOMETRY;
}

void CTexturedRect::SetPosition(float x, float y)
{
    _screen.Offset(x - _screen.left, y - _screen.top);
    D3DXMatrixTranslation(&_translation, _screen.left - _local.left, _screen.top - _local.top, 0.0f);
    _dirty |= DIRTY_GEOMETRY;
}

void CTexturedRect::Move(float dx, float dy)
{
    SetPosition(_screen.left + dx, _screen.top + dy);
}

void CTexturedRect::SetPivot(float x, float y)
{
    _pivot = {x, y};
    UpdateLocalRect();
    _animation.SetPolygonsCenter(x, y);
}

void CTexturedRect::SetAngle(float degrees)
{
    _angle = degrees;
    D3DXMatrixRotationZ(&_rotation, degrees * kDegreesToRadians);
    _dirty |= DIRTY_GEOMETRY;
}

void CTexturedRect::Grow(float dw, float dh)
{
    const float w = _screen.Width();
    const float h = _screen.Height();
    if (w == 0 || h == 0 || w + dw < 0 || h + dh < 0) {
        return;
    }
    _screen = FLOAT_RECT(_screen.left - dw / 2, _screen.top - dh / 2, _screen.right + dw / 2, _screen.bottom + dh / 2);
    UpdateLocalRect();
    D3DXMatrixIdentity(&_scale);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, (w + dw) / w, (h + dh) / h, 1.0f);
    _animation.TransformPolygons(scaling);
}

void CTexturedRect::SetColor(uint32_t rgb, unsigned vertex)
{
    for (unsigned i = 0; i < 4; ++i) {
        if (vertex >= 4 || vertex == i) {
            _colors[i] = (_colors[i] & 0xFF000000) | (rgb & 0xFFFFFF);
        }
    }
    _dirty |= DIRTY_COLORS;
}

void CTexturedRect::SetAlpha(unsigned alpha, unsigned vertex)
{
    const uint32_t capped = alpha > 255 ? 255 : alpha;
    for (unsigned i = 0; i < 4; ++i) {
        if (vertex >= 4 || vertex == i) {
            _colors[i] = capped << 24 | (_colors[i] & 0xFFFFFF);
        }
    }
    _dirty |= DIRTY_COLORS;
}

uint32_t CTexturedRect::GetColor(unsigned vertex) const
{
    LOG_ASSERT_THROW(vertex < 4);
    return _colors[vertex];
}

unsigned CTexturedRect::GetAlpha(unsigned vertex) const
{
    LOG_ASSERT_THROW(vertex < 4);
    return _colors[vertex] >> 24;
}

void CTexturedRect::SetTextureSize(float width, float height)
{
    if (width == 0 || height == 0) {
        GetLog().Print(LOG_ERROR, "Error: Object texture not defined! (%s)", "CTexturedRect::SetTextureSize");
        _texel_scale_v = _texel_scale_u = 1.0f;
    } else {
        _texel_scale_v = 1.0f / height;
        _texel_scale_u = 1.0f / width;
    }
    _dirty |= DIRTY_TEXCOORDS;
}

const VERTEX_2DPNT1* CTexturedRect::GetVertices()
{
    if (_dirty != 0) {
        Update();
    }
    return _vertices;
}

void CTexturedRect::Update()
{
    if (_dirty & DIRTY_GEOMETRY) {
        UpdateGeometry();
    }
    // A new frame brings its own polygon, which is placed like the quad even
    // when the quad itself did not move.
    if ((_dirty & (DIRTY_GEOMETRY | DIRTY_TEXCOORDS)) && _animation.HasPolygons()) {
        _animation.GetPolygon()->SetScreenTransform(_rotation, _scale, _translation);
    }
    if (_dirty & DIRTY_TEXCOORDS) {
        UpdateTexCoords();
    }
    if (_dirty & DIRTY_COLORS) {
        for (int i = 0; i < 4; ++i) {
            _vertices[i].color = _colors[i];
        }
    }
    _dirty = 0;
}

// Corners turned about the pivot point and moved to its place (row vectors:
// scaled, turned, moved), then shifted by half a pixel so that texel centres
// fall on pixel centres. The three matrices only ever hold 2D scalings,
// rotations about z and translations, so their product is applied as a 2D
// affine map: the same result as the full 4x4 product, without the work.
void CTexturedRect::UpdateGeometry()
{
    const Affine2D m = Affine2D::Of(_scale).Then(Affine2D::Of(_rotation)).Then(Affine2D::Of(_translation));
    const float xs[4] = {_local.left, _local.right, _local.left, _local.right};
    const float ys[4] = {_local.top, _local.top, _local.bottom, _local.bottom};
    for (int i = 0; i < 4; ++i) {
        _vertices[i].x = xs[i] * m.xx + ys[i] * m.yx + m.tx - 0.5f;
        _vertices[i].y = xs[i] * m.xy + ys[i] * m.yy + m.ty - 0.5f;
        _vertices[i].z = _z;
    }
}

void CTexturedRect::UpdateTexCoords()
{
    const FLOAT_RECT tex = _animation.GetTexRect();
    const float l = tex.left * _texel_scale_u;
    const float r = tex.right * _texel_scale_u;
    const float t = tex.top * _texel_scale_v;
    const float b = tex.bottom * _texel_scale_v;
    _vertices[0].u = l;
    _vertices[0].v = t;
    _vertices[1].u = r;
    _vertices[1].v = t;
    _vertices[2].u = l;
    _vertices[2].v = b;
    _vertices[3].u = r;
    _vertices[3].v = b;
}

bool CTexturedRect::Animate()
{
    if (!_animation.Update()) {
        return false;
    }
    _dirty |= DIRTY_TEXCOORDS;
    return true;
}
