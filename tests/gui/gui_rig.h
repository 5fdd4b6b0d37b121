// Shared set-up of the text tests: sprite batches on one recording device
// that lives as long as the test program (the language keeper and its font
// outlive single tests), the working folder at tests/fixtures/gui so that
// "Settings\..." names its fixture files, and helpers to read quads back.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "gui/font_descr.h"
#include "platform/recording_device.h"
#include "sprites/sprite_device.h"
#include "sprites/textured_rects_list.h"
#include "support/test_support.h"

namespace gui_rig {

inline platform::CRecordingDevice& Device()
{
    static platform::CRecordingDevice* device = [] {
        auto* d = new platform::CRecordingDevice(platform::PresentParameters{});
        d->SetVertexFormat(platform::kSpriteVertexFormat);
        d->BeginScene();
        return d;
    }();
    return *device;
}

// Makes Device() the sprite batches' device for the test (the program's
// source goes back to none after each test).
inline platform::CRecordingDevice& UseDevice()
{
    platform::CRecordingDevice& device = Device();
    SetSpriteDeviceSource([&device] { return &device; });
    return device;
}

// The screen rectangles of a batch's quads, in drawing order.
inline std::vector<FLOAT_RECT> Quads(CTexturedRectsList* batch)
{
    std::vector<FLOAT_RECT> rects;
    for (int i = 0; batch != nullptr && i < batch->GetRectCount(); ++i)
        rects.push_back(batch->GetRect(unsigned(i))->GetRect());
    return rects;
}

// One strip of letters: (code, width in texels) placed side by side from x.
inline CFontLine Strip(uint32_t top, uint32_t bottom, uint32_t x,
                       std::initializer_list<std::pair<uint32_t, uint32_t>> letters)
{
    CFontLine line;
    line.y_top = top;
    line.y_bottom = bottom;
    for (const auto& [code, width] : letters) {
        line.codes[line.letter_count] = code;
        line.pos_x[line.letter_count++] = x;
        x += width;
    }
    line.pos_x[line.letter_count] = x;
    return line;
}

inline CFontDescr Font(std::initializer_list<CFontLine> lines, const char* texture = "")
{
    CFontDescr font;
    font.texture = texture;
    for (const CFontLine& line : lines)
        font.lines[font.line_count++] = line;
    return font;
}

class GuiTest : public testing::Test {
protected:
    GuiTest() : _cwd(test_support::Fixture("gui")) { UseDevice(); }

    test_support::ScopedWorkingDir _cwd;
};

} // namespace gui_rig
