// The sprite that the rest of the program places on the screen: one quad that
// may carry a drop shadow and knows the batch that draws it. The batch is
// either its own (made from a texture and holding only this object) or one
// that somebody else owns and many objects share (a particle system's, or one
// from the renderer cache), which the object never deletes. Every setter that
// changes the look marks the batch stale, so it rebuilds at its next Render.
//
// A shadow is a second quad: the object's frames without collision polygons,
// colour 0x202020 at alpha 100, offset by (7, 7) unless told otherwise. The
// batch registers it just before its object, so it is drawn underneath.
#pragma once

#include <functional>
#include <memory>

#include "engine/base_graphics.h"
#include "sprites/textured_rect.h"
#include "sprites/textured_rects_list.h"

class CTexture;

class C2DObject : public CTexturedRect {
public:
    // Where to put an object relative to another one: a point of the anchor
    // (its centre, as DockTo takes it), an offset in the anchor's unturned
    // frame, the anchor's angle in degrees and the anchor's pivot (offset of
    // its rotation centre from its rectangle's centre).
    struct DockPosition {
        CVector anchor;
        float dx = 0.0f;
        float dy = 0.0f;
        float angle = 0.0f;
        CVector anchor_pivot;
    };

    static constexpr uint32_t kShadowColor = 0x202020;
    static constexpr unsigned kShadowAlpha = 100;
    static constexpr float kDefaultShadowOffset = 7.0f;

    C2DObject();
    // The copy draws like the original: in the same shared batch, or in a
    // batch of its own on the same texture, with a shadow when the original
    // ever had one.
    C2DObject(const C2DObject& other);
    C2DObject& operator=(const C2DObject& other);
    ~C2DObject() override;

    // Sets the object up from a description's picture at (x, y): its
    // animation file, or one still frame of tex_rect when there is none or it
    // does not load; then a batch of its own on the texture, colour and alpha.
    // A texture that does not load leaves an object that draws nothing.
    bool Create(float x, float y, const BaseGraphics& graphics);
    // The rectangle (x, y, x + w, y + h) with a copy of the animation (the
    // current one is kept for null or an empty one). The shadow keeps its own.
    void SetRect(float x, float y, float w, float h, const CAnimation* animation);
    // The same with one still frame showing tex_rect.
    void SetRectTex(float x, float y, float w, float h, const FLOAT_RECT& tex_rect);

    // A batch of its own on the texture file (or texture, taking over one
    // reference the caller holds). Throws "Assertion failed" for an object in
    // a shared batch.
    bool LoadRenderer(const char* texture_file);
    bool LoadRenderer(CTexture* texture);
    // Registers the object (and its shown shadow) at the end of a batch that
    // somebody else owns; false for null.
    bool SetSharedRenderer(CTexturedRectsList* batch);
    // Own batch: deleted. Shared batch: the object leaves it but remembers it,
    // so Render still draws that batch and SetSharedRenderer can return.
    void ReleaseRenderer();
    // Leaves a shared batch (nothing for an own batch).
    void DetachRenderer();
    bool IsRendererShared() const { return _shared; }
    // The batch that draws this object, null when there is none or a shared
    // one has been destroyed.
    CTexturedRectsList* GetRenderer() const;
    // Draws the batch: for a shared one, every object in it.
    void Render();
    // Only an own batch can turn grey.
    bool MakeGrayscale();

    bool EnableShadow();
    // Hides the shadow; its quad is kept for the next EnableShadow.
    bool DisableShadow();
    // Takes effect when the shadow is next enabled or the object next placed
    // with SetPosition.
    void SetShadowOffset(float dx, float dy);
    CVector GetShadowOffset() const { return {_shadow_dx, _shadow_dy}; }
    CTexturedRect* GetShadow() override { return _shadow.get(); }

    // Placement and look. The geometry and the animation state carry over to
    // a shown shadow; colour and alpha never do.
    void Move(float dx, float dy);
    void SetPosition(float x, float y);
    void Grow(float dw, float dh);
    void SetSize(float w, float h);
    void SetAngle(float degrees);
    void SetColor(uint32_t rgb, unsigned vertex);
    void SetAlpha(unsigned alpha, unsigned vertex);
    void StopAnimation();
    void PlayAnimation();

    void Dock(const DockPosition& pos);
    // Places the object at the anchor's centre moved by (dx, dy) turned with
    // the anchor. Nothing for a null anchor.
    void DockTo(const C2DObject* anchor, float dx, float dy);

private:
    // Drops an own batch; a shared one is left alone.
    void DeleteOwnBatch();
    // A new own batch with its texture; the object joins it when `load` succeeds.
    bool LoadOwnBatch(const std::function<bool(CTexturedRectsList&)>& load);
    void InvalidateBatch();
    // The shadow while it is shown, else null.
    CTexturedRect* ShownShadow() { return IsShadowEnabled() ? _shadow.get() : nullptr; }

    std::unique_ptr<CTexturedRect> _shadow;
    float _shadow_dx = kDefaultShadowOffset;
    float _shadow_dy = kDefaultShadowOffset;
    bool _shared = false;
    // The own batch, or null.
    std::unique_ptr<CTexturedRectsList> _own_batch;
    // The shared batch and the token that tells whether it still exists.
    CTexturedRectsList* _shared_batch = nullptr;
    std::weak_ptr<const void> _shared_lifetime;
};
