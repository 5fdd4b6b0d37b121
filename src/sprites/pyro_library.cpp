// Reading the effect library and finding its textures and emitters.
#include "sprites/pyro_library.h"

#include <cstring>

#include "engine/log_file.h"
#include "sprites/pyro_file.h"

namespace Pyro {

namespace {

// The library lives in a function-local static, so it is made on first use and shared by every
// caller.
std::unique_ptr<CParticleLibrary>& Holder()
{
    static std::unique_ptr<CParticleLibrary> library;
    return library;
}

// A count read from the file: not negative, at most `limit`, and small enough
// that every record (at least `min_bytes` each) still fits in what is left.
bool CheckCount(CPyroFile& file, int32_t count, int limit, size_t min_bytes, const char* what)
{
    // Dividing what is left by the record size avoids overflow; with 100 bytes left and 18 bytes
    // per texture, at most 5 textures fit, so a count of 6 fails.
    if (count < 0 || count > limit || size_t(count) > file.Remaining() / min_bytes) {
        return file.Fail(std::string("impossible count of ") + what + ": " + std::to_string(count));
    }
    return true;
}

// The smallest records the file can hold: a texture of one 8-bit pixel, and
// an emitter with 15 one-key curves and no layers.
constexpr size_t kMinTexture = 1 + 4 * 4 + 1;
constexpr size_t kMinEmitter = 15 * 12 + 8 + 4 + 1 + 16 + 20;

} // namespace

CParticleLibrary* GetParticleLibrary()
{
    if (!Holder()) {
        // Made only when absent, so later calls return the same library until it is deleted.
        Holder() = std::make_unique<CParticleLibrary>();
    }
    return Holder().get();
}

void DeleteParticleLibrary()
{
    // Resetting destroys the library along with its emitters and its own references to the
    // textures.
    Holder().reset();
}

CParticleLibrary::~CParticleLibrary()
{
    Clear();
}

void CParticleLibrary::Clear()
{
    _emitters.clear();
    _textures.clear();
}

bool CParticleLibrary::Read(CPyroFile& file)
{
    // Clearing first means records are appended to empty lists.
    Clear();
    if (ReadContents(file)) {
        return true;
    }
    GetLog().Print(LOG_ERROR, "Pyro: Damaged library file: %s.", file.Error().c_str());
    // Clearing again drops any records read before the failure, so a damaged file leaves the
    // library empty.
    Clear();
    return false;
}

bool CParticleLibrary::ReadContents(CPyroFile& file)
{
    // The first two ints are read only to move past them.
    int32_t unused = 0;
    int32_t textures = 0;
    if (!file.ReadInt(&unused) || !file.ReadInt(&unused) || !file.ReadInt(&textures) ||
        !CheckCount(file, textures, kMaxTextures, kMinTexture, "textures")) {
        return false;
    }
    for (int32_t i = 0; i < textures; ++i) {
        // Held by shared pointer because layers keep the same texture record through FindTexture.
        auto record = std::make_shared<CTextureRecord>();
        if (!record->Read(file)) {
            return false;
        }
        _textures.push_back(std::move(record));
    }
    int32_t emitters = 0;
    if (!file.ReadInt(&emitters) || !CheckCount(file, emitters, kMaxEmitters, kMinEmitter, "emitters")) {
        return false;
    }
    for (int32_t i = 0; i < emitters; ++i) {
        auto emitter = std::make_unique<CParticleEmitter>();
        // Textures are read before emitters, so the layers can look up their textures through
        // *this while being read.
        if (!emitter->Read(file, *this)) {
            return false;
        }
        _emitters.push_back(std::move(emitter));
    }
    return true;
}

std::shared_ptr<CTextureRecord> CParticleLibrary::FindTexture(int id) const
{
    // A linear search; with duplicate ids the first record read wins.
    for (const auto& record : _textures) {
        if (record->GetId() == id) {
            return record;
        }
    }
    return nullptr;
}

bool CParticleLibrary::CreateTextures(platform::IRenderDevice* device)
{
    for (const auto& record : _textures) {
        if (!record->CreateTexture(device)) {
            GetLog().Print(LOG_ERROR, "Pyro: Unable to create texture %d!", record->GetId());
            return false;
        }
    }
    return true;
}

void CParticleLibrary::ReleaseTextures()
{
    // Textures are kept while any player still uses the buffers.
    if (_buffers.GetUsers() > 0) {
        return;
    }
    for (const auto& record : _textures) {
        record->Release();
    }
}

const CParticleEmitter* CParticleLibrary::FindEmitter(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& emitter : _emitters) {
        // The match is exact and case-sensitive; with duplicate names the first emitter read wins.
        if (std::strcmp(emitter->GetName().c_str(), name) == 0) {
            return emitter.get();
        }
    }
    return nullptr;
}

std::unique_ptr<CParticleEmitter> CParticleLibrary::CreateEmitter(const char* name) const
{
    const CParticleEmitter* prototype = FindEmitter(name);
    if (prototype == nullptr) {
        return nullptr;
    }
    // The instance is built from the prototype by CParticleEmitter's copy constructor.
    return std::make_unique<CParticleEmitter>(*prototype);
}

} // namespace Pyro
