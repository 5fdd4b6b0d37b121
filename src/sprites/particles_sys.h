// A set of moving sprites on one texture, drawn by one batch that the system
// holds: the base of every gun, launcher and bullet tail. Subclasses make
// their own particle kinds (NewParticle) and their own frame step (Update);
// the base moves each particle by its speed, turns it by its spin, changes
// its speeds by their decays and removes it when its lifetime runs out.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "sprites/particle.h"
#include "sprites/textured_rects_list.h"

class CParticlesSys {
public:
    CParticlesSys();
    virtual ~CParticlesSys();
    CParticlesSys(const CParticlesSys&) = delete;
    CParticlesSys& operator=(const CParticlesSys&) = delete;

    // Draws the particles (nothing without any), then, with auto-update, one
    // Update: a particle is drawn where it was before the frame's motion.
    virtual void Render();
    // Empties the system, releases the old texture and takes the new one.
    virtual bool LoadRenderer(const char* texture_file);
    // Deletes every particle; the texture stays.
    virtual void RemoveAllParticles();
    // A particle at centre (x, y) of size (w, h) that moves and lives like the
    // prototype.
    virtual bool AddParticleLike(float x, float y, float w, float h, const CParticle& proto,
                                 const CAnimation* anim);
    // A particle centred on (x, y), turned to `angle` (or to its direction of
    // flight when the system says so), registered last in the batch.
    virtual bool CreateParticle(float x, float y, float w, float h, float vx, float vy, float decay_x,
                                float decay_y, float angle, float spin, int lifetime, const CAnimation* anim);
    virtual bool AddParticle(float x, float y, float w, float h, float vx, float vy, float decay_x, float decay_y,
                             int lifetime, const CAnimation* anim);
    // Deletes particle num; the ones after it move up.
    virtual void RemoveParticle(unsigned num);
    // One frame: every particle moves and ages once.
    virtual void Update();
    // Deletes every particle and releases the texture.
    virtual void Clear();
    // Makes one particle of the system's kind and appends it.
    virtual CParticle* NewParticle();

    unsigned getParticleCount() const { return unsigned(_particles.size()); }
    // Throws std::out_of_range "Particle index out of bounds!" past the end.
    CParticle* GetParticle(unsigned i);
    const CParticle* GetParticle(unsigned i) const;
    // Appends a particle the system then owns (null is reported and dropped).
    void PushParticle(std::unique_ptr<CParticle> particle);
    // One frame of motion of particle i.
    void MoveParticle(unsigned i);
    // Turns the particle to its direction of flight (its angle field stays):
    // right 270, down 360, left 90, up 180.
    void RotateParticle(CParticle* p);
    void StopAnimations();
    void PlayAnimations();

    // New particles show a shadow.
    void SetShadow(bool shadow) { _shadow = shadow; }
    bool IsShadowOn() const { return _shadow; }
    void SetAutoUpdate(bool update) { _auto_update = update; }
    CTexturedRectsList& GetBatch() { return _batch; }

protected:
    // New particles face their direction of flight instead of their angle.
    void SetFaceFlightDirection(bool face) { _face_flight = face; }
    // One pass over the particles in order: `step(i)` moves and ages particle
    // i and says whether it lives on. The others leave the batch and are
    // deleted, and the list closes up behind them in the same pass, so a
    // frame in which thousands die costs no more than one in which none do.
    template <typename F>
    void StepAndSweep(F step);

private:
    // Deletes the particles; each leaves the batch first.
    void DeleteParticles();

    bool _shadow = false;
    bool _face_flight = false;
    bool _auto_update = true;
    CTexturedRectsList _batch;
    std::vector<std::unique_ptr<CParticle>> _particles;
};

template <typename F>
void CParticlesSys::StepAndSweep(F step)
{
    // Particle i is still in its place when it steps: the survivors only
    // move into the places of particles already stepped.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        if (!step(unsigned(i))) {
            _particles[i]->ReleaseRenderer();
            _particles[i].reset();
            continue;
        }
        if (kept != i) {
            _particles[kept] = std::move(_particles[i]);
        }
        ++kept;
    }
    _particles.erase(_particles.begin() + std::ptrdiff_t(kept), _particles.end());
}
