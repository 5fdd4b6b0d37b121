// The sound keeper's start-up, sample table, samples, channels, volumes and
// pause; its music is in sound_keeper_music.cpp. See sound_keeper.h.
#include "engine/sound_keeper.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/audio_library.h"
#include "platform/escaped_text.h"

namespace {

// A sample sounds at most this many times at once; a further playback takes
// over the one that has played longest.
constexpr int MAX_SAMPLE_PLAYBACKS = 4;
// Samples of the sample list: each is decoded and kept for the whole run
// (shipped: 24).
constexpr int kMaxSamples = 1024;

platform::CAudioLibrary& Audio()
{
    return platform::AudioLibrary();
}

} // namespace

std::unique_ptr<ISoundKeeper> CreateSoundKeeper()
{
    return std::make_unique<CSoundKeeper>();
}

CSoundKeeper::CSoundKeeper()
{
    // The system's output device, or else the silent driver: the keeper
    // behaves the same either way, only nothing is heard.
    const bool opened = Audio().Init();
    if (!opened || Audio().IsSilent())
        GetLog().Print(LOG_WARNING, "Warning: no audio output device, sound is silent!");
    Audio().Start();
    LoadSampleTable();
    ClearPendingRestarts();
}

CSoundKeeper::~CSoundKeeper()
{
    FreeAll();
}

void CSoundKeeper::LoadSampleTable()
{
    CXMLFile file("Settings/Samples.xml");
    CXMLNodeList nodes = file.SelectNodes("//Samples/Sample", kMaxSamples);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        CXMLNode node = nodes.GetNode(i);
        BassSampleDesc desc;
        node.ReadContentName("file_name", desc.file_name);
        // The library's volume scale, -1 keeping the channel's own.
        desc.volume = node.GetAttributeInt("volume", 100, -1, 100);
        desc.freq = node.GetAttributeInt("freq", -1);
        if (desc.freq != -1 && (desc.freq < platform::AUDIO_MIN_RATE || desc.freq > platform::AUDIO_MAX_RATE)) {
            LogAssertCheck(false, "Sample frequency must be between 100 and 100000!", __FILE__, __LINE__);
            // Played at the file's own rate, so that the entry's volume and
            // pan still reach the playback.
            desc.freq = -1;
        }
        // The first entry of an alias counts.
        _sample_table.emplace(node.GetAttribute("alias", ""), desc);
    }
}

bool CSoundKeeper::LoadSample(const std::string& Name)
{
    if (Name.empty() || _loaded_samples.count(Name) || _refused_samples.count(Name))
        return false;
    const auto entry = _sample_table.find(Name);
    if (entry == _sample_table.end()) {
        GetLog().Print(LOG_ERROR, "Error: sample %s not found!", platform::QuotedName(Name).c_str());
        _refused_samples.insert(Name);
        return false;
    }
    const BassSampleDesc& desc = entry->second;
    const uint32_t sample = Audio().SampleLoad(desc.file_name, MAX_SAMPLE_PLAYBACKS, desc.freq);
    if (sample == 0) {
        LogRefusedFormat("sound", desc.file_name);
        GetLog().Print(LOG_ERROR, "Error: can't load sample! Alias: %s, filename: %s. Error code: %X",
                       platform::QuotedName(Name).c_str(), platform::QuotedName(desc.file_name).c_str(),
                       static_cast<unsigned>(Audio().ErrorCode()));
        _refused_samples.insert(Name);
        return false;
    }
    _loaded_samples.emplace(Name, sample);
    return true;
}

void CSoundKeeper::LogRefusedFormat(const char* kind, const std::string& file)
{
    if (Audio().ErrorCode() != platform::AUDIO_ERROR_RANGE)
        return;
    const platform::SoundFileFormat format = Audio().RefusedFormat();
    GetLog().Print(LOG_ERROR,
                   "Error: the %s file %s gives a rate of %lld Hz and %d channels; a sound file must give %d to %d Hz "
                   "and 1 to %d channels!",
                   kind, platform::QuotedName(file).c_str(), static_cast<long long>(format.rate), format.channels,
                   platform::AUDIO_MIN_RATE, platform::AUDIO_MAX_RATE, platform::AUDIO_MAX_CHANNELS);
}

