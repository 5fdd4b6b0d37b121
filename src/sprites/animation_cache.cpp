// Animation cache: one parse per file and cache; every request a copy.
#include "sprites/animation_cache.h"

CAnimation CAnimationCache::GetAnimation(const std::string& file)
{
    auto found = _animations.find(file);
    if (found == _animations.end()) {
        CAnimation loaded;
        loaded.Load(file);
        found = _animations.emplace(file, std::move(loaded)).first;
    }
    return found->second;
}

std::unique_ptr<CAnimationCache> CreateAnimationCache()
{
    return std::make_unique<CAnimationCache>();
}
