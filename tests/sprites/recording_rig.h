// A recording device that the sprite batches draw on (through the sprite
// device source, inside an open scene), and readers of what they drew.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recording_device.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"

class RecordingRig : public testing::Test {
protected:
    RecordingRig()
    {
        _previous = SetSpriteDeviceSource([this] { return &_device; });
        _device.SetVertexFormat(platform::kSpriteVertexFormat);
        _device.BeginScene();
    }
    ~RecordingRig() override { SetSpriteDeviceSource(_previous); }

    static std::string Texture(const char* name) { return test_support::ShippedData(name).string(); }

    std::vector<const platform::RecordedDraw*> DrawsOf(platform::PrimitiveType type) const
    {
        std::vector<const platform::RecordedDraw*> draws;
        for (const auto& draw : _device.Draws()) {
            if (draw.type == type) {
                draws.push_back(&draw);
            }
        }
        return draws;
    }

    // The top-left corner of every quad of a triangle-list draw, in order
    // (each quad's first triangle starts at its vertex 0).
    static std::vector<float> QuadLefts(const platform::RecordedDraw& draw)
    {
        std::vector<float> lefts;
        for (size_t v = 0; v < draw.vertices.size(); v += 6) {
            lefts.push_back(draw.vertices[v].x + 0.5f);
        }
        return lefts;
    }

    static std::vector<float> QuadTops(const platform::RecordedDraw& draw)
    {
        std::vector<float> tops;
        for (size_t v = 0; v < draw.vertices.size(); v += 6) {
            tops.push_back(draw.vertices[v].y + 0.5f);
        }
        return tops;
    }

    // The colour of every quad's top-left vertex, in order.
    static std::vector<uint32_t> QuadColors(const platform::RecordedDraw& draw)
    {
        std::vector<uint32_t> colors;
        for (size_t v = 0; v < draw.vertices.size(); v += 6) {
            colors.push_back(draw.vertices[v].color);
        }
        return colors;
    }

    // Clears the record and draws through `render`; the draws it made.
    template <typename F>
    const std::vector<platform::RecordedDraw>& DrawnBy(F render)
    {
        _device.ClearRecord();
        render();
        return _device.Draws();
    }

    platform::CRecordingDevice _device{platform::PresentParameters{}};
    SpriteDeviceSource _previous;
};
