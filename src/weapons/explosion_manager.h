// The one object that draws every explosion of a level, reached through
// explosion::GetExplosionManager. Explosions are asked for by alias and
// point; the same object lends the particle-effect library's emitters to
// bullet tails and background objects.
//
// Emitter ids are valid only for the manager that lent them: each manager
// marks its ids with a generation of its own (never repeated within a run),
// so an id kept past ReleaseExplosionManager names nothing in the next
// manager and every operation on it does nothing. kNoEmitter, given when an
// emitter cannot be lent, is no id of any manager.
#pragma once

#include <cstdint>
#include <vector>

namespace explosion {

// A lent emitter: the lending manager's generation in the high half, the
// effect player's id in the low half.
using EmitterId = uint64_t;
inline constexpr EmitterId kNoEmitter = ~EmitterId(0);

class IExplosionManager {
public:
    IExplosionManager() = default;
    virtual ~IExplosionManager() = default;
    IExplosionManager(const IExplosionManager&) = delete;
    IExplosionManager& operator=(const IExplosionManager&) = delete;

    // Ends every sprite explosion and sliver burst; particle effects go on.
    virtual void Clear() = 0;
    // Starts the explosion `alias` centred on (x, y); an empty alias does nothing.
    virtual void CreateExplosion(const char* alias, float x, float y) = 0;
    // One game frame: slivers, particle effects, sprites; then the ended ones go.
    virtual void Update() = 0;

    // Lent emitters. An emitter name the library lacks (or a library that did
    // not load) gives an id that no query knows; kNoEmitter when none can be
    // lent at all.
    virtual EmitterId AddEmitter(const char* name, float x, float y) = 0;
    virtual void SetEmitterPos(EmitterId id, float x, float y) = 0;
    virtual void MoveEmitter(EmitterId id, float dx, float dy) = 0;
    // False, with x and y untouched, for an id that is not running.
    virtual bool GetEmitterPos(EmitterId id, float& x, float& y) = 0;
    virtual bool EmitterExists(EmitterId id) = 0;
    virtual void RemoveEmitter(EmitterId id) = 0;
    virtual void RenderEmitters(const std::vector<EmitterId>& ids) = 0;
    virtual void RenderEmitter(EmitterId id) = 0;
    // The id was handed out by this manager (whether or not it still runs).
    virtual bool IsLentHere(EmitterId id) const = 0;
};

// The manager, made (and its descriptions and effect library read) on the
// first call after start or after a release.
IExplosionManager* GetExplosionManager();
// Deletes the manager; pointers and emitter ids taken from it become void.
void ReleaseExplosionManager();

} // namespace explosion
