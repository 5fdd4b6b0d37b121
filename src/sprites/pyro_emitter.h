// An effect emitter: a prototype read from the effect library, or an
// instance copied from one and placed on the screen. An instance shares its
// prototype's curves, name and textures and owns its layers' particles. Each
// update evaluates the emitter's curves over its curve time (50 units per
// second since the instance started) and lets every layer emit and age its
// particles; the motion step moves them with the frame's time step.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sprites/pyro_layer.h"
#include "sprites/pyro_param.h"

namespace Pyro {

class CEffectBuffers;
class CParticleLibrary;
class CPyroFile;

// The emitter's curves, in file order.
enum EmitterCurve : int {
    kLifeFactor,
    kSizeFactor,
    kRateFactor,
    kSpinFactor,
    kSpeedFactor,
    kAlphaFactor,
    kTurbulenceFactor,
    kDirection, // radians
    kSpread,    // radians
    kDriftFactor,
    kZoom,
    kShapeAngle, // radians
    kShapeSize,  // pixels
    kTintBlend,
    kWeightFactor,
    kEmitterCurveCount
};

enum EmitterShape : int { kShapePoint = 0, kShapeLine = 1, kShapeCircle = 2 };

struct EmitterSettings {
    int ordered = 0;
    int point_count = 0;
    int reverse = 0;
    int both_ways = 0;
    int shape = kShapePoint; // any value but 0 and 1 is a circle
    float tint_r = 1, tint_g = 1, tint_b = 1, tint_a = 1;
    float gravity_x = 0, gravity_y = 0; // pixels per second at weight 1
};

struct EmissionPoint {
    float x = 0, y = 0;
    float dx = 0, dy = 0; // unit direction
    float rotation = 0;
};

class CParticleEmitter {
public:
    static constexpr int kMaxLayers = 256;
    // Particles one instance may hold in all its layers at once: as many as
    // one layer may.
    static constexpr size_t kMaxParticles = CParticleLayer::kMaxLive;

    CParticleEmitter() = default;
    // An instance of the prototype (see the file comment).
    explicit CParticleEmitter(const CParticleEmitter& prototype);
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;
    virtual ~CParticleEmitter() = default;

    virtual float GetTimeScale() const { return 50.0f; }

    bool Read(CPyroFile& file, const CParticleLibrary& library);

    const std::string& GetName() const { return *_name; }
    void SetName(std::string name) { _name = std::make_shared<const std::string>(std::move(name)); }

    // Emits (at most `room` new particles, and no more than the instance may
    // hold) and ages; the number of particles born.
    size_t Update(float time, float dt, float x, float y, bool emit, size_t room = SIZE_MAX,
                  const char* cap = "");
    void MoveParticles(float time, float dt);
    int Render(CEffectBuffers& buffers);

    EmissionPoint GetEmissionPoint(int mode, float layer_angle_degrees, int index) const;
    int GetEmissionCount() const;

    CParticleParam& Curve(EmitterCurve curve) { return _curves[curve]; }
    const CParticleParam& Curve(EmitterCurve curve) const { return _curves[curve]; }
    // The curve's value at the last update.
    float Current(EmitterCurve curve) const { return _current[curve]; }
    EmitterSettings& Settings() { return _settings; }
    const EmitterSettings& Settings() const { return _settings; }
    std::vector<CParticleLayer>& Layers() { return _layers; }
    const std::vector<CParticleLayer>& Layers() const { return _layers; }
    CParticleLayer& AddLayer();

    float GetX() const { return _x; }
    float GetY() const { return _y; }
    int GetParticleCount() const;

private:
    std::array<CParticleParam, kEmitterCurveCount> _curves;
    std::array<float, kEmitterCurveCount> _current{};
    float _x = 0, _y = 0;
    std::shared_ptr<const std::string> _name = std::make_shared<const std::string>();
    EmitterSettings _settings;
    std::vector<CParticleLayer> _layers;
};

} // namespace Pyro
