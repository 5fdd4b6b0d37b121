// One sprite quad: four vertex colours, a position, a rotation about a pivot,
// a depth and a frame animation that picks the part of the texture shown and
// the collision polygon. What a setter changes is only marked (dirty bits);
// the vertices are recomputed when they are next asked for. Quads are drawn
// by the batches of textured_rects_list.h, never one by one.
#pragma once

#include <cstdint>

#include "engine/game_math.h"
#include "platform/d3dx_math.h"
#include "platform/render_device.h"
#include "sprites/animation.h"

// The sprite vertex: x, y, z in logical screen pixels, ARGB colour, u, v.
using VERTEX_2DPNT1 = platform::SpriteVertex;

class CTexturedRect {
public:
    enum DirtyBits : int {
        DIRTY_GEOMETRY = 1,
        DIRTY_TEXCOORDS = 2,
        DIRTY_COLORS = 8,
        DIRTY_ALL = 255,
    };

    CTexturedRect();
    virtual ~CTexturedRect() = default;
    CTexturedRect(const CTexturedRect&) = default;
    CTexturedRect& operator=(const CTexturedRect&) = default;

    // Places the quad on the screen rectangle and takes a copy of the
    // animation (kept when null or empty: an animation without frames never
    // reaches a quad); the frame polygons are fitted to the rectangle.
    void SetRect(const FLOAT_RECT& screen, const CAnimation* animation);
    void SetRect(const RECT& screen, const CAnimation* animation);
    // Moves the quad so that its left and top are (x, y).
    void SetPosition(float x, float y);
    void Move(float dx, float dy);
    // Rotation centre as an offset from the rectangle's centre. The polygons
    // are shifted by it at every call; the placement follows at the next
    // SetPosition or SetRect.
    void SetPivot(float x, float y);
    CVector GetPivot() const { return _pivot; }
    // Degrees, positive turning clockwise on the screen.
    void SetAngle(float degrees);
    float GetAngle() const { return _angle; }
    // Resizes around the centre; ignored for a quad of zero size or when the
    // result would be negative.
    void Grow(float dw, float dh);
    // Depth used at the next geometry rebuild.
    void SetZ(float z) { _z = z; }

    // Vertex 0 to 3, or 4 and above for all four. The colour keeps the
    // vertex's alpha; the alpha keeps its colour and is capped at 255.
    void SetColor(uint32_t rgb, unsigned vertex);
    void SetAlpha(unsigned alpha, unsigned vertex);
    // A vertex of 4 or above fails a check that throws.
    uint32_t GetColor(unsigned vertex) const;
    unsigned GetAlpha(unsigned vertex) const;

    // Size of the batch's texture, for the texture coordinates.
    void SetTextureSize(float width, float height);

    // The four vertices (top left, top right, bottom left, bottom right),
    // recomputed first when anything changed.
    const VERTEX_2DPNT1* GetVertices();
    void Update();

    // One animation tick; true when the frame changed.
    bool Animate();
    void StopAnimation() { _animation.SetPlaying(false); }
    void PlayAnimation() { _animation.SetPlaying(true); }
    bool IsAnimationPlaying() const { return _animation.IsPlaying(); }
    CAnimation* GetAnimation() { return &_animation; }
    // The current frame's collision polygon; never null.
    CPolygon* GetPolygon() { return _animation.GetPolygon(); }

    float GetX() const { return _screen.left; }
    float GetY() const { return _screen.top; }
    float GetWidth() const { return _screen.Width(); }
    float GetHeight() const { return _screen.Height(); }
    FLOAT_RECT GetRect() const { return _screen; }
    int GetDirtyBits() const { return _dirty; }

    // The shadow quad drawn just before this one; none for a plain quad.
    virtual CTexturedRect* GetShadow() { return nullptr; }
    bool IsShadowEnabled() const { return _shadow_enabled; }
    void SetShadowEnabled(bool enabled) { _shadow_enabled = enabled; }

private:
    void UpdateLocalRect();
    void UpdateGeometry();
    void UpdateTexCoords();

    uint32_t _colors[4];
    CVector _pivot;
    float _texel_scale_v = 1.0f; // 1 / texture height
    float _texel_scale_u = 1.0f; // 1 / texture width
    VERTEX_2DPNT1 _vertices[4] = {};
    D3DXMATRIX _rotation;
    D3DXMATRIX _translation;
    D3DXMATRIX _scale;
    FLOAT_RECT _local;
    bool _shadow_enabled = false;
    FLOAT_RECT _screen;
    float _z = 0.0f;
    CAnimation _animation;
    float _angle = 0.0f;
    int _dirty = DIRTY_ALL;
};
