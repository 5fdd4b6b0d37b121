// Measures how long each game frame took against the target frame time, on
// the platform's high-resolution counter, and keeps a frames-per-second figure
// for the debug line. The figure is refreshed on every 21st update (counted
// across all frame timers) from that single frame's speed.
#pragma once

#include <cstdint>

class CFrameTimer {
public:
    CFrameTimer() = default;

    // Sets the target rate and starts measuring from now.
    void Start(float fps);
    // Closes the frame that ends now.
    void Update();

    float GetFps() const { return _fps; }
    // The rate of the frame at the last refresh; the target rate before the first.
    float GetMeasuredFps() const { return _measured_fps; }
    // Elapsed time of the last frame over the target frame time: 1 on time,
    // 2 for a frame that took twice as long. A frame that took no time counts as 1.
    float GetSpeed() const { return _speed; }

private:
    float _fps = 60.0f;
    float _measured_fps = 60.0f;
    float _speed = 1.0f;
    int64_t _frequency = 1;
    int64_t _now = 0;
    int64_t _last = 0;
};
