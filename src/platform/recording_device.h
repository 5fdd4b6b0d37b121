// The recording back end: a render system, window and device without GPU for
// tests. Textures and buffers live in memory; every state change, resource
// creation, frame call and draw is written down as a line of text, and every
// draw also keeps the vertices it drew (indices resolved) with the states in
// force. The record grows with every frame unless it is cleared, or kept to
// the last frame (what long headless runs of the whole game do). Tests can make the device report a lost device, one that must be
// reset, or failing resets, and give the system adapters and modes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render_device_base.h"
#include "platform/render_system.h"

namespace platform {

struct RecordedDraw {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitive_count = 0;
    std::vector<SpriteVertex> vertices; // in drawing order
    const IRenderTexture* texture = nullptr;
    std::array<uint32_t, size_t(RenderState::Count)> render_states{};
    std::array<uint32_t, size_t(TextureStageState::Count)> stage0{};
    D3DXMATRIX world, view, projection;

    uint32_t RenderStateValue(RenderState state) const { return render_states[size_t(state)]; }
    uint32_t StageStateValue(TextureStageState state) const { return stage0[size_t(state)]; }
};

class CRecordingWindow;

class CRecordingDevice : public CRenderDeviceBase {
public:
    explicit CRecordingDevice(const PresentParameters& parameters);
    ~CRecordingDevice() override;

    // --- what happened ---
    const std::vector<std::string>& Calls() const { return _calls; }
    const std::vector<RecordedDraw>& Draws() const { return _draws; }
    // Calls whose text starts with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    void ClearRecord();
    // While on, the record holds one frame: the first call after a Present
    // drops what was recorded before it, so that once a frame is presented
    // its calls and draws stay readable until the next frame begins. Off at
    // construction: the record then keeps everything until ClearRecord.
    void KeepLastFrameOnly(bool on) { _last_frame_only = on; }
    int PresentCount() const { return _presents; }
    uint32_t LastClearColor() const { return _clear_color; }
    // "texture#3": the name the record gives a texture (null gives "null").
    std::string NameOf(const IRenderTexture* texture) const;

    // --- what the device reports ---
    // Ok, DeviceLost or DeviceNotReset; a successful Reset sets it back to Ok.
    void SetCooperativeLevel(RenderCode level) { _cooperative_level = level; }
    // The next Reset calls fail with these codes, one each, in order.
    void FailNextResets(std::vector<RenderCode> codes);
    // CopyScreen returns this image instead of the last clear colour.
    void SetScreenContents(ScreenCopy screen) { _screen = std::move(screen); _has_screen = true; }
    // Resource creation fails with OutOfMemory while set.
    void FailCreation(bool fail) { _fail_creation = fail; }
    // Full screen and back are entered on this window by Reset.
    void AttachWindow(CRecordingWindow* window) { _window = window; }
    // The record is appended here when the device is destroyed.
    void KeepRecordIn(std::vector<std::string>* sink) { _record_sink = sink; }
    // Runs at every Present before it is recorded: a test that runs a whole
    // program's loops gives each frame its input there (and may clear the
    // record, which otherwise grows with every frame).
    void SetPresentHook(std::function<void()> hook) { _present_hook = std::move(hook); }

    // --- the device ---
    RenderCode TestCooperativeLevel() override;
    RenderCode Reset(const PresentParameters& parameters) override;
    RenderCode Clear(uint32_t argb) override;
    RenderCode BeginScene() override;
    RenderCode EndScene() override;
    RenderCode Present() override;
    RenderCode SetTransform(TransformKind kind, const D3DXMATRIX& matrix) override;
    RenderCode SetRenderState(RenderState state, uint32_t value) override;
    RenderCode SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    RenderCode SetLight(uint32_t index, const Light& light) override;
    RenderCode LightEnable(uint32_t index, bool enable) override;
    RenderCode SetVertexFormat(uint32_t format) override;
    RenderCode SetGammaRamp(const GammaRamp& ramp) override;
    RenderCode CreateTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format,
                             TexturePtr* texture) override;
    RenderCode CreateVertexBuffer(uint32_t bytes, BufferPtr* buffer) override;
    RenderCode CreateIndexBuffer(uint32_t bytes, BufferPtr* buffer) override;
    RenderCode SetTexture(uint32_t stage, TexturePtr texture) override;
    RenderCode SetStreamSource(uint32_t stream, BufferPtr buffer, uint32_t stride) override;
    RenderCode SetIndices(BufferPtr buffer, uint32_t base_vertex) override;
    RenderCode DrawIndexedPrimitive(PrimitiveType type, uint32_t min_index, uint32_t vertex_count,
                                    uint32_t start_index, uint32_t primitive_count) override;
    RenderCode DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) override;
    RenderCode CopyScreen(ScreenCopy* copy) override;
    uint64_t GetAvailableTextureMem() const override { return 256ull << 20; }

protected:
    RenderCode ExecuteDraw(const DrawCall& draw) override;

