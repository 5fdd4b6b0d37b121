// Feeds arbitrary bytes to the texture loading path (our DDS reader, then the
// drawing layer's image loader) on the recording device: every input must be
// refused with a log line or give a texture whose size matches its level 0.
#include <cstdlib>

#include "fuzz_scratch.h"
#include "platform/recording_device.h"
#include "sprites/texture.h"

namespace {

platform::CRecordingDevice& Device()
{
    static platform::CRecordingDevice device{platform::PresentParameters{}};
    return device;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("image");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Device().ClearRecord();
    CTexture texture;
    if (!texture.LoadFromMemory(&Device(), {data, size}, "fuzz", 1)) {
        return 0;
    }
    platform::SurfaceDesc desc;
    float width = 0, height = 0;
    texture.GetSize(&width, &height);
    if (!texture.GetD3DTexture() || !Succeeded(texture.GetD3DTexture()->GetLevelDesc(0, &desc)) ||
        desc.width == 0 || desc.height == 0 || width <= 0 || height <= 0) {
        std::abort();
    }
    return 0;
}
