// Layers: reading, emission, ageing, motion and the quads they draw.
#include "sprites/pyro_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/log_file.h"
#include "platform/crt_random.h"
#include "platform/escaped_text.h"
#include "platform/render_device.h"
#include "sprites/pyro_effect_buffers.h"
#include "sprites/pyro_emitter.h"
#include "sprites/pyro_file.h"
#include "sprites/pyro_library.h"
#include "sprites/pyro_noise.h"

namespace Pyro {

// Read walks this table and indexes _curves by enum, so a curve's enum value says nothing about
// its place in the file: kDrift, enum 12, is the 18th record.
const std::array<LayerCurve, 24> kLayerFileCurves = {
    kLife,          kSize,           kSpin,          kSpeed,
    kRate,          kAlpha,          kTurbulence,    kLifeVariation,
    kSizeVariation, kRateVariation,  kTurbulenceVariation, kSpeedVariation,
    kSizeOverLife,  kTurbulenceOverLife, kSpeedOverLife, kSizeOverLife,
    kSpinOverLife,  kDrift,          kDriftOverLife, kDriftVariation,
    kWeight,        kWeightVariation, kWeightOverLife, kAlphaOverLife,
};

namespace {

// Used for both width and height when the layer has no texture record.
constexpr float kUntexturedSide = 64.0f;
// Render skips particles whose alpha is at or below this.
constexpr float kVisibleAlpha = 0.01f;

// One colour channel as a byte; out-of-range and NaN values are clamped so
// that no channel spills into its neighbour.
uint32_t Channel(float v)
{
    // The negated test also sends NaN to 0.
    if (!(v > 0.0f)) {
        return 0;
    }
    if (v >= 1.0f) {
        return 255;
    }
    // Rounded to the nearest byte: 0.5 gives 127.5 + 0.5, that is 128.
    return uint32_t(v * 255.0f + 0.5f);
}

} // namespace

CParticleLayer::CParticleLayer(const CParticleLayer& prototype, CParticleEmitter* emitter)
    : _emitter(emitter),
      _settings(prototype._settings),
      _curves(prototype._curves),
      _color(prototype._color),
      _texture(prototype._texture)
{
}

// Record: int32 has-texture flag (and then the int32 texture id), the name
// (skipped), int32 additive, direction mode, layer angle, mirror U, upright V
// and single burst, the colour curve, the 24 curves of kLayerFileCurves, the
// float follow factor and the int32 newest-first flag.
bool CParticleLayer::Read(CPyroFile& file, const CParticleLibrary& library)
{
    int32_t has_texture = 0;
    int32_t texture_id = 0;
    // Evaluation is left to right, so the texture id is read only when the flag is nonzero; the
    // name is skipped either way.
    if (!file.ReadInt(&has_texture) || (has_texture != 0 && !file.ReadInt(&texture_id)) || !file.SkipString()) {
        return false;
    }
    // Six ints in file order: additive, direction mode, layer angle, mirror U, upright V and
    // single burst, stored in that order below.
    int32_t flags[6] = {};
    for (int32_t& flag : flags) {
        if (!file.ReadInt(&flag)) {
            return false;
        }
    }
    if (!_color.Read(file)) {
        return false;
    }
    for (LayerCurve curve : kLayerFileCurves) {
        if (!_curves[curve].Read(file)) {
            return false;
        }
    }
    int32_t newest_first = 0;
    if (!file.ReadFloat(&_settings.follow) || !file.ReadInt(&newest_first)) {
        return false;
    }
    // The settings are set only after every field has been read, but the colour curve, the 24
    // curves and the follow factor are already overwritten by then.
    _settings.has_texture = has_texture != 0;
    _settings.texture_id = texture_id;
    _settings.additive = flags[0];
    _settings.direction_mode = flags[1];
    _settings.layer_angle = flags[2];
    _settings.mirror_u = flags[3];
    _settings.upright_v = flags[4];
    _settings.single_burst = flags[5];
    _settings.newest_first = newest_first;
    // A texture id without a record draws untextured quads.
    _texture = _settings.has_texture ? library.FindTexture(texture_id) : nullptr;
    return true;
}

void CParticleLayer::ClearParticles()
{
    _particles.clear();
    // Clearing the carried fraction means the next emission starts without a leftover
    // part-particle.
    _rate_remainder = 0;
}

void CParticleLayer::WarnCapped(const char* cap)
{
    // Logs at most once over the layer's lifetime, however often emission is cut.
    if (!_warned) {
        _warned = true;
        GetLog().Print(LOG_WARNING, "Pyro: Emitter %s emits more particles than %s; the rest are dropped.",
                       platform::QuotedName(_emitter->GetName()).c_str(), cap);
    }
}

size_t CParticleLayer::Emit(float time, float dt, bool emit, size_t room, const char* cap)
{
    // All curves are read in curve time, the emitter's time scale times the given time.
    const float t = _emitter->GetTimeScale() * time;
    // A single-burst layer that has already burst only ages its particles.
    if (_settings.single_burst && _burst_done) {
        UpdateParticles(t);
        return 0;
    }
    // Only the curves read over emitter time are sampled; the over-life entries stay zero here.
    float value[kLayerCurveCount] = {};
    for (LayerCurve curve : {kLife, kRate, kAlpha, kSpin, kSpeed, kSize, kDrift, kTurbulence, kWeight, kLifeVariation,
                             kSizeVariation, kRateVariation, kSpeedVariation, kWeightVariation,
                             kTurbulenceVariation, kDriftVariation}) {
        value[curve] = _curves[curve].GetValue(t);
    }
    const CParticleEmitter& e = *_emitter;
    // The emitter's factors scale the base values but not their variations.
    value[kLife] *= e.Current(kLifeFactor);
    value[kSize] *= e.Current(kSizeFactor);
    value[kSpin] *= e.Current(kSpinFactor);
    value[kSpeed] *= e.Current(kSpeedFactor);
    value[kTurbulence] *= e.Current(kTurbulenceFactor);
    value[kAlpha] *= e.Current(kAlphaFactor);
    value[kRate] *= e.Current(kRateFactor);
    value[kDrift] *= e.Current(kDriftFactor);
    value[kWeight] *= e.Current(kWeightFactor);

    // Whole particles this update; the fraction is carried to the next. A
    // count that is not a number emits nothing and carries nothing.
    float bursts = 0;
    if (_settings.single_burst) {
        _burst_done = true;
        bursts = 1;
    } else {
        // With rate 10, no variation and dt 0.25, x is 2.5, so 2 particles now and 0.5 carried;
        // the next such update gives 3.0 and 3 particles. A negative x emits nothing and carries
        // its negative fraction.
        const float x = Vary(value[kRate], value[kRateVariation]) * dt + _rate_remainder;
        if (!std::isfinite(x)) {
            _rate_remainder = 0;
        } else {
            bursts = std::trunc(x);
            _rate_remainder = x - bursts;
        }
    }
    size_t made = 0;
    if (emit && bursts > 0) {
        const int per_burst = e.GetEmissionCount();
        // min(kMaxLive, size) keeps the subtraction from wrapping; with 19000 live particles
        // own_room is min(5000, 1000), that is 1000.
        const size_t own_room = std::min(kMaxEmitPerUpdate, kMaxLive - std::min(kMaxLive, _particles.size()));
        const size_t allowed = std::min(own_room, room);
        // Computed in double so a large rate times a large count cannot overflow an int.
        const double wanted = double(bursts) * double(per_burst);
        if (wanted > double(allowed)) {
            // The log names the tighter limit: the caller's cap when room is the smaller,
            // otherwise the layer's own.
            WarnCapped(room < own_room ? cap : "a layer may hold");
        }
        // With 3 bursts of 4 and 10 allowed, there are 3 rounds of 4, 4 and then 2, stopping at 10
        // made; j restarts at 0 each burst. A count per burst of 0 or less emits nothing.
        const size_t rounds = per_burst > 0 ? size_t(std::min(double(bursts), double(allowed))) : 0;
        for (size_t n = 0; n < rounds && made < allowed; ++n) {
            for (int j = 0; j < per_burst && made < allowed; ++j, ++made) {
                EmitOne(j, t, value);
            }
        }
    }
    // Ageing runs even when emit is false, so live particles keep changing; new ones have age 0
    // here.
    UpdateParticles(t);
    return made;
}

void CParticleLayer::EmitOne(int index, float t, const float* value)
{
    const CParticleEmitter& e = *_emitter;
    const EmitterSettings& s = e.Settings();
    // The index is the particle's place within its burst.
    const EmissionPoint point = e.GetEmissionPoint(_settings.direction_mode, float(_settings.layer_angle), index);
    CEffectParticle& p = _particles.emplace_back();
    p.x = point.x;
    p.y = point.y;
    // The offset from the emitter is kept for the follow factor in Render.
    p.offset_x = point.x - e.GetX();
    p.offset_y = point.y - e.GetY();
    p.dir_x = point.dx;
    p.dir_y = point.dy;
    p.rotation = point.rotation;
    p.zoom = e.Current(kZoom);
    // A random phase shifts each particle's noise lookup so they do not move in step.
    p.phase = float(platform::CrtRand()) * 0.1432f;
    // Vary spreads v by up to w times v either way: v 2 and w 0.5 give a value between 1 and 3.
    p.life = Vary(value[kLife], value[kLifeVariation]);
    p.tint_r = s.tint_r;
    p.tint_g = s.tint_g;
    p.tint_b = s.tint_b;
    p.tint_a = s.tint_a;
    p.tint_blend = e.Current(kTintBlend);
    // Birth is recorded in curve time, the same units as t in UpdateParticles.
    p.birth = t;
    p.base_spin = value[kSpin];
    p.base_alpha = value[kAlpha];
    p.base_size = Vary(value[kSize], value[kSizeVariation]);
    p.base_speed = Vary(value[kSpeed], value[kSpeedVariation]);
    p.base_turbulence = Vary(value[kTurbulence], value[kTurbulenceVariation]);
    p.base_drift = Vary(value[kDrift], value[kDriftVariation]);
    p.base_weight = Vary(value[kWeight], value[kWeightVariation]);
}

// A life of 0 ends the particle at once; a negative one (a life variation
// above 1) would never reach the end of its life, so it ends at once too.
void CParticleLayer::UpdateParticles(float t)
{
    // erase_if keeps the survivors in their order, so the vector stays oldest first.
    std::erase_if(_particles, [this, t](CEffectParticle& p) {
        if (!(p.life > 0)) {
            return true;
        }
        const float age = t - p.birth;
        // f is the fraction of life spent: born at 1.0 with life 2.0, at t 2.0 f is 0.5 and at t
        // 3.0 f reaches 1 and the particle is removed; a NaN f is removed too.
        const float f = age / p.life;
        if (!(f < 1.0f)) {
            return true;
        }
        _color.GetValue(f, &p.r, &p.g, &p.b, &p.a);
        p.speed = p.base_speed * _curves[kSpeedOverLife].GetValue(f);
        p.spin = p.base_spin * _curves[kSpinOverLife].GetValue(f);
        // The zoom taken at birth scales the size at every update.
        p.size = p.base_size * _curves[kSizeOverLife].GetValue(f) * p.zoom;
        p.turbulence = p.base_turbulence * _curves[kTurbulenceOverLife].GetValue(f);
        p.weight = p.base_weight * _curves[kWeightOverLife].GetValue(f);
        p.alpha = p.base_alpha * _curves[kAlphaOverLife].GetValue(f);
        // Added at every update, so the drift grows with age and with the
        // number of updates.
        p.dir_y += age * p.base_drift * _curves[kDriftOverLife].GetValue(f);
        return false;
    });
}

void CParticleLayer::MoveParticles(float time, float dt)
{
    // The same curve time as Emit, so the noise follows the emitter's time scale.
    const float c = _emitter->GetTimeScale() * time;
    const EmitterSettings& s = _emitter->Settings();
    for (CEffectParticle& p : _particles) {
        float nx = 0;
        float ny = 0;
        // Particles without turbulence skip both noise lookups.
        if (p.turbulence != 0) {
            nx = Noise1D(c * 0.12f + p.phase) * p.turbulence;
            // The offset of 450 makes the y lookup read a different part of the noise than x.
            ny = Noise1D(c * 0.12f + p.phase + 450.0f) * p.turbulence;
        }
        // Gravity is scaled by the particle's weight, and the whole step by its zoom and dt.
        p.x += (s.gravity_x * p.weight + p.dir_x * p.speed + nx) * p.zoom * dt;
        p.y += (s.gravity_y * p.weight + p.dir_y * p.speed + ny) * p.zoom * dt;
        p.rotation += p.spin * dt;
    }
}

int CParticleLayer::Render(CEffectBuffers& buffers)
{
    // An empty layer returns before touching any device state.
    if (_particles.empty()) {
        return 0;
    }
    platform::IRenderDevice* device = buffers.GetDevice();
    if (device == nullptr) {
        // Without a device nothing is drawn, but the live count is still returned.
        return int(_particles.size());
    }
    using platform::RenderState;
    using platform::TextureStageState;
    device->SetTexture(0, _texture ? _texture->GetTexture() : nullptr);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, platform::CullNone);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, platform::BlendSrcAlpha);
    // Additive layers add the source onto the target; others blend it over by its alpha.
    device->SetRenderState(RenderState::DestBlend, _settings.additive ? platform::BlendOne : platform::BlendInvSrcAlpha);
    device->SetTextureStageState(0, TextureStageState::ColorOp, platform::OpModulate);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, platform::OpModulate);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, platform::ArgTexture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, platform::ArgDiffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, platform::ArgTexture);
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, platform::ArgDiffuse);

    const float width = _texture ? float(_texture->GetWidth()) : kUntexturedSide;
    const float height = _texture ? float(_texture->GetHeight()) : kUntexturedSide;
    // mirror_u swaps the left and right u; upright_v 0 puts v 1 at the top, flipping the image.
    const float u_left = _settings.mirror_u ? 1.0f : 0.0f;
    const float v_top = _settings.upright_v ? 0.0f : 1.0f;
    const float ex = _emitter->GetX();
    const float ey = _emitter->GetY();
    const float follow = _settings.follow;

    const auto draw = [&](const CEffectParticle& p) {
        if (!(p.alpha > kVisibleAlpha)) {
            return;
        }
        const float a = width * p.size;
        const float b = height * p.size;
        const float c = std::cos(-p.rotation);
        const float s = std::sin(-p.rotation);
        // follow blends the drawn position toward the emitter plus the emission offset: with
        // follow 0.5, p.x 100 and ex plus offset 60, x is 80.
        const float x = p.x + (ex + p.offset_x - p.x) * follow;
        const float y = p.y + (ey + p.offset_y - p.y) * follow;
        float r = p.r, g = p.g, bl = p.b, al = p.a;
        if (p.tint_blend != 0) {
            const float k = p.tint_blend;
            r = (1 - k) * r + k * p.tint_r;
            g = (1 - k) * g + k * p.tint_g;
            bl = (1 - k) * bl + k * p.tint_b;
            al = (1 - k) * al + k * p.tint_a;
        }
        // Packed as ARGB bytes; the alpha is the colour curve's alpha times the particle's alpha.
        const uint32_t color = Channel(al * p.alpha) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(bl);
        // The corners are the centre plus or minus the rotated half-axes (A, B) and (C, D), so a
        // quad spans twice width times size: a 32-pixel texture at size 1 draws 64 across.
        const float A = c * a, B = -s * a, C = s * b, D = c * b;
        const platform::SpriteVertex quad[4] = {
            {x - A - C, y - B - D, 0, color, u_left, v_top},
            {x + A - C, y + B - D, 0, color, 1 - u_left, v_top},
            {x - A + C, y - B + D, 0, color, u_left, 1 - v_top},
            {x + A + C, y + B + D, 0, color, 1 - u_left, 1 - v_top},
        };
        buffers.Append(quad);
    };
    // Drawing happens only if the buffers lock; the texture and blending are reset either way.
    if (buffers.Lock()) {
        // Newest-first order applies only to layers that are not additive.
        if (!_settings.additive && _settings.newest_first) {
            std::for_each(_particles.rbegin(), _particles.rend(), draw);
        } else {
            std::for_each(_particles.begin(), _particles.end(), draw);
        }
        buffers.Finish();
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    // The count includes particles skipped as too faint.
    return int(_particles.size());
}

} // namespace Pyro
