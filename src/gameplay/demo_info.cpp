// Decoding and encoding of the DemoInfo file; see demo_info.h.
#include "gameplay/demo_info.h"

#include <bit>
#include <cmath>

namespace {

// Reads little-endian values with no bounds check of its own; every caller checks Left() first,
// which keeps _pos within _size.
class CReader {
public:
    CReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    size_t Left() const { return _size - _pos; }
    size_t Position() const { return _pos; }
    uint32_t U32()
    {
        const uint8_t* p = _data + _pos;
        _pos += 4;
        // The byte order is fixed whatever the host, so bytes 01 00 00 00 read as 1.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // The bits become a float unchanged, so NaN and infinity can come out; Decode refuses them.
    float F32() { return std::bit_cast<float>(U32()); }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Lowest byte first, the reverse of CReader::U32.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// Reads a tick list whose count and items must fit in what is left.
bool ReadTicks(CReader& in, std::vector<uint32_t>& ticks, const char* name, std::string& error)
{
    if (in.Left() < 4) {
        error = std::string("the ") + name + " count is missing";
        return false;
    }
    const uint32_t count = in.U32();
    // Dividing Left() by 4 instead of multiplying count avoids overflow; 10 bytes left allow at
    // most 2 ticks.
    if (count > in.Left() / 4) {
        error = std::string("the ") + name + " list holds " + std::to_string(count) + " ticks but only " +
                std::to_string(in.Left()) + " bytes follow";
        return false;
    }
    ticks.resize(count);
    for (uint32_t& tick : ticks)
        tick = in.U32();
    return true;
}

} // namespace

bool DemoInfo::Decode(const uint8_t* data, size_t size, DemoInfo& out, std::string& error, std::string& warning)
{
    out = DemoInfo();
    warning.clear();
    // A null pointer is read as an empty file.
    CReader in(data, data ? size : 0);
    // Decoding fills a local, so out stays empty on every failure.
    DemoInfo info;
    if (in.Left() < 4) {
        error = "the file is shorter than its position count";
        return false;
    }
    const uint32_t count = in.U32();
    if (count == 0) {
        error = "the recording holds no positions";
        return false;
    }
    if (count > kMaxPositions) {
        error = "the recording holds " + std::to_string(count) + " positions, more than " +
                std::to_string(kMaxPositions);
        return false;
    }
    // Each position takes 8 bytes; with 20 bytes left, at most 2 positions fit.
    if (count > in.Left() / 8) {
        error = "the recording holds " + std::to_string(count) + " positions but only " +
                std::to_string(in.Left()) + " bytes follow";
        return false;
    }
    info.positions.resize(count);
    for (CVector& point : info.positions) {
        point.x = in.F32();
        point.y = in.F32();
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            // The index is the point's offset in the vector.
            error = "position " + std::to_string(&point - info.positions.data()) + " is not a finite number";
            return false;
        }
    }
    if (!ReadTicks(in, info.primary_ticks, "primary fire", error) ||
        !ReadTicks(in, info.secondary_ticks, "secondary fire", error))
        return false;
    if (in.Left() > 0)
        warning = std::to_string(in.Left()) + " bytes follow the recording";
    out = std::move(info);
    return true;
}

std::vector<uint8_t> DemoInfo::Encode() const
{
    std::vector<uint8_t> out;
    // 12 bytes for the three counts, plus 8 per position and 4 per tick.
    out.reserve(12 + positions.size() * 8 + (primary_ticks.size() + secondary_ticks.size()) * 4);
    // Counts are written as 32 bits; Decode takes a file back only when it holds 1 to
    // kMaxPositions positions.
    PutU32(out, uint32_t(positions.size()));
    for (const CVector& point : positions) {
        PutU32(out, std::bit_cast<uint32_t>(point.x));
        PutU32(out, std::bit_cast<uint32_t>(point.y));
    }
    PutU32(out, uint32_t(primary_ticks.size()));
    for (uint32_t tick : primary_ticks)
        PutU32(out, tick);
    PutU32(out, uint32_t(secondary_ticks.size()));
    for (uint32_t tick : secondary_ticks)
        PutU32(out, tick);
    return out;
}
