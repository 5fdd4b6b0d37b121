// Sample decoding: SDL's WAVE reader and stb_vorbis, then SDL's resampler;
// see sample_decoder.h.
#include "platform/sample_decoder.h"

#include "platform/audio_file.h"
#include "platform/vorbis_decoder.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace platform {
namespace {

struct RawSound {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0;
};

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic)
{
    const size_t length = std::strlen(magic);
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// The raw sound's rate and channels were checked against the file's header.
AudioError Convert(const RawSound& raw, int rate, int output_rate, DecodedSample& sample)
{
    if (!SoundFileFormatPlayable({raw.rate, raw.channels}))
        return AUDIO_ERROR_RANGE;
    if (raw.bytes == 0 || raw.bytes > AUDIO_MAX_SAMPLE_BYTES)
        return AUDIO_ERROR_FORMAT;
    const int source_rate = rate >= AUDIO_MIN_RATE && rate <= AUDIO_MAX_RATE ? rate : raw.rate;
    const size_t frame_bytes = SDL_AUDIO_BITSIZE(raw.format) / 8 * static_cast<size_t>(raw.channels);
    if (frame_bytes == 0 || raw.bytes < frame_bytes)
        return AUDIO_ERROR_FORMAT;
    const double out_frames = static_cast<double>(raw.bytes / frame_bytes) * output_rate / source_rate;
    if (out_frames * 4 > static_cast<double>(AUDIO_MAX_SAMPLE_BYTES))
        return AUDIO_ERROR_MEMORY;
    std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> stream(
        SDL_NewAudioStream(raw.format, static_cast<Uint8>(raw.channels), source_rate, AUDIO_S16SYS, 2, output_rate),
        &SDL_FreeAudioStream);
    if (!stream)
        return AUDIO_ERROR_FORMAT;
    if (SDL_AudioStreamPut(stream.get(), raw.data, static_cast<int>(raw.bytes - raw.bytes % frame_bytes)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return AUDIO_ERROR_FORMAT;
    sample.pcm.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got = SDL_AudioStreamGet(stream.get(), sample.pcm.data(), static_cast<int>(sample.pcm.size()));
    sample.pcm.resize(got > 0 ? static_cast<size_t>(got) - static_cast<size_t>(got) % 4 : 0);
    sample.rate = source_rate;
    return sample.pcm.empty() ? AUDIO_ERROR_FORMAT : AUDIO_OK;
}

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t ReadLe16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Format tags whose decoded size follows from the data chunk alone: PCM,
// IEEE float, A-law and mu-law.
bool IsPlainWaveFormat(uint16_t tag)
{
    return tag == 1 || tag == 3 || tag == 6 || tag == 7;
}

// SDL's WAVE reader sizes its buffers from the chunk headers, and for the
// compressed formats from further header fields, so a damaged file could make
// it ask for gigabytes. It only sees files whose chunks all lie inside the file
// and whose format is one of the plain ones above (the extensible form by its
// sub-format), with a rate and channel count that may be played. The format
// chunk: tag, channels (16 bits each), rate (32 bits), ...; the extensible
// form's sub-format begins 24 bytes into it.
AudioError CheckWave(const std::vector<uint8_t>& bytes, SoundFileFormat& format)
{
    constexpr size_t kRiffHeader = 12;
    constexpr size_t kChunkHeader = 8;
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return AUDIO_ERROR_FORMAT;
    bool has_format = false;
    bool has_data = false;
    size_t at = kRiffHeader;
    // A chunk of odd size is followed by a pad byte, which may be missing at
    // the end of the file: `at` can then stand one past it.
    while (at <= bytes.size() && bytes.size() - at >= kChunkHeader) {
        const size_t body = at + kChunkHeader;
        const size_t size = ReadLe32(bytes, at + 4);
        if (size > bytes.size() - body)
            return AUDIO_ERROR_FORMAT;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16)
                return AUDIO_ERROR_FORMAT;
            uint16_t tag = ReadLe16(bytes, body);
            if (tag == 0xFFFE) { // extensible: the sub-format's first two bytes hold the tag
                if (size < 40)
                    return AUDIO_ERROR_FORMAT;
                tag = ReadLe16(bytes, body + 24);
            }
            if (!IsPlainWaveFormat(tag))
                return AUDIO_ERROR_FORMAT;
            format = {ReadLe32(bytes, body + 4), ReadLe16(bytes, body + 2)};
            has_format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            has_data = true;
        }
        at = body + size + (size & 1);
    }
    if (!has_format || !has_data)
        return AUDIO_ERROR_FORMAT;
    return SoundFileFormatPlayable(format) ? AUDIO_OK : AUDIO_ERROR_RANGE;
}

AudioError DecodeWave(const std::vector<uint8_t>& bytes, int rate, int output_rate, DecodedSample& sample)
{
    if (const AudioError error = CheckWave(bytes, sample.file); error != AUDIO_OK)
        return error;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length))
        return AUDIO_ERROR_FORMAT;
    std::unique_ptr<Uint8, void (*)(Uint8*)> owner(buffer, &SDL_FreeWAV);
    const RawSound raw{spec.format, spec.channels, spec.freq, buffer, length};
    return Convert(raw, rate, output_rate, sample);
}

AudioError DecodeVorbis(const std::vector<uint8_t>& bytes, int rate, int output_rate, DecodedSample& sample)
{
    const auto decoder = CVorbisDecoder::Open(bytes);
    if (!decoder)
        return AUDIO_ERROR_FORMAT;
    sample.file = decoder->Format();
    if (!SoundFileFormatPlayable(sample.file))
        return AUDIO_ERROR_RANGE;
    const int channels = sample.file.channels;
    constexpr int BLOCK_FRAMES = 4096;
    std::vector<short> decoded;
    std::vector<short> block(BLOCK_FRAMES * static_cast<size_t>(channels));
    for (;;) {
        const int frames = decoder->ReadShort(channels, block.data(), BLOCK_FRAMES);
        if (frames <= 0)
            break;
        decoded.insert(decoded.end(), block.begin(), block.begin() + frames * channels);
        if (decoded.size() * sizeof(short) > AUDIO_MAX_SAMPLE_BYTES)
            return AUDIO_ERROR_MEMORY;
    }
    const RawSound raw{AUDIO_S16SYS, channels, static_cast<int>(sample.file.rate), reinterpret_cast<const uint8_t*>(decoded.data()),
                       decoded.size() * sizeof(short)};
    return Convert(raw, rate, output_rate, sample);
}

} // namespace

AudioError DecodeSampleFile(const std::string& path, int rate, int output_rate, DecodedSample& sample)
{
    std::vector<uint8_t> bytes;
    if (!ReadAudioFile(path, bytes))
        return AUDIO_ERROR_FILEOPEN;
    return DecodeSampleBytes(bytes, rate, output_rate, sample);
}

AudioError DecodeSampleBytes(const std::vector<uint8_t>& bytes, int rate, int output_rate, DecodedSample& sample)
{
    if (bytes.size() > AUDIO_MAX_FILE_BYTES)
        return AUDIO_ERROR_MEMORY;
    if (StartsWith(bytes, "RIFF"))
        return DecodeWave(bytes, rate, output_rate, sample);
    if (StartsWith(bytes, "OggS"))
        return DecodeVorbis(bytes, rate, output_rate, sample);
    return AUDIO_ERROR_FORMAT;
}

} // namespace platform
