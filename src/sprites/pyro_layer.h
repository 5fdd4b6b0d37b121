// One layer of an effect emitter: what its particles look like and how many
// are born, all driven by key curves, and the live particles themselves. Each
// update the layer emits (rate per second over the emitter's curve time, the
// fraction carried on), ages its particles through the over-life curves and
// removes those whose life is over; the motion step then moves them. A
// prototype layer of the library only holds the settings; the layers of an
// emitter instance share its curves and texture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sprites/pyro_color_param.h"
#include "sprites/pyro_param.h"

namespace Pyro {

class CEffectBuffers;
class CParticleEmitter;
class CParticleLibrary;
class CPyroFile;
class CTextureRecord;

// The layer's curves. Curves up to kDriftVariation are read over the
// emitter's curve time; the over-life ones over the particle's age as a
// fraction of its life.
enum LayerCurve : int {
    kLife,
    kSize,
    kSpin,
    kSpeed,
    kRate,
    kAlpha,
    kTurbulence,
    kLifeVariation,
    kSizeVariation,
    kRateVariation,
    kTurbulenceVariation,
    kSpeedVariation,
    kDrift,
    kDriftVariation,
    kWeight,
    kWeightVariation,
    kTurbulenceOverLife,
    kSpeedOverLife,
    kSizeOverLife,
    kSpinOverLife,
    kDriftOverLife,
    kWeightOverLife,
    kAlphaOverLife,
    kLayerCurveCount
};

// The 24 curves of a layer record, in file order. The 13th has no role of its
// own: it is read into the size-over-life curve, which the 16th replaces.
extern const std::array<LayerCurve, 24> kLayerFileCurves;

struct LayerSettings {
    bool has_texture = false;
    int texture_id = 0;
    int additive = 0;
    int direction_mode = 0; // 2: the layer angle; 0: emission angle plus layer angle; other: random
    int layer_angle = 0;    // whole degrees
    int mirror_u = 0;
    int upright_v = 0;
    int single_burst = 0;
    float follow = 0; // 0: drawn where the particle is; 1: at the emitter plus its emission offset
    int newest_first = 0;
};

// One live particle. Lives and birth are in curve time units, speeds in
// pixels per second, spins in radians per second.
struct CEffectParticle {
    float x = 0, y = 0;
    float offset_x = 0, offset_y = 0;
    float dir_x = 0, dir_y = 0;
    float phase = 0;
    float rotation = 0;
    float speed = 0, size = 0, spin = 0, zoom = 1, turbulence = 0, weight = 0, alpha = 1;
    float birth = 0;
    float base_speed = 0, base_spin = 0, base_turbulence = 0, base_weight = 0, base_size = 0, base_drift = 0,
          base_alpha = 0;
    float life = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float tint_r = 1, tint_g = 1, tint_b = 1, tint_a = 1;
    float tint_blend = 0;
};

class CParticleLayer {
public:
    // Caps that keep a damaged or extreme library from exhausting memory or
    // time: particles born in one update, and particles alive at once.
    static constexpr size_t kMaxEmitPerUpdate = 5000;
    static constexpr size_t kMaxLive = 20000;

    explicit CParticleLayer(CParticleEmitter* emitter) : _emitter(emitter) {}
    // The instance's copy of a prototype layer: same settings, curves and
    // texture, no particles, nothing emitted yet.
    CParticleLayer(const CParticleLayer& prototype, CParticleEmitter* emitter);

    bool Read(CPyroFile& file, const CParticleLibrary& library);

    // Emits at most `room` particles (besides the layer's own caps) and ages
    // the layer; the number born. `cap` names the limit behind `room` in the
    // line logged when emission is cut.
    size_t Emit(float time, float dt, bool emit, size_t room = SIZE_MAX, const char* cap = "");
    void UpdateParticles(float curve_time);
    void MoveParticles(float time, float dt);
    // Draws the particles whose alpha is above 0.01 as quads; the number of
    // live particles, drawn or not.
    int Render(CEffectBuffers& buffers);
    void ClearParticles();


    LayerSettings& Settings() { return _settings; }
    const LayerSettings& Settings() const { return _settings; }
    CParticleParam& Curve(LayerCurve curve) { return _curves[curve]; }
    const CParticleParam& Curve(LayerCurve curve) const { return _curves[curve]; }
    CParticleColorParam& Color() { return _color; }
    const CParticleColorParam& Color() const { return _color; }
    void SetTexture(std::shared_ptr<CTextureRecord> texture) { _texture = std::move(texture); }
    const CTextureRecord* GetTexture() const { return _texture.get(); }

    // Oldest first.
    const std::vector<CEffectParticle>& Particles() const { return _particles; }
    float GetRateRemainder() const { return _rate_remainder; }

private:
    void EmitOne(int index, float t, const float* value);
    void WarnCapped(const char* cap);

    CParticleEmitter* _emitter;
    LayerSettings _settings;
    std::array<CParticleParam, kLayerCurveCount> _curves;
    CParticleColorParam _color;
    std::shared_ptr<CTextureRecord> _texture;
    std::vector<CEffectParticle> _particles;
    float _rate_remainder = 0;
    bool _burst_done = false;
    bool _warned = false;
};

} // namespace Pyro
