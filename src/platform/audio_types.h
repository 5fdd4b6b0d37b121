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
    AUDIO_ERROR_RANGE = 9,     // the file gives a rate or channel count that cannot be played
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
// SDL's converter mixes at most eight channels.
constexpr int AUDIO_MAX_CHANNELS = 8;

// What a sound or music file's header says of its frames.
struct SoundFileFormat {
    int64_t rate = 0;  // frames a second
    int channels = 0;
};

// Whether a file's rate and channel count may reach the audio libraries. It
// is asked before any of them sees a file's own values: SDL's resampler
// miscomputes its buffers for rates far outside audio ones (a rate of two
// billion has it ask for a negative size), so a file gets the range a sample
// may be given to play at.
constexpr bool SoundFileFormatPlayable(const SoundFileFormat& format)
{
    return format.rate >= AUDIO_MIN_RATE && format.rate <= AUDIO_MAX_RATE && format.channels >= 1 &&
           format.channels <= AUDIO_MAX_CHANNELS;
}

// The level of a channel that cannot be measured.
constexpr uint32_t AUDIO_LEVEL_ERROR = 0xFFFFFFFFu;

// Called once when a volume slide of a music channel ends, on the audio
// thread and under the audio lock (see CAudioLock).
using SlideEndProc = void (*)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);

} // namespace platform
