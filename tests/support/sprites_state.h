// What the sprites layer keeps for the whole process, put back after every
// test (see test_support::AfterEachTest): no device for the sprite batches
// and an empty texture cache, whose textures may belong to a device that the
// test has ended.
#pragma once

#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/engine_state.h"

namespace test_support::sprites_state {

inline const AfterEachTest texture_cache = AfterEachTest::Reset([] {
    if (CTextureKeeper* keeper = CTextureKeeper::Instance())
        keeper->ReleaseAll();
});
inline const AfterEachTest sprite_device = AfterEachTest::Reset([] { SetSpriteDeviceSource({}); });

} // namespace test_support::sprites_state