bool CSoundKeeper::FreeSample(const std::string& alias)
{
    const auto loaded = _loaded_samples.find(alias);
    if (loaded == _loaded_samples.end())
        return false;
    Audio().SampleFree(loaded->second);
    _loaded_samples.erase(loaded);
    return true;
}

SoundChannel CSoundKeeper::PlaySample(const std::string& Name)
{
    if (_muted || Name.empty())
        return 0;
    if (_refused_samples.count(Name))
        return 0;
    if (!_loaded_samples.count(Name))
        LOG_VERIFY(LoadSample(Name));
    const auto loaded = _loaded_samples.find(Name);
    if (loaded == _loaded_samples.end())
        return 0;
    const BassSampleDesc& desc = _sample_table.at(Name);

    const SoundChannel channel = Audio().SampleGetChannel(loaded->second);
    if (channel == 0) {
        GetLog().Print(LOG_WARNING, "Warning: unable to play sample %s! Error code: %d",
                       platform::QuotedName(Name).c_str(),
                       Audio().ErrorCode());
        return 0;
    }
    if (!Audio().ChannelSetAttributes(channel, desc.freq, desc.volume, platform::AUDIO_KEEP_PAN))
        LogVerifyCheck(false,
                       "BASS_ChannelSetAttributes(channel, table_it->second.freq, table_it->second.volume, -101) "
                       "== TRUE",
                       __FILE__, __LINE__);
    if (!Audio().ChannelPlay(channel, true)) {
        GetLog().Print(LOG_WARNING, "Warning: unable to play sample %s! Error code: %d",
                       platform::QuotedName(Name).c_str(),
                       Audio().ErrorCode());
        return 0;
    }
    return channel;
}

bool CSoundKeeper::StopChannel(SoundChannel channel)
{
    if (_muted)
        return true;
    return Audio().ChannelStop(channel);
}

bool CSoundKeeper::SetChannelVolume(SoundChannel channel, int volume)
{
    // The rate is kept as it is, so a sample with a rate of its own keeps it.
    if (Audio().ChannelSetAttributes(channel, platform::AUDIO_KEEP_RATE, volume, platform::AUDIO_KEEP_PAN))
        return true;
    GetLog().Print(LOG_WARNING, "Warning: unable to set sample volume! Error code: %d", Audio().ErrorCode());
    return false;
}

int CSoundKeeper::GetChannelState(SoundChannel channel)
{
    if (_muted)
        return 0;
    switch (Audio().ChannelIsActive(channel)) {
    case platform::ChannelState::Playing:
        return 1;
    case platform::ChannelState::Paused:
        return 3;
    default:
        return 0;
    }
}

bool CSoundKeeper::SetVolumes(int music, int sound)
{
    // Modules and streams both follow the one music volume.
    Audio().SetGlobalVolume(platform::GlobalVolume::Music, music);
    Audio().SetGlobalVolume(platform::GlobalVolume::Stream, music);
    Audio().SetGlobalVolume(platform::GlobalVolume::Sample, sound);
    _muted = sound == 0;
    _music_volume = music;
    _sound_volume = sound;
    return true;
}

bool CSoundKeeper::GetVolumes(int* music, int* sound)
{
    if (music)
        *music = _music_volume;
    if (sound)
        *sound = _sound_volume;
    return true;
}

bool CSoundKeeper::Start()
{
    return Audio().Start();
}

bool CSoundKeeper::Pause()
{
    return Audio().Pause();
}

void CSoundKeeper::FreeAll()
{
    while (!_loaded_samples.empty()) {
        const std::string alias = _loaded_samples.begin()->first;
        FreeSample(alias);
    }
    _refused_samples.clear();
    for (const auto& [name, music] : _music_table)
        ReleaseMusic(music);
    _music_table.clear();
}
