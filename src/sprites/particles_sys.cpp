// Particle systems: creation, the frame step of motion and ageing, and the
// turn toward the direction of flight.
#include "sprites/particles_sys.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log_file.h"

namespace {

// Below this a speed counts as stopped and no longer decays.
constexpr float kStoppedSpeed = 0.0001f;
constexpr float kDegreesPerRadian = 57.295776f;

// One frame's decay of a speed: the decay is added in the direction the
// speed points. Not clamped: a slowing speed smaller than its decay swings
// around zero by at most the decay instead of settling there.
void Decay(float& speed, float decay)
{
    if (decay == 0 || std::fabs(speed) <= kStoppedSpeed) {
        return;
    }
    speed += (speed >= 0 ? 1.0f : -1.0f) * decay;
}

} // namespace

CParticlesSys::CParticlesSys() = default;

CParticlesSys::~CParticlesSys()
{
    DeleteParticles();
}

void CParticlesSys::DeleteParticles()
{
    for (auto& particle : _particles) {
        particle->ReleaseRenderer();
    }
    _particles.clear();
}

void CParticlesSys::Render()
{
    if (!_particles.empty()) {
        _batch.Render();
    }
    if (_auto_update) {
        Update();
    }
}

bool CParticlesSys::LoadRenderer(const char* texture_file)
{
    CParticlesSys::Clear();
    const bool loaded = _batch.LoadTexture(texture_file);
    _face_flight = false;
    return loaded;
}

void CParticlesSys::RemoveAllParticles()
{
    DeleteParticles();
    _batch.Reset();
}

void CParticlesSys::Clear()
{
    DeleteParticles();
    _batch.Clear();
}

bool CParticlesSys::AddParticleLike(float x, float y, float w, float h, const CParticle& proto,
                                    const CAnimation* anim)
{
    return AddParticle(x, y, w, h, proto.speed_x, proto.speed_y, proto.decay_x, proto.decay_y, proto.lifetime,
                       anim);
}

bool CParticlesSys::CreateParticle(float x, float y, float w, float h, float vx, float vy, float decay_x,
                                   float decay_y, float angle, float spin, int lifetime, const CAnimation* anim)
{
    CParticle* p = NewParticle();
    if (p == nullptr) {
        return false;
    }
    p->SetRect(x - w / 2, y - h / 2, w, h, anim);
    p->speed_x = vx;
    p->speed_y = vy;
    p->decay_x = decay_x;
    p->decay_y = decay_y;
    p->angle = angle;
    p->spin = spin;
    p->lifetime = lifetime;
    if (_shadow) {
        p->EnableShadow();
    }
    if (_face_flight) {
        RotateParticle(p);
    } else {
        p->SetAngle(angle);
    }
    p->SetSharedRenderer(&_batch);
    return true;
}

bool CParticlesSys::AddParticle(float x, float y, float w, float h, float vx, float vy, float decay_x,
                                float decay_y, int lifetime, const CAnimation* anim)
{
    return CreateParticle(x, y, w, h, vx, vy, decay_x, decay_y, 0, 0, lifetime, anim);
}

void CParticlesSys::RemoveParticle(unsigned num)
{
    if (!LOG_ASSERT(num < getParticleCount())) {
        return;
    }
    _particles[num]->ReleaseRenderer();
    _particles.erase(_particles.begin() + num);
}

void CParticlesSys::Update()
{
    StepAndSweep([this](unsigned i) {
        MoveParticle(i);
        // Compared before the count goes down, so a lifetime at the bottom
        // of the int range (a shell's ttl) ends at once instead of wrapping.
        if (_particles[i]->lifetime <= 1)
            return false;
        --_particles[i]->lifetime;
        return true;
    });
}

CParticle* CParticlesSys::NewParticle()
{
    auto particle = std::make_unique<CParticle>();
    CParticle* p = particle.get();
    PushParticle(std::move(particle));
    return p;
}

CParticle* CParticlesSys::GetParticle(unsigned i)
{
    if (i >= _particles.size()) {
        throw std::out_of_range("Particle index out of bounds!");
    }
    return _particles[i].get();
}

const CParticle* CParticlesSys::GetParticle(unsigned i) const
{
    return const_cast<CParticlesSys*>(this)->GetParticle(i);
}

void CParticlesSys::PushParticle(std::unique_ptr<CParticle> particle)
{
    if (!CHECK_NULL_POINTER(particle)) {
        return;
    }
    _particles.push_back(std::move(particle));
}

void CParticlesSys::MoveParticle(unsigned i)
{
    if (!LOG_ASSERT(i < getParticleCount())) {
        return;
    }
    CParticle& p = *_particles[i];
    if (p.spin != 0) {
        p.angle += p.spin;
        p.SetAngle(p.angle);
    }
    if (p.speed_x != 0 || p.speed_y != 0) {
        p.Move(p.speed_x, p.speed_y);
    }
    Decay(p.speed_x, p.decay_x);
    Decay(p.speed_y, p.decay_y);
}

void CParticlesSys::RotateParticle(CParticle* p)
{
    if (!CHECK_NULL_POINTER(p)) {
        return;
    }
    const float length = std::sqrt(p->speed_x * p->speed_x + p->speed_y * p->speed_y);
    if (!CHECK_ZERO_VALUE(length, "Invalid Zero Value (CParticlesSys::RotateParticle)")) {
        return;
    }
    // Rounding may put the cosine a hair outside [-1, 1], where acos has no value.
    float a = std::acos(std::clamp(p->speed_x / length, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (p->speed_y < 0) {
        a = 360 - a;
    }
    a += 270;
    if (a > 360) {
        a -= 360;
    }
    p->SetAngle(a);
}

void CParticlesSys::StopAnimations()
{
    for (auto& particle : _particles) {
        particle->StopAnimation();
    }
}

void CParticlesSys::PlayAnimations()
{
    for (auto& particle : _particles) {
        particle->PlayAnimation();
    }
}
