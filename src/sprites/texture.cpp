// Textures: loading through the file opener, the DDS path, copies and grey.
#include "sprites/texture.h"

#include <cstring>
#include <vector>

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/texture_loader.h"
#include "sprites/dds_reader.h"

namespace {

// Colour key handed to the image loader for every image that is not read as DDS.
constexpr uint32_t kOpaqueBlackKey = 0xFF000000;

} // namespace

bool CTexture::Load(platform::IRenderDevice* device, const char* path, int mip_levels)
{
    _device = device;
    Destroy();
    // Cleared before the file is read, so a failed load leaves a texture of size 0 x 0.
    _width = _height = 0.0f;
    std::vector<uint8_t> bytes;
    // A null path is refused and logged under an empty name.
    if (path == nullptr || !FOP::CFileOpener::Instance().ReadFile(path, bytes)) {
        GetLog().Print(LOG_ERROR, "Error: Failed to open texture file %s!",
                       platform::QuotedName(path ? path : "").c_str());
        return false;
    }
    // LoadFromMemory sets the device and clears the texture again, so it behaves the same when
    // called on its own.
    return LoadFromMemory(device, bytes, path, mip_levels);
}

bool CTexture::LoadFromMemory(platform::IRenderDevice* device, std::span<const uint8_t> bytes, const char* name,
                              int mip_levels)
{
    _device = device;
    Destroy();
    _width = _height = 0.0f;
    // A DDS file the reader accepts ends the load; any other result, including a DDS file it
    // rejects or one the device cannot create, falls through to the image loader with the same
    // bytes.
    if (LoadDDS(bytes.data(), bytes.size())) {
        return true;
    }
    return LoadImage(bytes.data(), bytes.size(), name ? name : "", mip_levels);
}

// A DDS file gives one level, its top one; lower levels in the file are not
// read, so no level of the texture is left without defined contents.
bool CTexture::LoadDDS(const uint8_t* bytes, size_t size)
{
    dds::Image image;
    const dds::ReadResult result = dds::ReadDDS({bytes, size}, image);
    if (result != dds::ReadResult::Ok) {
        // NotDds is the normal answer for other image formats, so only real read errors are
        // logged.
        if (result != dds::ReadResult::NotDds) {
            GetLog().Print(LOG_ERROR, "%s", dds::ResultText(result));
        }
        return false;
    }
    // The texture is made with one level, so only level 0 is locked and filled below.
    if (_device == nullptr ||
        !Succeeded(_device->CreateTexture(image.width, image.height, 1, image.format, &_texture))) {
        GetLog().Print(LOG_ERROR, "Error: Unable to create texture!");
        _texture.reset();
        return false;
    }
    platform::LockedRect locked;
    if (!Succeeded(_texture->LockRect(0, &locked, nullptr, 0)) || locked.bits == nullptr) {
        GetLog().Print(LOG_ERROR, "Error: Failed to lock texture!");
        _texture.reset();
        return false;
    }
    // The top level's pixels go into the locked level in one block copy.
    std::memcpy(locked.bits, image.pixels.data(), image.pixels.size());
    if (!Succeeded(_texture->UnlockRect(0))) {
        GetLog().Print(LOG_ERROR, "Error: Failed to unlock texture!");
        _texture.reset();
        return false;
    }
    // The size is set only after the pixels are in place; every failure above resets the texture
    // and leaves the size at 0.
    _width = float(image.width);
    _height = float(image.height);
    return true;
}

bool CTexture::LoadImage(const uint8_t* bytes, size_t size, const char* path, int mip_levels)
{
    platform::ImageInfo info;
    // Without a device the result is InvalidCall, so it takes the same logging path as a loader
    // failure; negative mip counts are passed as 0.
    const platform::RenderCode code = _device == nullptr
                                          ? platform::RenderCode::InvalidCall
                                          : platform::CreateTextureFromFileInMemory(
                                                *_device, {bytes, size}, uint32_t(mip_levels < 0 ? 0 : mip_levels),
                                                kOpaqueBlackKey, &_texture, &info);
    if (!Succeeded(code)) {
        GetLog().Print(LOG_ERROR, "Error: Loading texture %s! Error code: 0x%X",
                       platform::EscapedName(path ? path : "").c_str(), CodeValue(code));
        _texture.reset();
        return false;
    }
    _width = float(info.width);
    _height = float(info.height);
    return true;
}

bool CTexture::Create(platform::IRenderDevice* device, float width, float height, uint32_t levels,
                      platform::PixelFormat format)
{
    _device = device;
    Destroy();
    // The range test is negated so that NaN, which fails every comparison, is refused too; e.g.
    // 0.5 or 70000 fail, while 256.7 passes and becomes 256.
    if (device == nullptr || !(width >= 1 && height >= 1 && width < 65536 && height < 65536) ||
        !Succeeded(device->CreateTexture(uint32_t(width), uint32_t(height), levels, format, &_texture))) {
        _texture.reset();
        return false;
    }
    platform::SurfaceDesc desc;
    // The size is read back from level 0, not taken from the request, since the device decides the
    // level's real size.
    _texture->GetLevelDesc(0, &desc);
    _width = float(desc.width);
    _height = float(desc.height);
    return true;
}

