// State keeping and call checking; see render_device_base.h.
#include "platform/render_device_base.h"

namespace platform {

// The gamma ramp is set to identity only here. ResetState never touches it, so a ramp set before a
// Reset is still in place after it.
CRenderDeviceBase::CRenderDeviceBase(const PresentParameters& parameters)
{
    _gamma = IdentityGammaRamp();
    ResetState(parameters);
}

// This is shared by the constructor and Reset. It drops the device's references to bound textures,
// the stream and the index buffer, but the resources themselves live on with their other owners.
// The vertex format returns to 0, so every draw fails in CheckStream until
// SetVertexFormat(kSpriteVertexFormat) is called again.
void CRenderDeviceBase::ResetState(const PresentParameters& parameters)
{
    _parameters = parameters;
    for (D3DXMATRIX& matrix : _transforms)
        D3DXMatrixIdentity(&matrix);
    for (size_t i = 0; i < _render_states.size(); ++i)
        _render_states[i] = DefaultRenderState(RenderState(i));
    for (uint32_t stage = 0; stage < kTextureStages; ++stage)
        for (size_t i = 0; i < _stage_states[stage].size(); ++i)
            _stage_states[stage][i] = DefaultTextureStageState(stage, TextureStageState(i));
    _lights.fill(Light{});
    _light_enabled.fill(false);
    _vertex_format = 0;
    _textures.fill(nullptr);
    _stream.reset();
    _stride = 0;
    _indices.reset();
    _base_vertex = 0;
    // Clearing the flag here means a Reset during a scene leaves the device outside any scene, and
    // the caller must call BeginScene again.
    _in_scene = false;
}

// Scenes do not nest: a second BeginScene without EndScene returns InvalidCall. Draws are accepted
// only between the two calls.
RenderCode CRenderDeviceBase::BeginScene()
{
    if (_in_scene)
        return RenderCode::InvalidCall;
    _in_scene = true;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::EndScene()
{
    if (!_in_scene)
        return RenderCode::InvalidCall;
    _in_scene = false;
    return RenderCode::Ok;
}

// An enum class can still carry an out-of-range value through a cast, so the index is checked
// against the array size.
RenderCode CRenderDeviceBase::SetTransform(TransformKind kind, const D3DXMATRIX& matrix)
{
    if (size_t(kind) >= _transforms.size())
        return RenderCode::InvalidCall;
    _transforms[size_t(kind)] = matrix;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::GetTransform(TransformKind kind, D3DXMATRIX* matrix) const
{
    if (size_t(kind) >= _transforms.size() || !matrix)
        return RenderCode::InvalidCall;
    *matrix = _transforms[size_t(kind)];
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::SetRenderState(RenderState state, uint32_t value)
{
    if (size_t(state) >= _render_states.size())
        return RenderCode::InvalidCall;
    _render_states[size_t(state)] = value;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::GetRenderState(RenderState state, uint32_t* value) const
{
    if (size_t(state) >= _render_states.size() || !value)
        return RenderCode::InvalidCall;
    *value = _render_states[size_t(state)];
    return RenderCode::Ok;
}

// Stage 1 is accepted and stored like stage 0, although only stage 0 reaches ExecuteDraw.
RenderCode CRenderDeviceBase::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    if (stage >= kTextureStages || size_t(state) >= size_t(TextureStageState::Count))
        return RenderCode::InvalidCall;
    _stage_states[stage][size_t(state)] = value;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) const
{
    if (stage >= kTextureStages || size_t(state) >= size_t(TextureStageState::Count) || !value)
        return RenderCode::InvalidCall;
    *value = _stage_states[stage][size_t(state)];
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::SetLight(uint32_t index, const Light& light)
{
    if (index >= kMaxLights)
        return RenderCode::InvalidCall;
    _lights[index] = light;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::LightEnable(uint32_t index, bool enable)
{
    if (index >= kMaxLights)
        return RenderCode::InvalidCall;
    _light_enabled[index] = enable;
    return RenderCode::Ok;
}

// Any value is stored. The format is checked only when drawing, where it must equal
// kSpriteVertexFormat.
RenderCode CRenderDeviceBase::SetVertexFormat(uint32_t format)
{
    _vertex_format = format;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::GetVertexFormat(uint32_t* format) const
{
    if (!format)
        return RenderCode::InvalidCall;
    *format = _vertex_format;
    return RenderCode::Ok;
}

// The ramp is only stored here; back ends read it through Gamma().
RenderCode CRenderDeviceBase::SetGammaRamp(const GammaRamp& ramp)
{
    _gamma = ramp;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::GetGammaRamp(GammaRamp* ramp) const
{
    if (!ramp)
        return RenderCode::InvalidCall;
    *ramp = _gamma;
    return RenderCode::Ok;
}

// Null unbinds the stage. ExecuteDraw receives _textures[0] through a static_cast, which relies on
// the type check below.
RenderCode CRenderDeviceBase::SetTexture(uint32_t stage, TexturePtr texture)
{
    if (stage >= kTextureStages)
        return RenderCode::InvalidCall;
    // Only textures made by a device of this layer can be bound.
    if (texture && !dynamic_cast<CMemoryTexture*>(texture.get()))
        return RenderCode::InvalidCall;
    _textures[stage] = std::move(texture);
    return RenderCode::Ok;
}

// Only stream 0 exists. A stride of at least 24 bytes is required, and larger strides are allowed.
// While a buffer is bound the stride is therefore never 0, which the division in CheckStream
// depends on.
RenderCode CRenderDeviceBase::SetStreamSource(uint32_t stream, BufferPtr buffer, uint32_t stride)
{
    if (stream != 0)
        return RenderCode::InvalidCall;
    if (buffer && (buffer->Kind() != BufferKind::Vertex || !dynamic_cast<CMemoryBuffer*>(buffer.get())))
        return RenderCode::InvalidCall;
    if (buffer && stride < sizeof(SpriteVertex))
        return RenderCode::InvalidCall;
    _stream = std::move(buffer);
    _stride = _stream ? stride : 0;
    return RenderCode::Ok;
}

// The base vertex is kept only while an index buffer is bound; unbinding sets it to 0.
RenderCode CRenderDeviceBase::SetIndices(BufferPtr buffer, uint32_t base_vertex)
{
    if (buffer && (buffer->Kind() != BufferKind::Index16 || !dynamic_cast<CMemoryBuffer*>(buffer.get())))
        return RenderCode::InvalidCall;
    _indices = std::move(buffer);
    _base_vertex = _indices ? base_vertex : 0;
    return RenderCode::Ok;
}

// Available vertices are whole strides only. For example, a 100-byte buffer with stride 24 holds 4
// vertices, so first 2 with count 3 (sum 5) fails. The sum is taken in 64 bits so that large
// values cannot wrap.
RenderCode CRenderDeviceBase::CheckStream(uint32_t first_vertex, uint32_t vertex_count) const
{
    if (!_in_scene || _vertex_format != kSpriteVertexFormat || !_stream)
        return RenderCode::InvalidCall;
    const uint64_t available = _stream->Size() / _stride;
    if (uint64_t(first_vertex) + vertex_count > available)
        return RenderCode::InvalidCall;
    return RenderCode::Ok;
}

RenderCode CRenderDeviceBase::DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count)
{
    // A count of 0 means no vertices would be drawn, and the call is refused.
    const uint32_t count = VerticesForPrimitives(type, primitive_count);
    if (count == 0)
        return RenderCode::InvalidCall;
    if (const RenderCode code = CheckStream(start_vertex, count); !Succeeded(code))
        return code;
    // For a non-indexed draw, min_index and base_vertex are 0, the vertex range equals the drawn
    // vertices, and the index pointer is null.
    const DrawCall draw{type, primitive_count, start_vertex, count, 0, count, 0,
                        static_cast<const CMemoryBuffer*>(_stream.get()), _stride, nullptr,
                        static_cast<const CMemoryTexture*>(_textures[0].get())};
    return ExecuteDraw(draw);
}

RenderCode CRenderDeviceBase::DrawIndexedPrimitive(PrimitiveType type, uint32_t min_index, uint32_t vertex_count,
                                                   uint32_t start_index, uint32_t primitive_count)
{
    const uint32_t count = VerticesForPrimitives(type, primitive_count);
    if (count == 0 || !_indices || vertex_count == 0)
        return RenderCode::InvalidCall;
    // The vertex range checked starts at base_vertex + min_index, because indices are offset by
    // the base vertex before they address the stream.
    if (const RenderCode code = CheckStream(_base_vertex + min_index, vertex_count); !Succeeded(code))
        return code;
    const auto* indices = static_cast<const CMemoryBuffer*>(_indices.get());
    // The index buffer holds 2-byte entries, so Size() / 2 is its index count.
    if (uint64_t(start_index) + count > indices->Size() / 2)
        return RenderCode::InvalidCall;
    // Every index used must lie in the declared vertex range; the whole buffer's
    // largest index settles the common case without a scan.
    const uint32_t limit = min_index + vertex_count;
    // Worked example: with min_index 0 and vertex_count 4, the limit is 4. If the buffer's largest
    // index is 3, the check passes without a scan. If it is 7, only the indices from start_index
    // to start_index + count are scanned.
    if (indices->MaxIndex() >= limit && indices->MaxIndexIn(start_index, count) >= limit)
        return RenderCode::InvalidCall;
    // Here `first` is the start index and `count` the number of indices. The vertex range and base
    // vertex go along so that the back ends can upload only the vertices referenced.
    const DrawCall draw{type, primitive_count, start_index, count, min_index, vertex_count, _base_vertex,
                        static_cast<const CMemoryBuffer*>(_stream.get()), _stride, indices,
                        static_cast<const CMemoryTexture*>(_textures[0].get())};
    return ExecuteDraw(draw);
}

} // namespace platform
