// Pictures drawn by the OpenGL device headless (SDL's offscreen driver): an
// engine core over it, readers of the copied screen's pixels, and the copy
// written out for a person to look at when VANTREL_PICTURE_DIR is set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_core.h"
#include "engine/screenshot.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/texture_keeper.h"

class PictureRig : public testing::Test {
protected:
    struct Rgb {
        int r, g, b;
    };

    platform::CEventPump pump;
    platform::CInputState state;
    platform::ScreenCopy screen;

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

    Rgb Pixel(int x, int y) const
    {
        const uint8_t* p = screen.bits.data() + size_t(y) * size_t(screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }

    // Pixels of the rectangle for which the test holds.
    int Count(int left, int top, int right, int bottom, const std::function<bool(Rgb)>& test) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                count += test(Pixel(x, y)) ? 1 : 0;
        }
        return count;
    }

    void KeepPicture(const std::string& name) const
    {
        const char* folder = std::getenv("VANTREL_PICTURE_DIR");
        if (folder == nullptr)
            return;
        const std::vector<uint8_t> tga = EncodeScreenshot(screen);
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    }
};
