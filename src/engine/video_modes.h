// What every display adapter can do, and the mode the program asks for: adapter
// 0, hardware device, 800x600, 16-bit R5G6B5 in full screen, two back buffers,
// and 60 Hz when the adapter lists exactly that mode and the settings allow it.
// Asked of the drawing layer's render system before the device exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_system.h"

// One display adapter as enumerated.
struct cAdapter {
    struct cMode {
        uint32_t width = 0, height = 0, refresh_rate = 0;
        platform::PixelFormat format = platform::PixelFormat::Unknown;
        int bits_per_pixel = 0;
    };

    static constexpr int kDeviceTypes = 2;   // hardware, reference
    static constexpr int kBufferFormats = 5; // X1R5G5B5, R5G6B5, R8G8B8, X8R8G8B8, A8R8G8B8
    static constexpr int kDepthFormats = 7;  // D16 lockable, D16, D15S1, D24X8, D24S8, D24X4S4, D32

    int mode_count = 0; // entries of `modes`: the adapter's modes plus the current one
    std::string description;
    bool device_ok[kDeviceTypes] = {};
    bool windowed_ok[kDeviceTypes] = {};
    bool format_ok[kDeviceTypes][kBufferFormats] = {};
    bool depth_ok[kDeviceTypes][kBufferFormats][kDepthFormats] = {};
    std::vector<cMode> modes; // 0: the current display mode, then every listed mode
};

// Bits per pixel of a display format: R8G8B8 24, A8R8G8B8 and X8R8G8B8 32,
// R5G6B5 and X1R5G5B5 16, any other 0.
int BitsPerPixel(platform::PixelFormat format);

// Number of adapters of the last enumeration (0 after Clear).
extern int g_AdapterCount;

class CVideoEnums {
public:
    // The vertex processing the device is asked for; kept for the record.
    static constexpr uint32_t kSoftwareVertexProcessing = 1;

    // Fills the adapter list; a null system is a failed check that throws.
    int Enumerate(platform::IRenderSystem* p_d3d);
    // Sets the chosen mode (reads g_AutoRefreshRate).
    int ChooseDefaults();
    bool HasMode(int adapter, const cAdapter::cMode& mode) const;
    void Clear();
    // Integer settings from an ini file: no file is ever named, so always 0.
    int ReadIniInt(const char* key) const;

    int GetAdapter() const { return _adapter; }
    int GetBackBufferCount() const { return _back_buffer_count; }
    platform::DeviceType GetDeviceType() const { return _device_type; }
    platform::PixelFormat GetModeFormat() const { return _mode_format; }
    const platform::DisplayMode& GetDesktopMode() const { return _desktop_mode; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetRefreshRate() const { return _refresh_rate; }
    platform::PixelFormat GetFullscreenFormat() const { return _fullscreen_format; }
    uint32_t GetBehaviorFlags() const { return _behavior_flags; }
    const std::vector<cAdapter>& GetAdapters() const { return _adapters; }

private:
    void EnumerateAdapter(platform::IRenderSystem& system, uint32_t index, cAdapter& adapter);

    int _adapter = 0;
    int _back_buffer_count = 2;
    platform::DeviceType _device_type = platform::DeviceType::Hardware;
    platform::PixelFormat _mode_format = platform::PixelFormat::R5G6B5;
    platform::DisplayMode _desktop_mode;
    int _width = 800, _height = 600;
    int _refresh_rate = 60;
    platform::PixelFormat _fullscreen_format = platform::PixelFormat::R5G6B5;
    uint32_t _behavior_flags = kSoftwareVertexProcessing;
    std::vector<cAdapter> _adapters;
};
