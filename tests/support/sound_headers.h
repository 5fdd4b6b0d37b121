// Sound files whose headers give other rates and channel counts than their
// frames: what a damaged or hostile file looks like to the readers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace test_support {

namespace sound_headers_detail {

inline void PutLe(std::string& bytes, size_t at, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * i) & 0xFF);
}

} // namespace sound_headers_detail

// An Ogg Vorbis file whose identification header ("\x01vorbis", version,
// channel count, rate) gives `rate`. stb_vorbis reads the first page without
// its checksum, so the file still opens.
inline std::string WithVorbisRate(std::string ogg, uint32_t rate)
{
    const size_t header = ogg.find(std::string("\x01vorbis", 7));
    if (header == std::string::npos)
        throw std::runtime_error("no Vorbis identification header");
    sound_headers_detail::PutLe(ogg, header + 12, rate, 4);
    return ogg;
}

// A RIFF WAVE file whose format chunk (tag, channels, rate, ...) gives these.
inline std::string WithWaveFormat(std::string wave, uint32_t rate, uint16_t channels)
{
    const size_t chunk = wave.find("fmt ");
    if (chunk == std::string::npos)
        throw std::runtime_error("no format chunk");
    sound_headers_detail::PutLe(wave, chunk + 10, channels, 2);
    sound_headers_detail::PutLe(wave, chunk + 12, rate, 4);
    return wave;
}

} // namespace test_support
