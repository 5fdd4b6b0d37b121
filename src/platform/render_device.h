// The drawing layer the engine renders through: a render system (adapters,
// display modes, the main window, device creation) and the one device
// interface (states, transforms, textures, vertex and index buffers, draw
// calls, screen copy, gamma). Two back ends implement it: OpenGL 3.3 drawing
// into an 800x600 offscreen screen, and a recording device without GPU used
// by tests (recording_device.h).
//
// The model the callers rely on:
//  - vertices are SpriteVertex (24 bytes: position, ARGB colour, one texture
//    coordinate), transformed by world * view * projection as row vectors;
//  - the logical screen is 800x600, origin top left, and pixel centres lie at
//    whole coordinates: a quad from (9.5, 19.5) to (10.5, 20.5) lights exactly
//    pixel (10, 20) and samples the centre of its texel;
//  - no depth test and no clipping on z;
//  - stage 0 combines texture and vertex colour as its operations say; with no
//    texture bound the texture reads as opaque white;
//  - every texture keeps a CPU copy of each level in its format's byte layout
//    (A8R8G8B8 is B, G, R, A in memory; DXT levels hold their 4x4 blocks), so
//    locks read back what was written and nothing is lost on Reset;
//  - resources survive Reset; Reset sets every state back to its default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"

namespace platform {

// Results of the layer's calls; the engine logs the code in hexadecimal.
enum class RenderCode : uint32_t {
    Ok = 0,
    Failed = 0xA0470001,
    InvalidCall = 0xA0470002,
    OutOfMemory = 0xA0470003,
    DeviceLost = 0xA0470004,     // lost and cannot be reset yet: skip the frame
    DeviceNotReset = 0xA0470005, // lost and must be reset now
    InvalidData = 0xA0470006,    // an image or buffer could not be decoded
    Unsupported = 0xA0470007,
};

inline bool Succeeded(RenderCode code) { return code == RenderCode::Ok; }
inline uint32_t CodeValue(RenderCode code) { return static_cast<uint32_t>(code); }
// "Ok", "DeviceLost", ... for logs and test messages.
const char* RenderCodeName(RenderCode code);

enum class PixelFormat : uint32_t {
    Unknown = 0,
    R8G8B8,   // 3 bytes: B, G, R
    A8R8G8B8, // 4 bytes: B, G, R, A
    X8R8G8B8, // 4 bytes: B, G, R, unused (reads as opaque)
    R5G6B5,   // 16-bit little-endian words
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    DXT1, // 4x4 blocks of 8 bytes
    DXT3, // 4x4 blocks of 16 bytes
    DXT5, // 4x4 blocks of 16 bytes
};

const char* PixelFormatName(PixelFormat format);
bool IsBlockCompressed(PixelFormat format);
// Bytes per pixel of an uncompressed format; 0 for compressed or unknown ones.
uint32_t BytesPerPixel(PixelFormat format);
// Bytes of one row (of pixels, or of 4x4 blocks) of a level, and of the level.
uint32_t LevelPitch(PixelFormat format, uint32_t width);
size_t LevelSize(PixelFormat format, uint32_t width, uint32_t height);

enum class DepthFormat : uint32_t { D16Lockable, D16, D15S1, D24X8, D24S8, D24X4S4, D32 };

enum class DeviceType : uint32_t { Hardware, Reference };

// The vertex of every sprite, effect and outline.
struct SpriteVertex {
    float x, y, z;
    uint32_t color; // ARGB, alpha in the top byte
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 24, "the sprite vertex is 24 bytes");

// Vertex format codes: the sprite vertex is position | colour | one texture
// coordinate. It is the only format the layer draws.
constexpr uint32_t kVertexPosition = 0x002;
constexpr uint32_t kVertexDiffuse = 0x040;
constexpr uint32_t kVertexTex1 = 0x100;
constexpr uint32_t kSpriteVertexFormat = kVertexPosition | kVertexDiffuse | kVertexTex1; // 322

enum class TransformKind : uint32_t { World, View, Projection };

enum class PrimitiveType : uint32_t { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

// Render states and their values. Values are plain numbers so that one
// setter takes them all; the enums below name them.
enum class RenderState : uint32_t {
    ZEnable,          // bool; default true. Never tests depth here (no depth buffer is drawn into).
    Lighting,         // bool; default true
    Clipping,         // bool; default true. No back end clips on z.
    Ambient,          // ARGB; default 0
    CullMode,         // CullMode; default CullCounterClockwise
    AlphaBlendEnable, // bool; default false
    SrcBlend,         // BlendFactor; default BlendOne
    DestBlend,        // BlendFactor; default BlendZero
    Count
};

enum CullMode : uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };

enum BlendFactor : uint32_t {
    BlendZero = 1,
    BlendOne,
    BlendSrcColor,
    BlendInvSrcColor,
    BlendSrcAlpha,
    BlendInvSrcAlpha,
    BlendDestAlpha,
    BlendInvDestAlpha,
    BlendDestColor,
    BlendInvDestColor,
};

enum class TextureStageState : uint32_t {
    ColorOp,   // TextureOp; default Modulate (stage 0)
    ColorArg1, // TextureArg; default Texture
    ColorArg2, // TextureArg; default Current
    AlphaOp,   // TextureOp; default SelectArg1 (stage 0)
    AlphaArg1, // TextureArg; default Texture
    AlphaArg2, // TextureArg; default Current
    AddressU,  // TextureAddress; default Wrap
    AddressV,  // TextureAddress; default Wrap
    MagFilter, // TextureFilter; default Point
    MinFilter, // TextureFilter; default Point
    MipFilter, // TextureFilter; default None
    Count
};

enum TextureOp : uint32_t { OpDisable = 1, OpSelectArg1, OpSelectArg2, OpModulate, OpModulate2x, OpAdd };
// Current is the result of the previous stage; for stage 0 it is the vertex colour.
enum TextureArg : uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };
enum TextureAddress : uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };
enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };

