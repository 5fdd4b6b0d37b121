// A sound keeper that plays nothing and answers every request with a quiet
// default; test fakes override the few calls they want to watch.
#pragma once

#include <string>

#include "engine/sound_keeper.h"

// Sample and music calls all report failure, zero or channel 0, while the mixer-wide SetVolumes,
// GetVolumes, Start and Pause report success.
class SilentSoundKeeper : public ISoundKeeper {
public:
    bool LoadSample(const std::string&) override { return false; }
    bool FreeSample(const std::string&) override { return false; }
    // Returns channel 0 for every play; the channel calls below accept any channel and report
    // failure or state 0.
    SoundChannel PlaySample(const std::string&) override { return 0; }
    bool StopChannel(SoundChannel) override { return false; }
    bool SetChannelVolume(SoundChannel, int) override { return false; }
    int GetChannelState(SoundChannel) override { return 0; }
    bool LoadMusic(const MusicFileDesc&, const std::string&) override { return false; }
    bool FreeMusic(const std::string&) override { return false; }
    bool PlayMusic(const std::string&, unsigned) override { return false; }
    bool StopMusic(const std::string&, unsigned) override { return false; }
    bool SetMusicVolume(const std::string&, int) override { return false; }
    int GetMusicVolume(const std::string&) override { return 0; }
    bool GetMusicLevel(const std::string&, int*, int*) override { return false; }
    bool SetMusicChannelVolume(const std::string&, int, int) override { return false; }
    int GetMusicChannelVolume(const std::string&, int) override { return 0; }
    unsigned GetTrackCount(const std::string&) override { return 0; }
    bool SetVolumes(int, int) override { return true; }
    // Reports success but writes nothing through the two pointers, so the caller's values stay as
    // they were.
    bool GetVolumes(int*, int*) override { return true; }
    bool Start() override { return true; }
    bool Pause() override { return true; }
    // Nothing is held, so freeing everything has nothing to release.
    void FreeAll() override {}
};
