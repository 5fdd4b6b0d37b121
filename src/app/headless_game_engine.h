// The engine as headless tools and benchmarks run the whole game: the
// recording render device (no window, no GPU; its record holds the last
// frame only, so long runs stay flat), the playfield bounds that
// shots and units are judged by, the first language for the display's
// labels, the difficulty levels, and textures made on the core's device.
// Everything is undone when it goes, textures before the device.
#pragma once

#include <memory>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "sprites/sprite_device.h"

class CHeadlessGameEngine {
public:
    // A null sound keeper gives the engine its own.
    explicit CHeadlessGameEngine(std::unique_ptr<ISoundKeeper> sound_keeper = nullptr);
    ~CHeadlessGameEngine();
    CHeadlessGameEngine(const CHeadlessGameEngine&) = delete;
    CHeadlessGameEngine& operator=(const CHeadlessGameEngine&) = delete;

    // False when the engine did not start; nothing else was set up then.
    bool Ok() const { return _ok; }
    CEngineCore& Core() { return *_core; }

private:
    std::unique_ptr<CEngineCore> _core;
    SpriteDeviceSource _previous_source;
    bool _ok = false;
};
