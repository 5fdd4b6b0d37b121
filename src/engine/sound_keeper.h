// The sound keeper: the program's only door to the audio library. Everything
// plays short sounds (samples) by alias, a name from Settings/Samples.xml, and
// music pieces by the name they were loaded under; no caller names a sound
// file. Sample files load on first use and stay loaded; one that fails to
// load is logged once and not tried again. Sound and music files
// are opened from the working folder, never from the package file.
// Leans on the platform audio library, the XML wrapper and the log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A playback channel of the audio library; 0 is none.
using SoundChannel = uint32_t;

// A piece of music as its loader describes it.
struct MusicFileDesc {
    std::string file_name;  // opened from the working folder
    // One entry per track: where the track starts. For a tracker module the
    // low 16 bits are an order of its pattern sequence.
    std::vector<int> track_orders;
};

// One entry of the sample table.
struct BassSampleDesc {
    std::string file_name;
    int volume = 100;  // 0..100
    int freq = -1;     // playback rate in Hz, 100..100000; -1 the file's own
};

// One loaded piece of music.
struct BassMusicFileIT_Desc {
    MusicFileDesc description;
    bool module = false;  // a tracker module; otherwise a looping stream
    uint32_t handle = 0;
    // A channel volume of this piece could not be set and that was logged:
    // the in-game music sets channel volumes every frame, and one line says it.
    bool channel_failure_logged = false;
};

class ISoundKeeper {
public:
    virtual ~ISoundKeeper() = default;

    virtual bool LoadSample(const std::string& Name) = 0;
    virtual bool FreeSample(const std::string& alias) = 0;
    virtual SoundChannel PlaySample(const std::string& alias) = 0;
    virtual bool StopChannel(SoundChannel channel) = 0;
    virtual bool SetChannelVolume(SoundChannel channel, int volume) = 0;
    // 0 stopped (or muted), 1 playing, 3 paused.
    virtual int GetChannelState(SoundChannel channel) = 0;

    virtual bool LoadMusic(const MusicFileDesc& desc, const std::string& name) = 0;
    virtual bool FreeMusic(const std::string& name) = 0;
    virtual bool PlayMusic(const std::string& name, unsigned track) = 0;
    // fade_ms 0 stops at once; otherwise the piece fades out over that time.
    virtual bool StopMusic(const std::string& name, unsigned fade_ms) = 0;
    virtual bool SetMusicVolume(const std::string& name, int volume) = 0;
    virtual int GetMusicVolume(const std::string& name) = 0;
    virtual bool GetMusicLevel(const std::string& name, int* left, int* right) = 0;
    virtual bool SetMusicChannelVolume(const std::string& name, int channel, int volume) = 0;
    virtual int GetMusicChannelVolume(const std::string& name, int channel) = 0;
    virtual unsigned GetTrackCount(const std::string& name) = 0;

    virtual bool SetVolumes(int music, int sound) = 0;
    virtual bool GetVolumes(int* music, int* sound) = 0;
    virtual bool Start() = 0;
    virtual bool Pause() = 0;
    virtual void FreeAll() = 0;
};

class CSoundKeeper : public ISoundKeeper {
public:
    // Opens the audio output (silent when there is none) and reads the sample table.
    CSoundKeeper();
    ~CSoundKeeper() override;
    CSoundKeeper(const CSoundKeeper&) = delete;
    CSoundKeeper& operator=(const CSoundKeeper&) = delete;

    bool LoadSample(const std::string& Name) override;
    bool FreeSample(const std::string& alias) override;
    SoundChannel PlaySample(const std::string& Name) override;
    bool StopChannel(SoundChannel channel) override;
    bool SetChannelVolume(SoundChannel channel, int volume) override;
    int GetChannelState(SoundChannel channel) override;

    bool LoadMusic(const MusicFileDesc& desc, const std::string& name) override;
    bool FreeMusic(const std::string& name) override;
    bool PlayMusic(const std::string& name, unsigned track) override;
    bool StopMusic(const std::string& name, unsigned fade_ms) override;
    bool SetMusicVolume(const std::string& name, int volume) override;
    int GetMusicVolume(const std::string& name) override;
    bool GetMusicLevel(const std::string& name, int* left, int* right) override;
    bool SetMusicChannelVolume(const std::string& name, int channel, int volume) override;
    int GetMusicChannelVolume(const std::string& name, int channel) override;
    unsigned GetTrackCount(const std::string& name) override;

    bool SetVolumes(int music, int sound) override;
    bool GetVolumes(int* music, int* sound) override;
    bool Start() override;
    bool Pause() override;
    void FreeAll() override;

private:
    void LoadSampleTable();
    // After a load that failed: logs, naming the file, the rate and channel
    // count its header gave when those were why it was refused.
    static void LogRefusedFormat(const char* kind, const std::string& file);
    const BassMusicFileIT_Desc* FindMusic(const std::string& name) const;
    // Frees a piece by the call of its own kind and forgets its pending restart.
    void ReleaseMusic(const BassMusicFileIT_Desc& music);
    // Forgets every restart that waits for the end of a fade.
    static void ClearPendingRestarts();

    std::map<std::string, BassSampleDesc> _sample_table;
    std::map<std::string, uint32_t> _loaded_samples;
    // Aliases whose load failed and was logged: their file is not read again
    // at every play (menus play a button's sound at each touch), until FreeAll.
    std::set<std::string> _refused_samples;
    std::map<std::string, BassMusicFileIT_Desc> _music_table;
    bool _muted = false;
    int _music_volume = 0;
    int _sound_volume = 0;
};

std::unique_ptr<ISoundKeeper> CreateSoundKeeper();
