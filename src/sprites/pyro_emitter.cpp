// Emitters: reading a prototype, making an instance, the per-update curve
// values and where particles are born.
#include "sprites/pyro_emitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/crt_random.h"
#include "sprites/pyro_file.h"
#include "sprites/pyro_noise.h"

namespace Pyro {

namespace {

// These are the degrees-to-radians factor, a full turn and a quarter turn, each rounded.
constexpr float kDegreesToRadians = 0.0174533f;
constexpr float kFullTurn = 6.283f;
constexpr float kQuarterTurn = 1.57075f;

} // namespace

// Each layer is rebuilt with this instance as its owner, so the copied layers point at the
// instance and not at the prototype.
CParticleEmitter::CParticleEmitter(const CParticleEmitter& prototype)
    : _curves(prototype._curves), _name(prototype._name), _settings(prototype._settings)
{
    _layers.reserve(prototype._layers.size());
    for (const CParticleLayer& layer : prototype._layers) {
        _layers.emplace_back(layer, this);
    }
}

// Record: 15 curves, gravity x and y, int32 layer count and the layers, the
// name, the tint (four floats), then int32 ordered, point count, reverse,
// both ways and shape.
bool CParticleEmitter::Read(CPyroFile& file, const CParticleLibrary& library)
{
    // The curves are read in EmitterCurve order. Any failed read stops the whole record with
    // false.
    for (CParticleParam& curve : _curves) {
        if (!curve.Read(file)) {
            return false;
        }
    }
    int32_t layers = 0;
    if (!file.ReadFloat(&_settings.gravity_x) || !file.ReadFloat(&_settings.gravity_y) || !file.ReadInt(&layers)) {
        return false;
    }
    // A count outside 0 to kMaxLayers is rejected before any layer is made.
    if (layers < 0 || layers > kMaxLayers) {
        return file.Fail("impossible count of layers: " + std::to_string(layers));
    }
    for (int32_t i = 0; i < layers; ++i) {
        // Each layer is appended first and then read from the file, using the library.
        if (!AddLayer().Read(file, library)) {
            return false;
        }
    }
    std::string name;
    int32_t flags[5] = {};
    if (!file.ReadString(&name) || !file.ReadFloat(&_settings.tint_r) || !file.ReadFloat(&_settings.tint_g) ||
        !file.ReadFloat(&_settings.tint_b) || !file.ReadFloat(&_settings.tint_a)) {
        return false;
    }
    // The settings and the name are stored only after all five ints have been read.
    for (int32_t& flag : flags) {
        if (!file.ReadInt(&flag)) {
            return false;
        }
    }
    SetName(std::move(name));
    _settings.ordered = flags[0];
    _settings.point_count = flags[1];
    _settings.reverse = flags[2];
    _settings.both_ways = flags[3];
    _settings.shape = flags[4];
    return true;
}

CParticleLayer& CParticleEmitter::AddLayer()
{
    return _layers.emplace_back(this);
}

size_t CParticleEmitter::Update(float time, float dt, float x, float y, bool emit, size_t room, const char* cap)
{
    _x = x;
    _y = y;
    // Curve time is the seconds since the start times the time scale. For example, 0.5 s gives 25.
    const float t = GetTimeScale() * time;
    for (int i = 0; i < kEmitterCurveCount; ++i) {
        _current[size_t(i)] = _curves[size_t(i)].GetValue(t);
    }
    const size_t live = size_t(GetParticleCount());
    // The min stops the subtraction from wrapping: once live reaches kMaxParticles, own_room is 0.
    const size_t own_room = kMaxParticles - std::min(kMaxParticles, live);
    // The tighter of the two limits applies, and cap names it to the layers.
    if (own_room < room) {
        room = own_room;
        cap = "one effect may hold";
    }
    size_t made = 0;
    for (CParticleLayer& layer : _layers) {
        // Each layer receives only the room the earlier layers left, so layers earlier in the list
        // are served first.
        made += layer.Emit(time, dt, emit, room - made, cap);
    }
    return made;
}

void CParticleEmitter::MoveParticles(float time, float dt)
{
    for (CParticleLayer& layer : _layers) {
        layer.MoveParticles(time, dt);
    }
}

int CParticleEmitter::Render(CEffectBuffers& buffers)
{
    int count = 0;
    for (CParticleLayer& layer : _layers) {
        count += layer.Render(buffers);
    }
    return count;
}

int CParticleEmitter::GetParticleCount() const
{
    size_t count = 0;
    for (const CParticleLayer& layer : _layers) {
        count += layer.Particles().size();
    }
    return int(count);
}

int CParticleEmitter::GetEmissionCount() const
{
    // A point shape, or an emitter that is not ordered, gives a count of 1.
    if (_settings.shape == kShapePoint || !_settings.ordered) {
        return 1;
    }
    const int64_t points = _settings.point_count;
    // The count is doubled because each point emits once per side. For example, 5 points with
    // reverse and both ways gives 10. 64-bit math keeps the doubling from overflowing before the
    // clamp.
    const int64_t count = _settings.reverse && _settings.both_ways ? points * 2 : points;
    return int(std::clamp<int64_t>(count, 0, int64_t(CParticleLayer::kMaxEmitPerUpdate)));
}

// Random draws, in order: the side (both ways, not ordered), the angle within
// the spread, the place on the shape (not ordered), the rotation (random
// direction mode).
EmissionPoint CParticleEmitter::GetEmissionPoint(int mode, float layer_angle_degrees, int index) const
{
    const EmitterSettings& s = _settings;
    // A nonzero side flips the direction of travel at the end.
    int side = s.reverse;
    if (s.reverse && s.both_ways) {
        if (s.ordered) {
            // Even indices take side 0 and odd ones side 1, and halving the index makes each point
            // serve twice. For example, index 7 becomes side 1 at point 3.
            side = index & 1;
            index /= 2;
        } else {
            side = platform::CrtRand() & 1;
        }
    }
    const float spread = Current(kSpread);
    // The angle is a draw scaled by the spread, shifted so it sits around kDirection.
    float a = RandomUnit() * spread + Current(kDirection) - spread * 0.5f;
    const float shape_angle = Current(kShapeAngle);
    const float shape_size = Current(kShapeSize);
    EmissionPoint point;
    point.x = _x;
    point.y = _y;
    if (s.shape == kShapeLine) {
        float g = 0;
        if (!s.ordered) {
            g = RandomUnit();
        } else if (s.point_count >= 2) {
            // An ordered line spreads its points evenly from g = 0 to g = 1. With 5 points, index
            // 2 gives g = 0.5 and l = 0, which is the emitter's own position. With fewer than 2
            // points, g = 0 and every point sits at one end.
            g = float(index) / float(s.point_count - 1);
        }
        const float l = (g - 0.5f) * 2.0f;
        // The line is centred on the emitter, runs along shape_angle and reaches shape_size on
        // either side.
        point.x = _x + std::cos(shape_angle) * shape_size * l;
        point.y = _y + std::sin(shape_angle) * shape_size * l;
        // The direction is turned a quarter turn from the line.
        a += shape_angle + kQuarterTurn;
    } else if (s.shape != kShapePoint) {
        float g = 0;
        if (!s.ordered) {
            g = RandomUnit();
        } else if (s.point_count != 0) {
            // Dividing by point_count, not point_count - 1, keeps the first and last points apart.
            // For example, 4 points sit at 0, 1/4, 1/2 and 3/4 of a turn. A point_count of 0 puts
            // every point at g = 0.
            g = float(index) / float(s.point_count);
        }
        const float h = g * kFullTurn + shape_angle;
        point.x = _x + std::cos(h) * shape_size;
        point.y = _y + std::sin(h) * shape_size;
        // On a circle, the direction is taken relative to the radius at the point's angle h.
        a += h;
    }
    const float layer_angle = layer_angle_degrees * kDegreesToRadians;
    // Mode 2 uses only the layer angle. Mode 0 follows the direction of travel plus the layer
    // angle. Any other mode draws a random full-turn rotation.
    if (mode == 2) {
        point.rotation = layer_angle;
    } else if (mode == 0) {
        point.rotation = a + layer_angle;
    } else {
        point.rotation = RandomUnit() * kFullTurn;
    }
    point.dx = std::cos(a);
    point.dy = std::sin(a);
    // The flip is applied after the rotation was set, so the rotation is not flipped with the
    // direction.
    if (side != 0) {
        point.dx = -point.dx;
        point.dy = -point.dy;
    }
    return point;
}

} // namespace Pyro
