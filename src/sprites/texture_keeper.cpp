// Texture cache: keys are the file opener's lookup form of the name, so names
// differing in letter case or separators share one texture. Clones are kept
// under "__cloned_<n>", which holds lower-case letters and so never meets a
// file key.
#include "sprites/texture_keeper.h"

#include <algorithm>

#include "engine/engine_helpers.h"
#include "engine/file_opener.h"

namespace {

// Set when the process's cache has been destroyed at exit.
bool g_keeper_gone = false;

class CProcessTextureKeeper : public CTextureKeeper {
public:
    ~CProcessTextureKeeper() { g_keeper_gone = true; }
};

} // namespace

CTextureKeeper* CTextureKeeper::Instance()
{
    if (g_keeper_gone) {
        return nullptr;
    }
    static CProcessTextureKeeper keeper;
    return &keeper;
}

CTextureKeeper::~CTextureKeeper()
{
    ReleaseAll();
}

CTexture* CTextureKeeper::Load(platform::IRenderDevice* device, const char* name)
{
    std::string key = name ? name : "";
    NormalizePackagePath(key);
    auto found = _textures.find(key);
    if (found == _textures.end()) {
        auto texture = std::make_unique<CTexture>();
        texture->Load(device, key.c_str(), 1);
        found = _textures.emplace(key, std::move(texture)).first;
    }
    found->second->AddRef();
    return found->second.get();
}

void CTextureKeeper::Release(CTexture* texture)
{
    const auto found = Find(texture);
    if (found == _textures.end()) {
        return;
    }
    if (texture->Release() < 1) {
        _textures.erase(found);
    }
}

CTexture* CTextureKeeper::MakeClone(CTexture* source)
{
    if (Find(source) == _textures.end()) {
        return nullptr;
    }
    auto clone = std::make_unique<CTexture>();
    if (!clone->CopyFrom(source)) {
        return nullptr;
    }
    clone->AddRef();
    CTexture* result = clone.get();
    _textures.emplace("__cloned_" + IntToString(_clone_counter), std::move(clone));
    ++_clone_counter;
    return result;
}

void CTextureKeeper::ReleaseAll()
{
    _textures.clear();
}

std::string CTextureKeeper::GetKey(const CTexture* texture) const
{
    const auto found = Find(texture);
    return found == _textures.end() ? std::string() : found->first;
}

CTextureKeeper::Map::const_iterator CTextureKeeper::Find(const CTexture* texture) const
{
    return std::find_if(_textures.begin(), _textures.end(),
                        [texture](const auto& entry) { return entry.second.get() == texture; });
}
