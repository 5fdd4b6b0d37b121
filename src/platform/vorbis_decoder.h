// One Ogg Vorbis stream decoded from memory with stb_vorbis. Before the
// decoder sees a file, its comment header is checked to fit in the file: the
// decoder would otherwise allocate and fill whatever sizes a damaged header
// claims. All of the decoder's memory comes from an arena the object owns, so
// a damaged stream can neither leak what the decoder's error paths forget nor
// take more than the arena's cap.
#pragma once

#include "platform/audio_types.h"

#include <cstdint>
#include <memory>
#include <vector>

struct stb_vorbis;

namespace platform {

class CVorbisDecoder {
public:
    // Null when the bytes are no Ogg Vorbis stream. The bytes must outlive
    // the decoder.
    static std::unique_ptr<CVorbisDecoder> Open(const std::vector<uint8_t>& bytes);
    CVorbisDecoder(stb_vorbis* decoder, std::unique_ptr<char[]> arena);
    ~CVorbisDecoder();
    CVorbisDecoder(const CVorbisDecoder&) = delete;
    CVorbisDecoder& operator=(const CVorbisDecoder&) = delete;

    int Channels() const { return _format.channels; }
    // As the stream's header gives it; see SoundFileFormatPlayable.
    const SoundFileFormat& Format() const { return _format; }

    // Reads up to `frames` frames of `channels` interleaved channels (the
    // stream's first ones; missing ones come out silent); 0 at the end.
    int ReadFloat(int channels, float* interleaved, int frames);
    int ReadShort(int channels, short* interleaved, int frames);
    void SeekStart();

private:
    std::unique_ptr<char[]> _arena;  // holds the decoder itself
    stb_vorbis* _decoder;
    SoundFileFormat _format;
};

// Whether the bytes begin with Ogg pages whose second packet is a Vorbis
// comment header that fits in the packet. Page layout: "OggS", version,
// flags, 8-byte granule position, serial, sequence and checksum (4 bytes
// each), the segment count and that many segment sizes, then the segments;
// a packet ends with a segment shorter than 255 bytes. Comment header: 3,
// "vorbis", then little-endian 32-bit lengths and counts: vendor length and
// text, comment count, and each comment's length and text.
bool VorbisCommentsFit(const std::vector<uint8_t>& bytes);

} // namespace platform
