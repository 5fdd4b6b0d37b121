// What the platform and engine layers keep for the whole process, put back
// after every test (see test_support::AfterEachTest): the random sequence
// starts again from its first seed, the log has no observer, the process's
// save folder keeps what is written into it, and the engine's globals hold
// what they held before the first test.
#pragma once

#include "engine/d3d_device.h"
#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/startup_options.h"
#include "engine/video_modes.h"
#include "platform/crt_random.h"
#include "support/test_support.h"

namespace test_support::engine_state {

inline const AfterEachTest random_sequence = AfterEachTest::Reset([] { platform::CrtSrand(1); });
inline const AfterEachTest log_observer = AfterEachTest::Reset([] { GetLog().SetObserver(nullptr); });
inline const AfterEachTest save_folder_keeps =
    AfterEachTest::Reset([] { CSaveDir::Instance().SetKeepsNothing(false); });
inline const AfterEachTest engine_core = AfterEachTest::Restore(g_EngineCore);
inline const AfterEachTest auto_refresh_rate = AfterEachTest::Restore(g_AutoRefreshRate);
inline const AfterEachTest show_poly = AfterEachTest::Restore(g_ShowPoly);
inline const AfterEachTest playfield_left = AfterEachTest::Restore(g_PlayfieldLeft);
inline const AfterEachTest playfield_right = AfterEachTest::Restore(g_PlayfieldRight);
inline const AfterEachTest playfield_center = AfterEachTest::Restore(g_PlayfieldCenter);
inline const AfterEachTest start_tick = AfterEachTest::Restore(g_StartTick);
inline const AfterEachTest debug_keys = AfterEachTest::Restore(g_DebugKeys);
inline const AfterEachTest device_was_reset = AfterEachTest::Restore(g_DeviceWasReset);
inline const AfterEachTest app_active = AfterEachTest::Restore(g_AppActive);
inline const AfterEachTest adapter_count = AfterEachTest::Restore(g_AdapterCount);

} // namespace test_support::engine_state
