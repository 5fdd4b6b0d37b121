// Samples and their playback channels over SDL2_mixer: decoded sounds held as
// mixer chunks, each playback on a mixer channel of its own, at most a given
// number of playbacks of one sample at once (a further playback takes over the
// one that has played longest), volume and pan per playback and one global
// volume for all samples. Callers hold the audio lock.
#pragma once

#include "platform/audio_handle.h"
#include "platform/sample_decoder.h"

#include <SDL_mixer.h>

#include <memory>
#include <vector>

namespace platform {

class CSampleBank {
public:
    CSampleBank() = default;
    CSampleBank(const CSampleBank&) = delete;
    CSampleBank& operator=(const CSampleBank&) = delete;

    // Call once the device is open.
    void Attach();

    // Takes a decoded sound (see DecodeSampleFile) as a new sample.
    AudioError Add(DecodedSample sound, int max_playbacks, AudioHandle& sample);
    AudioError Free(AudioHandle sample);
    // A channel for one playback of the sample, not yet playing.
    AudioError GetChannel(AudioHandle sample, AudioHandle& channel);

    // output_paused: the whole output is paused, so a started playback waits.
    AudioError Play(AudioHandle channel, bool restart, bool output_paused);
    AudioError Stop(AudioHandle channel);
    AudioError SetAttributes(AudioHandle channel, int rate, int volume, int pan);
    AudioError GetAttributes(AudioHandle channel, int* rate, int* volume, int* pan);
    AudioError State(AudioHandle channel, bool output_paused, ChannelState& state);

    // 0..100; applies to every playback, current and later.
    void SetGlobalVolume(int volume);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct Sample {
        uint32_t generation = 0;
        bool loaded = false;
        int max_playbacks = 1;
        DecodedSample sound;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };
    struct Channel {
        uint32_t generation = 0;
        bool reserved = false;  // handed out for a sample
        bool pending = false;   // handed out and neither played nor stopped yet
        size_t sample = 0;
        uint64_t serial = 0;    // order of the last start, to find the oldest
        int volume = 100;
        int pan = 0;
    };

    Sample* FindSample(AudioHandle handle);
    Channel* FindChannel(AudioHandle handle, int& index);
    bool IsBusy(const Channel& channel, int index) const;
    // Takes the channel back from its sample; its handles go stale.
    static void Release(Channel& channel);
    AudioError PickChannel(size_t sample, int& index);
    void ApplyVolume(int index);
    void ApplyPan(int index);

    int _global_volume = 100;
    uint64_t _serial = 0;
    std::vector<std::unique_ptr<Sample>> _samples;
    std::vector<Channel> _channels;
};

} // namespace platform
