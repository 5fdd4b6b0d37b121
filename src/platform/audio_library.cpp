// The audio library's calls: each takes the audio lock and hands the work to
// the device, the sample bank or the music player; see audio_library.h.
#include "platform/audio_library.h"

#include "platform/audio_file.h"
#include "platform/module_source.h"
#include "platform/vorbis_source.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace platform {
namespace {

// Thread-local, so a failure on one thread never overwrites the code that another thread reads
// back through ErrorCode.
thread_local int g_last_error = AUDIO_OK;
// Meaningful only after AUDIO_ERROR_RANGE on the same thread. Refuse sets it just before that
// error.
thread_local SoundFileFormat g_refused_format;

} // namespace

CAudioLibrary& AudioLibrary()
{
    // Never destroyed: whatever ends the process, no mixing pass finds it gone.
    static CAudioLibrary* const library = std::make_unique<CAudioLibrary>().release();
    return *library;
}

// Always false, so callers can return Fail directly.
bool CAudioLibrary::Fail(AudioError error) const
{
    g_last_error = error;
    return false;
}

bool CAudioLibrary::Check(AudioError error) const
{
    // Records AUDIO_OK as well, so a success clears the previous failure that ErrorCode reports.
    g_last_error = error;
    return error == AUDIO_OK;
}

int CAudioLibrary::ErrorCode() const
{
    return g_last_error;
}

SoundFileFormat CAudioLibrary::RefusedFormat() const
{
    return g_refused_format;
}

bool CAudioLibrary::Refuse(const SoundFileFormat& format) const
{
    g_refused_format = format;
    return Fail(AUDIO_ERROR_RANGE);
}

bool CAudioLibrary::Init(const AudioConfig& config)
{
    // A repeated Init reports success without looking at its config.
    if (_device.IsOpen())
        return Check(AUDIO_OK);
    if (!_device.Open(config))
        return Fail(AUDIO_ERROR_INIT);
    // The lock is taken after Open, because Lock locks nothing while the device is closed.
    // Attaching the bank, setting the rate and installing the hook then happen before any pass
    // sees them.
    CAudioLock lock;
    _samples.Attach();
    // The player renders at the rate the device granted, which may differ from config.rate.
    _music.SetOutputRate(_device.Rate());
    Mix_HookMusic(&CAudioLibrary::OnMusicHook, this);
    return Check(AUDIO_OK);
}

void CAudioLibrary::Close()
{
    if (!_device.IsOpen())
        return;
    {
        CAudioLock lock;
        // The hook is removed under the lock, so no pass is still inside OnMusicHook once it is
        // gone.
        Mix_HookMusic(nullptr, nullptr);
    }
    // Outside the lock: closing waits for the mixing thread, whose pass takes it.
    _device.Close();
}

