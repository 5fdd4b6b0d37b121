// Samples and playback channels over SDL2_mixer; see sample_bank.h.
#include "platform/sample_bank.h"

#include <algorithm>

namespace platform {
namespace {

// Mixer channels asked for at first; Attach keeps as many as the mixer grants, and PickChannel
// doubles from that count when every channel is busy.
constexpr int FIRST_CHANNEL_COUNT = 16;

// Accepts either of the two rate sentinels, or a rate within AUDIO_MIN_RATE..AUDIO_MAX_RATE
// inclusive.
bool ValidRate(int rate)
{
    return rate == AUDIO_KEEP_RATE || rate == AUDIO_ORIGINAL_RATE || (rate >= AUDIO_MIN_RATE && rate <= AUDIO_MAX_RATE);
}

bool ValidVolume(int volume) { return volume == AUDIO_KEEP_VOLUME || (volume >= 0 && volume <= 100); }

// ApplyPan lowers the left side for a positive pan, so -100 is fully left and 100 fully right.
bool ValidPan(int pan) { return pan == AUDIO_KEEP_PAN || (pan >= -100 && pan <= 100); }

} // namespace

void CSampleBank::Attach()
{
    // Sized by what the mixer grants, so _channels[i] always stands for mixer channel i.
    _channels.resize(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNEL_COUNT)));
}

// A handle resolves only while its slot holds a loaded sample of the same generation; after Free,
// or after Add reuses the slot, older handles give null.
CSampleBank::Sample* CSampleBank::FindSample(AudioHandle handle)
{
    const size_t slot = SlotOf(handle);
    if (KindOf(handle) != HandleKind::Sample || slot >= _samples.size())
        return nullptr;
    Sample& sample = *_samples[slot];
    return sample.loaded && sample.generation == GenerationOf(handle) ? &sample : nullptr;
}

// Sets index only on success; a released or re-handed-out channel has a new generation, so earlier
// handles fail.
CSampleBank::Channel* CSampleBank::FindChannel(AudioHandle handle, int& index)
{
    const size_t slot = SlotOf(handle);
    if (KindOf(handle) != HandleKind::Channel || slot >= _channels.size())
        return nullptr;
    Channel& channel = _channels[slot];
    if (!channel.reserved || channel.generation != GenerationOf(handle))
        return nullptr;
    index = static_cast<int>(slot);
    return &channel;
}

// Does not halt the mixer channel: Free halts it first, and Play's failure path never started it.
void CSampleBank::Release(Channel& channel)
{
    channel.reserved = false;
    channel.pending = false;
    channel.generation = NextGeneration(channel.generation);
}

// A pending channel counts as busy, so another GetChannel cannot hand out a channel whose playback
// has not started yet.
bool CSampleBank::IsBusy(const Channel& channel, int index) const
{
    return channel.reserved && (channel.pending || Mix_Playing(index) != 0);
}

AudioError CSampleBank::Add(DecodedSample sound, int max_playbacks, AudioHandle& handle)
{
    handle = 0;
    // Samples sit behind unique_ptr, so growing the vector never moves a Sample whose chunk points
    // into its pcm.
    auto free_slot = std::find_if(_samples.begin(), _samples.end(), [](const auto& s) { return !s->loaded; });
    if (free_slot == _samples.end()) {
        if (_samples.size() >= AUDIO_MAX_SLOTS)
            return AUDIO_ERROR_MEMORY;
        _samples.push_back(std::make_unique<Sample>());
        free_slot = _samples.end() - 1;
    }
    Sample& sample = **free_slot;
    sample.sound = std::move(sound);
    // Mix_QuickLoad_RAW does not copy: the chunk plays straight out of sample.sound.pcm, which
    // must outlive it.
    sample.chunk.reset(Mix_QuickLoad_RAW(sample.sound.pcm.data(), static_cast<Uint32>(sample.sound.pcm.size())));
    if (!sample.chunk)
        return AUDIO_ERROR_MEMORY;
    // A max_playbacks of 0 or below becomes 1.
    sample.max_playbacks = std::max(1, max_playbacks);
    sample.generation = NextGeneration(sample.generation);
    sample.loaded = true;
    handle = MakeHandle(HandleKind::Sample, sample.generation, static_cast<size_t>(free_slot - _samples.begin()));
    return AUDIO_OK;
}