bool CTexture::CopyFrom(const CTexture* source)
{
    if (source == nullptr || !source->_texture) {
        return false;
    }
    platform::SurfaceDesc desc;
    // The copy uses the source's device, level count and format; Create drops whatever this
    // texture held before.
    if (!Succeeded(source->_texture->GetLevelDesc(0, &desc)) ||
        !Create(source->_device, float(desc.width), float(desc.height), source->GetLevelCount(), desc.format)) {
        return false;
    }
    for (uint32_t level = 0; level < GetLevelCount(); ++level) {
        platform::SurfaceDesc level_desc;
        platform::LockedRect from;
        platform::LockedRect to;
        // A level whose description or lock fails is skipped, and the copy still reports success.
        if (!Succeeded(source->_texture->GetLevelDesc(level, &level_desc)) ||
            !Succeeded(source->_texture->LockRect(level, &from, nullptr, platform::kLockReadOnly))) {
            continue;
        }
        if (Succeeded(_texture->LockRect(level, &to, nullptr, 0))) {
            // Bytes per level come from the format and that level's own size, so smaller levels
            // copy fewer bytes.
            std::memcpy(to.bits, from.bits, platform::LevelSize(level_desc.format, level_desc.width, level_desc.height));
            _texture->UnlockRect(level);
        }
        // The source level is unlocked whether or not the destination lock succeeded.
        source->_texture->UnlockRect(level);
    }
    // The image size is taken from the source, not from the level the device made.
    _width = source->_width;
    _height = source->_height;
    return true;
}

void CTexture::Destroy()
{
    _texture.reset();
}

uint8_t* CTexture::Lock(uint32_t flags, uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t level,
                        int* pitch)
{
    platform::LockedRect locked;
    // The area runs from (x, y) to (x + width, y + height); e.g. x 4 and width 8 give the span 4
    // to 12.
    const platform::LockArea area{x, y, x + width, y + height};
    const bool part = width != 0 && height != 0;
    // Only bit 0 of flags is looked at; other bits have no effect.
    const uint32_t lock_flags = (flags & 1) ? platform::kLockReadOnly : 0;
    if (!_texture || !Succeeded(_texture->LockRect(level, &locked, part ? &area : nullptr, lock_flags)) ||
        locked.bits == nullptr) {
        GetLog().Print(LOG_ERROR, "Error: Failed to lock texture!");
        return nullptr;
    }
    if (pitch != nullptr) {
        *pitch = locked.pitch;
    }
    return locked.bits;
}

void CTexture::Unlock(uint32_t level)
{
    // A missing texture logs the same error as a failed unlock.
    if (!_texture || !Succeeded(_texture->UnlockRect(level))) {
        GetLog().Print(LOG_ERROR, "Error: Failed to unlock texture!");
    }
}

bool CTexture::MakeGrayscale()
{
    if (!_texture) {
        return false;
    }
    for (uint32_t level = 0; level < GetLevelCount(); ++level) {
        platform::SurfaceDesc desc;
        if (!Succeeded(_texture->GetLevelDesc(level, &desc))) {
            GetLog().Print(LOG_ERROR, "Error: Failed to get level desc texture!");
            return false;
        }
        // Each level's format is checked before it is locked, so the pixel loop can count on four
        // bytes per pixel.
        if (desc.format != platform::PixelFormat::A8R8G8B8 && desc.format != platform::PixelFormat::X8R8G8B8) {
            GetLog().Print(LOG_ERROR, "Error: Unable to make gray scale texture! Invalid texture format.");
            return false;
        }
        int pitch = 0;
        // A read-write lock of the whole level (width and height 0).
        uint8_t* bits = Lock(0, 0, 0, 0, 0, level, &pitch);
        if (bits == nullptr) {
            return false;
        }
        // Pixels are blue, green, red, alpha in memory; red does not enter.
        for (uint32_t y = 0; y < desc.height; ++y) {
            // Rows advance by the pitch, which can be wider than width times four.
            uint8_t* pixel = bits + size_t(y) * size_t(pitch);
            for (uint32_t x = 0; x < desc.width; ++x, pixel += 4) {
                // E.g. blue 100 and green 51 give (100 + 51) / 2 = 75, written to blue, green and
                // red; alpha in pixel[3] is kept.
                const uint8_t grey = uint8_t((pixel[0] + pixel[1]) / 2);
                pixel[0] = pixel[1] = pixel[2] = grey;
            }
        }
        // If a later level fails, false is returned with the earlier levels already grey.
        Unlock(level);
    }
    return true;
}

void CTexture::GetSize(float* width, float* height) const
{
    if (width != nullptr) {
        *width = _width;
    }
    if (height != nullptr) {
        *height = _height;
    }
}

uint32_t CTexture::GetLevelCount() const
{
    // 0 without a texture, so the level loops in CopyFrom and MakeGrayscale make no pass.
    return _texture ? _texture->GetLevelCount() : 0;
}
