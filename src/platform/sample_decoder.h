// Decoding of sample files (RIFF WAVE in PCM, float, A-law or mu-law, and Ogg Vorbis)
// into the mixer's format: 16-bit stereo at the output rate. A sample can be
// given a playback rate of its own: its frames are then taken as lasting
// 1/rate seconds each, which makes it play faster or slower and higher or lower.
#pragma once

#include "platform/audio_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DecodedSample {
    std::vector<uint8_t> pcm;  // 16-bit stereo frames at the output rate
    int rate = 0;              // the playback rate the frames were made for
    SoundFileFormat file;      // what the file's header gives, also when it was refused
};

// Decoded sounds above this size are refused.
constexpr size_t AUDIO_MAX_SAMPLE_BYTES = 256u * 1024u * 1024u;

// rate: AUDIO_MIN_RATE..AUDIO_MAX_RATE to play at that rate, anything else to
// play at the file's own rate. Returns AUDIO_OK or the reason of the failure:
// AUDIO_ERROR_RANGE for a file whose own rate or channel count may not reach
// the resampler (see SoundFileFormatPlayable), whatever rate it is to play at.
AudioError DecodeSampleFile(const std::string& path, int rate, int output_rate, DecodedSample& sample);
// The same for the bytes of a file.
AudioError DecodeSampleBytes(const std::vector<uint8_t>& bytes, int rate, int output_rate, DecodedSample& sample);

} // namespace platform