private:
    RenderCode Record(std::string text, RenderCode code);
    // Drops the record of the frame presented last, when only one is kept.
    void StartEntry();
    std::string NameOfBuffer(const IRenderBuffer* buffer) const;
    RenderCode MakeBuffer(BufferKind kind, uint32_t bytes, BufferPtr* buffer, std::string text);
    int Register(const void* resource);

    std::vector<std::string> _calls;
    std::vector<RecordedDraw> _draws;
    // Resource -> serial number; looked up at every call that names one, so
    // long headless runs that make many resources stay quick.
    std::unordered_map<const void*, int> _names;
    int _next_serial = 1;
    RenderCode _cooperative_level = RenderCode::Ok;
    std::deque<RenderCode> _reset_failures;
    int _presents = 0;
    uint32_t _clear_color = 0;
    ScreenCopy _screen;
    bool _has_screen = false;
    bool _fail_creation = false;
    CRecordingWindow* _window = nullptr;
    std::vector<std::string>* _record_sink = nullptr;
    std::function<void()> _present_hook;
    bool _last_frame_only = false;
    bool _presented = false; // a Present was recorded and nothing since
};

// A window that only remembers what it was told; tests deliver its events.
class CRecordingWindow : public IMainWindow {
public:
    explicit CRecordingWindow(const WindowDesc& desc);

    void Show() override { _visible = true; }
    void Hide() override { _visible = false; }
    bool IsVisible() const override { return _visible; }
    std::string GetTitle() const override { return _title; }
    void SetPlacement(const WindowRect& rect, bool topmost) override;
    WindowRect GetPlacement() const override { return _rect; }
    bool IsTopmost() const override { return _topmost; }
    bool IsFullscreen() const override { return _fullscreen; }
    void SetCursorVisible(bool visible) override { _cursor_visible = visible; }
    bool IsCursorVisible() const override { return _cursor_visible; }
    void GetDrawableSize(int* width, int* height) const override;

    // The device enters and leaves full screen through this.
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }

private:
    std::string _title;
    WindowRect _rect;
    bool _topmost = false;
    bool _visible = false;
    bool _fullscreen = false;
    bool _cursor_visible = true;
};

struct RecordingAdapter {
    AdapterIdentifier identifier;
    DisplayMode current;
    std::vector<DisplayMode> modes;
    DeviceCaps caps{4096, 4096, true};
};

class CRecordingRenderSystem : public IRenderSystem {
public:
    // One adapter at 1920x1080 60 Hz X8R8G8B8 listing 800x600 and 1920x1080 at 60 Hz.
    CRecordingRenderSystem();

    // --- set-up by tests ---
    void SetAdapters(std::vector<RecordingAdapter> adapters) { _adapters = std::move(adapters); }
    void FailWindowCreation(bool fail) { _fail_window = fail; }
    void FailDeviceCreation(RenderCode code) { _device_failure = code; }
    // Devices made from now on keep only their last frame's record
    // (CRecordingDevice::KeepLastFrameOnly).
    void KeepLastFrameOnly(bool on) { _last_frame_only = on; }
    // The last window and device made (null before).
    CRecordingWindow* LastWindow() const { return _last_window; }
    CRecordingDevice* LastDevice() const { return _last_device; }
    int DevicesCreated() const { return _devices_created; }
    // The records of the devices made here that were destroyed since.
    const std::vector<std::string>& CallsOfDestroyedDevices() const { return _destroyed_calls; }

    // --- the system ---
    uint32_t GetAdapterCount() override { return uint32_t(_adapters.size()); }
    RenderCode GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* identifier) override;
    RenderCode GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) override;
    uint32_t GetAdapterModeCount(uint32_t adapter) override;
    RenderCode EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* mode) override;
    RenderCode GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) override;
    RenderCode CheckDeviceType(uint32_t adapter, DeviceType type, PixelFormat display_format,
                               PixelFormat back_buffer_format, bool windowed) override;
    RenderCode CheckDepthFormat(uint32_t adapter, DeviceType type, PixelFormat display_format,
                                DepthFormat depth_format) override;
    RenderCode CheckDepthStencilMatch(uint32_t adapter, DeviceType type, PixelFormat display_format,
                                      PixelFormat render_target_format, DepthFormat depth_format) override;
    RenderCode CreateMainWindow(const WindowDesc& desc, std::unique_ptr<IMainWindow>* window) override;
    RenderCode CreateDevice(uint32_t adapter, DeviceType type, IMainWindow& window,
                            const PresentParameters& parameters, std::unique_ptr<IRenderDevice>* device) override;

private:
    std::vector<RecordingAdapter> _adapters;
    bool _fail_window = false;
    RenderCode _device_failure = RenderCode::Ok;
    CRecordingWindow* _last_window = nullptr;
    CRecordingDevice* _last_device = nullptr;
    int _devices_created = 0;
    bool _last_frame_only = false;
    std::vector<std::string> _destroyed_calls;
};

} // namespace platform
