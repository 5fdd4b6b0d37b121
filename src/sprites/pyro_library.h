// The loaded effect library: the embedded textures and the named emitter
// prototypes, and the buffers effects draw through. One process-wide library
// (GetParticleLibrary) is filled by the effect player and deleted when its
// last player shuts down.
//
// File layout (little-endian; strings are one unsigned length byte and the
// text; no magic, no version):
//   int32, int32       not interpreted
//   int32 T, then T texture records (CTextureRecord)
//   int32 E, then E emitter records (CParticleEmitter)
// A file that ends early, or holds a count, size or curve that cannot be
// right, is refused whole: the load logs what was wrong and the library stays
// empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sprites/pyro_effect_buffers.h"
#include "sprites/pyro_emitter.h"
#include "sprites/pyro_texture_record.h"

namespace Pyro {

class CPyroFile;

class CParticleLibrary {
public:
    static constexpr int kMaxTextures = 1024;
    static constexpr int kMaxEmitters = 4096;

    CParticleLibrary() = default;
    ~CParticleLibrary();
    CParticleLibrary(const CParticleLibrary&) = delete;
    CParticleLibrary& operator=(const CParticleLibrary&) = delete;

    // Replaces the contents with the file's; false (logged, library empty) on
    // a damaged file.
    bool Read(CPyroFile& file);
    void Clear();

    std::shared_ptr<CTextureRecord> FindTexture(int id) const;
    // Makes every texture on the device, in order; false at the first that
    // fails (later ones are not made).
    bool CreateTextures(platform::IRenderDevice* device);
    // Only while no player uses the buffers.
    void ReleaseTextures();

    const CParticleEmitter* FindEmitter(const char* name) const;
    // A new instance of the named prototype; null for a name no prototype has.
    std::unique_ptr<CParticleEmitter> CreateEmitter(const char* name) const;

    int GetEmitterCount() const { return int(_emitters.size()); }
    const CParticleEmitter& GetEmitter(int index) const { return *_emitters[size_t(index)]; }
    int GetTextureCount() const { return int(_textures.size()); }
    const CTextureRecord& GetTextureRecord(int index) const { return *_textures[size_t(index)]; }

    bool CreateBuffers(platform::IRenderDevice* device) { return _buffers.Create(device); }
    bool ReleaseBuffers() { return _buffers.Release(); }
    CEffectBuffers& Buffers() { return _buffers; }

private:
    bool ReadContents(CPyroFile& file);

    std::vector<std::unique_ptr<CParticleEmitter>> _emitters;
    std::vector<std::shared_ptr<CTextureRecord>> _textures;
    CEffectBuffers _buffers;
};

// The process-wide library, made empty on the first call.
CParticleLibrary* GetParticleLibrary();
// Deletes it; the next GetParticleLibrary makes a new empty one.
void DeleteParticleLibrary();

} // namespace Pyro
