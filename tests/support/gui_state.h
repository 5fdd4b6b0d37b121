// What the interface layer keeps for the whole process, put back after every
// test (see test_support::AfterEachTest): the language keeper starts fresh
// and reads the languages of the next test's working folder.
#pragma once

#include "gui/control_kinds.h"
#include "gui/language_keeper.h"
#include "support/sprites_state.h"

namespace test_support::gui_state {

inline const AfterEachTest language_keeper = AfterEachTest::Reset([] { ResetLanguageKeeper(); });
inline const AfterEachTest controls_file = AfterEachTest::Restore(GUI::g_ControlsFile);

} // namespace test_support::gui_state
