// Video-mode enumeration and the choice of mode; see video_modes.h.
#include "engine/video_modes.h"

#include <cstddef>

#include "engine/log_file.h"
#include "engine/startup_options.h"

using platform::DepthFormat;
using platform::DeviceType;
using platform::PixelFormat;

// Set by Enumerate to the adapter count and zeroed by Clear; HasMode checks an adapter index
// against it as well as against the vector's size.
int g_AdapterCount = 0;

namespace {

// Index orders of the adapter's flag arrays.
constexpr DeviceType kDeviceTypes[cAdapter::kDeviceTypes] = {DeviceType::Hardware, DeviceType::Reference};
// A format's position here is the second index of format_ok and depth_ok, so this order must match
// the order named in cAdapter.
constexpr PixelFormat kBufferFormats[cAdapter::kBufferFormats] = {
    PixelFormat::X1R5G5B5, PixelFormat::R5G6B5, PixelFormat::R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8};
// A depth format's position here is the third index of depth_ok.
constexpr DepthFormat kDepthFormats[cAdapter::kDepthFormats] = {
    DepthFormat::D16Lockable, DepthFormat::D16, DepthFormat::D15S1, DepthFormat::D24X8,
    DepthFormat::D24S8, DepthFormat::D24X4S4, DepthFormat::D32};

// The adapter identifier's description field holds at most 511 characters.
constexpr size_t kDescriptionLength = 511;

// Copies the mode's fields and derives the bit depth from its format: X8R8G8B8 gives 32, and an
// unlisted format gives 0.
cAdapter::cMode ToMode(const platform::DisplayMode& mode)
{
    return {mode.width, mode.height, mode.refresh_rate, mode.format, BitsPerPixel(mode.format)};
}

} // namespace

int BitsPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R8G8B8: return 24;
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: return 32;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5: return 16;
    default: return 0;
    }
}

// Replaces any earlier list with default adapters before filling each one in; a null system throws
// through LOG_ASSERT_THROW, otherwise the result is always 0.
int CVideoEnums::Enumerate(platform::IRenderSystem* p_d3d)
{
    LOG_ASSERT_THROW(p_d3d != NULL);
    g_AdapterCount = int(p_d3d->GetAdapterCount());
    _adapters.assign(size_t(g_AdapterCount), cAdapter{});
    for (uint32_t a = 0; a < _adapters.size(); ++a)
        EnumerateAdapter(*p_d3d, a, _adapters[a]);
    return 0;
}

void CVideoEnums::EnumerateAdapter(platform::IRenderSystem& system, uint32_t index, cAdapter& adapter)
{
    platform::AdapterIdentifier identifier;
    // When the identifier query fails, the description stays empty.
    if (platform::Succeeded(system.GetAdapterIdentifier(index, &identifier)))
        adapter.description = identifier.description.substr(0, kDescriptionLength);

    for (int t = 0; t < cAdapter::kDeviceTypes; ++t) {
        platform::DeviceCaps caps;
        // When the caps query fails, device_ok and windowed_ok stay false for that device type.
        if (platform::Succeeded(system.GetDeviceCaps(index, kDeviceTypes[t], &caps))) {
            adapter.device_ok[t] = true;
            adapter.windowed_ok[t] = caps.can_render_windowed;
        }
        // The formats are tried whatever the caps said.
        for (int f = 0; f < cAdapter::kBufferFormats; ++f) {
            const PixelFormat format = kBufferFormats[f];
            // One format serves as both display and back-buffer format, windowed; a refused pair
            // leaves format_ok and all its depth_ok entries false.
            if (!platform::Succeeded(system.CheckDeviceType(index, kDeviceTypes[t], format, format, true)))
                continue;
            adapter.format_ok[t][f] = true;
            // A depth format counts only when both the depth-format check and the depth-stencil
            // match succeed.
            for (int d = 0; d < cAdapter::kDepthFormats; ++d)
                adapter.depth_ok[t][f][d] =
                    platform::Succeeded(system.CheckDepthFormat(index, kDeviceTypes[t], format, kDepthFormats[d])) &&
                    platform::Succeeded(
                        system.CheckDepthStencilMatch(index, kDeviceTypes[t], format, format, kDepthFormats[d]));
        }
    }

    // One slot more than the adapter lists, because slot 0 holds the current mode: 10 listed modes
    // give 11 entries, with listed mode i-1 stored at slot i.
    adapter.mode_count = int(system.GetAdapterModeCount(index)) + 1;
    adapter.modes.assign(size_t(adapter.mode_count), cAdapter::cMode{});
    platform::DisplayMode mode;
    // _desktop_mode is overwritten for each adapter, so after Enumerate it holds the last adapter
    // whose query succeeded.
    if (platform::Succeeded(system.GetAdapterDisplayMode(index, &mode))) {
        adapter.modes[0] = ToMode(mode);
        _desktop_mode = mode;
    }
    // A mode whose query fails stays an all-zero entry in its slot.
    for (int i = 1; i < adapter.mode_count; ++i)
        if (platform::Succeeded(system.EnumAdapterModes(index, uint32_t(i - 1), &mode)))
            adapter.modes[size_t(i)] = ToMode(mode);
}

int CVideoEnums::ChooseDefaults()
{
    _adapter = 0;
    _device_type = DeviceType::Hardware;
    _fullscreen_format = PixelFormat::R5G6B5;
    _width = 800;
    _height = 600;
    _refresh_rate = 60;
    _mode_format = PixelFormat::R5G6B5;
    const cAdapter::cMode wanted{800, 600, 60, _mode_format, 16};
    // 60 Hz is kept only when auto refresh is on and adapter 0 lists 800x600 at 60 Hz in R5G6B5,
    // slot 0 included; otherwise it is 0.
    if (!g_AutoRefreshRate || !HasMode(_adapter, wanted))
        _refresh_rate = 0;
    _back_buffer_count = 2;
    _behavior_flags = kSoftwareVertexProcessing;
    return 0;
}

bool CVideoEnums::HasMode(int adapter, const cAdapter::cMode& mode) const
{
    if (adapter < 0 || adapter >= g_AdapterCount || size_t(adapter) >= _adapters.size())
        return false;
    // Compares width, height, refresh rate and format; bits_per_pixel is not compared.
    for (const cAdapter::cMode& listed : _adapters[size_t(adapter)].modes)
        if (listed.width == mode.width && listed.height == mode.height && listed.refresh_rate == mode.refresh_rate &&
            listed.format == mode.format)
            return true;
    return false;
}

void CVideoEnums::Clear()
{
    // The chosen mode and _desktop_mode are left as they were.
    _adapters.clear();
    g_AdapterCount = 0;
}

int CVideoEnums::ReadIniInt(const char* /*key*/) const
{
    return 0;
}
