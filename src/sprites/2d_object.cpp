// 2D objects: their batches, their shadows, and placement relative to another
// object.
#include "sprites/2d_object.h"

#include "engine/log_file.h"

namespace {

// One still frame of a texture rectangle, playing, as sprites made from a
// bare rectangle get.
CAnimation StillFrame(const FLOAT_RECT& tex_rect)
{
    CAnimation still;
    still.Init(true, 5);
    still.AddFrame(tex_rect, nullptr);
    return still;
}

} // namespace

C2DObject::C2DObject() = default;

// Delegating to the default constructor means operator= always starts from an object with no batch
// and no shadow.
C2DObject::C2DObject(const C2DObject& other) : C2DObject()
{
    *this = other;
}

C2DObject& C2DObject::operator=(const C2DObject& other)
{
    if (this == &other) {
        return *this;
    }
    // The shadow leaves the batch while the batch still exists; ReleaseRenderer would otherwise
    // take it away first.
    DisableShadow();
    ReleaseRenderer();
    CTexturedRect::operator=(other);
    // The shadow is switched off after the base copy, so EnableShadow below rebuilds it for this
    // object's batch.
    SetShadowEnabled(false);
    _shadow_dx = other._shadow_dx;
    _shadow_dy = other._shadow_dy;
    _shared = other._shared;
    if (other._shared) {
        // A shared batch that no longer exists leaves the copy without one.
        _shared_batch = nullptr;
        _shared_lifetime.reset();
        if (CTexturedRectsList* batch = other.GetRenderer()) {
            SetSharedRenderer(batch);
        }
    } else if (other._own_batch) {
        auto batch = std::make_unique<CTexturedRectsList>(*other._own_batch);
        // The copy keeps the original's batch setup but is emptied, so it then holds only this
        // object.
        batch->RemoveAllObjects();
        _own_batch = std::move(batch);
        _own_batch->AddObject(this);
    }
    // The original's shadow quad exists from its first EnableShadow on, so
    // the copy shows one whenever the original ever had one.
    if (other._shadow) {
        EnableShadow();
    }
    return *this;
}

C2DObject::~C2DObject()
{
    // Either leaves a shared batch or frees the own one.
    ReleaseRenderer();
}

bool C2DObject::Create(float x, float y, const BaseGraphics& graphics)
{
    CAnimation animation;
    // An empty or unloadable animation file falls back to a still frame of tex_rect without making
    // Create fail.
    const bool animated = !graphics.animation_file.empty() && animation.Load(graphics.animation_file);
    if (!animated) {
        animation = StillFrame(graphics.tex_rect);
    }
    SetRect(x, y, float(graphics.width), float(graphics.height), &animation);
    const bool loaded = LoadRenderer(graphics.texture.c_str());
    SetColor(graphics.color, 4);
    // The alpha comes from the top byte of the colour: 0x80FFFFFF gives 0x80.
    SetAlpha(graphics.color >> 24, 4);
    // Only the texture load decides the result.
    return loaded;
}

void C2DObject::SetRect(float x, float y, float w, float h, const CAnimation* animation)
{
    // Width and height become corners: (10, 20, 30, 40) gives the rect (10, 20, 40, 60).
    CTexturedRect::SetRect(FLOAT_RECT(x, y, x + w, y + h), animation);
    InvalidateBatch();
}

void C2DObject::SetRectTex(float x, float y, float w, float h, const FLOAT_RECT& tex_rect)
{
    const CAnimation still = StillFrame(tex_rect);
    SetRect(x, y, w, h, &still);
}

void C2DObject::DeleteOwnBatch()
{
    if (_own_batch) {
        _own_batch->Clear();
        _own_batch.reset();
    }
}

