// Ogg Vorbis decoding through Debian's libstb, with the comment-header check
// in front of it; see vorbis_decoder.h.
#include "platform/vorbis_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstring>

namespace platform {
namespace {

// An Ogg page header is 27 bytes, its last byte (offset 26) the number of segment sizes that
// follow it before the segment data.
constexpr size_t PAGE_HEADER_BYTES = 27;
constexpr size_t SEGMENT_COUNT_OFFSET = 26;

// The first `count` packets of the stream, or fewer when the pages end or
// are damaged first.
std::vector<std::vector<uint8_t>> FirstPackets(const std::vector<uint8_t>& bytes, size_t count)
{
    // The last entry is always the packet still being gathered; the loop runs until `count`
    // packets are complete, so for a count of 2 packets.size() reaches 3 before the last one is
    // dropped.
    std::vector<std::vector<uint8_t>> packets(1);
    size_t page = 0;
    while (packets.size() <= count && page + PAGE_HEADER_BYTES <= bytes.size()) {
        if (std::memcmp(&bytes[page], "OggS", 4) != 0)
            break;
        const size_t segments = bytes[page + SEGMENT_COUNT_OFFSET];
        size_t data = page + PAGE_HEADER_BYTES + segments;
        // A missing "OggS" or a segment table cut by the end stops the reading but keeps the
        // packets already complete.
        if (data > bytes.size())
            break;
        for (size_t i = 0; i < segments && packets.size() <= count; ++i) {
            const size_t length = bytes[page + PAGE_HEADER_BYTES + i];
            // A segment running past the end, by contrast, drops everything, even packets already
            // complete.
            if (data + length > bytes.size())
                return {};
            packets.back().insert(packets.back().end(), bytes.begin() + static_cast<long>(data),
                                  bytes.begin() + static_cast<long>(data + length));
            data += length;
            // A 255-byte segment continues the packet, across pages too since packets.back()
            // carries over; a shorter one, even of 0 bytes, ends it: sizes 255, 255, 10 make one
            // packet of 520 bytes.
            if (length < 255)
                packets.emplace_back();
        }
        page = data;
    }
    packets.pop_back();  // the one still being gathered
    return packets;
}

class CPacketReader {
public:
    explicit CPacketReader(const std::vector<uint8_t>& packet) : _packet(packet) {}

    bool Skip(uint64_t bytes)
    {
        // _at never passes the packet's size, so the subtraction cannot wrap; comparing as 64 bits
        // lets any 32-bit length be weighed without being cut.
        if (bytes > _packet.size() - _at)
            return false;
        _at += static_cast<size_t>(bytes);
        return true;
    }
    bool Read32(uint32_t& value)
    {
        if (_packet.size() - _at < 4)
            return false;
        value = uint32_t(_packet[_at]) | uint32_t(_packet[_at + 1]) << 8 | uint32_t(_packet[_at + 2]) << 16 |
                uint32_t(_packet[_at + 3]) << 24;
        _at += 4;
        return true;
    }

private:
    const std::vector<uint8_t>& _packet;
    size_t _at = 0;
};

} // namespace

bool VorbisCommentsFit(const std::vector<uint8_t>& bytes)
{
    const auto packets = FirstPackets(bytes, 2);
    if (packets.size() < 2)
        return false;
    const std::vector<uint8_t>& comments = packets[1];
    if (comments.size() < 7 || comments[0] != 3 || std::memcmp(&comments[1], "vorbis", 6) != 0)
        return false;
    CPacketReader reader(comments);
    // Cannot fail: the packet was checked to hold at least the type byte and "vorbis".
    reader.Skip(7);
    uint32_t length = 0;
    uint32_t count = 0;
    if (!reader.Read32(length) || length >= 0x7FFFFFFF || !reader.Skip(length) || !reader.Read32(count))
        return false;
    // A huge count cannot run long: each comment takes at least its four length bytes, so Read32
    // fails once the packet is used up; bytes after the last comment are not examined.
    for (uint32_t i = 0; i < count; ++i) {
        if (!reader.Read32(length) || length >= 0x7FFFFFFF || !reader.Skip(length))
            return false;
    }
    return true;
}

std::unique_ptr<CVorbisDecoder> CVorbisDecoder::Open(const std::vector<uint8_t>& bytes)
{
    if (!VorbisCommentsFit(bytes))
        return nullptr;
    // The arena grows until the stream's setup fits or the cap is reached.
    constexpr size_t kFirstArena = 256 * 1024;
    constexpr size_t kArenaCap = 32 * 1024 * 1024;
    // Tries 256 KiB, 512 KiB and so on up to 32 MiB, eight sizes in all; only an out-of-memory
    // error moves on to the next size, any other error gives null at once.
    for (size_t size = kFirstArena; size <= kArenaCap; size *= 2) {
        // Left uninitialised: stb_vorbis sets what it takes, and clearing up
        // to 32 MiB for every stream opened cost more than the decoding.
        auto arena = std::make_unique_for_overwrite<char[]>(size);
        stb_vorbis_alloc alloc{arena.get(), static_cast<int>(size)};
        int error = 0;
        stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
        if (decoder)
            return std::make_unique<CVorbisDecoder>(decoder, std::move(arena));
        if (error != VORBIS_outofmem)
            return nullptr;
    }
    return nullptr;
}

CVorbisDecoder::CVorbisDecoder(stb_vorbis* decoder, std::unique_ptr<char[]> arena)
    : _arena(std::move(arena)), _decoder(decoder)
{
    const stb_vorbis_info info = stb_vorbis_get_info(_decoder);
    _format.channels = info.channels;
    _format.rate = info.sample_rate;
}

// The destructor's body runs before the members are destroyed, so the arena holding the decoder is
// still there while stb_vorbis_close runs.
CVorbisDecoder::~CVorbisDecoder()
{
    stb_vorbis_close(_decoder);
}

int CVorbisDecoder::ReadFloat(int channels, float* interleaved, int frames)
{
    // stb_vorbis takes the buffer's size in floats, hence frames * channels, and returns the
    // frames read per channel.
    return stb_vorbis_get_samples_float_interleaved(_decoder, channels, interleaved, frames * channels);
}

int CVorbisDecoder::ReadShort(int channels, short* interleaved, int frames)
{
    return stb_vorbis_get_samples_short_interleaved(_decoder, channels, interleaved, frames * channels);
}

void CVorbisDecoder::SeekStart()
{
    stb_vorbis_seek_start(_decoder);
}

} // namespace platform
