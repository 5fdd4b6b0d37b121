// Packing of audio handles: the kind of object in the top two bits, the
// generation of its slot in the next twenty and the slot index in the low ten.
// Used inside the audio layer only.
#pragma once

#include "platform/audio_types.h"

#include <cstddef>

namespace platform {

enum class HandleKind : uint32_t {
    None = 0,
    Sample = 1,
    Channel = 2,
    Music = 3,
};

constexpr uint32_t AUDIO_SLOT_BITS = 10;
constexpr uint32_t AUDIO_MAX_SLOTS = 1u << AUDIO_SLOT_BITS;
constexpr uint32_t AUDIO_GENERATION_MASK = (1u << 20) - 1;

constexpr AudioHandle MakeHandle(HandleKind kind, uint32_t generation, size_t slot)
{
    return (static_cast<uint32_t>(kind) << 30) | ((generation & AUDIO_GENERATION_MASK) << AUDIO_SLOT_BITS) |
           static_cast<uint32_t>(slot & (AUDIO_MAX_SLOTS - 1));
}

constexpr HandleKind KindOf(AudioHandle handle) { return static_cast<HandleKind>(handle >> 30); }
constexpr uint32_t GenerationOf(AudioHandle handle) { return (handle >> AUDIO_SLOT_BITS) & AUDIO_GENERATION_MASK; }
constexpr size_t SlotOf(AudioHandle handle) { return handle & (AUDIO_MAX_SLOTS - 1); }

// The next generation of a slot; never 0, so no handle of a live slot is 0.
constexpr uint32_t NextGeneration(uint32_t generation)
{
    const uint32_t next = (generation + 1) & AUDIO_GENERATION_MASK;
    return next == 0 ? 1 : next;
}

} // namespace platform