// On failure, the old batch is already gone and the new one stays as the own batch, but without
// this object in it.
bool C2DObject::LoadOwnBatch(const std::function<bool(CTexturedRectsList&)>& load)
{
    LOG_ASSERT_THROW(!IsRendererShared() && "Feature not implemented yet!");
    // The new batch takes its texture before the old one lets go of its own,
    // so a picture changed on the same texture is not read again.
    auto batch = std::make_unique<CTexturedRectsList>();
    const bool loaded = load(*batch);
    DeleteOwnBatch();
    _own_batch = std::move(batch);
    if (!loaded) {
        return false;
    }
    _own_batch->AddObject(this);
    return true;
}

bool C2DObject::LoadRenderer(const char* texture_file)
{
    return LoadOwnBatch([texture_file](CTexturedRectsList& batch) { return batch.LoadTexture(texture_file); });
}

bool C2DObject::LoadRenderer(CTexture* texture)
{
    return LoadOwnBatch([texture](CTexturedRectsList& batch) { return batch.SetTexture(texture); });
}

bool C2DObject::SetSharedRenderer(CTexturedRectsList* batch)
{
    if (batch == nullptr) {
        return false;
    }
    // The previous batch, shared or owned, is left first, so the object is never in two batches.
    if (_shared) {
        DetachRenderer();
    } else {
        DeleteOwnBatch();
    }
    _shared_batch = batch;
    // The lifetime is kept beside the raw pointer, so that GetRenderer can notice a batch
    // destroyed before this object.
    _shared_lifetime = batch->GetLifetime();
    _shared = true;
    batch->AddObject(this);
    return true;
}

void C2DObject::ReleaseRenderer()
{
    if (_shared) {
        DetachRenderer();
    } else {
        DeleteOwnBatch();
    }
}

void C2DObject::DetachRenderer()
{
    if (!_shared) {
        return;
    }
    if (CTexturedRectsList* batch = GetRenderer()) {
        batch->RemoveObject(this);
    }
}

// Callers that go through this method get null for an expired shared batch instead of a dangling
// pointer.
CTexturedRectsList* C2DObject::GetRenderer() const
{
    if (!_shared) {
        return _own_batch.get();
    }
    return _shared_lifetime.expired() ? nullptr : _shared_batch;
}

void C2DObject::InvalidateBatch()
{
    if (CTexturedRectsList* batch = GetRenderer()) {
        batch->Invalidate();
    }
}

void C2DObject::Render()
{
    if (CTexturedRectsList* batch = GetRenderer()) {
        batch->Render();
    }
}

bool C2DObject::MakeGrayscale()
{
    // Only an own batch can be grayed; a shared batch or none gives false.
    if (_shared || !_own_batch) {
        return false;
    }
    return _own_batch->MakeGrayscale();
}

bool C2DObject::EnableShadow()
{
    if (IsShadowEnabled()) {
        return true;
    }
    if (!_shadow) {
        _shadow = std::make_unique<CTexturedRect>();
    }
    // The offset is taken when the shadow is built; SetShadowOffset on its own moves no shown
    // shadow.
    FLOAT_RECT moved = GetRect();
    moved.Offset(_shadow_dx, _shadow_dy);
    // The shadow shows the same frames but never takes part in hit tests.
    CAnimation frames = *GetAnimation();
    frames.SetHasPolygons(false);
    _shadow->SetRect(moved, &frames);
    _shadow->SetColor(kShadowColor, 4);
    _shadow->SetAlpha(kShadowAlpha, 4);
    // Registering again puts the shadow just before the object, both at the
    // end of the batch's drawing order.
    CTexturedRectsList* batch = GetRenderer();
    if (batch != nullptr) {
        batch->RemoveObject(this);
    }
    // The flag is set between removal and registration, so AddObject takes the shadow along with
    // the object.
    SetShadowEnabled(true);
    if (batch != nullptr) {
        batch->AddObject(this);
    }
    return true;
}

