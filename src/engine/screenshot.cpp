// Screenshot numbering, TGA encoding and exclusive writing; see screenshot.h.
#include "engine/screenshot.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/render_device.h"

namespace {

namespace fs = std::filesystem;

// Size of the fixed TGA header; the pixels start at this offset. EncodeScreenshot fills only bytes
// 2, 12 to 17, and the rest stay zero: no image ID, no colour map, origin 0,0.
constexpr size_t kHeaderSize = 18;
// A name taken between numbering and creation is passed over this many times.
constexpr int kCreateAttempts = 16;

// Case-blind test of the last four characters, so "00000007.TGA" counts as well; a name shorter
// than four characters never does.
bool EndsWithTga(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".tga";
}

// The integer made by the digits that start the name; 0 without any. Saturates.
int LeadingNumber(const std::string& name)
{
    // The value is clamped to INT_MAX at each digit, so it never overflows. For example
    // "99999999999.tga" gives INT_MAX, and NextScreenshotNumber then reports the numbers as used
    // up.
    long long value = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return int(value);
}

struct TgaLayout {
    uint8_t depth = 0;      // bits per pixel in the file
    uint8_t descriptor = 0; // alpha bits; bottom-left origin
};

// Bit 5 of the descriptor stays clear, so the origin is bottom-left, which matches the
// bottom-to-top rows EncodeScreenshot writes. Its low bits give 8 alpha bits for 32-bit pixels and
// 1 for 16-bit ones. An unknown format returns false and leaves `layout` unchanged.
bool LayoutOf(platform::PixelFormat format, TgaLayout* layout)
{
    using platform::PixelFormat;
    switch (format) {
    case PixelFormat::R8G8B8: *layout = {24, 0x00}; return true;
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: *layout = {32, 0x08}; return true;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: *layout = {16, 0x01}; return true;
    default: return false;
    }
}

// Writes the low 16 bits little-endian and drops the rest, which is why EncodeScreenshot refuses
// sizes above 0xFFFF.
void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t((value >> 8) & 0xFF);
}

// One pixel of the screen in the file's form: the screen is opaque, so every
// alpha the file carries says so.
void PutPixel(platform::PixelFormat format, const uint8_t* in, uint8_t* out)
{
    using platform::PixelFormat;
    switch (format) {
    case PixelFormat::R8G8B8:
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
        return;
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 0xFF;
        return;
    default: {
        // Only the three 16-bit formats reach this point, because LayoutOf refuses the others. For
        // 5-6-5, shifting right by 6 drops blue and green's lowest bit, shifting left by 5 puts
        // red and green's top five bits at bits 5 to 14, and blue is put back from the low 5 bits.
        // White 0xFFFF becomes 0x7FFF.
        uint32_t v = uint32_t(in[0]) | uint32_t(in[1]) << 8;
        if (format == PixelFormat::R5G6B5)
            v = (((v >> 6) << 5) & 0x7FFF) | (v & 0x1F);
        // The alpha bit is set for X1R5G5B5 too, so white ends as 0xFFFF.
        v |= 0x8000;
        out[0] = uint8_t(v & 0xFF);
        out[1] = uint8_t(v >> 8);
        return;
    }
    }
}

std::string FileName(const std::string& folder, int number)
{
    char name[32];
    // "%08d" pads to at least eight digits, and 32 bytes hold any int. The folder is joined as
    // given with no separator added, so it must end in one or be empty.
    std::snprintf(name, sizeof(name), "%08d.tga", number);
    return folder + name;
}

} // namespace

int NextScreenshotNumber(const std::string& folder)
{
    std::error_code error;
    // An empty folder means the working folder, where FileName's bare names land. A folder that
    // cannot be opened gives 0.
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error)
        return 0;
    // Starting at -1 makes a folder with no .tga entry give 0.
    int largest = -1;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (EndsWithTga(name))
            largest = std::max(largest, LeadingNumber(name));
    }
    // Returning -1 at INT_MAX keeps the +1 from overflowing.
    return largest == INT_MAX ? -1 : largest + 1;
}

std::vector<uint8_t> EncodeScreenshot(const platform::ScreenCopy& screen)
{
    TgaLayout layout;
    if (!LayoutOf(screen.format, &layout))
        return {};
    const size_t in_bpp = platform::BytesPerPixel(screen.format);
    const size_t out_bpp = layout.depth / 8;
    const size_t width = screen.width;
    const size_t height = screen.height;
    // The width == 0 and height == 0 tests come first so that height - 1 cannot wrap. The last row
    // needs only its pixel bytes, not a full pitch. For example 800x600 at 4 bytes with pitch 3200
    // needs 3200*599 + 3200 = 1,920,000 bytes.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF || screen.pitch < 0 ||
        size_t(screen.pitch) < width * in_bpp ||
        screen.bits.size() < size_t(screen.pitch) * (height - 1) + width * in_bpp)
        return {};

    std::vector<uint8_t> file(kHeaderSize + width * height * out_bpp, 0);
    file[2] = 2; // uncompressed true colour
    PutWord(file, 12, uint32_t(width));
    PutWord(file, 14, uint32_t(height));
    file[16] = layout.depth;
    file[17] = layout.descriptor;

    uint8_t* out = file.data() + kHeaderSize;
    // Counts down from height - 1 to 0 without unsigned wrap, so the file's first row is the
    // screen's bottom row.
    for (size_t row = height; row-- > 0;) {
        const uint8_t* in = screen.bits.data() + row * size_t(screen.pitch);
        for (size_t x = 0; x < width; ++x, in += in_bpp, out += out_bpp)
            PutPixel(screen.format, in, out);
    }
    return file;
}

bool SaveScreenshot(platform::IRenderDevice& device, const std::string& folder, std::string* written_path)
{
    platform::ScreenCopy screen;
    if (!platform::Succeeded(device.CopyScreen(&screen)))
        return false;
    const std::vector<uint8_t> file = EncodeScreenshot(screen);
    if (file.empty())
        return false;

    int number = NextScreenshotNumber(folder);
    // Number -1 means no name is tried. An existing name moves on to the next number, up to 16
    // tries; any other failure ends the call at once.
    for (int attempt = 0; attempt < kCreateAttempts && number >= 0; ++attempt, ++number) {
        const std::string path = FileName(folder, number);
        switch (platform::WriteNewFile(path, file.data(), file.size())) {
        case platform::NewFileResult::Written:
            if (written_path)
                *written_path = path;
            return true;
        case platform::NewFileResult::Failed: return false;
        case platform::NewFileResult::Exists: break;
        }
        // Stops here so that ++number cannot overflow past INT_MAX.
        if (number == INT_MAX)
            break;
    }
    return false;
}
