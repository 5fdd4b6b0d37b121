// Ogg Vorbis music through stb_vorbis; see vorbis_source.h.
#include "platform/vorbis_source.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {
namespace {

constexpr int BLOCK_FRAMES = 1024;

} // namespace

std::unique_ptr<CVorbisSource> CVorbisSource::Open(std::vector<uint8_t> bytes, int output_rate)
{
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!decoder)
        return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    SDL_AudioStream* resampler = info.channels > 0 && info.sample_rate > 0
        ? SDL_NewAudioStream(AUDIO_F32SYS, 2, static_cast<int>(info.sample_rate), AUDIO_F32SYS, 2, output_rate)
        : nullptr;
    if (!resampler) {
        stb_vorbis_close(decoder);
        return nullptr;
    }
    return std::make_unique<CVorbisSource>(std::move(bytes), decoder, resampler, info.channels);
}

CVorbisSource::CVorbisSource(std::vector<uint8_t> bytes, stb_vorbis* decoder, SDL_AudioStream* resampler, int channels)
    : _bytes(std::move(bytes)), _decoder(decoder), _resampler(resampler), _channels(channels),
      _block(static_cast<size_t>(BLOCK_FRAMES) * 2)
{
}

CVorbisSource::~CVorbisSource()
{
    SDL_FreeAudioStream(_resampler);
    stb_vorbis_close(_decoder);
}

bool CVorbisSource::DecodeBlock()
{
    // Mono is read as one channel and doubled; of more channels the first two
    // (left and right in Vorbis order) are kept.
    const int read_channels = _channels == 1 ? 1 : 2;
    const int frames = stb_vorbis_get_samples_float_interleaved(_decoder, read_channels, _block.data(),
                                                                BLOCK_FRAMES * read_channels);
    if (frames <= 0)
        return false;
    if (read_channels == 1) {
        for (int i = frames - 1; i >= 0; --i) {
            _block[2 * i] = _block[i];
            _block[2 * i + 1] = _block[i];
        }
    }
    SDL_AudioStreamPut(_resampler, _block.data(), frames * 2 * static_cast<int>(sizeof(float)));
    return true;
}

size_t CVorbisSource::Render(float* stereo, size_t frames)
{
    const int frame_bytes = 2 * static_cast<int>(sizeof(float));
    size_t done = 0;
    bool rewound_empty = false;
    while (done < frames) {
        if (SDL_AudioStreamAvailable(_resampler) >= frame_bytes) {
            const int got = SDL_AudioStreamGet(_resampler, stereo + 2 * done,
                                               static_cast<int>((frames - done) * 2 * sizeof(float)));
            if (got <= 0)
                break;
            done += static_cast<size_t>(got / frame_bytes);
            rewound_empty = false;
            continue;
        }
        if (!_flushed && DecodeBlock())
            continue;
        if (_loop && !rewound_empty) {
            // Back to the start; a stream that yields nothing after a rewind
            // ends here instead of spinning.
            stb_vorbis_seek_start(_decoder);
            rewound_empty = true;
            continue;
        }
        if (_flushed)
            break;
        SDL_AudioStreamFlush(_resampler);
        _flushed = true;
    }
    return done;
}

void CVorbisSource::Rewind()
{
    stb_vorbis_seek_start(_decoder);
    SDL_AudioStreamClear(_resampler);
    _flushed = false;
}

} // namespace platform
