// State keeping and call checking shared by the back ends: every state, the
// bound resources and the scene flag live here, and every call is checked here
// once, so the back ends only turn valid calls into work.
#pragma once

#include <array>

#include "platform/memory_resources.h"
#include "platform/render_device.h"

namespace platform {

class CRenderDeviceBase : public IRenderDevice {
public:
    explicit CRenderDeviceBase(const PresentParameters& parameters);

    const PresentParameters& GetPresentParameters() const override { return _parameters; }

    RenderCode BeginScene() override;
    RenderCode EndScene() override;

    RenderCode SetTransform(TransformKind kind, const D3DXMATRIX& matrix) override;
    RenderCode GetTransform(TransformKind kind, D3DXMATRIX* matrix) const override;
    RenderCode SetRenderState(RenderState state, uint32_t value) override;
    RenderCode GetRenderState(RenderState state, uint32_t* value) const override;
    RenderCode SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    RenderCode GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) const override;
    RenderCode SetLight(uint32_t index, const Light& light) override;
    RenderCode LightEnable(uint32_t index, bool enable) override;
    RenderCode SetVertexFormat(uint32_t format) override;
    RenderCode GetVertexFormat(uint32_t* format) const override;
    RenderCode SetGammaRamp(const GammaRamp& ramp) override;
    RenderCode GetGammaRamp(GammaRamp* ramp) const override;

    RenderCode SetTexture(uint32_t stage, TexturePtr texture) override;
    RenderCode SetStreamSource(uint32_t stream, BufferPtr buffer, uint32_t stride) override;
    RenderCode SetIndices(BufferPtr buffer, uint32_t base_vertex) override;
    RenderCode DrawIndexedPrimitive(PrimitiveType type, uint32_t min_index, uint32_t vertex_count,
                                    uint32_t start_index, uint32_t primitive_count) override;
    RenderCode DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) override;

    // Read access for the back ends and for tests.
    uint32_t RenderStateValue(RenderState state) const { return _render_states[size_t(state)]; }
    uint32_t StageStateValue(uint32_t stage, TextureStageState state) const
    {
        return _stage_states[stage][size_t(state)];
    }
    const D3DXMATRIX& Transform(TransformKind kind) const { return _transforms[size_t(kind)]; }
    const Light& LightAt(uint32_t index) const { return _lights[index]; }
    bool IsLightEnabled(uint32_t index) const { return _light_enabled[index]; }
    const GammaRamp& Gamma() const { return _gamma; }
    bool InScene() const { return _in_scene; }

protected:
    // A checked draw: `indices` is null for DrawPrimitive; `first` is the start
    // vertex or start index, `count` the number of vertices or indices.
    struct DrawCall {
        PrimitiveType type;
        uint32_t primitive_count;
        uint32_t first;
        uint32_t count;
        uint32_t min_index;
        uint32_t vertex_count;
        uint32_t base_vertex;
        const CMemoryBuffer* vertices;
        uint32_t stride;
        const CMemoryBuffer* indices;
        const CMemoryTexture* texture; // stage 0; null when none
    };
    virtual RenderCode ExecuteDraw(const DrawCall& draw) = 0;

    // Applies new parameters and sets every state back to its default (Reset).
    void ResetState(const PresentParameters& parameters);
    const TexturePtr& BoundTexture(uint32_t stage) const { return _textures[stage]; }

private:
    RenderCode CheckStream(uint32_t first_vertex, uint32_t vertex_count) const;

    PresentParameters _parameters;
    std::array<D3DXMATRIX, 3> _transforms;
    std::array<uint32_t, size_t(RenderState::Count)> _render_states;
    std::array<std::array<uint32_t, size_t(TextureStageState::Count)>, kTextureStages> _stage_states;
    std::array<Light, kMaxLights> _lights;
    std::array<bool, kMaxLights> _light_enabled{};
    uint32_t _vertex_format = 0;
    GammaRamp _gamma;
    std::array<TexturePtr, kTextureStages> _textures;
    BufferPtr _stream;
    uint32_t _stride = 0;
    BufferPtr _indices;
    uint32_t _base_vertex = 0;
    bool _in_scene = false;
};

} // namespace platform
