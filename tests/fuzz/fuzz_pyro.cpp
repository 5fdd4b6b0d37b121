// Feeds arbitrary bytes to the effect library reader. A refused file must
// leave the library empty; a read one must hold textures whose pixels make a
// whole image, and its first emitters are played for a few steps and drawn on
// the recording device, which must neither fault nor lose particles.
#include <algorithm>
#include <cstdlib>

#include "fuzz_log.h"
#include "platform/recording_device.h"
#include "sprites/pyro_file.h"
#include "sprites/pyro_library.h"
#include "sprites/pyro_noise.h"

namespace {

// Bounds that keep one input's playing time small; the reader itself is
// always run in full.
constexpr int kEmittersPlayed = 4;
constexpr size_t kLayersPlayed = 4;
constexpr int kSteps = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DiscardLog("vantrel_fuzz_pyro");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Pyro::CPyroFile file;
    file.OpenMemory({data, size});
    Pyro::CParticleLibrary library;
    if (!library.Read(file)) {
        if (library.GetEmitterCount() != 0 || library.GetTextureCount() != 0) {
            std::abort();
        }
        return 0;
    }
    for (int i = 0; i < library.GetTextureCount(); ++i) {
        const Pyro::CTextureRecord& record = library.GetTextureRecord(i);
        if (record.ToTga().size() != 18 + size_t(record.GetWidth()) * size_t(record.GetHeight()) * 4) {
            std::abort();
        }
    }
    platform::CRecordingDevice device{platform::PresentParameters{}};
    if (!library.CreateBuffers(&device)) {
        std::abort();
    }
    Pyro::InitNoise();
    for (int i = 0; i < std::min(kEmittersPlayed, library.GetEmitterCount()); ++i) {
        const Pyro::CParticleEmitter& prototype = library.GetEmitter(i);
        if (prototype.Layers().size() > kLayersPlayed) {
            continue;
        }
        Pyro::CParticleEmitter instance(prototype);
        for (int step = 1; step <= kSteps; ++step) {
            instance.Update(0.02f * float(step), 0.02f, 400, 300, true);
            instance.MoveParticles(0.02f * float(step), 0.02f);
        }
        device.BeginScene();
        if (instance.Render(library.Buffers()) != instance.GetParticleCount()) {
            std::abort();
        }
        device.EndScene();
        device.ClearRecord();
    }
    library.ReleaseBuffers();
    return 0;
}