// The layer draws with one texture stage; states of stage 1 are kept and recorded only.
constexpr uint32_t kTextureStages = 2;
constexpr uint32_t kMaxLights = 8;

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// Lights are kept and recorded; the OpenGL back end draws unlit (the engine
// keeps lighting off).
struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    D3DXVECTOR3 position, direction;
    float range = 0, falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

// One 16-bit entry per 8-bit level and channel; presented colour c becomes
// ramp[c] / 65535.
struct GammaRamp {
    std::array<uint16_t, 256> red{}, green{}, blue{};
};
GammaRamp IdentityGammaRamp(); // entry i = i * 257

struct DisplayMode {
    uint32_t width = 0, height = 0, refresh_rate = 0; // 0: unknown or the display's default
    PixelFormat format = PixelFormat::Unknown;
};

struct AdapterIdentifier {
    std::string description;
    std::string driver;
    uint64_t driver_version = 0;
};

struct DeviceCaps {
    uint32_t max_texture_width = 0, max_texture_height = 0;
    bool can_render_windowed = false;
};

struct PresentParameters {
    uint32_t back_buffer_width = 800, back_buffer_height = 600;
    PixelFormat back_buffer_format = PixelFormat::X8R8G8B8;
    uint32_t back_buffer_count = 1;
    bool windowed = true;
    bool enable_auto_depth_stencil = false;
    DepthFormat auto_depth_stencil_format = DepthFormat::D16;
    uint32_t refresh_rate = 0; // full screen only; 0 = the display's own
    bool vsync = true;         // wait for the display's refresh on Present
};

struct SurfaceDesc {
    PixelFormat format = PixelFormat::Unknown;
    uint32_t width = 0, height = 0;
};

struct LockedRect {
    int pitch = 0;          // bytes from one row (or row of blocks) to the next
    uint8_t* bits = nullptr;
};

