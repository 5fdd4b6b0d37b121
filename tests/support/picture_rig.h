// Pictures drawn by the OpenGL device headless (SDL's offscreen driver): an
// engine core over it; the copied screen is read through ScreenPicture.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_core.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/texture_keeper.h"
#include "support/screen_picture.h"

class PictureRig : public testing::Test, protected test_support::ScreenPicture {
protected:
    using Rgb = test_support::Rgb;

    platform::CEventPump pump;
    platform::CInputState state;

    // The engine on the OpenGL device with the given sound keeper, textures
    // released before the device goes; null when the engine does not start.
    std::unique_ptr<CEngineCore> StartCore(std::unique_ptr<ISoundKeeper> sounds)
    {
        CEngineCore::Services services;
        services.sound_keeper = std::move(sounds);
        services.input_state = &state;
        services.event_pump = &pump;
        auto core = std::make_unique<CEngineCore>(std::move(services));
        if (!core->Init(true))
            return nullptr;
        g_EngineCore = core.get();
        core->AddReleaseAtExit([] {
            if (CTextureKeeper* textures = CTextureKeeper::Instance())
                textures->ReleaseAll();
        });
        return core;
    }
};
