// The recording back end; see recording_device.h.
#include "platform/recording_device.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Gives the label SetTransform writes into its record line. A value outside the three enumerators
// gives "Unknown".
const char* TransformName(TransformKind kind)
{
    switch (kind) {
    case TransformKind::World: return "World";
    case TransformKind::View: return "View";
    case TransformKind::Projection: return "Projection";
    }
    return "Unknown";
}

// Gives the label the two draw calls write into their record lines. A value outside the six
// enumerators gives "Unknown".
const char* PrimitiveName(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return "PointList";
    case PrimitiveType::LineList: return "LineList";
    case PrimitiveType::LineStrip: return "LineStrip";
    case PrimitiveType::TriangleList: return "TriangleList";
    case PrimitiveType::TriangleStrip: return "TriangleStrip";
    case PrimitiveType::TriangleFan: return "TriangleFan";
    }
    return "Unknown";
}

// Formats into a 256-byte stack buffer. snprintf cuts longer output and still ends it with a null,
// so the returned string holds at most 255 characters.
std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Writes the 16 entries row by row, in the shortest %g form and separated by single spaces. An
// identity matrix gives "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1".
std::string MatrixText(const D3DXMATRIX& m)
{
    std::string text;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            text += Format(r + c == 0 ? "%g" : " %g", double(m.m[r][c]));
    return text;
}

// Reads one vertex starting at byte index * stride, for example byte 72 for index 3 with stride
// 24. The size_t cast keeps the product from wrapping in 32 bits, and memcpy copies the bytes
// without needing the buffer to be aligned for SpriteVertex.
SpriteVertex VertexAt(const CMemoryBuffer& buffer, uint32_t stride, uint32_t index)
{
    SpriteVertex vertex;
    std::memcpy(&vertex, buffer.Bytes().data() + size_t(index) * stride, sizeof vertex);
    return vertex;
}

} // namespace

CRecordingDevice::CRecordingDevice(const PresentParameters& parameters) : CRenderDeviceBase(parameters) {}

// Only the text lines go to the sink; the captured draws are dropped with the device. The sink is
// the creating system's vector, so that system must outlive the device.
CRecordingDevice::~CRecordingDevice()
{
    if (_record_sink)
        _record_sink->insert(_record_sink->end(), _calls.begin(), _calls.end());
}

// compare(0, n, prefix) checks the first n characters, and a call shorter than the prefix never
// matches. An empty prefix matches every call, and matches keep their recorded order.
std::vector<std::string> CRecordingDevice::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : _calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

// Resource names, serials, the present count and the clear colour survive, so names given later
// keep counting up from where they were.
void CRecordingDevice::ClearRecord()
{
    _calls.clear();
    _draws.clear();
}

// Replaces any failures still queued rather than adding to them.
void CRecordingDevice::FailNextResets(std::vector<RenderCode> codes)
{
    _reset_failures.assign(codes.begin(), codes.end());
}

// Every recorded call and every draw passes through here. Only the first one after a successful
// Present clears the flag, and it drops the old frame only while last-frame mode is on.
void CRecordingDevice::StartEntry()
{
    if (!_presented)
        return;
    _presented = false;
    if (_last_frame_only)
        ClearRecord();
}

// A failing code adds its name to the line, as in "Reset(windowed 800x600) -> DeviceLost". The
// code is returned so that callers can return the result of Record directly.
RenderCode CRecordingDevice::Record(std::string text, RenderCode code)
{
    StartEntry();
    if (!Succeeded(code))
        text += std::string(" -> ") + RenderCodeName(code);
    _calls.push_back(std::move(text));
    return code;
}

// A texture that Register never saw gives "texture#?".
std::string CRecordingDevice::NameOf(const IRenderTexture* texture) const
{
    if (!texture)
        return "null";
    const auto found = _names.find(texture);
    return found != _names.end() ? "texture#" + std::to_string(found->second) : "texture#?";
}

// Buffers share the texture map and serial counter, so no buffer and texture ever get the same
// number.
std::string CRecordingDevice::NameOfBuffer(const IRenderBuffer* buffer) const
{
    if (!buffer)
        return "null";
    const auto found = _names.find(buffer);
    return found != _names.end() ? "buffer#" + std::to_string(found->second) : "buffer#?";
}

