// The counters and screen effects the game object drives each frame: the
// score counter, the stopwatches, the fader, the shaker and the in-game
// music. Narrow interfaces with do-nothing defaults (see game_world_parts.h);
// the score counter and the stopwatch have plain working defaults because the
// game's own rules (extra lives, play time) read them back.
#pragma once

#include <cstdint>
#include <vector>

struct MusicDesc;

// The score: a target value and a displayed value that counts toward it.
class IScoreCounter {
public:
    virtual ~IScoreCounter() = default;
    // Target and displayed value jump to the score.
    virtual void Reset(int score) { _target = _shown = score; }
    virtual void SetTarget(int score) { _target = score; }
    virtual int GetTarget() { return _target; }
    virtual int GetDisplayed() { return _shown; }
    // One frame of counting toward the target.
    virtual void Step() { _shown = _target; }

private:
    int _target = 0;
    int _shown = 0;
};

// A pausable stopwatch in milliseconds of the platform clock.
class IStopwatch {
public:
    virtual ~IStopwatch() = default;
    virtual void Start();
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual uint32_t GetTime();

private:
    uint32_t _start = 0;
    uint32_t _paused_at = 0;
    bool _running = false;
    bool _paused = false;
};

// The full-screen fade at level start.
class IScreenFader {
public:
    virtual ~IScreenFader() = default;
    virtual void Init(int /*alpha_step*/) {}
    // Fades from one alpha to another, one step per frame.
    virtual void FadeOut(int /*to_alpha*/, int /*from_alpha*/) {}
    virtual bool IsActive() { return false; }
    // Draws and steps.
    virtual void Render() {}
};

// The screen shake after the hero's death.
class IScreenShaker {
public:
    virtual ~IScreenShaker() = default;
    virtual void Reset() {}
    // The hero died: the shake begins.
    virtual void Start() {}
    virtual bool IsActive() { return false; }
    virtual void Step() {}
};

// The normal and the anxious music of the level.
class IGameMusic {
public:
    virtual ~IGameMusic() = default;
    virtual void SetAnxietyRange(int /*min*/, int /*max*/) {}
    virtual void SetMusic(const MusicDesc& /*music*/, const std::vector<int>& /*anxious_channels*/) {}
    virtual void SetAnxiousMusic(const MusicDesc& /*music*/) {}
    virtual void PlayNormal() {}
    virtual void PlayAnxious() {}
    virtual void StopNormal(int /*fade_ms*/) {}
    virtual void StopAnxious(int /*fade_ms*/) {}
    // One frame: the anxious layer's volume follows the enemies on screen.
    virtual void Step() {}
};
