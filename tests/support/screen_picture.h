// A copy of the screen read back from the device, looked at pixel by pixel:
// picture tests count the pixels of a rectangle that pass a colour test.
// With VANTREL_PICTURE_DIR set, the picture is also written there for a
// person to look at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/screenshot.h"
#include "platform/render_device.h"

namespace test_support {

struct Rgb {
    int r, g, b;
};

class ScreenPicture {
protected:
    platform::ScreenCopy screen;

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

} // namespace test_support