// Returns only the level that a test or Reset set, and writes nothing to the record.
RenderCode CRecordingDevice::TestCooperativeLevel()
{
    return _cooperative_level;
}

RenderCode CRecordingDevice::Reset(const PresentParameters& parameters)
{
    const std::string text = parameters.windowed
                                 ? Format("Reset(windowed %ux%u)", parameters.back_buffer_width,
                                          parameters.back_buffer_height)
                                 : Format("Reset(fullscreen %ux%u %uHz)", parameters.back_buffer_width,
                                          parameters.back_buffer_height, parameters.refresh_rate);
    // While the device is lost, Reset fails without using up a queued failure and without touching
    // state or the window.
    if (_cooperative_level == RenderCode::DeviceLost)
        return Record(text, RenderCode::DeviceLost);
    // Each queued code fails exactly one Reset. The cooperative level stays as it was, so the next
    // Reset can still succeed.
    if (!_reset_failures.empty()) {
        const RenderCode code = _reset_failures.front();
        _reset_failures.pop_front();
        return Record(text, code);
    }
    // Only a successful Reset resets the base state and switches the attached window between full
    // screen and windowed.
    ResetState(parameters);
    if (_window)
        _window->SetFullscreen(!parameters.windowed);
    // A success clears DeviceNotReset, so that TestCooperativeLevel and Present report Ok again.
    _cooperative_level = RenderCode::Ok;
    return Record(text, RenderCode::Ok);
}

// The colour is kept as the fill CopyScreen uses when no image was set. For example, 0xFF000000 is
// recorded as "Clear(FF000000)".
RenderCode CRecordingDevice::Clear(uint32_t argb)
{
    _clear_color = argb;
    return Record(Format("Clear(%08X)", argb), RenderCode::Ok);
}

// The base class decides the result. A failure from it is still recorded, with the code's name
// added.
RenderCode CRecordingDevice::BeginScene()
{
    return Record("BeginScene", CRenderDeviceBase::BeginScene());
}

RenderCode CRecordingDevice::EndScene()
{
    return Record("EndScene", CRenderDeviceBase::EndScene());
}

// The hook runs before the level check and before recording. It can therefore change the level or
// clear the record, and this Present still lands in the record after it.
RenderCode CRecordingDevice::Present()
{
    if (_present_hook)
        _present_hook();
    // Both DeviceLost and DeviceNotReset make Present report DeviceLost. A failed Present is not
    // counted and does not end the frame.
    if (_cooperative_level != RenderCode::Ok)
        return Record("Present", RenderCode::DeviceLost);
    ++_presents;
    // The Present line is recorded before the flag is set, so it stays in the frame it ends; the
    // next call is what drops that frame.
    Record("Present", RenderCode::Ok);
    _presented = true;
    return RenderCode::Ok;
}

RenderCode CRecordingDevice::SetTransform(TransformKind kind, const D3DXMATRIX& matrix)
{
    return Record(Format("SetTransform(%s, ", TransformName(kind)) + MatrixText(matrix) + ")",
                  CRenderDeviceBase::SetTransform(kind, matrix));
}

RenderCode CRecordingDevice::SetRenderState(RenderState state, uint32_t value)
{
    return Record(Format("SetRenderState(%s, %u)", RenderStateName(state), value),
                  CRenderDeviceBase::SetRenderState(state, value));
}

RenderCode CRecordingDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    return Record(Format("SetTextureStageState(%u, %s, %u)", stage, TextureStageStateName(state), value),
                  CRenderDeviceBase::SetTextureStageState(stage, state, value));
}

RenderCode CRecordingDevice::SetLight(uint32_t index, const Light& light)
{
    return Record(Format("SetLight(%u, %u)", index, uint32_t(light.type)), CRenderDeviceBase::SetLight(index, light));
}

RenderCode CRecordingDevice::LightEnable(uint32_t index, bool enable)
{
    return Record(Format("LightEnable(%u, %d)", index, int(enable)), CRenderDeviceBase::LightEnable(index, enable));
}

RenderCode CRecordingDevice::SetVertexFormat(uint32_t format)
{
    return Record(Format("SetVertexFormat(%u)", format), CRenderDeviceBase::SetVertexFormat(format));
}

