// Tracker modules (MOD, XM, S3M, IT and the other formats libopenmpt reads)
// as music sources.
#pragma once

#include "platform/music_source.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace openmpt {
class module_ext;
namespace ext {
class interactive;
}
} // namespace openmpt

namespace platform {

class CModuleSource : public IMusicSource {
public:
    // Null when the bytes are no module libopenmpt can read.
    static std::unique_ptr<CModuleSource> Open(const std::vector<uint8_t>& bytes, int output_rate);
    CModuleSource(std::unique_ptr<openmpt::module_ext> module, int output_rate);
    ~CModuleSource() override;

    size_t Render(float* stereo, size_t frames) override;
    void Rewind() override;
    void SetLoop(bool loop) override;
    bool SetOrder(int order) override;
    bool SetChannelVolume(int channel, int volume) override;
    int GetChannelVolume(int channel) override;

private:
    std::unique_ptr<openmpt::module_ext> _module;
    openmpt::ext::interactive* _interactive = nullptr;
    int _output_rate;
};

} // namespace platform
