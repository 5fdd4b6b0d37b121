// The effect player's running emitter instances by id. Ids count up from 0
// and are never given twice. A record keeps the instance's position, the
// player time it started and the last time it was drawn with a live particle;
// records not drawn that way for a while are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "sprites/pyro_emitter.h"

namespace Pyro {

class CEffectBuffers;
class CParticleLibrary;

class CEmitterList {
public:
    // Caps that keep a library of extreme effects, or callers that keep
    // adding them, from exhausting memory or time: instances at once, layers
    // of all instances together (each may be a draw call per render call),
    // and particles of all instances together.
    static constexpr size_t kMaxInstances = 1024;
    static constexpr size_t kMaxLayers = 2048;
    static constexpr size_t kMaxParticles = 100000;

    struct CEmitter {
        float x = 0, y = 0;
        float last_drawn = 0;
        float start = 0;
        std::unique_ptr<CParticleEmitter> instance;
    };

    // A new instance of the library's emitter `name` at (x, y); its id. A name
    // the library lacks logs once per name and still uses up an id, which no
    // record answers to; so does an instance that would pass kMaxInstances or
    // kMaxLayers (logged once until the list has room again). Throws std::runtime_error("Pyro emitters list is
    // full!") when the ids are used up.
    uint32_t Add(const CParticleLibrary& library, const char* name, float time, float x, float y);
    void Remove(uint32_t id);
    bool Exists(uint32_t id) const;
    void SetPos(uint32_t id, float x, float y);
    void MovePos(uint32_t id, float dx, float dy);
    bool GetPos(uint32_t id, float& x, float& y) const;
    void SetAllPos(float x, float y);
    bool Empty() const { return _emitters.empty(); }
    size_t Size() const { return _emitters.size(); }

    // Emits and ages every instance, in id order; then moves every particle.
    void Update(float time, float dt);
    void MoveParticles(float time, float dt);
    void Render(CEffectBuffers& buffers, float time, uint32_t id);
    void RenderAll(CEffectBuffers& buffers, float time);
    // Drops the records not drawn with a live particle for max_age seconds.
    void RemoveDead(float time, float max_age);
    void Clear() { _emitters.clear(); }

    // Where the next id starts (tests reach the end of the ids this way).
    void SetNextId(uint32_t id) { _next_id = id; }

private:
    void Draw(CEffectBuffers& buffers, float time, CEmitter& record);

    bool HasRoomFor(const CParticleEmitter& instance);

    std::map<uint32_t, CEmitter> _emitters;
    uint32_t _next_id = 0;
    std::set<std::string> _reported;
    bool _full_reported = false;
};

} // namespace Pyro
