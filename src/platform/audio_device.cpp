// SDL2_mixer output device with the silent-driver fallback and manual mixing;
// see audio_device.h.
#include "platform/audio_device.h"

#include <SDL_mixer.h>

#include <chrono>
#include <set>

namespace platform {
namespace {

// RunningDevices probes only ids 1 through this bound, so a device that SDL opens under a higher
// id goes unseen, and OpenWithCurrentDriver then undoes the opening as a failure.
constexpr SDL_AudioDeviceID MAX_DEVICE_ID = 64;
// How long RenderMix waits for the passes to reach its target before it pauses the device by hand
// and returns whatever was captured.
constexpr auto MANUAL_MIX_TIMEOUT = std::chrono::seconds(10);

// Returns the ids whose status is not stopped. Taking this set before and after
// Mix_OpenAudioDevice reveals which device the mixer opened, because that call returns only a
// status.
std::set<SDL_AudioDeviceID> RunningDevices()
{
    std::set<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= MAX_DEVICE_ID; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            ids.insert(id);
    }
    return ids;
}

} // namespace

bool CAudioDevice::Open(const AudioConfig& asked)
{
    // A second Open keeps the device as it is, even when `asked` differs from the first config.
    if (_device != 0)
        return true;
    AudioConfig config = asked;
    // The environment variable can only switch manual mixing on, never off. Manual mixing then
    // replaces `asked.chunk_frames` with MANUAL_MIX_CHUNK_FRAMES.
    if (const char* mix = SDL_getenv("VANTREL_AUDIO_MIX"); mix && std::string(mix) == "manual")
        config.manual_mix = true;
    if (config.manual_mix)
        config.chunk_frames = MANUAL_MIX_CHUNK_FRAMES;
    // When the audio subsystem was already running, _started_audio stays false, so Close leaves
    // that subsystem up for whoever started it.
    const bool started_before = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    const bool initialised = started_before || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (initialised && OpenWithCurrentDriver(config)) {
        _started_audio = !started_before;
        return true;
    }
    // No usable output: go on with SDL's silent driver, which mixes on time
    // like a real device and drops what it mixed.
    if (initialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The override hint makes the next init take SDL's dummy driver, whatever driver the
    // environment names.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (!OpenWithCurrentDriver(config)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // This path initialised the subsystem itself, so Close must quit it.
    _started_audio = true;
    return true;
}

void CAudioDevice::Close()
{
    if (_device == 0)
        return;
    // Waits for the mixing thread to end.
    Mix_CloseAudio();
    // These fields are reset so that IsOpen, IsSilent, Rate and DriverName read as unopened, and a
    // later Open starts from scratch.
    _device = 0;
    if (_started_audio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _started_audio = false;
    _silent = _manual = false;
    _rate = 0;
    _driver.clear();
}

bool CAudioDevice::OpenWithCurrentDriver(const AudioConfig& config)
{
    // Snapshot taken before opening. Any id that is running afterwards but not here is the mixer's
    // device.
    const auto before = RunningDevices();
    // Only the rate may differ from what was asked: the mixing code relies on
    // 16-bit stereo.
    if (Mix_OpenAudioDevice(config.rate, AUDIO_S16SYS, 2, config.chunk_frames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
        return false;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // With SDL_AUDIO_ALLOW_FREQUENCY_CHANGE the granted rate can differ from config.rate, for
    // example 48000 when 44100 was asked. The format and channel count are checked just below.
    Mix_QuerySpec(&rate, &format, &channels);
    // The set iterates in ascending order, so if several new ids appear, the highest one is kept.
    for (SDL_AudioDeviceID id : RunningDevices()) {
        if (!before.count(id))
            _device = id;
    }
    // If no new device id was found, or the spec is not 16-bit stereo, the opening is undone. Open
    // can then retry on the silent driver.
    if (_device == 0 || format != AUDIO_S16SYS || channels != 2) {
        Mix_CloseAudio();
        _device = 0;
        return false;
    }
    _rate = rate;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    // True whenever the dummy driver is in use, whether the fallback chose it or the environment
    // did.
    _silent = _driver == "dummy";
    _manual = config.manual_mix;
    // In manual mode the device starts paused, and the post-mix callback collects each pass. Only
    // RenderMix unpauses it.
    if (_manual) {
        SDL_PauseAudioDevice(_device, 1);
        Mix_SetPostMix(&CAudioDevice::OnPostMix, this);
    }
    return true;
}

SDL_AudioDeviceID CAudioDevice::Lock()
{
    // The id read here is what Unlock later releases, so each Lock/Unlock pair stays matched to
    // one device.
    const SDL_AudioDeviceID device = _device;
    if (device != 0)
        SDL_LockAudioDevice(device);
    return device;
}

void CAudioDevice::Unlock(SDL_AudioDeviceID locked)
{
    if (locked != 0)
        SDL_UnlockAudioDevice(locked);
}

std::vector<int16_t> CAudioDevice::RenderMix(int frames)
{
    if (!_manual || frames <= 0)
        return {};
    {
        std::lock_guard<std::mutex> guard(_capture_mutex);
        _captured.clear();
        // The target counts samples, two per stereo frame. For example, 100 frames give a target
        // of 200. Passes of 32 frames add 64 samples each, so four passes return 256 samples.
        _capture_target = static_cast<size_t>(frames) * 2;
    }
    // Unpausing lets the mixing thread run passes; OnPostMix pauses it again once the target is
    // met.
    SDL_PauseAudioDevice(_device, 0);
    std::unique_lock<std::mutex> guard(_capture_mutex);
    const bool done = _capture_done.wait_for(guard, MANUAL_MIX_TIMEOUT,
                                             [this] { return _captured.size() >= _capture_target; });
    // On timeout the capture mutex is released before pausing. Pausing takes the audio lock, and a
    // pass holding that lock may be waiting for this mutex in OnPostMix.
    if (!done) {
        guard.unlock();
        SDL_PauseAudioDevice(_device, 1);
        guard.lock();
    }
    // After a timeout this may be short of the target. The moved-from vector is cleared by the
    // next RenderMix before use.
    return std::move(_captured);
}

void SDLCALL CAudioDevice::OnPostMix(void* self, Uint8* stream, int length)
{
    auto& device = *static_cast<CAudioDevice*>(self);
    std::lock_guard<std::mutex> guard(device._capture_mutex);
    // A pass that runs after the target was met, before the pause takes hold, is dropped.
    if (device._captured.size() >= device._capture_target)
        return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    // `length` is in bytes, two per 16-bit sample.
    device._captured.insert(device._captured.end(), samples, samples + length / 2);
    if (device._captured.size() >= device._capture_target) {
        // Paused from inside the pass (the lock is recursive), so no further
        // pass runs before the next RenderMix.
        SDL_PauseAudioDevice(device._device, 1);
        device._capture_done.notify_all();
    }
}

} // namespace platform