struct LockArea {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

constexpr uint32_t kLockReadOnly = 0x10;

// A texture of one or more levels, each a CPU copy in its format's byte layout.
// Writing locks are uploaded to the GPU when the texture is next drawn.
class IRenderTexture {
public:
    virtual ~IRenderTexture() = default;
    virtual uint32_t GetLevelCount() const = 0;
    virtual RenderCode GetLevelDesc(uint32_t level, SurfaceDesc* desc) const = 0;
    // Locks a level, whole (area null) or a part of it. A level cannot be locked
    // twice; read-only locks do not mark the level changed. Areas of block
    // formats must lie on 4x4 block edges.
    virtual RenderCode LockRect(uint32_t level, LockedRect* locked, const LockArea* area, uint32_t flags) = 0;
    virtual RenderCode UnlockRect(uint32_t level) = 0;
};

enum class BufferKind : uint32_t { Vertex, Index16 };

// A vertex buffer or a buffer of 16-bit indices, kept in memory and uploaded
// on Unlock.
class IRenderBuffer {
public:
    virtual ~IRenderBuffer() = default;
    virtual BufferKind Kind() const = 0;
    virtual uint32_t Size() const = 0;
    // size 0 locks from offset to the end.
    virtual RenderCode Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    virtual RenderCode Unlock() = 0;
};

using TexturePtr = std::shared_ptr<IRenderTexture>;
using BufferPtr = std::shared_ptr<IRenderBuffer>;

// A copy of the 800x600 screen as drawn (before gamma): X8R8G8B8, top row first.
struct ScreenCopy {
    uint32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::X8R8G8B8;
    int pitch = 0;
    std::vector<uint8_t> bits;
};

class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;

    // Device state. TestCooperativeLevel: Ok, DeviceLost or DeviceNotReset.
    virtual RenderCode TestCooperativeLevel() = 0;
    // Applies new present parameters (window or full screen); all states go back
    // to their defaults, resources are kept.
    virtual RenderCode Reset(const PresentParameters& parameters) = 0;
    virtual const PresentParameters& GetPresentParameters() const = 0;

    // Frame. Clear fills the whole screen with an ARGB colour.
    virtual RenderCode Clear(uint32_t argb) = 0;
    virtual RenderCode BeginScene() = 0;
    virtual RenderCode EndScene() = 0;
    virtual RenderCode Present() = 0;

    // States.
    virtual RenderCode SetTransform(TransformKind kind, const D3DXMATRIX& matrix) = 0;
    virtual RenderCode GetTransform(TransformKind kind, D3DXMATRIX* matrix) const = 0;
    virtual RenderCode SetRenderState(RenderState state, uint32_t value) = 0;
    virtual RenderCode GetRenderState(RenderState state, uint32_t* value) const = 0;
    virtual RenderCode SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual RenderCode GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* value) const = 0;
    virtual RenderCode SetLight(uint32_t index, const Light& light) = 0;
    virtual RenderCode LightEnable(uint32_t index, bool enable) = 0;
    virtual RenderCode SetVertexFormat(uint32_t format) = 0;
    virtual RenderCode GetVertexFormat(uint32_t* format) const = 0;
    virtual RenderCode SetGammaRamp(const GammaRamp& ramp) = 0;
    virtual RenderCode GetGammaRamp(GammaRamp* ramp) const = 0;

    // Resources. Textures of 0 levels get the full chain down to 1x1.
    virtual RenderCode CreateTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format,
                                     TexturePtr* texture) = 0;
    virtual RenderCode CreateVertexBuffer(uint32_t bytes, BufferPtr* buffer) = 0;
    virtual RenderCode CreateIndexBuffer(uint32_t bytes, BufferPtr* buffer) = 0;

    // Drawing. The device holds a reference to what is bound.
    virtual RenderCode SetTexture(uint32_t stage, TexturePtr texture) = 0;
    virtual RenderCode SetStreamSource(uint32_t stream, BufferPtr buffer, uint32_t stride) = 0;
    // Indices are added to base_vertex before they address the stream.
    virtual RenderCode SetIndices(BufferPtr buffer, uint32_t base_vertex) = 0;
    virtual RenderCode DrawIndexedPrimitive(PrimitiveType type, uint32_t min_index, uint32_t vertex_count,
                                            uint32_t start_index, uint32_t primitive_count) = 0;
    virtual RenderCode DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) = 0;

    // Screen copy and information.
    virtual RenderCode CopyScreen(ScreenCopy* copy) = 0;
    virtual uint64_t GetAvailableTextureMem() const = 0;
};

// Number of vertices (or indices) a draw of `primitive_count` primitives uses;
// 0 when the count is 0.
uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t primitive_count);

// The default value of every state after creation and Reset.
uint32_t DefaultRenderState(RenderState state);
uint32_t DefaultTextureStageState(uint32_t stage, TextureStageState state);

const char* RenderStateName(RenderState state);
const char* TextureStageStateName(TextureStageState state);

} // namespace platform
