// Values shared by the audio layer and its callers: handles, error codes,
// channel states and the "keep this attribute" markers. Volumes are on a scale
// of 0 to 100, pans run from -100 (left) to 100 (right), rates are in Hz.
#pragma once

#include <cstdint>

namespace platform {

// A sample, a playback channel of a sample, or a piece of music; 0 is none.
// Every handle carries the generation of the slot it names, so a handle
// whose slot was reused since no longer reaches it.
using AudioHandle = uint32_t;

// The reason for the last failure of an audio call on the calling thread.
enum AudioError : int {
    AUDIO_OK = 0,
    AUDIO_ERROR_INIT = 1,      // the output was never opened
    AUDIO_ERROR_FILEOPEN = 2,  // the file cannot be read
    AUDIO_ERROR_FORMAT = 3,    // the file is not in a format that can be played
    AUDIO_ERROR_HANDLE = 4,    // the handle is none, stale or of another kind
    AUDIO_ERROR_ILLPARAM = 5,  // a value out of its range
    AUDIO_ERROR_NOTAVAIL = 6,  // this kind of handle has no such property
    AUDIO_ERROR_NOPLAY = 7,    // the channel is not playing
    AUDIO_ERROR_MEMORY = 8,    // the decoded sound would be too large
};

enum class ChannelState : int {
    Stopped = 0,
    Playing = 1,
    Stalled = 2,
    Paused = 3,
};

// Attribute values that leave a channel's rate, volume or pan as it is.
constexpr int AUDIO_KEEP_RATE = -1;
constexpr int AUDIO_KEEP_VOLUME = -1;
constexpr int AUDIO_KEEP_PAN = -101;
// As a rate attribute: the rate the channel was made with.
constexpr int AUDIO_ORIGINAL_RATE = 0;

constexpr int AUDIO_MIN_RATE = 100;
constexpr int AUDIO_MAX_RATE = 100000;

// The level of a channel that cannot be measured.
constexpr uint32_t AUDIO_LEVEL_ERROR = 0xFFFFFFFFu;

// Called once when a volume slide of a music channel ends, on the audio
// thread and under the audio lock (see CAudioLock).
using SlideEndProc = void (*)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);

} // namespace platform
