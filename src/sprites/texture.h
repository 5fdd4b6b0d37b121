// One texture of the drawing layer with the size of the image it was made
// from and the reference count the texture cache keeps for it. Image files
// come through the file opener; DDS files are read by our own reader, any
// other image (and a DDS file it refuses) by the drawing layer's loader.
#pragma once

#include <cstdint>
#include <span>

#include "platform/render_device.h"

class CTexture {
public:
    CTexture() = default;
    ~CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Releases any texture held, reads the file and creates the texture.
    bool Load(platform::IRenderDevice* device, const char* path, int mip_levels);
    // The same from the file's bytes; `name` names it in log lines.
    bool LoadFromMemory(platform::IRenderDevice* device, std::span<const uint8_t> bytes, const char* name,
                        int mip_levels);
    // An empty texture; width and height are truncated to whole texels and the
    // size is taken from the level the device made.
    bool Create(platform::IRenderDevice* device, float width, float height, uint32_t levels,
                platform::PixelFormat format);
    // A new texture equal to the source in size, levels and format, on the
    // source's device, with every level copied.
    bool CopyFrom(const CTexture* source);
    void Destroy();

    // Locks a level, whole or the part (x, y, width, height) when width and
    // height are both non-zero; flags bit 0 asks for a read-only lock. The
    // pitch, when asked for, is the byte step from one row to the next.
    uint8_t* Lock(uint32_t flags, uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t level,
                  int* pitch = nullptr);
    void Unlock(uint32_t level);

    // Turns every level grey in place: grey = (blue + green) / 2, red ignored.
    // Only for 32-bit formats.
    bool MakeGrayscale();

    void AddRef() { ++_references; }
    // One reference less; the new count. Frees nothing itself.
    int Release() { return --_references; }
    int GetReferenceCount() const { return _references; }

    void GetSize(float* width, float* height) const;
    const platform::TexturePtr& GetD3DTexture() const { return _texture; }
    platform::IRenderDevice* GetDevice() const { return _device; }
    uint32_t GetLevelCount() const;

private:
    bool LoadDDS(const uint8_t* bytes, size_t size);
    bool LoadImage(const uint8_t* bytes, size_t size, const char* path, int mip_levels);

    platform::IRenderDevice* _device = nullptr;
    platform::TexturePtr _texture;
    float _width = 0.0f;
    float _height = 0.0f;
    int _references = 0;
};
