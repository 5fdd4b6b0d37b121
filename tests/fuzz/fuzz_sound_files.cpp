// Fuzzes the readers of sound and music files: sample decoding (WAVE and Ogg
// Vorbis, at the file's own rate and at a rate of its own), tracker modules
// and Ogg Vorbis streams, each opened and played for a moment.
#include "platform/module_source.h"
#include "platform/sample_decoder.h"
#include "platform/vorbis_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_scratch.h"

namespace {

constexpr int OUTPUT_RATE = 44100;

void Play(platform::IMusicSource& source)
{
    std::vector<float> stereo(2 * 2048);
    source.SetLoop(true);
    source.Render(stereo.data(), 2048);
    source.SetOrder(1);
    source.SetChannelVolume(0, 50);
    source.Render(stereo.data(), 2048);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("sound_files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    for (const int rate : {-1, 8000}) {
        platform::DecodedSample sample;
        platform::DecodeSampleBytes(bytes, rate, OUTPUT_RATE, sample);
    }
    if (auto module = platform::CModuleSource::Open(bytes, OUTPUT_RATE))
        Play(*module);
    if (auto stream = platform::CVorbisSource::Open(bytes, OUTPUT_RATE))
        Play(*stream);
    return 0;
}
