// The vertex and index buffers every effect draws through, shared by all
// effect players: 1000 quads of four sprite vertices, rewritten at every
// layer's draw and drawn in one indexed call per 1000 quads, and a buffer of
// 16-bit indices for 1000 quads, written once (quad q: 4q, 4q+1, 4q+2, 4q+3,
// 4q+2, 4q+1). The first user makes them, the last one releases them.
#pragma once

#include <cstdint>

#include "platform/render_device.h"

namespace Pyro {

class CEffectBuffers {
public:
    static constexpr uint32_t kQuads = 1000;

    // One more user; the first one makes the buffers on the device. False
    // (the count unchanged) when they cannot be made.
    bool Create(platform::IRenderDevice* device);
    // One user less; true when that was the last one and the buffers went.
    bool Release();
    int GetUsers() const { return _users; }
    platform::IRenderDevice* GetDevice() const { return _device; }

    // Drawing one layer: Lock, Append each quad (a full buffer is drawn and
    // started again), Finish draws what is left. A failed lock draws nothing
    // and Append then does nothing.
    bool Lock();
    void Append(const platform::SpriteVertex* quad);
    void Finish();

private:
    void Flush();

    platform::IRenderDevice* _device = nullptr;
    platform::BufferPtr _vertices;
    platform::BufferPtr _indices;
    int _users = 0;
    uint8_t* _locked = nullptr;
    uint32_t _count = 0;
};

} // namespace Pyro
