// Pictures drawn by the OpenGL device headless (SDL's offscreen driver): an
// engine core over it; the copied screen is read through ScreenPicture.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_core.h"
#include "gui/language_keeper.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/screen_picture.h"
#include "support/silent_sound_keeper.h"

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

    // The engine with silent sound (StartCore), the sprites drawing on its
    // device and the language selected again, so that its fonts' textures
    // are made there; null when the engine does not start. EndDrawing
    // gives the sprites their source back and ends the engine.
    CEngineCore* StartDrawing(unsigned language)
    {
        EndDrawing();
        _drawing = StartCore(std::make_unique<SilentSoundKeeper>());
        if (!_drawing)
            return nullptr;
        CEngineCore* core = _drawing.get();
        _previous_source = SetSpriteDeviceSource([core] { return core->GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(language);
        return core;
    }
    // Also at the test's end, however it ends.
    void TearDown() override { EndDrawing(); }
    void EndDrawing()
    {
        if (!_drawing)
            return;
        SetSpriteDeviceSource(_previous_source);
        g_EngineCore = nullptr;
        _drawing.reset();
    }

private:
    std::unique_ptr<CEngineCore> _drawing;
    SpriteDeviceSource _previous_source;
};