// Only the first and last red entries are recorded, so the identity ramp appears as
// "SetGammaRamp(0..65535)".
RenderCode CRecordingDevice::SetGammaRamp(const GammaRamp& ramp)
{
    return Record(Format("SetGammaRamp(%u..%u)", ramp.red[0], ramp.red[255]), CRenderDeviceBase::SetGammaRamp(ramp));
}

// Bad arguments are checked before the injected failure, so they still give InvalidCall while
// FailCreation is set.
RenderCode CRecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format,
                                           TexturePtr* texture)
{
    std::string text = Format("CreateTexture(%ux%u, %u, %s)", width, height, levels, PixelFormatName(format));
    if (!texture || width == 0 || height == 0 || format == PixelFormat::Unknown)
        return Record(text, RenderCode::InvalidCall);
    if (_fail_creation)
        return Record(text, RenderCode::OutOfMemory);
    // A level count of 0 means the full chain. An explicit count above the full chain is
    // InvalidCall.
    const uint32_t resolved = levels == 0 ? FullChainLevels(width, height) : levels;
    if (resolved > FullChainLevels(width, height))
        return Record(text, RenderCode::InvalidCall);
    *texture = std::make_shared<CMemoryTexture>(width, height, resolved, format);
    // A success adds the new name to the line, as in "CreateTexture(64x64, 0, A8R8G8B8) texture#1"
    // for a first resource.
    return Record(text + " texture#" + std::to_string(Register(texture->get())), RenderCode::Ok);
}

RenderCode CRecordingDevice::CreateVertexBuffer(uint32_t bytes, BufferPtr* buffer)
{
    return MakeBuffer(BufferKind::Vertex, bytes, buffer, Format("CreateVertexBuffer(%u)", bytes));
}

RenderCode CRecordingDevice::CreateIndexBuffer(uint32_t bytes, BufferPtr* buffer)
{
    return MakeBuffer(BufferKind::Index16, bytes, buffer, Format("CreateIndexBuffer(%u)", bytes));
}

RenderCode CRecordingDevice::MakeBuffer(BufferKind kind, uint32_t bytes, BufferPtr* buffer, std::string text)
{
    // Index buffers hold two-byte entries, so their size must be even: 6 bytes is accepted and 7
    // is InvalidCall. Vertex buffers may have any non-zero size.
    const bool whole_indices = kind == BufferKind::Vertex || bytes % 2 == 0;
    if (!buffer || bytes == 0 || !whole_indices)
        return Record(text, RenderCode::InvalidCall);
    if (_fail_creation)
        return Record(text, RenderCode::OutOfMemory);
    *buffer = std::make_shared<CMemoryBuffer>(kind, bytes);
    return Record(text + " buffer#" + std::to_string(Register(buffer->get())), RenderCode::Ok);
}

// Serials start at 1 and only ever count up. The return value is the serial just given.
int CRecordingDevice::Register(const void* resource)
{
    // A new resource may reuse the address of a freed one: it takes the
    // address's name over.
    _names[resource] = _next_serial;
    return _next_serial++;
}

RenderCode CRecordingDevice::SetTexture(uint32_t stage, TexturePtr texture)
{
    // The name is built before the pointer is moved into the base call, because after the move
    // texture.get() would be null.
    std::string text = Format("SetTexture(%u, ", stage) + NameOf(texture.get()) + ")";
    return Record(std::move(text), CRenderDeviceBase::SetTexture(stage, std::move(texture)));
}

RenderCode CRecordingDevice::SetStreamSource(uint32_t stream, BufferPtr buffer, uint32_t stride)
{
    // The buffer is named before it is moved into the base call, for the same reason as in
    // SetTexture.
    std::string text = Format("SetStreamSource(%u, ", stream) + NameOfBuffer(buffer.get()) + Format(", %u)", stride);
    return Record(std::move(text), CRenderDeviceBase::SetStreamSource(stream, std::move(buffer), stride));
}

RenderCode CRecordingDevice::SetIndices(BufferPtr buffer, uint32_t base_vertex)
{
    std::string text = "SetIndices(" + NameOfBuffer(buffer.get()) + Format(", %u)", base_vertex);
    return Record(std::move(text), CRenderDeviceBase::SetIndices(std::move(buffer), base_vertex));
}

RenderCode CRecordingDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t min_index, uint32_t vertex_count,
                                                  uint32_t start_index, uint32_t primitive_count)
{
    std::string text = Format("DrawIndexedPrimitive(%s, %u, %u, %u, %u)", PrimitiveName(type), min_index,
                              vertex_count, start_index, primitive_count);
    return Record(std::move(text), CRenderDeviceBase::DrawIndexedPrimitive(type, min_index, vertex_count,
                                                                           start_index, primitive_count));
}