AudioError CSampleBank::Free(AudioHandle handle)
{
    Sample* sample = FindSample(handle);
    if (!sample)
        return AUDIO_ERROR_HANDLE;
    // Every playback of this sample is halted and released, so its channel handles go stale.
    for (size_t i = 0; i < _channels.size(); ++i) {
        Channel& channel = _channels[i];
        if (channel.reserved && channel.sample == SlotOf(handle)) {
            Mix_HaltChannel(static_cast<int>(i));
            Release(channel);
        }
    }
    // The chunk goes before the pcm buffer it points into.
    sample->chunk.reset();
    sample->sound = DecodedSample{};
    sample->loaded = false;
    return AUDIO_OK;
}

// Counts this sample's busy channels and finds the one with the lowest serial. For example, with
// max_playbacks 2 and channels 3 (serial 7) and 5 (serial 4) busy, channel 5 is halted and taken
// over.
AudioError CSampleBank::PickChannel(size_t sample_slot, int& index)
{
    int playbacks = 0;
    int oldest = -1;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const Channel& channel = _channels[i];
        if (!IsBusy(channel, static_cast<int>(i)) || channel.sample != sample_slot)
            continue;
        ++playbacks;
        if (oldest < 0 || channel.serial < _channels[static_cast<size_t>(oldest)].serial)
            oldest = static_cast<int>(i);
    }
    // max_playbacks is at least 1, so reaching it means at least one channel was counted and
    // oldest is set.
    if (playbacks >= _samples[sample_slot]->max_playbacks) {
        index = oldest;
        Mix_HaltChannel(index);
        return AUDIO_OK;
    }
    for (size_t i = 0; i < _channels.size(); ++i) {
        if (!IsBusy(_channels[i], static_cast<int>(i))) {
            index = static_cast<int>(i);
            return AUDIO_OK;
        }
    }
    // With no channel free, the count doubles up to AUDIO_MAX_SLOTS: 16 becomes 32, and the new
    // channel is index 16.
    if (_channels.size() >= AUDIO_MAX_SLOTS)
        return AUDIO_ERROR_NOTAVAIL;
    const size_t wanted = std::min<size_t>(_channels.size() * 2, AUDIO_MAX_SLOTS);
    index = static_cast<int>(_channels.size());
    _channels.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(wanted))));
    // If the mixer grants fewer channels than asked, index may lie past the end.
    return static_cast<size_t>(index) < _channels.size() ? AUDIO_OK : AUDIO_ERROR_MEMORY;
}

AudioError CSampleBank::GetChannel(AudioHandle sample_handle, AudioHandle& handle)
{
    handle = 0;
    if (!FindSample(sample_handle))
        return AUDIO_ERROR_HANDLE;
    int index = -1;
    if (const AudioError error = PickChannel(SlotOf(sample_handle), index); error != AUDIO_OK)
        return error;
    Channel& channel = _channels[static_cast<size_t>(index)];
    // A new generation voids handles to the playback this channel held before, including one taken
    // over by PickChannel.
    channel.generation = NextGeneration(channel.generation);
    channel.reserved = true;
    channel.pending = true;
    channel.sample = SlotOf(sample_handle);
    channel.serial = ++_serial;
    // Volume and pan are reset here but reach the mixer only in Play.
    channel.volume = 100;
    channel.pan = 0;
    handle = MakeHandle(HandleKind::Channel, channel.generation, static_cast<size_t>(index));
    return AUDIO_OK;
}

AudioError CSampleBank::Play(AudioHandle handle, bool restart, bool output_paused)
{
    int index = -1;
    Channel* channel = FindChannel(handle, index);
    if (!channel)
        return AUDIO_ERROR_HANDLE;
    // A channel already playing is only resumed unless restart is asked for; a pending one is
    // always started.
    if (!channel->pending && Mix_Playing(index) && !restart) {
        if (!output_paused)
            Mix_Resume(index);
        return AUDIO_OK;
    }
    if (Mix_PlayChannel(index, _samples[channel->sample]->chunk.get(), 0) < 0) {
        // A playback that never started gives its channel back, so it counts
        // neither against the sample's playbacks nor as a busy mixer channel.
        Release(*channel);
        return AUDIO_ERROR_NOPLAY;
    }
    channel->pending = false;
    // A restart stamps a new serial, so the playback counts as the newest when PickChannel looks
    // for the oldest.
    channel->serial = ++_serial;
    ApplyVolume(index);
    ApplyPan(index);
    // Paused right after starting, so the playback waits while the whole output is paused.
    if (output_paused)
        Mix_Pause(index);
    return AUDIO_OK;
}

