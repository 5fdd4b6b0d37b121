// A sound keeper for engine tests: it plays nothing and writes down what the
// engine core asks of it (start, pause, free all) and when it is deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "support/silent_sound_keeper.h"

using Journal = std::vector<std::string>;

class JournalSoundKeeper final : public SilentSoundKeeper {
public:
    explicit JournalSoundKeeper(Journal& journal) : _journal(journal) {}
    ~JournalSoundKeeper() override { _journal.push_back("sound keeper deleted"); }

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
