// A decoder of one piece of music for the music player: renders float stereo
// frames at the output rate, can start over, loop, and (for tracker modules)
// jump to an order and set the volume of one of its channels.
#pragma once

#include <cstddef>

namespace platform {

class IMusicSource {
public:
    virtual ~IMusicSource() = default;

    // Fills up to `frames` interleaved stereo frames in -1..1; fewer only when
    // the piece ended (never while looping).
    virtual size_t Render(float* stereo, size_t frames) = 0;
    virtual void Rewind() = 0;
    virtual void SetLoop(bool loop) = 0;

    // Jumps to row 0 of an order of the pattern sequence; false when the piece
    // has no such order or no orders at all.
    virtual bool SetOrder(int order) = 0;
    // Volume 0..100 of one channel of a tracker module; false (or -1) when the
    // piece has no such channel.
    virtual bool SetChannelVolume(int channel, int volume) = 0;
    virtual int GetChannelVolume(int channel) = 0;
};

} // namespace platform
