// Running emitter instances: ids, positions, updates, drawing and removal.
#include "sprites/pyro_emitter_list.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "sprites/pyro_library.h"

namespace Pyro {

uint32_t CEmitterList::Add(const CParticleLibrary& library, const char* name, float time, float x, float y)
{
    // 0xFFFFFFFF is never given out; reaching it throws before an id is used.
    if (_next_id == 0xFFFFFFFFu) {
        throw std::runtime_error("Pyro emitters list is full!");
    }
    // The id is used up here, before the lookup, so a failed Add still moves _next_id on.
    const uint32_t id = _next_id++;
    std::unique_ptr<CParticleEmitter> instance = library.CreateEmitter(name);
    if (!instance) {
        // A null name is logged under the empty key. _reported keeps every missing name for the
        // list's whole life.
        const std::string key = name ? name : "";
        if (_reported.insert(key).second) {
            GetLog().Print(LOG_ERROR, "Pyro: Not existing Emitter %s.", platform::QuotedName(key).c_str());
        }
        return id;
    }
    if (!HasRoomFor(*instance)) {
        return id;
    }
    // last_drawn starts at the start time, so a new instance has max_age seconds to draw its first
    // live particle.
    _emitters[id] = CEmitter{x, y, time, time, std::move(instance)};
    return id;
}

bool CEmitterList::HasRoomFor(const CParticleEmitter& instance)
{
    // The new instance's layers are added to the layers of every running record.
    size_t layers = instance.Layers().size();
    for (const auto& [id, record] : _emitters) {
        layers += record.instance->Layers().size();
    }
    if (_emitters.size() < kMaxInstances && layers <= kMaxLayers) {
        // When there is room again, the flag is cleared so the next refusal is logged.
        _full_reported = false;
        return true;
    }
    if (!_full_reported) {
        _full_reported = true;
        GetLog().Print(LOG_WARNING,
                       "Pyro: %d effects with %d layers are running, the most there may be are %d and %d; "
                       "%s is not shown.",
                       int(_emitters.size()), int(layers - instance.Layers().size()), int(kMaxInstances),
                       int(kMaxLayers), platform::QuotedName(instance.GetName()).c_str());
    }
    return false;
}

void CEmitterList::Remove(uint32_t id)
{
    _emitters.erase(id);
}

bool CEmitterList::Exists(uint32_t id) const
{
    return _emitters.count(id) != 0;
}

void CEmitterList::SetPos(uint32_t id, float x, float y)
{
    const auto found = _emitters.find(id);
    if (found != _emitters.end()) {
        found->second.x = x;
        found->second.y = y;
    }
}

void CEmitterList::MovePos(uint32_t id, float dx, float dy)
{
    const auto found = _emitters.find(id);
    if (found != _emitters.end()) {
        found->second.x += dx;
        found->second.y += dy;
    }
}

bool CEmitterList::GetPos(uint32_t id, float& x, float& y) const
{
    const auto found = _emitters.find(id);
    if (found == _emitters.end()) {
        return false;
    }
    x = found->second.x;
    y = found->second.y;
    return true;
}

void CEmitterList::SetAllPos(float x, float y)
{
    for (auto& [id, record] : _emitters) {
        record.x = x;
        record.y = y;
    }
}

void CEmitterList::Update(float time, float dt)
{
    size_t live = 0;
    for (const auto& [id, record] : _emitters) {
        live += size_t(record.instance->GetParticleCount());
    }
    // The min stops the subtraction from wrapping once the live total reaches the cap.
    size_t room = kMaxParticles - std::min(kMaxParticles, live);
    for (auto& [id, record] : _emitters) {
        // Each instance gets its curve time since its own start and the room left by lower ids,
        // which are served first. Each one's births are taken off the room.
        room -= record.instance->Update(time - record.start, dt, record.x, record.y, true, room,
                                        "all effects together may hold");
    }
}

void CEmitterList::MoveParticles(float time, float dt)
{
    for (auto& [id, record] : _emitters) {
        record.instance->MoveParticles(time - record.start, dt);
    }
}

void CEmitterList::Draw(CEffectBuffers& buffers, float time, CEmitter& record)
{
    // last_drawn moves only when at least one particle was drawn. An instance never asked to draw
    // keeps its old time and is removed.
    if (record.instance->Render(buffers) > 0) {
        record.last_drawn = time;
    }
}

void CEmitterList::Render(CEffectBuffers& buffers, float time, uint32_t id)
{
    const auto found = _emitters.find(id);
    if (found != _emitters.end()) {
        Draw(buffers, time, found->second);
    }
}

void CEmitterList::RenderAll(CEffectBuffers& buffers, float time)
{
    for (auto& [id, record] : _emitters) {
        Draw(buffers, time, record);
    }
}

void CEmitterList::RemoveDead(float time, float max_age)
{
    // For example, with last_drawn 1.0, time 1.25 and max_age 0.2, the age of 0.25 is at least
    // 0.2, so the record is erased.
    std::erase_if(_emitters, [time, max_age](const auto& entry) { return time - entry.second.last_drawn >= max_age; });
}

} // namespace Pyro