void SDLCALL CAudioLibrary::OnMusicHook(void* self, Uint8* stream, int length)
{
    auto& library = *static_cast<CAudioLibrary*>(self);
    // `length` is in bytes, four per 16-bit stereo frame. For example, 4096 bytes become 1024
    // frames.
    library._music.Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

bool CAudioLibrary::Start()
{
    CAudioLock lock;
    if (!_device.IsOpen())
        return Fail(AUDIO_ERROR_INIT);
    // _paused is passed to the sample bank's Play and State, so later playbacks and state queries
    // follow the paused output.
    _paused = false;
    // -1 addresses every SDL2_mixer channel.
    Mix_Resume(-1);
    _music.SetPaused(false);
    return Check(AUDIO_OK);
}

bool CAudioLibrary::Pause()
{
    CAudioLock lock;
    if (!_device.IsOpen())
        return Fail(AUDIO_ERROR_INIT);
    _paused = true;
    Mix_Pause(-1);
    _music.SetPaused(true);
    return Check(AUDIO_OK);
}

bool CAudioLibrary::SetGlobalVolume(GlobalVolume which, int volume)
{
    CAudioLock lock;
    if (volume < 0 || volume > 100)
        return Fail(AUDIO_ERROR_ILLPARAM);
    switch (which) {
    case GlobalVolume::Music:
        _music_volume = volume;
        break;
    case GlobalVolume::Stream:
        _stream_volume = volume;
        break;
    case GlobalVolume::Sample:
        _samples.SetGlobalVolume(volume);
        break;
    }
    // Both music volumes are pushed to the player on every success, even when only the sample
    // volume changed.
    _music.SetGlobalVolumes(_music_volume, _stream_volume);
    return Check(AUDIO_OK);
}

AudioHandle CAudioLibrary::SampleLoad(const std::string& path, int max_playbacks, int rate)
{
    AudioHandle sample = 0;
    if (!_device.IsOpen()) {
        Fail(AUDIO_ERROR_INIT);
        return sample;
    }
    // Decoded outside the lock, so the mixer never waits for it.
    DecodedSample sound;
    // The sample is decoded to the device's granted rate.
    const AudioError error = DecodeSampleFile(path, rate, _device.Rate(), sound);
    // A range refusal records the header's format as well as the error.
    if (error == AUDIO_ERROR_RANGE) {
        Refuse(sound.file);
        return sample;
    }
    if (!Check(error))
        return sample;
    CAudioLock lock;
    // `sample` holds whatever Add stored. It starts at 0.
    Check(_samples.Add(std::move(sound), max_playbacks, sample));
    return sample;
}

bool CAudioLibrary::SampleFree(AudioHandle sample)
{
    CAudioLock lock;
    return Check(_samples.Free(sample));
}

AudioHandle CAudioLibrary::SampleGetChannel(AudioHandle sample)
{
    CAudioLock lock;
    AudioHandle channel = 0;
    Check(_samples.GetChannel(sample, channel));
    return channel;
}

bool CAudioLibrary::ChannelPlay(AudioHandle channel, bool restart)
{
    CAudioLock lock;
    // Only handles whose kind bits say Music go to the player. Everything else goes to the sample
    // bank, including 0 and stale handles, and the bank judges them.
    if (KindOf(channel) == HandleKind::Music)
        return Check(_music.Play(channel, restart));
    return Check(_samples.Play(channel, restart, _paused));
}

bool CAudioLibrary::ChannelStop(AudioHandle channel)
{
    CAudioLock lock;
    if (KindOf(channel) == HandleKind::Music)
        return Check(_music.Stop(channel));
    return Check(_samples.Stop(channel));
}

bool CAudioLibrary::ChannelSetAttributes(AudioHandle channel, int rate, int volume, int pan)
{
    CAudioLock lock;
    if (KindOf(channel) == HandleKind::Music)
        return Check(_music.SetAttributes(channel, rate, volume, pan));
    return Check(_samples.SetAttributes(channel, rate, volume, pan));
}

bool CAudioLibrary::ChannelGetAttributes(AudioHandle channel, int* rate, int* volume, int* pan)
{
    CAudioLock lock;
    if (KindOf(channel) == HandleKind::Music)
        return Check(_music.GetAttributes(channel, rate, volume, pan));
    return Check(_samples.GetAttributes(channel, rate, volume, pan));
}

ChannelState CAudioLibrary::ChannelIsActive(AudioHandle channel)
{
    CAudioLock lock;
    ChannelState state = ChannelState::Stopped;
    // If the query fails, the state returned is Stopped.
    if (KindOf(channel) == HandleKind::Music)
        Check(_music.State(channel, state));
    else
        Check(_samples.State(channel, _paused, state));
    return state;
}

bool CAudioLibrary::ChannelSetLoop(AudioHandle music, bool loop)
{
    CAudioLock lock;
    return Check(_music.SetLoop(music, loop));
}

bool CAudioLibrary::ChannelSetOrder(AudioHandle music, int order)
{
    CAudioLock lock;
    return Check(_music.SetOrder(music, order));
}

bool CAudioLibrary::ChannelIsSliding(AudioHandle music)
{
    CAudioLock lock;
    bool sliding = false;
    Check(_music.IsSliding(music, sliding));
    return sliding;
}

bool CAudioLibrary::ChannelSlideAttributes(AudioHandle music, int rate, int volume, int pan, uint32_t milliseconds)
{
    CAudioLock lock;
    // Ownership is checked first, so a bad handle reports AUDIO_ERROR_HANDLE even when the rate or
    // pan would also be refused.
    if (!_music.Owns(music))
        return Fail(AUDIO_ERROR_HANDLE);
    // Any rate or pan other than the keep markers fails. Only the volume and duration reach the
    // player.
    if (rate != AUDIO_KEEP_RATE || pan != AUDIO_KEEP_PAN)
        return Fail(AUDIO_ERROR_NOTAVAIL);
    return Check(_music.SlideVolume(music, volume, milliseconds));
}

AudioHandle CAudioLibrary::ChannelSetSlideEndSync(AudioHandle music, SlideEndProc proc, void* user)
{
    CAudioLock lock;
    AudioHandle sync = 0;
    Check(_music.SetSlideEndSync(music, proc, user, sync));
    return sync;
}

bool CAudioLibrary::ChannelCancelSlide(AudioHandle music)
{
    CAudioLock lock;
    return Check(_music.CancelSlide(music));
}

uint32_t CAudioLibrary::ChannelGetLevel(AudioHandle music)
{
    CAudioLock lock;
    // Stays AUDIO_LEVEL_ERROR whenever GetLevel fails.
    uint32_t level = AUDIO_LEVEL_ERROR;
    Check(_music.GetLevel(music, level));
    return level;
}

AudioHandle CAudioLibrary::MusicLoad(const std::string& path)
{
    AudioHandle music = 0;
    if (!_device.IsOpen()) {
        Fail(AUDIO_ERROR_INIT);
        return music;
    }
    std::vector<uint8_t> bytes;
    // Every read failure, including an empty or oversized file, is reported as
    // AUDIO_ERROR_FILEOPEN.
    if (!ReadAudioFile(path, bytes)) {
        Fail(AUDIO_ERROR_FILEOPEN);
        return music;
    }
    // The module is parsed outside the lock: it may take a moment and touches
    // nothing the mixer uses.
    auto source = CModuleSource::Open(bytes, _device.Rate());
    if (!source) {
        Fail(AUDIO_ERROR_FORMAT);
        return music;
    }
    CAudioLock lock;
    // The flag is true here and in MusicFree, and false in StreamCreateFile and StreamFree.
    Check(_music.Add(std::move(source), true, music));
    return music;
}

bool CAudioLibrary::MusicFree(AudioHandle music)
{
    CAudioLock lock;
    return Check(_music.Free(music, true));
}

bool CAudioLibrary::MusicSetChannelVolume(AudioHandle music, int channel, int volume)
{
    CAudioLock lock;
    return Check(_music.SetChannelVolume(music, channel, volume));
}

int CAudioLibrary::MusicGetChannelVolume(AudioHandle music, int channel)
{
    CAudioLock lock;
    int volume = -1;
    Check(_music.GetChannelVolume(music, channel, volume));
    return volume;
}

AudioHandle CAudioLibrary::StreamCreateFile(const std::string& path, bool loop)
{
    AudioHandle stream = 0;
    if (!_device.IsOpen()) {
        Fail(AUDIO_ERROR_INIT);
        return stream;
    }
    std::vector<uint8_t> bytes;
    if (!ReadAudioFile(path, bytes)) {
        Fail(AUDIO_ERROR_FILEOPEN);
        return stream;
    }
    std::optional<SoundFileFormat> refused;
    auto source = CVorbisSource::Open(std::move(bytes), _device.Rate(), &refused);
    if (!source) {
        // A header with an unplayable rate or channel count gives AUDIO_ERROR_RANGE with its
        // format. Any other failure gives AUDIO_ERROR_FORMAT.
        if (refused)
            Refuse(*refused);
        else
            Fail(AUDIO_ERROR_FORMAT);
        return stream;
    }
    CAudioLock lock;
    // Looping is set only after a successful Add. Its result does not pass through Check, so
    // ErrorCode keeps Add's AUDIO_OK.
    if (Check(_music.Add(std::move(source), false, stream)))
        _music.SetLoop(stream, loop);
    return stream;
}

bool CAudioLibrary::StreamFree(AudioHandle stream)
{
    CAudioLock lock;
    return Check(_music.Free(stream, false));
}

} // namespace platform