RenderCode CRecordingDevice::DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count)
{
    std::string text = Format("DrawPrimitive(%s, %u, %u)", PrimitiveName(type), start_vertex, primitive_count);
    return Record(std::move(text), CRenderDeviceBase::DrawPrimitive(type, start_vertex, primitive_count));
}

// Takes a snapshot of each draw, separate from the call lines. It holds the render states, the
// stage 0 states and the three transforms in force, plus the vertices in drawing order. It returns
// Ok whatever was drawn.
RenderCode CRecordingDevice::ExecuteDraw(const DrawCall& draw)
{
    // A draw opens a new frame too, so the first draw after a Present drops the old record in
    // last-frame mode.
    StartEntry();
    RecordedDraw record;
    record.type = draw.type;
    record.primitive_count = draw.primitive_count;
    record.texture = draw.texture;
    for (size_t i = 0; i < record.render_states.size(); ++i)
        record.render_states[i] = RenderStateValue(RenderState(i));
    for (size_t i = 0; i < record.stage0.size(); ++i)
        record.stage0[i] = StageStateValue(0, TextureStageState(i));
    record.world = Transform(TransformKind::World);
    record.view = Transform(TransformKind::View);
    record.projection = Transform(TransformKind::Projection);
    record.vertices.reserve(draw.count);
    for (uint32_t i = 0; i < draw.count; ++i) {
        // With an index buffer, the vertex is base_vertex plus the stored index. For example,
        // base_vertex 4 and a stored index 2 at position first + i give vertex 6. Without an index
        // buffer the vertices are read in sequence from first.
        const uint32_t index = draw.indices ? draw.base_vertex + draw.indices->IndexAt(draw.first + i) : draw.first + i;
        record.vertices.push_back(VertexAt(*draw.vertices, draw.stride, index));
    }
    _draws.push_back(std::move(record));
    return RenderCode::Ok;
}

RenderCode CRecordingDevice::CopyScreen(ScreenCopy* copy)
{
    // A null destination is recorded as a failed CopyScreen.
    if (!copy)
        return Record("CopyScreen", RenderCode::InvalidCall);
    // An image given by SetScreenContents takes precedence and is copied out unchanged on every
    // call.
    if (_has_screen) {
        *copy = _screen;
        return Record("CopyScreen", RenderCode::Ok);
    }
    // Otherwise the copy is a back-buffer-sized image in which every pixel is the last clear
    // colour. At 800x600 the pitch is 3200 and the image is 1,920,000 bytes.
    const PresentParameters& parameters = GetPresentParameters();
    copy->width = parameters.back_buffer_width;
    copy->height = parameters.back_buffer_height;
    copy->format = PixelFormat::X8R8G8B8;
    copy->pitch = int(copy->width * 4);
    copy->bits.resize(size_t(copy->pitch) * copy->height);
    for (size_t i = 0; i < copy->bits.size(); i += 4)
        std::memcpy(&copy->bits[i], &_clear_color, 4);
    return Record("CopyScreen", RenderCode::Ok);
}

CRecordingWindow::CRecordingWindow(const WindowDesc& desc)
    : _title(desc.title), _rect(desc.rect), _topmost(desc.topmost)
{
}

void CRecordingWindow::SetPlacement(const WindowRect& rect, bool topmost)
{
    _rect = rect;
    _topmost = topmost;
}

// The drawable size is the size of the current placement rectangle.
void CRecordingWindow::GetDrawableSize(int* width, int* height) const
{
    *width = _rect.Width();
    *height = _rect.Height();
}

// Capabilities come from the default in RecordingAdapter.
CRecordingRenderSystem::CRecordingRenderSystem()
{
    RecordingAdapter adapter;
    adapter.identifier = {"Recording adapter", "recording", 0x00010000};
    adapter.current = {1920, 1080, 60, PixelFormat::X8R8G8B8};
    adapter.modes = {{800, 600, 60, PixelFormat::X8R8G8B8}, {1920, 1080, 60, PixelFormat::X8R8G8B8}};
    _adapters.push_back(adapter);
}

