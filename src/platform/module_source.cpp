// Tracker modules through libopenmpt; see module_source.h. libopenmpt reports
// failures by exceptions, which end here as false or -1.
#include "platform/module_source.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <cmath>
#include <sstream>

namespace platform {

std::unique_ptr<CModuleSource> CModuleSource::Open(const std::vector<uint8_t>& bytes, int output_rate)
{
    // Any exception from libopenmpt while parsing, such as an unreadable format, becomes a null
    // result. The ostringstream collects the library's log, and it is thrown away.
    try {
        // libopenmpt's own messages about the file are of no use to the game.
        std::ostringstream quiet;
        auto module = std::make_unique<openmpt::module_ext>(bytes, quiet);
        return std::make_unique<CModuleSource>(std::move(module), output_rate);
    } catch (const std::exception&) {
        return nullptr;
    }
}

CModuleSource::CModuleSource(std::unique_ptr<openmpt::module_ext> module, int output_rate)
    : _module(std::move(module)), _output_rate(output_rate)
{
    try {
        // A module without the interactive interface keeps a null pointer, and then every
        // channel-volume call fails.
        _interactive = static_cast<openmpt::ext::interactive*>(_module->get_interface(openmpt::ext::interactive_id));
        // A repeat count of 0 plays the module once. SetLoop switches between that and -1, which
        // repeats without end.
        _module->set_repeat_count(0);
    } catch (const std::exception&) {
        _interactive = nullptr;
    }
}

CModuleSource::~CModuleSource() = default;

size_t CModuleSource::Render(float* stereo, size_t frames)
{
    try {
        // Returns the number of frames libopenmpt produced. CMusicPlayer::RenderPiece treats a
        // count below `frames` as the end of the piece.
        return _module->read_interleaved_stereo(_output_rate, frames, stereo);
    } catch (const std::exception&) {
        return 0;
    }
}

void CModuleSource::Rewind()
{
    SetOrder(0);
}

void CModuleSource::SetLoop(bool loop)
{
    try {
        _module->set_repeat_count(loop ? -1 : 0);
    } catch (const std::exception&) {
    }
}

bool CModuleSource::SetOrder(int order)
{
    try {
        // Orders run from 0 to get_num_orders() - 1. Anything else is refused before the position
        // moves.
        if (order < 0 || order >= _module->get_num_orders())
            return false;
        // Playback jumps to row 0 of that order. Rewind is simply order 0.
        _module->set_position_order_row(order, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CModuleSource::SetChannelVolume(int channel, int volume)
{
    // The volume is a percentage mapped to libopenmpt's 0.0..1.0 scale, so 50 becomes 0.5.
    if (!_interactive || volume < 0 || volume > 100)
        return false;
    try {
        if (channel < 0 || channel >= _module->get_num_channels())
            return false;
        _interactive->set_channel_volume(channel, volume / 100.0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int CModuleSource::GetChannelVolume(int channel)
{
    if (!_interactive)
        return -1;
    try {
        if (channel < 0 || channel >= _module->get_num_channels())
            return -1;
        // Converts back to a rounded percentage, so 0.504 reads as 50. -1 means the channel is out
        // of range or has no interface.
        return static_cast<int>(std::lround(_interactive->get_channel_volume(channel) * 100.0));
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace platform
