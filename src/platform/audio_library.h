// The program's audio library: one process-wide object with handle-based
// calls for the output, samples and their playback channels, and music pieces
// (tracker modules and Ogg Vorbis streams). Samples are mixed by SDL2_mixer,
// music by our own player on SDL2_mixer's music hook. Sound and music files
// are read from the working folder by their paths.
//
// Every call returns its success and leaves the reason of a failure for
// ErrorCode on the same thread. Calls may be made from any thread; each holds
// the audio lock while it runs.
#pragma once

#include "platform/audio_device.h"
#include "platform/audio_types.h"
#include "platform/music_player.h"
#include "platform/sample_bank.h"

#include <string>
#include <vector>

namespace platform {

enum class GlobalVolume {
    Music,   // tracker modules
    Stream,  // streamed music
    Sample,
};

class CAudioLibrary {
public:
    CAudioLibrary() = default;
    CAudioLibrary(const CAudioLibrary&) = delete;
    CAudioLibrary& operator=(const CAudioLibrary&) = delete;

    // Opens the output: the system's device, or the silent driver when there
    // is none. Only the first call opens, until Close.
    bool Init(const AudioConfig& config = AudioConfig{});
    // Ends the output and its mixing thread, so that nothing of the library
    // runs on while the process ends; loaded sounds stay, silent. A later
    // Init opens the output again.
    void Close();
    bool IsSilent() const { return _device.IsSilent(); }
    // Resumes and pauses the whole output: while paused nothing plays and no
    // slide moves; playing channels report themselves paused.
    bool Start();
    bool Pause();
    // 0..100; applies at once to everything of that kind.
    bool SetGlobalVolume(GlobalVolume which, int volume);
    int ErrorCode() const;
    // After AUDIO_ERROR_RANGE on the same thread: what the refused file's
    // header gave.
    SoundFileFormat RefusedFormat() const;

    // Samples. max_playbacks: how many playbacks of the sample may sound at
    // once; one more takes over the playback that has played longest.
    // rate: AUDIO_MIN_RATE..AUDIO_MAX_RATE plays the sample at that rate,
    // anything else at the file's own rate.
    AudioHandle SampleLoad(const std::string& path, int max_playbacks, int rate);
    bool SampleFree(AudioHandle sample);
    // A new playback channel of the sample, not playing yet.
    AudioHandle SampleGetChannel(AudioHandle sample);

    // Channels: sample playbacks and music pieces alike.
    // restart: from the beginning; otherwise a stopped or paused channel goes on.
    bool ChannelPlay(AudioHandle channel, bool restart);
    bool ChannelStop(AudioHandle channel);
    // rate AUDIO_KEEP_RATE or AUDIO_ORIGINAL_RATE, volume AUDIO_KEEP_VOLUME
    // and pan AUDIO_KEEP_PAN leave the value as it is. A channel's rate is
    // fixed when it is made.
    bool ChannelSetAttributes(AudioHandle channel, int rate, int volume, int pan);
    bool ChannelGetAttributes(AudioHandle channel, int* rate, int* volume, int* pan);
    // Stopped for a handle that names nothing.
    ChannelState ChannelIsActive(AudioHandle channel);

    // Music pieces only.
    bool ChannelSetLoop(AudioHandle music, bool loop);
    // Row 0 of an order of a module's pattern sequence.
    bool ChannelSetOrder(AudioHandle music, int order);
    bool ChannelIsSliding(AudioHandle music);
    // Slides towards the given attributes over `milliseconds` of output;
    // only the volume slides (rate must be kept and pan too).
    bool ChannelSlideAttributes(AudioHandle music, int rate, int volume, int pan, uint32_t milliseconds);
    // Calls `proc` once, on the mixing thread under the audio lock, when the
    // next slide of the piece ends; returns the sync's handle.
    AudioHandle ChannelSetSlideEndSync(AudioHandle music, SlideEndProc proc, void* user);
    // Ends the piece's slide where it is; its end calls are dropped uncalled.
    bool ChannelCancelSlide(AudioHandle music);
    // Left level in the low 16 bits, right in the high 16 bits (0..32768), of
    // the piece's own sound over the last 20 ms or so, before its volume;
    // AUDIO_LEVEL_ERROR when the piece is not playing.
    uint32_t ChannelGetLevel(AudioHandle music);

    // Tracker modules: 0 when the file is no module.
    AudioHandle MusicLoad(const std::string& path);
    bool MusicFree(AudioHandle music);
    bool MusicSetChannelVolume(AudioHandle music, int channel, int volume);
    // -1 on failure.
    int MusicGetChannelVolume(AudioHandle music, int channel);
    // Ogg Vorbis streams: 0 when the file is no stream.
    AudioHandle StreamCreateFile(const std::string& path, bool loop);
    bool StreamFree(AudioHandle stream);

    // Manual mixing (tests): see CAudioDevice::RenderMix.
    std::vector<int16_t> RenderMix(int frames) { return _device.RenderMix(frames); }

    CAudioDevice& Device() { return _device; }

private:
    static void SDLCALL OnMusicHook(void* self, Uint8* stream, int length);
    bool Fail(AudioError error) const;
    bool Check(AudioError error) const;
    // Fails with AUDIO_ERROR_RANGE for a file whose header gave a format that
    // may not be played.
    bool Refuse(const SoundFileFormat& format) const;

    CAudioDevice _device;
    CSampleBank _samples;
    CMusicPlayer _music;
    bool _paused = false;
    int _music_volume = 100;
    int _stream_volume = 100;
};

// The process's audio library. It lives until the process ends, so that a
// mixing pass never outlives it; the program closes its output in its
// ordered end.
CAudioLibrary& AudioLibrary();

// Holds the audio lock for its lifetime, so a group of calls made under it
// never interleaves with a mixing pass or a slide-end callback.
class CAudioLock {
public:
    CAudioLock() : _locked(AudioLibrary().Device().Lock()) { ++Depth(); }
    ~CAudioLock()
    {
        --Depth();
        CAudioDevice::Unlock(_locked);
    }
    CAudioLock(const CAudioLock&) = delete;
    CAudioLock& operator=(const CAudioLock&) = delete;

    // Whether the calling thread holds the lock through a CAudioLock, for
    // checks that nothing slow (a file write) runs while the mixer waits.
    static bool HeldByThisThread() { return Depth() > 0; }

private:
    static int& Depth()
    {
        thread_local int depth = 0;
        return depth;
    }

    SDL_AudioDeviceID _locked;
};

} // namespace platform