RenderCode CRecordingRenderSystem::GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* identifier)
{
    if (adapter >= _adapters.size() || !identifier)
        return RenderCode::InvalidCall;
    *identifier = _adapters[adapter].identifier;
    return RenderCode::Ok;
}

RenderCode CRecordingRenderSystem::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps)
{
    // Unlike the other queries, every failure here, including a null output, is reported as
    // Unsupported.
    if (adapter >= _adapters.size() || !caps || type != DeviceType::Hardware)
        return RenderCode::Unsupported;
    *caps = _adapters[adapter].caps;
    return RenderCode::Ok;
}

uint32_t CRecordingRenderSystem::GetAdapterModeCount(uint32_t adapter)
{
    // An unknown adapter has zero modes.
    return adapter < _adapters.size() ? uint32_t(_adapters[adapter].modes.size()) : 0;
}

RenderCode CRecordingRenderSystem::EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* mode)
{
    if (adapter >= _adapters.size() || index >= _adapters[adapter].modes.size() || !mode)
        return RenderCode::InvalidCall;
    *mode = _adapters[adapter].modes[index];
    return RenderCode::Ok;
}

RenderCode CRecordingRenderSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode)
{
    if (adapter >= _adapters.size() || !mode)
        return RenderCode::InvalidCall;
    *mode = _adapters[adapter].current;
    return RenderCode::Ok;
}

RenderCode CRecordingRenderSystem::CheckDeviceType(uint32_t adapter, DeviceType type, PixelFormat,
                                                   PixelFormat back_buffer_format, bool)
{
    if (adapter >= _adapters.size() || type != DeviceType::Hardware)
        return RenderCode::Unsupported;
    // The display format and windowed flag are ignored. A back buffer format is accepted only if
    // it has 2 or more bytes per pixel, so R5G6B5 and X8R8G8B8 pass, while Unknown and DXT formats
    // (0 bytes) are Unsupported.
    return BytesPerPixel(back_buffer_format) >= 2 ? RenderCode::Ok : RenderCode::Unsupported;
}

RenderCode CRecordingRenderSystem::CheckDepthFormat(uint32_t adapter, DeviceType type, PixelFormat, DepthFormat)
{
    // Any depth format is accepted on a valid hardware adapter.
    return adapter < _adapters.size() && type == DeviceType::Hardware ? RenderCode::Ok : RenderCode::Unsupported;
}

RenderCode CRecordingRenderSystem::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, PixelFormat,
                                                          PixelFormat, DepthFormat)
{
    return adapter < _adapters.size() && type == DeviceType::Hardware ? RenderCode::Ok : RenderCode::Unsupported;
}

RenderCode CRecordingRenderSystem::CreateMainWindow(const WindowDesc& desc, std::unique_ptr<IMainWindow>* window)
{
    if (_fail_window || !window)
        return RenderCode::Failed;
    auto made = std::make_unique<CRecordingWindow>(desc);
    // The raw pointer behind LastWindow is kept while ownership passes to the caller.
    _last_window = made.get();
    *window = std::move(made);
    return RenderCode::Ok;
}

RenderCode CRecordingRenderSystem::CreateDevice(uint32_t adapter, DeviceType type, IMainWindow& window,
                                                const PresentParameters& parameters,
                                                std::unique_ptr<IRenderDevice>* device)
{
    // Argument checks come before the injected failure, so bad arguments give InvalidCall even
    // while a failure is set.
    if (!device || adapter >= _adapters.size() || type != DeviceType::Hardware)
        return RenderCode::InvalidCall;
    if (!Succeeded(_device_failure))
        return _device_failure;
    auto made = std::make_unique<CRecordingDevice>(parameters);
    // Only a window made by a recording system is attached and switched to match the parameters;
    // any other window is left alone.
    if (auto* recording_window = dynamic_cast<CRecordingWindow*>(&window)) {
        made->AttachWindow(recording_window);
        recording_window->SetFullscreen(!parameters.windowed);
    }
    // Devices made here append their record to this system's list when destroyed.
    made->KeepRecordIn(&_destroyed_calls);
    made->KeepLastFrameOnly(_last_frame_only);
    _last_device = made.get();
    ++_devices_created;
    *device = std::move(made);
    return RenderCode::Ok;
}

// Two rectangles are equal when all four edges match.
bool operator==(const WindowRect& a, const WindowRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace platform