bool C2DObject::DisableShadow()
{
    if (IsShadowEnabled()) {
        if (CTexturedRectsList* batch = GetRenderer()) {
            batch->RemoveObject(_shadow.get());
        }
    }
    // The shadow quad is kept, so enabling again reuses it and copies still see that one existed.
    SetShadowEnabled(false);
    return true;
}

void C2DObject::SetShadowOffset(float dx, float dy)
{
    // A shown shadow takes the new offset at the next SetPosition; Move keeps the old gap.
    _shadow_dx = dx;
    _shadow_dy = dy;
}

void C2DObject::Move(float dx, float dy)
{
    if (CTexturedRect* shadow = ShownShadow()) {
        shadow->Move(dx, dy);
    }
    CTexturedRect::Move(dx, dy);
    InvalidateBatch();
}

void C2DObject::SetPosition(float x, float y)
{
    if (CTexturedRect* shadow = ShownShadow()) {
        // The shadow is placed at the new position plus the current offset.
        shadow->SetPosition(x + _shadow_dx, y + _shadow_dy);
    }
    CTexturedRect::SetPosition(x, y);
    InvalidateBatch();
}

void C2DObject::Grow(float dw, float dh)
{
    if (CTexturedRect* shadow = ShownShadow()) {
        shadow->Grow(dw, dh);
    }
    CTexturedRect::Grow(dw, dh);
    InvalidateBatch();
}

void C2DObject::SetSize(float w, float h)
{
    // Going through Grow resizes the shadow too: a width of 40 set to 50 grows both by 10.
    Grow(w - GetWidth(), h - GetHeight());
}

void C2DObject::SetAngle(float degrees)
{
    if (CTexturedRect* shadow = ShownShadow()) {
        shadow->SetAngle(degrees);
    }
    CTexturedRect::SetAngle(degrees);
    InvalidateBatch();
}

void C2DObject::SetColor(uint32_t rgb, unsigned vertex)
{
    // The shadow keeps its own colour and alpha.
    CTexturedRect::SetColor(rgb, vertex);
    InvalidateBatch();
}

void C2DObject::SetAlpha(unsigned alpha, unsigned vertex)
{
    CTexturedRect::SetAlpha(alpha, vertex);
    InvalidateBatch();
}

void C2DObject::StopAnimation()
{
    if (CTexturedRect* shadow = ShownShadow()) {
        shadow->StopAnimation();
    }
    CTexturedRect::StopAnimation();
}

void C2DObject::PlayAnimation()
{
    if (CTexturedRect* shadow = ShownShadow()) {
        shadow->PlayAnimation();
    }
    CTexturedRect::PlayAnimation();
}

void C2DObject::Dock(const DockPosition& pos)
{
    CVector offset(pos.dx, pos.dy);
    RotateVector(offset, CAngle(pos.angle));
    const CVector pivot = GetPivot();
    // The rotated offset moves the anchor, and half the size turns that centre into a top-left
    // corner. With the anchor at (100, 100), dx 10, dy 0, angle 0, a 20 by 10 object and zero
    // pivots, left is 100 and top is 95.
    const float left = pos.anchor.x + offset.x - GetWidth() / 2 - pivot.x + pos.anchor_pivot.x;
    const float top = pos.anchor.y + offset.y - GetHeight() / 2 - pivot.y + pos.anchor_pivot.y;
    SetPosition(left, top);
}

void C2DObject::DockTo(const C2DObject* anchor, float dx, float dy)
{
    if (anchor == nullptr) {
        return;
    }
    DockPosition pos;
    // The anchor's centre and angle are used, so the offset turns with the anchor; a null anchor
    // leaves the object where it is.
    pos.anchor = CVector(anchor->GetX() + anchor->GetWidth() / 2, anchor->GetY() + anchor->GetHeight() / 2);
    pos.dx = dx;
    pos.dy = dy;
    pos.angle = anchor->GetAngle();
    pos.anchor_pivot = anchor->GetPivot();
    Dock(pos);
}
