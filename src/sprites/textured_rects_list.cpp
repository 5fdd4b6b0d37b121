// Sprite batches: the rebuild of the vertex buffer, the shared index buffer
// and the draw, split into calls of at most 16,384 quads.
#include "sprites/textured_rects_list.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/d3d_device.h"
#include "engine/startup_options.h"
#include "engine/log_file.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace {

// One vertex's size; kQuadBytes is the four vertices of a quad, the unit copied per quad into the
// vertex buffer.
constexpr uint32_t kVertexStride = sizeof(VERTEX_2DPNT1);
constexpr uint32_t kQuadBytes = 4 * kVertexStride;
// Two triangles of three indices each per quad.
constexpr uint32_t kIndicesPerQuad = 6;
// Used both as the initial reservation of the quad lists and as the smallest hole count at which
// RemoveObject compacts the registered list.
constexpr size_t kReserve = 50;

// The index buffer of all batches: for quad q with b = 4q the triangles
// (b, b+1, b+2) and (b+3, b+2, b+1). Made on the device it was first needed
// on, grown to the largest batch (at most one draw's worth), released with the
// last batch.
struct SharedIndices {
    platform::BufferPtr buffer;
    platform::IRenderDevice* device = nullptr;
    uint32_t capacity = 0;
    int live_batches = 0;
};

// Never destroyed: batches held by other long-lived objects (fonts of the
// language keeper, the cursor) may be torn down after this file's statics at
// exit; the buffer itself still goes with the last batch.
SharedIndices& Shared()
{
    static SharedIndices& shared = *new SharedIndices;
    return shared;
}

// Returns at once when the buffer was made on this device and holds enough quads; otherwise
// rebuilds it for exactly `quads` quads. For quad 2, b = 8 and the indices are 8, 9, 10, 11, 10,
// 9.
bool EnsureIndexBuffer(platform::IRenderDevice& device, uint32_t quads)
{
    SharedIndices& shared = Shared();
    if (shared.device == &device && quads <= shared.capacity) {
        return true;
    }
    // The old buffer is dropped and the device recorded before creation, so after a failure the
    // capacity stays 0 and the next call tries again.
    shared.buffer.reset();
    shared.capacity = 0;
    shared.device = &device;
    platform::BufferPtr buffer;
    // Six indices per quad at two bytes each: 3 quads need 36 bytes.
    const platform::RenderCode created = device.CreateIndexBuffer(quads * kIndicesPerQuad * 2, &buffer);
    if (!Succeeded(created)) {
        GetLog().Print(LOG_ERROR, "Error %X: Unable to create the index buffer of %u quads!", CodeValue(created),
                       quads);
        return false;
    }
    uint8_t* bytes = nullptr;
    const platform::RenderCode locked = buffer->Lock(0, 0, &bytes, 0);
    if (!Succeeded(locked) || bytes == nullptr) {
        GetLog().Print(LOG_ERROR, "Error %X: Unable to lock the index buffer!", CodeValue(locked));
        return false;
    }
    // With at most 16,384 quads the largest index is 4 × 16,383 + 3 = 65,535, which still fits in
    // 16 bits.
    std::vector<uint16_t> indices(size_t(quads) * kIndicesPerQuad);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint16_t b = uint16_t(4 * q);
        const uint16_t quad[kIndicesPerQuad] = {b, uint16_t(b + 1), uint16_t(b + 2),
                                                uint16_t(b + 3), uint16_t(b + 2), uint16_t(b + 1)};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + q * kIndicesPerQuad);
    }
    std::memcpy(bytes, indices.data(), indices.size() * sizeof(uint16_t));
    buffer->Unlock();
    shared.buffer = std::move(buffer);
    shared.capacity = quads;
    g_DeviceWasReset = false;
    return true;
}

} // namespace

// Each batch, copies included through the delegating copy constructor, counts once towards the
// shared index buffer's users.
CTexturedRectsList::CTexturedRectsList()
{
    ++Shared().live_batches;
}

CTexturedRectsList::CTexturedRectsList(const CTexturedRectsList& other) : CTexturedRectsList()
{
    CopyFrom(other);
}

