// The process-wide texture cache: one texture per normalised file name,
// shared by reference count, plus grey clones of cached textures. Users pair
// every Load and every successful MakeClone with one Release and never delete
// a texture they got from here.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sprites/texture.h"

class CTextureKeeper {
public:
    // The cache of the process, made on first use. Null once it has been torn
    // down at exit, so late releases from static objects stay harmless.
    static CTextureKeeper* Instance();

    // A cache of its own (tests); the program uses Instance().
    CTextureKeeper() = default;
    // Frees every texture still cached, whatever its count.
    ~CTextureKeeper();
    CTextureKeeper(const CTextureKeeper&) = delete;
    CTextureKeeper& operator=(const CTextureKeeper&) = delete;

    // The cached texture of the name with one more reference, or a new one,
    // also when its file could not be loaded: such a texture stays cached
    // empty (size 0 x 0) and the file is not tried again while it lives.
    // Never null.
    CTexture* Load(platform::IRenderDevice* device, const char* name);
    // Returns one reference; the last one frees the texture. A texture that is
    // not cached here is ignored (it is only compared, never touched).
    void Release(CTexture* texture);
    // A cached copy of a cached texture with one reference, or null.
    CTexture* MakeClone(CTexture* source);
    void ReleaseAll();

    size_t GetCount() const { return _textures.size(); }
    // The key a texture is cached under; "" when it is not cached.
    std::string GetKey(const CTexture* texture) const;

private:
    using Map = std::map<std::string, std::unique_ptr<CTexture>>;
    Map::const_iterator Find(const CTexture* texture) const;

    int _clone_counter = 0;
    Map _textures;
};
