// Ogg Vorbis files as music sources: decoded as they play and resampled to
// the output rate with SDL's resampler.
#pragma once

#include "platform/music_source.h"
#include "platform/vorbis_decoder.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CVorbisSource : public IMusicSource {
public:
    // Null when the bytes are no Ogg Vorbis stream, or one whose rate or
    // channel count may not reach the resampler: `refused` then gets what
    // the stream's header gave.
    static std::unique_ptr<CVorbisSource> Open(std::vector<uint8_t> bytes, int output_rate,
                                               std::optional<SoundFileFormat>* refused = nullptr);
    CVorbisSource(std::vector<uint8_t> bytes, std::unique_ptr<CVorbisDecoder> decoder, SDL_AudioStream* resampler);
    ~CVorbisSource() override;

    size_t Render(float* stereo, size_t frames) override;
    void Rewind() override;
    void SetLoop(bool loop) override { _loop = loop; }
    // A stream has one position only: no orders, no channels.
    bool SetOrder(int) override { return false; }
    bool SetChannelVolume(int, int) override { return false; }
    int GetChannelVolume(int) override { return -1; }

private:
    // Decodes the next block into the resampler; false at the end of the data.
    bool DecodeBlock();

    std::vector<uint8_t> _bytes;  // the decoder reads from here
    std::unique_ptr<CVorbisDecoder> _decoder;
    SDL_AudioStream* _resampler;
    bool _loop = false;
    bool _flushed = false;
    std::vector<float> _block;
};

} // namespace platform
