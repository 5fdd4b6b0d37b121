// The face of the particle effects: loads the effect library, places emitter
// instances at points and hands out an id for each, moves and removes them by
// id, advances all of them on a clock of its own (seconds of wall-clock time,
// not game ticks) and draws the ones it is asked to draw. An instance that has
// shown no live particle for 0.2 s of player time is forgotten and its id
// stops existing.
//
// A render call binds the effect buffers itself for every draw and sets back
// each render state it changed to what it found, so the world transform and
// whatever the caller set stay as they were.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render_device.h"
#include "sprites/pyro_emitter_list.h"

namespace Pyro {

class CEffectPlayer {
public:
    // Seconds an instance may go without a drawn live particle.
    static constexpr float kMaxHiddenTime = 0.2f;

    CEffectPlayer() = default;
    ~CEffectPlayer() = default;
    CEffectPlayer(const CEffectPlayer&) = delete;
    CEffectPlayer& operator=(const CEffectPlayer&) = delete;

    // Makes (or joins) the shared buffers on the sprites' device, reads the
    // library file from the disk and makes its textures, starts the clock at
    // 0 and seeds the effects' randomness. False when any step fails; the
    // library is then empty and every emitter asked for does not exist.
    bool Init(const char* path);
    // The same for a library that is already loaded.
    bool Init();
    // Leaves the shared buffers; the last player to leave deletes the library.
    void Shutdown();

    // An instance of the named emitter at (x, y). A name the library lacks is
    // logged once and gives an id that does not exist.
    uint32_t AddEmitter(const char* name, int x, int y);
    void SetEmitterPos(uint32_t id, float x, float y) { _emitters.SetPos(id, x, y); }
    void MoveEmitter(uint32_t id, float dx, float dy) { _emitters.MovePos(id, dx, dy); }
    bool GetEmitterPos(uint32_t id, float& x, float& y) const { return _emitters.GetPos(id, x, y); }
    bool EmitterExists(uint32_t id) const { return _emitters.Exists(id); }
    void RemoveEmitter(uint32_t id) { _emitters.Remove(id); }
    void SetAllEmittersPos(float x, float y) { _emitters.SetAllPos(x, y); }

    // Each call advances every instance, draws the named ones (or all, in id
    // order) and drops the ones hidden too long.
    void Render(uint32_t id);
    void Render(const std::vector<int>& ids);
    void RenderAll();

    float GetTime() const { return _time; }
    CEmitterList& Emitters() { return _emitters; }

private:
    // Render states a draw changes, with the values found before it.
    struct SavedStates {
        bool valid = false;
        std::array<uint32_t, 6> render{};
        std::array<uint32_t, 6> stage{};
        uint32_t vertex_format = 0;
    };

    bool Start(const char* path);
    void Update();
    void EndRender();
    void SaveStates(platform::IRenderDevice& device);
    void RestoreStates(platform::IRenderDevice& device);
    CEffectBuffers* Buffers() const;

    float _time = 0;
    uint32_t _last_tick = 0;
    CEmitterList _emitters;
    SavedStates _saved;
    bool _holds_buffers = false;
};

} // namespace Pyro
