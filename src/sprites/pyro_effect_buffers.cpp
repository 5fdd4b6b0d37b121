// The effects' shared buffers and the flushing draw.
#include "sprites/pyro_effect_buffers.h"

#include <cstring>
#include <vector>

#include "engine/engine_core.h"
#include "engine/log_file.h"

namespace Pyro {

namespace {

// Each vertex takes kStride bytes and each quad takes four of them. The vertex buffer holds kQuads
// quads, so it is kQuads * kQuadBytes long.
constexpr uint32_t kStride = sizeof(platform::SpriteVertex);
constexpr uint32_t kQuadBytes = 4 * kStride;

} // namespace

bool CEffectBuffers::Create(platform::IRenderDevice* device)
{
    // A later user is only counted. Its device argument is ignored, and the buffers made on the
    // first user's device stay in use.
    if (_users > 0) {
        ++_users;
        return true;
    }
    if (device == nullptr) {
        return false;
    }
    platform::BufferPtr vertices;
    platform::BufferPtr indices;
    // Each step runs only if the one before it succeeded, so code carries the first failure to the
    // single error return, where _users is still 0 and no member has been set.
    platform::RenderCode code = device->CreateVertexBuffer(kQuads * kQuadBytes, &vertices);
    if (Succeeded(code)) {
        code = device->CreateIndexBuffer(kQuads * 6 * sizeof(uint16_t), &indices);
    }
    uint8_t* bytes = nullptr;
    if (Succeeded(code)) {
        code = indices->Lock(0, 0, &bytes, 0);
    }
    if (!Succeeded(code) || bytes == nullptr) {
        GetLog().Print(LOG_ERROR, "Error %X: Unable to create the effect buffers!", CodeValue(code));
        return false;
    }
    std::vector<uint16_t> pattern;
    pattern.reserve(kQuads * 6);
    // Quad q draws two triangles from its four vertices: (4q, 4q+1, 4q+2) and (4q+3, 4q+2, 4q+1).
    // For q = 2 these are 8, 9, 10 and 11, 10, 9. The largest index, 3999, fits in 16 bits.
    for (uint32_t q = 0; q < kQuads; ++q) {
        const uint16_t b = uint16_t(4 * q);
        pattern.insert(pattern.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3), uint16_t(b + 2),
                                       uint16_t(b + 1)});
    }
    std::memcpy(bytes, pattern.data(), pattern.size() * sizeof(uint16_t));
    indices->Unlock();
    // The members are set only after the index data is in place, so every failure above leaves the
    // object untouched.
    _device = device;
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _users = 1;
    return true;
}

bool CEffectBuffers::Release()
{
    if (_users == 0) {
        return false;
    }
    // While other users remain, the buffers stay and the result is false.
    if (--_users > 0) {
        return false;
    }
    _vertices.reset();
    _indices.reset();
    _device = nullptr;
    return true;
}

bool CEffectBuffers::Lock()
{
    // These are cleared before anything can fail, so after a failed lock Append drops every quad
    // and Finish draws nothing.
    _locked = nullptr;
    _count = 0;
    if (!_vertices) {
        return false;
    }
    uint8_t* bytes = nullptr;
    if (!Succeeded(_vertices->Lock(0, kQuads * kQuadBytes, &bytes, 0)) || bytes == nullptr) {
        return false;
    }
    _locked = bytes;
    return true;
}

void CEffectBuffers::Append(const platform::SpriteVertex* quad)
{
    if (_locked == nullptr) {
        return;
    }
    // The quad must point to four vertices; they are copied into slot _count.
    std::memcpy(_locked + size_t(_count) * kQuadBytes, quad, kQuadBytes);
    if (++_count < kQuads) {
        return;
    }
    // The buffer is full. It is unlocked, all kQuads quads are drawn (Flush sets _count back to
    // 0), and it is locked again from slot 0. If that lock fails, later Appends drop their quads
    // until the next Lock.
    _vertices->Unlock();
    Flush();
    uint8_t* bytes = nullptr;
    _locked = Succeeded(_vertices->Lock(0, kQuads * kQuadBytes, &bytes, 0)) ? bytes : nullptr;
}

void CEffectBuffers::Finish()
{
    if (_locked == nullptr) {
        return;
    }
    // The buffer is unlocked before the remaining quads are drawn.
    _vertices->Unlock();
    _locked = nullptr;
    Flush();
}

// Binds both buffers at every draw: other renderers bind theirs in between.
void CEffectBuffers::Flush()
{
    if (_count == 0) {
        return;
    }
    _device->SetStreamSource(0, _vertices, kStride);
    _device->SetVertexFormat(platform::kSpriteVertexFormat);
    _device->SetIndices(_indices, 0);
    // The draw uses 4 * _count vertices and 2 * _count triangles. For 3 quads that is 12 vertices
    // and 6 triangles, read from the first 18 indices.
    _device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, 0, 4 * _count, 0, 2 * _count);
    // Each flush adds one draw to the engine's count, if the engine exists.
    if (g_EngineCore != nullptr) {
        g_EngineCore->AddDrawCount(1);
    }
    _count = 0;
}

} // namespace Pyro
