// Textures and buffers held in memory: the CPU copy every back end keeps, with
// the lock rules of the drawing layer. The recording device uses them as they
// are; the OpenGL device derives from them and uploads what was written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render_device.h"

namespace platform {

class CMemoryTexture : public IRenderTexture {
public:
    // `levels` must already be resolved (see FullChainLevels); sizes at least 1.
    CMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format);

    uint32_t GetLevelCount() const override { return uint32_t(_levels.size()); }
    RenderCode GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override;
    RenderCode LockRect(uint32_t level, LockedRect* locked, const LockArea* area, uint32_t flags) override;
    RenderCode UnlockRect(uint32_t level) override;

    PixelFormat Format() const { return _format; }
    uint32_t LevelWidth(uint32_t level) const { return _levels[level].width; }
    uint32_t LevelHeight(uint32_t level) const { return _levels[level].height; }
    std::span<const uint8_t> LevelBytes(uint32_t level) const { return _levels[level].bytes; }
    size_t TotalBytes() const;

    // Levels written since the last call, cleared by it (for uploads).
    bool TakeChangedLevel(uint32_t level);

protected:
    // Called after a writing lock of `level` ends.
    virtual void OnLevelWritten(uint32_t /*level*/) {}

private:
    struct Level {
        uint32_t width = 1, height = 1;
        std::vector<uint8_t> bytes;
        bool locked = false;
        bool read_only = false;
        bool changed = true;
    };

    PixelFormat _format;
    std::vector<Level> _levels;
};

// Levels of a full chain down to 1x1 for a texture of this size.
uint32_t FullChainLevels(uint32_t width, uint32_t height);

class CMemoryBuffer : public IRenderBuffer {
public:
    CMemoryBuffer(BufferKind kind, uint32_t bytes);

    BufferKind Kind() const override { return _kind; }
    uint32_t Size() const override { return uint32_t(_bytes.size()); }
    RenderCode Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    RenderCode Unlock() override;

    std::span<const uint8_t> Bytes() const { return _bytes; }
    // The largest 16-bit index the buffer holds (0 for vertex buffers).
    uint16_t MaxIndex() const { return _max_index; }
    // The largest index among `count` indices from `first`.
    uint16_t MaxIndexIn(uint32_t first, uint32_t count) const;
    uint16_t IndexAt(uint32_t position) const;

protected:
    // Called after a writing lock of [offset, offset + size) ends.
    virtual void OnWritten(uint32_t /*offset*/, uint32_t /*size*/) {}

private:
    BufferKind _kind;
    std::vector<uint8_t> _bytes;
    bool _locked = false;
    bool _read_only = false;
    uint32_t _lock_offset = 0, _lock_size = 0;
    uint16_t _max_index = 0;
};

} // namespace platform
