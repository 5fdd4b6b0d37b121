// Ogg Vorbis music through stb_vorbis; see vorbis_source.h.
#include "platform/vorbis_source.h"


namespace platform {
namespace {

constexpr int BLOCK_FRAMES = 1024;

} // namespace

std::unique_ptr<CVorbisSource> CVorbisSource::Open(std::vector<uint8_t> bytes, int output_rate,
                                                   std::optional<SoundFileFormat>* refused)
{
    auto decoder = CVorbisDecoder::Open(bytes);
    if (!decoder)
        return nullptr;
    // Of a stream's channels only the first two are played, but a file that
    // gives more than can be played is damaged all the same.
    if (!SoundFileFormatPlayable(decoder->Format())) {
        if (refused)
            *refused = decoder->Format();
        return nullptr;
    }
    const int rate = static_cast<int>(decoder->Format().rate);
    SDL_AudioStream* resampler = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, AUDIO_F32SYS, 2, output_rate);
    if (!resampler)
        return nullptr;
    // The decoder keeps pointing into the bytes' buffer, which moving the
    // vector leaves where it is.
    return std::make_unique<CVorbisSource>(std::move(bytes), std::move(decoder), resampler);
}

CVorbisSource::CVorbisSource(std::vector<uint8_t> bytes, std::unique_ptr<CVorbisDecoder> decoder,
                             SDL_AudioStream* resampler)
    : _bytes(std::move(bytes)), _decoder(std::move(decoder)), _resampler(resampler),
      _block(static_cast<size_t>(BLOCK_FRAMES) * 2)
{
}

CVorbisSource::~CVorbisSource()
{
    SDL_FreeAudioStream(_resampler);
}

bool CVorbisSource::DecodeBlock()
{
    // Mono is read as one channel and doubled; of more channels the first two
    // (left and right in Vorbis order) are kept.
    const int read_channels = _decoder->Channels() == 1 ? 1 : 2;
    const int frames = _decoder->ReadFloat(read_channels, _block.data(), BLOCK_FRAMES);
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
            _decoder->SeekStart();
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
    _decoder->SeekStart();
    SDL_AudioStreamClear(_resampler);
    _flushed = false;
}

} // namespace platform
