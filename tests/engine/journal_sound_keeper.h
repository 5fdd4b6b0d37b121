// A sound keeper for engine tests: it plays nothing and writes down what the
// engine core asks of it (start, pause, free all) and when it is deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"

using Journal = std::vector<std::string>;

class JournalSoundKeeper final : public ISoundKeeper {
public:
    explicit JournalSoundKeeper(Journal& journal) : _journal(journal) {}
    ~JournalSoundKeeper() override { _journal.push_back("sound keeper deleted"); }

    bool LoadSample(const std::string&) override { return false; }
    bool FreeSample(const std::string&) override { return false; }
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
    bool GetVolumes(int*, int*) override { return true; }
    bool Start() override { return Note("sound Start"); }
    bool Pause() override { return Note("sound Pause"); }
    void FreeAll() override { Note("sound FreeAll"); }

private:
    bool Note(const char* what)
    {
        _journal.push_back(what);
        return true;
    }
    Journal& _journal;
};


// What an engine core under test is built on: this sound keeper and the
// test's own input state and event pump; the program's render system.
inline CEngineCore::Services JournalServices(Journal& journal, platform::CInputState& state,
                                             platform::CEventPump& pump)
{
    CEngineCore::Services services;
    services.sound_keeper = std::make_unique<JournalSoundKeeper>(journal);
    services.input_state = &state;
    services.event_pump = &pump;
    return services;
}
