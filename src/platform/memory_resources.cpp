// CPU copies of textures and buffers; see memory_resources.h.
#include "platform/memory_resources.h"

#include <algorithm>
#include <cstring>

namespace platform {

uint32_t FullChainLevels(uint32_t width, uint32_t height)
{
    // Counts how often the larger side halves down to 1. For 256x64 the sizes are 256, 128, 64,
    // 32, 16, 8, 4 and 2, giving 9 levels. A 1x1 or 0x0 texture gives 1.
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

CMemoryTexture::CMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format)
    : _format(format), _levels(levels)
{
    // Each level halves both sides with a floor of 1, so level 7 of a 256x64 texture is 2x1. Bytes
    // start zeroed and `changed` starts true, so the first TakeChangedLevel pass reports every
    // level.
    for (uint32_t i = 0; i < levels; ++i) {
        Level& level = _levels[i];
        level.width = std::max<uint32_t>(1, width >> i);
        level.height = std::max<uint32_t>(1, height >> i);
        level.bytes.assign(LevelSize(format, level.width, level.height), 0);
    }
}

RenderCode CMemoryTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const
{
    if (level >= _levels.size() || !desc)
        return RenderCode::InvalidCall;
    *desc = {_format, _levels[level].width, _levels[level].height};
    return RenderCode::Ok;
}

namespace {

bool AreaFits(const LockArea& area, uint32_t width, uint32_t height, bool blocks)
{
    // Right and bottom are exclusive, so an empty or reversed area is refused, as is one that
    // reaches past the level.
    if (area.left >= area.right || area.top >= area.bottom || area.right > width || area.bottom > height)
        return false;
    if (!blocks)
        return true;
    // Block formats lock whole 4x4 blocks; the far edge may be the level's edge.
    const auto on_edge = [](uint32_t value, uint32_t limit) { return value % 4 == 0 || value == limit; };
    // A 10x6 block-compressed level accepts (0,4)-(10,6) because the far edges equal the level's
    // size, but it refuses a left edge of 2.
    return area.left % 4 == 0 && area.top % 4 == 0 && on_edge(area.right, width) && on_edge(area.bottom, height);
}

} // namespace

RenderCode CMemoryTexture::LockRect(uint32_t level_index, LockedRect* locked, const LockArea* area, uint32_t flags)
{
    if (level_index >= _levels.size() || !locked)
        return RenderCode::InvalidCall;
    Level& level = _levels[level_index];
    // Each level allows only one lock at a time: a second LockRect before UnlockRect fails.
    if (level.locked)
        return RenderCode::InvalidCall;
    const bool blocks = IsBlockCompressed(_format);
    const uint32_t pitch = LevelPitch(_format, level.width);
    size_t offset = 0;
    if (area) {
        if (!AreaFits(*area, level.width, level.height, blocks))
            return RenderCode::InvalidCall;
        // For block formats the offset counts 4x4 blocks, 8 bytes each for DXT1 and 16 otherwise,
        // with pitch as the bytes of one block row. For DXT1 with left 8 and top 4, the offset is
        // 1*pitch + 2*8.
        offset = blocks ? size_t(area->top / 4) * pitch + size_t(area->left / 4) * (_format == PixelFormat::DXT1 ? 8 : 16)
                        : size_t(area->top) * pitch + size_t(area->left) * BytesPerPixel(_format);
    }
    level.locked = true;
    level.read_only = (flags & kLockReadOnly) != 0;
    locked->pitch = int(pitch);
    // Without an area the pointer is the level's first byte. The level's bytes are sized only in
    // the constructor, so the pointer stays valid while the texture lives.
    locked->bits = level.bytes.data() + offset;
    return RenderCode::Ok;
}

RenderCode CMemoryTexture::UnlockRect(uint32_t level_index)
{
    if (level_index >= _levels.size() || !_levels[level_index].locked)
        return RenderCode::InvalidCall;
    Level& level = _levels[level_index];
    level.locked = false;
    // Only a writing lock marks the level for upload and calls the hook, so read-only locks cost
    // no upload.
    if (!level.read_only) {
        level.changed = true;
        OnLevelWritten(level_index);
    }
    return RenderCode::Ok;
}

size_t CMemoryTexture::TotalBytes() const
{
    size_t total = 0;
    for (const Level& level : _levels)
        total += level.bytes.size();
    return total;
}

bool CMemoryTexture::TakeChangedLevel(uint32_t level)
{
    // `level` must be below GetLevelCount(): there is no range check here.
    const bool changed = _levels[level].changed;
    _levels[level].changed = false;
    return changed;
}

CMemoryBuffer::CMemoryBuffer(BufferKind kind, uint32_t bytes) : _kind(kind), _bytes(bytes, 0) {}

RenderCode CMemoryBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags)
{
    if (!data || _locked || offset > _bytes.size())
        return RenderCode::InvalidCall;
    // A size of 0 means everything from `offset` to the end. An offset equal to the size is
    // allowed and gives an empty range.
    if (size == 0)
        size = uint32_t(_bytes.size()) - offset;
    // This is written as a subtraction, so a huge `size` cannot overflow offset + size and slip
    // past the check.
    if (size > _bytes.size() - offset)
        return RenderCode::InvalidCall;
    _locked = true;
    _read_only = (flags & kLockReadOnly) != 0;
    _lock_offset = offset;
    _lock_size = size;
    *data = _bytes.data() + offset;
    return RenderCode::Ok;
}

RenderCode CMemoryBuffer::Unlock()
{
    if (!_locked)
        return RenderCode::InvalidCall;
    _locked = false;
    if (_read_only)
        return RenderCode::Ok;
    if (_kind == BufferKind::Index16)
        _max_index = MaxIndexIn(0, Size() / 2);
    // The hook gets the range that was locked, even if only part of it was written.
    OnWritten(_lock_offset, _lock_size);
    return RenderCode::Ok;
}

uint16_t CMemoryBuffer::IndexAt(uint32_t position) const
{
    uint16_t index;
    // memcpy allows an odd or unaligned position. The index is read in the host's byte order.
    std::memcpy(&index, _bytes.data() + size_t(position) * 2, sizeof index);
    return index;
}

uint16_t CMemoryBuffer::MaxIndexIn(uint32_t first, uint32_t count) const
{
    uint16_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, IndexAt(first + i));
    return largest;
}

} // namespace platform