AudioError CSampleBank::Stop(AudioHandle handle)
{
    int index = -1;
    Channel* channel = FindChannel(handle, index);
    if (!channel)
        return AUDIO_ERROR_HANDLE;
    // The channel stays reserved and its handle valid: Play can start it again.
    channel->pending = false;
    Mix_HaltChannel(index);
    return AUDIO_OK;
}

AudioError CSampleBank::SetAttributes(AudioHandle handle, int rate, int volume, int pan)
{
    int index = -1;
    Channel* channel = FindChannel(handle, index);
    if (!channel)
        return AUDIO_ERROR_HANDLE;
    if (!ValidRate(rate) || !ValidVolume(volume) || !ValidPan(pan))
        return AUDIO_ERROR_ILLPARAM;
    // Mixer channels have no rate of their own: a sample's rate is fixed when
    // it is decoded, so only that rate can be asked for again.
    if (rate >= AUDIO_MIN_RATE && rate != _samples[channel->sample]->sound.rate)
        return AUDIO_ERROR_NOTAVAIL;
    // A KEEP value leaves that attribute as it was.
    if (volume != AUDIO_KEEP_VOLUME) {
        channel->volume = volume;
        ApplyVolume(index);
    }
    if (pan != AUDIO_KEEP_PAN) {
        channel->pan = pan;
        ApplyPan(index);
    }
    return AUDIO_OK;
}

AudioError CSampleBank::GetAttributes(AudioHandle handle, int* rate, int* volume, int* pan)
{
    int index = -1;
    const Channel* channel = FindChannel(handle, index);
    if (!channel)
        return AUDIO_ERROR_HANDLE;
    // Null pointers are skipped; the rate reported is the sample's decoded rate.
    if (rate)
        *rate = _samples[channel->sample]->sound.rate;
    if (volume)
        *volume = channel->volume;
    if (pan)
        *pan = channel->pan;
    return AUDIO_OK;
}

AudioError CSampleBank::State(AudioHandle handle, bool output_paused, ChannelState& state)
{
    state = ChannelState::Stopped;
    int index = -1;
    const Channel* channel = FindChannel(handle, index);
    if (!channel)
        return AUDIO_ERROR_HANDLE;
    // A pending channel reports Stopped; a paused output reports Paused even when the channel
    // itself is not paused.
    if (!channel->pending && Mix_Playing(index))
        state = output_paused || Mix_Paused(index) ? ChannelState::Paused : ChannelState::Playing;
    return AUDIO_OK;
}

void CSampleBank::SetGlobalVolume(int volume)
{
    // Out-of-range input is clamped (150 becomes 100); only reserved channels are updated now, and
    // others take it when Play calls ApplyVolume.
    _global_volume = std::clamp(volume, 0, 100);
    for (size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].reserved)
            ApplyVolume(static_cast<int>(i));
    }
}

void CSampleBank::ApplyVolume(int index)
{
    const int volume = _channels[static_cast<size_t>(index)].volume;
    // Scales both percentages onto the mixer range, rounding to nearest: volume 50 with global 100
    // gives (50*100*128+5000)/10000 = 64.
    Mix_Volume(index, (volume * _global_volume * MIX_MAX_VOLUME + 5000) / 10000);
}

void CSampleBank::ApplyPan(int index)
{
    const int pan = _channels[static_cast<size_t>(index)].pan;
    // Only the side away from the pan is lowered: pan 40 gives left 255*60/100 = 153 and right
    // 255.
    const auto left = static_cast<Uint8>(pan > 0 ? 255 * (100 - pan) / 100 : 255);
    const auto right = static_cast<Uint8>(pan < 0 ? 255 * (100 + pan) / 100 : 255);
    Mix_SetPanning(index, left, right);
}

} // namespace platform
