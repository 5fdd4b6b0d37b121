// Reads each animation file once and hands out copies. There is no single
// cache for the process: each module that makes many sprites from the same
// few files keeps its own, created at start-up and dropped at exit.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sprites/animation.h"

class CAnimationCache {
public:
    // The cached animation of the file, loaded on its first request. Names are
    // compared exactly, letter case included. A file that fails to load is
    // cached as an empty animation and never read again.
    CAnimation GetAnimation(const std::string& file);

private:
    std::map<std::string, CAnimation> _animations;
};

// A new empty cache for a module's own static owner.
std::unique_ptr<CAnimationCache> CreateAnimationCache();
