// Screenshots: the 800x600 logical screen as it was drawn (not the scaled
// window) written as an uncompressed TGA file "%08d.tga" into a folder (the
// save folder), numbered one past the largest number that starts the name of
// a .tga file already there. A file is only ever created new: a name that
// exists, a planted link included, is skipped, and a write that fails leaves
// nothing behind. Leans on the drawing layer's screen copy and the platform's
// exclusive file creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class IRenderDevice;
struct ScreenCopy;
} // namespace platform

// The number of the next screenshot in the folder: one past the largest
// integer that starts the name of an entry ending in ".tga" (any case; a name
// without leading digits counts 0); 0 when there is none; -1 when the numbers
// are used up.
int NextScreenshotNumber(const std::string& folder);

// The file's bytes: the 18-byte header (true colour, bottom-left origin), then
// the rows from the bottom of the image to the top in the screen's own byte
// order, blue first. 32-bit screens give 32 bits with alpha forced opaque;
// 24-bit ones 24 bits; 16-bit ones 1-5-5-5 with the alpha bit set (5-6-5
// loses green's lowest bit). Empty for any other format or a copy whose size
// and bytes disagree.
std::vector<uint8_t> EncodeScreenshot(const platform::ScreenCopy& screen);

// Copies the device's screen and writes it under the next free number.
// True when a whole file was written; on failure nothing is left behind and
// nothing is logged. `written_path` (when given) gets the file's path.
bool SaveScreenshot(platform::IRenderDevice& device, const std::string& folder,
                    std::string* written_path = nullptr);
