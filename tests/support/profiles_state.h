// What the profiles layer keeps for the whole process, put back after every
// test (see test_support::AfterEachTest): the process's profile store and
// settings keeper hold no failed save for a menu to tell, and nobody was
// told at start nor waits for the start's warning; no write fault is left injected.
#pragma once

#include "platform/file_system.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "support/engine_state.h"

namespace test_support::profiles_state {

inline const AfterEachTest save_failures = AfterEachTest::Reset([] {
    for (CSaveFailures* failures : {&g_profiles.SaveFailures(), &g_GameStateKeeper.SaveFailures()}) {
        failures->Take();
        failures->SetToldAtStart(false);
        failures->TakeStartWarning();
    }
});
inline const AfterEachTest write_fault = AfterEachTest::Reset([] { platform::InjectWriteFault("", 0); });

} // namespace test_support::profiles_state
