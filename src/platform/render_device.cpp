// Facts about formats, primitives and default states shared by both back ends.
#include "platform/render_device.h"

#include <algorithm>

namespace platform {

// These names are what Record adds after " -> ". A value outside the enumerators gives "Unknown".
const char* RenderCodeName(RenderCode code)
{
    switch (code) {
    case RenderCode::Ok: return "Ok";
    case RenderCode::Failed: return "Failed";
    case RenderCode::InvalidCall: return "InvalidCall";
    case RenderCode::OutOfMemory: return "OutOfMemory";
    case RenderCode::DeviceLost: return "DeviceLost";
    case RenderCode::DeviceNotReset: return "DeviceNotReset";
    case RenderCode::InvalidData: return "InvalidData";
    case RenderCode::Unsupported: return "Unsupported";
    }
    return "Unknown";
}

const char* PixelFormatName(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Unknown: return "Unknown";
    case PixelFormat::R8G8B8: return "R8G8B8";
    case PixelFormat::A8R8G8B8: return "A8R8G8B8";
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::R5G6B5: return "R5G6B5";
    case PixelFormat::X1R5G5B5: return "X1R5G5B5";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    case PixelFormat::A4R4G4B4: return "A4R4G4B4";
    case PixelFormat::DXT1: return "DXT1";
    case PixelFormat::DXT3: return "DXT3";
    case PixelFormat::DXT5: return "DXT5";
    }
    return "Unknown";
}

bool IsBlockCompressed(PixelFormat format)
{
    return format == PixelFormat::DXT1 || format == PixelFormat::DXT3 || format == PixelFormat::DXT5;
}

// Returns 0 for Unknown and the block-compressed formats, which have no per-pixel size.
// CheckDeviceType relies on that 0 to reject them.
uint32_t BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R8G8B8: return 3;
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: return 4;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4: return 2;
    default: return 0;
    }
}

namespace {

uint32_t BlockBytes(PixelFormat format)
{
    // DXT1 packs a 4x4 block into 8 bytes; DXT3 and DXT5 use 16.
    return format == PixelFormat::DXT1 ? 8 : 16;
}

uint32_t BlockCount(uint32_t pixels)
{
    // Rounds up to whole 4-pixel blocks, never below 1: 4 gives 1, 5 gives 2, and 0 gives 1.
    return std::max<uint32_t>(1, (pixels + 3) / 4);
}

} // namespace

// Gives the bytes in one row, or for compressed formats in one row of blocks. DXT1 at width 10 is
// 3 blocks of 8, which is 24. A8R8G8B8 at width 10 is 40.
uint32_t LevelPitch(PixelFormat format, uint32_t width)
{
    if (IsBlockCompressed(format))
        return BlockCount(width) * BlockBytes(format);
    return width * BytesPerPixel(format);
}

size_t LevelSize(PixelFormat format, uint32_t width, uint32_t height)
{
    // Compressed levels count rows of blocks: DXT5 10x10 is 3 rows of 48, which is 144 bytes.
    // R5G6B5 10x10 is 10 rows of 20, which is 200 bytes.
    const size_t rows = IsBlockCompressed(format) ? BlockCount(height) : height;
    return rows * LevelPitch(format, width);
}

// Two primitives need 2 points, 4 for a line list, 3 for a line strip, 6 for a triangle list and 4
// for a strip or fan.
uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t primitive_count)
{
    // Zero primitives need no vertices; without this check strips would report 2 and line strips
    // 1.
    if (primitive_count == 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList: return primitive_count;
    case PrimitiveType::LineList: return primitive_count * 2;
    case PrimitiveType::LineStrip: return primitive_count + 1;
    case PrimitiveType::TriangleList: return primitive_count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitive_count + 2;
    }
    return 0;
}

GammaRamp IdentityGammaRamp()
{
    GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 0..255 over the full 16-bit range: 1 gives 257 and 255 gives
        // 65535.
        const auto value = static_cast<uint16_t>(i * 257);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    return ramp;
}

// Returns the value each render state has before anything sets it. Count and any other value give
// 0.
uint32_t DefaultRenderState(RenderState state)
{
    switch (state) {
    case RenderState::ZEnable: return 1;
    case RenderState::Lighting: return 1;
    case RenderState::Clipping: return 1;
    case RenderState::Ambient: return 0;
    case RenderState::CullMode: return CullCounterClockwise;
    case RenderState::AlphaBlendEnable: return 0;
    case RenderState::SrcBlend: return BlendOne;
    case RenderState::DestBlend: return BlendZero;
    case RenderState::Count: break;
    }
    return 0;
}

uint32_t DefaultTextureStageState(uint32_t stage, TextureStageState state)
{
    switch (state) {
    // Stage 0 modulates colour and takes its alpha from argument 1; every other stage starts
    // disabled.
    case TextureStageState::ColorOp: return stage == 0 ? OpModulate : OpDisable;
    case TextureStageState::ColorArg1: return ArgTexture;
    case TextureStageState::ColorArg2: return ArgCurrent;
    case TextureStageState::AlphaOp: return stage == 0 ? OpSelectArg1 : OpDisable;
    case TextureStageState::AlphaArg1: return ArgTexture;
    case TextureStageState::AlphaArg2: return ArgCurrent;
    case TextureStageState::AddressU:
    case TextureStageState::AddressV: return AddressWrap;
    case TextureStageState::MagFilter:
    case TextureStageState::MinFilter: return FilterPoint;
    case TextureStageState::MipFilter: return FilterNone;
    case TextureStageState::Count: break;
    }
    return 0;
}

// Gives the state labels used in SetRenderState record lines. Count and unknown values give
// "Unknown".
const char* RenderStateName(RenderState state)
{
    switch (state) {
    case RenderState::ZEnable: return "ZEnable";
    case RenderState::Lighting: return "Lighting";
    case RenderState::Clipping: return "Clipping";
    case RenderState::Ambient: return "Ambient";
    case RenderState::CullMode: return "CullMode";
    case RenderState::AlphaBlendEnable: return "AlphaBlendEnable";
    case RenderState::SrcBlend: return "SrcBlend";
    case RenderState::DestBlend: return "DestBlend";
    case RenderState::Count: break;
    }
    return "Unknown";
}

// Gives the labels used in SetTextureStageState record lines. Count and unknown values give
// "Unknown".
const char* TextureStageStateName(TextureStageState state)
{
    switch (state) {
    case TextureStageState::ColorOp: return "ColorOp";
    case TextureStageState::ColorArg1: return "ColorArg1";
    case TextureStageState::ColorArg2: return "ColorArg2";
    case TextureStageState::AlphaOp: return "AlphaOp";
    case TextureStageState::AlphaArg1: return "AlphaArg1";
    case TextureStageState::AlphaArg2: return "AlphaArg2";
    case TextureStageState::AddressU: return "AddressU";
    case TextureStageState::AddressV: return "AddressV";
    case TextureStageState::MagFilter: return "MagFilter";
    case TextureStageState::MinFilter: return "MinFilter";
    case TextureStageState::MipFilter: return "MipFilter";
    case TextureStageState::Count: break;
    }
    return "Unknown";
}

} // namespace platform