CTexturedRectsList& CTexturedRectsList::operator=(const CTexturedRectsList& other)
{
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

// Clear returns the texture and drops the vertex buffer; the last batch also releases the shared
// index buffer and forgets its device, so a later batch builds a new one.
CTexturedRectsList::~CTexturedRectsList()
{
    Clear();
    SharedIndices& shared = Shared();
    if (--shared.live_batches == 0) {
        shared.buffer.reset();
        shared.capacity = 0;
        shared.device = nullptr;
    }
}

// Clear first returns this batch's own texture; the source's texture then gets one more reference
// so that each batch releases exactly one.
void CTexturedRectsList::CopyFrom(const CTexturedRectsList& other)
{
    Clear();
    _device = other._device;
    _texture = other._texture;
    if (_texture != nullptr) {
        _texture->AddRef();
    }
    _frozen = other._frozen;
    // The vertex buffer was dropped by Clear, so the next Render must rebuild it.
    _valid = false;
    for (const auto& quad : other._tex_rect) {
        // Owned quads are copied deeply, with their own animations.
        _tex_rect.push_back(std::make_unique<CTexturedRect>(*quad));
    }
    RemoveAllObjects();
    // Registered quads are shared as pointers; holes are skipped, so the copy starts without holes
    // and with places renumbered from 0.
    for (CTexturedRect* object : other._objects) {
        if (object != nullptr) {
            _places.emplace(object, _objects.size());
            _objects.push_back(object);
        }
    }
}

// Only stores the device and texture; any texture held before is not returned here.
bool CTexturedRectsList::Init(platform::IRenderDevice* device, CTexture* texture)
{
    _device = device;
    _texture = texture;
    _tex_rect.reserve(kReserve);
    _objects.reserve(kReserve);
    return true;
}

void CTexturedRectsList::ReturnTexture()
{
    if (_texture == nullptr) {
        return;
    }
    // The pointer is cleared even when no keeper exists to take the texture back.
    if (CTextureKeeper* keeper = CTextureKeeper::Instance()) {
        keeper->Release(_texture);
    }
    _texture = nullptr;
}

bool CTexturedRectsList::LoadTexture(const char* file)
{
    ReturnTexture();
    platform::IRenderDevice* device = GetSpriteDevice();
    CTextureKeeper* keeper = CTextureKeeper::Instance();
    // Init always returns true, so a file that failed to load still yields true and leaves a null
    // texture.
    return Init(device, keeper ? keeper->Load(device, file) : nullptr);
}

bool CTexturedRectsList::SetTexture(CTexture* texture)
{
    return Init(GetSpriteDevice(), texture);
}

bool CTexturedRectsList::HasTexture() const
{
    return _texture != nullptr && _texture->GetD3DTexture() != nullptr;
}

// The texture is cloned before being turned grey, so other batches sharing the old texture keep
// their colours; the old reference is released only after the clone was made grey.
bool CTexturedRectsList::MakeGrayscale()
{
    CTexture* old = _texture;
    CTextureKeeper* keeper = CTextureKeeper::Instance();
    try {
        _texture = keeper ? keeper->MakeClone(old) : nullptr;
        // No keeper or no clone: the old texture stays and nothing is released.
        if (_texture == nullptr) {
            _texture = old;
            return false;
        }
        _texture->MakeGrayscale();
    } catch (const std::exception&) {
        GetLog().Print(LOG_WARNING, "Warning: Unable to make texture grayscale!");
        // A clone made before the exception is released, and the old texture is put back.
        if (_texture != nullptr && _texture != old) {
            keeper->Release(_texture);
        }
        _texture = old;
        return false;
    }
    keeper->Release(old);
    return true;
}

// Registered objects and their places stay; only owned quads, texture and vertex buffer go.
void CTexturedRectsList::Clear()
{
    ReturnTexture();
    _vertex_buffer.reset();
    _capacity = 0;
    _tex_rect.clear();
    _valid = false;
}

void CTexturedRectsList::Reset()
{
    _tex_rect.clear();
    RemoveAllObjects();
    _tex_rect.reserve(kReserve);
    _objects.reserve(kReserve);
    _valid = false;
}

// The quad gets the texture's size only when a texture is set; otherwise it keeps the default
// texel scale of 1.
int CTexturedRectsList::AddRect(const FLOAT_RECT& screen, const CAnimation* animation)
{
    auto quad = std::make_unique<CTexturedRect>();
    quad->SetRect(screen, animation);
    if (_texture != nullptr) {
        float width = 0;
        float height = 0;
        _texture->GetSize(&width, &height);
        quad->SetTextureSize(width, height);
    }
    _tex_rect.push_back(std::move(quad));
    _valid = false;
    // The index is the quad's position in the owned list; RemoveRect shifts later indices down by
    // one.
    return int(_tex_rect.size()) - 1;
}

int CTexturedRectsList::AddRect(const FLOAT_RECT& screen, const FLOAT_RECT& tex_rect)
{
    // A one-frame animation without a collision polygon.
    CAnimation still;
    still.Init(true, 0);
    still.AddFrame(tex_rect, nullptr);
    return AddRect(screen, &still);
}

int CTexturedRectsList::AddRect(const RECT& screen, const CAnimation* animation)
{
    return AddRect(FLOAT_RECT(screen), animation);
}

int CTexturedRectsList::AddRect(const RECT& screen, const FLOAT_RECT& tex_rect)
{
    return AddRect(FLOAT_RECT(screen), tex_rect);
}

int CTexturedRectsList::AddRect(const RECT& screen, const RECT& tex_rect)
{
    return AddRect(FLOAT_RECT(screen), FLOAT_RECT(tex_rect));
}

CTexturedRect* CTexturedRectsList::GetRect(unsigned num)
{
    // LOG_ASSERT logs a failed check and yields false, so an index out of range gives null.
    if (!LOG_ASSERT(num < _tex_rect.size())) {
        return nullptr;
    }
    return _tex_rect[num].get();
}

bool CTexturedRectsList::RemoveRect(unsigned n)
{
    if (!LOG_ASSERT(n < _tex_rect.size())) {
        return false;
    }
    _tex_rect.erase(_tex_rect.begin() + n);
    _valid = false;
    return true;
}

void CTexturedRectsList::Move(float dx, float dy)
{
    for (auto& quad : _tex_rect) {
        quad->Move(dx, dy);
    }
    _valid = false;
}

void CTexturedRectsList::AddObject(CTexturedRect* p_obj)
{
    // Both checks run before returning, so a call that lacks both has both failures logged.
    const bool has_object = LOG_ASSERT(p_obj != NULL);
    const bool has_texture = LOG_ASSERT(_texture != NULL);
    if (!has_object || !has_texture) {
        return;
    }
    float width = 0;
    float height = 0;
    _texture->GetSize(&width, &height);
    if (p_obj->IsShadowEnabled()) {
        // The shadow is registered before its quad, so it is written first and drawn underneath.
        if (CTexturedRect* shadow = p_obj->GetShadow()) {
            shadow->SetTextureSize(width, height);
            // The place recorded is the index the quad is about to take in _objects.
            _places.emplace(shadow, _objects.size());
            _objects.push_back(shadow);
        }
    }
    p_obj->SetTextureSize(width, height);
    _places.emplace(p_obj, _objects.size());
    _objects.push_back(p_obj);
    _valid = false;
}

bool CTexturedRectsList::RemoveObject(CTexturedRect* p_obj)
{
    if (p_obj == nullptr) {
        return false;
    }
    // Every registration of the shadow goes; the lookup is repeated because Unregister erases the
    // iterator it is given.
    if (p_obj->IsShadowEnabled()) {
        if (CTexturedRect* shadow = p_obj->GetShadow()) {
            for (auto place = _places.find(shadow); place != _places.end(); place = _places.find(shadow)) {
                Unregister(place);
            }
        }
    }
    // The first registration is the one with the lowest place.
    auto [first, end] = _places.equal_range(p_obj);
    // The multimap keeps no order, so the lowest place is searched for: a quad at places 2 and 7
    // loses the one at 2.
    for (auto place = first; place != end; ++place) {
        if (place->second < first->second) {
            first = place;
        }
    }
    if (first != end) {
        Unregister(first);
    }
    // Every slot is a hole, so the list simply empties; true is returned even for a quad that was
    // not registered.
    if (_holes == _objects.size()) {
        _objects.clear();
        _holes = 0;
    } else if (_holes >= kReserve && 2 * _holes >= _objects.size()) {
        CloseHoles();
    }
    _valid = false;
    return true;
}

void CTexturedRectsList::Unregister(std::unordered_multimap<CTexturedRect*, size_t>::iterator place)
{
    // The slot becomes null instead of being erased, so every other place stays valid.
    _objects[place->second] = nullptr;
    ++_holes;
    _places.erase(place);
}

// Slides the remaining quads down in order. Among a quad's registrations, the one whose place
// equals its old index is the one rewritten: in [A, null, B], B's place 2 becomes 1.
void CTexturedRectsList::CloseHoles()
{
    size_t kept = 0;
    for (size_t i = 0; i < _objects.size(); ++i) {
        CTexturedRect* object = _objects[i];
        if (object == nullptr) {
            continue;
        }
        if (kept != i) {
            auto [place, end] = _places.equal_range(object);
            while (place != end && place->second != i) {
                ++place;
            }
            place->second = kept;
            _objects[kept] = object;
        }
        ++kept;
    }
    _objects.resize(kept);
    _holes = 0;
}

void CTexturedRectsList::RemoveAllObjects()
{
    _objects.clear();
    _places.clear();
    _holes = 0;
    _valid = false;
}

template <typename F>
void CTexturedRectsList::ForEachQuad(F f)
{
    for (auto& quad : _tex_rect) {
        f(*quad);
    }
    for (CTexturedRect* object : _objects) {
        if (object != nullptr) {
            f(*object);
        }
    }
}

void CTexturedRectsList::SetColor(uint32_t rgb)
{
    // Vertex 4 stands for all four vertices.
    ForEachQuad([rgb](CTexturedRect& quad) { quad.SetColor(rgb, 4); });
    _valid = false;
}

void CTexturedRectsList::SetAlpha(unsigned alpha)
{
    ForEachQuad([alpha](CTexturedRect& quad) { quad.SetAlpha(alpha, 4); });
    _valid = false;
}

void CTexturedRectsList::SetZ(float z)
{
    ForEachQuad([z](CTexturedRect& quad) { quad.SetZ(z); });
    _valid = false;
}

void CTexturedRectsList::Animate()
{
    bool changed = false;
    // The |= calls Animate on every quad even after one reported a change; the buffer is rebuilt
    // only if some frame changed.
    ForEachQuad([&changed](CTexturedRect& quad) { changed |= quad.Animate(); });
    if (changed) {
        _valid = false;
    }
}

// The buffer only grows: a batch that shrinks keeps its larger buffer. The caller has checked that
// the device is set.
bool CTexturedRectsList::EnsureVertexBuffer(uint32_t quads)
{
    if (quads <= _capacity && _vertex_buffer) {
        return true;
    }
    _vertex_buffer.reset();
    _capacity = 0;
    const platform::RenderCode created = _device->CreateVertexBuffer(quads * kQuadBytes, &_vertex_buffer);
    if (!Succeeded(created)) {
        GetLog().Print(LOG_ERROR, "Error %X: Unable to create the vertex buffer of %u quads!", CodeValue(created),
                       quads);
        _vertex_buffer.reset();
        return false;
    }
    _capacity = quads;
    return true;
}

bool CTexturedRectsList::UpdateBuffers()
{
    const size_t count = _tex_rect.size() + size_t(GetObjectCount());
    // An empty batch needs no buffers and counts as up to date.
    if (count == 0) {
        return true;
    }
    if (_device == nullptr) {
        return false;
    }
    const uint32_t quads = uint32_t(count);
    if (!EnsureVertexBuffer(quads) ||
        !EnsureIndexBuffer(*_device, std::min(quads, kMaxQuadsPerDraw))) {
        return false;
    }
    uint8_t* bytes = nullptr;
    const platform::RenderCode locked = _vertex_buffer->Lock(0, 0, &bytes, 0);
    if (!Succeeded(locked) || bytes == nullptr) {
        GetLog().Print(LOG_ERROR, "Error %X: Unable to lock the vertex buffer!", CodeValue(locked));
        return false;
    }
    // Owned quads first, then registered ones without holes, the same order and count Render
    // draws; GetVertices recomputes any quad marked dirty.
    for (auto& quad : _tex_rect) {
        std::memcpy(bytes, quad->GetVertices(), kQuadBytes);
        bytes += kQuadBytes;
    }
    for (CTexturedRect* object : _objects) {
        if (object != nullptr) {
            std::memcpy(bytes, object->GetVertices(), kQuadBytes);
            bytes += kQuadBytes;
        }
    }
    _vertex_buffer->Unlock();
    return true;
}

void CTexturedRectsList::Render()
{
    if (_tex_rect.empty() && GetObjectCount() == 0) {
        return;
    }
    if (!_frozen) {
        // Animations advance even when nothing can be drawn because the device or texture is
        // missing.
        Animate();
    }
    // A batch whose picture is missing draws nothing rather than white boxes.
    if (_device == nullptr || !HasTexture()) {
        return;
    }
    if (!_valid) {
        // A failed rebuild leaves the batch invalid, so every following Render tries again.
        _valid = UpdateBuffers();
    }
    if (!_valid) {
        return;
    }
    DrawQuads(uint32_t(_tex_rect.size() + size_t(GetObjectCount())));
    if (g_ShowPoly) {
        DrawPolygons();
    }
}

// Every call binds the shared index buffer itself, so a buffer bound by other
// code in between is never used; a batch beyond one call's reach is drawn in
// slices that move the base vertex on.
void CTexturedRectsList::DrawQuads(uint32_t quads)
{
    _device->SetTexture(0, _texture->GetD3DTexture());
    _device->SetStreamSource(0, _vertex_buffer, kVertexStride);
    // 20,000 quads draw as 16,384 and then 3,616; the second slice's base is 65,536 vertices in.
    for (uint32_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
        const uint32_t slice = std::min(kMaxQuadsPerDraw, quads - first);
        _device->SetIndices(Shared().buffer, 4 * first);
        // Each slice uses 4 vertices and 2 triangles per quad.
        _device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, 0, 4 * slice, 0, 2 * slice);
    }
}

void CTexturedRectsList::DrawPolygons()
{
    // Registered quads' polygons are drawn before the owned ones', only for animations that carry
    // polygons.
    for (CTexturedRect* object : _objects) {
        if (object != nullptr && object->GetAnimation()->HasPolygons()) {
            object->GetPolygon()->Draw(_device);
        }
    }
    for (auto& quad : _tex_rect) {
        if (quad->GetAnimation()->HasPolygons()) {
            quad->GetPolygon()->Draw(_device);
        }
    }
}
