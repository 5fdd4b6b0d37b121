// The audio output over SDL2_mixer: opens the system's output device, or SDL's
// silent driver when there is none, and owns the audio lock that every audio
// call and the mixing thread share. For tests it can also run the mix by hand
// (manual mixing) and hand back exactly the frames that the mixer produced.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct AudioConfig {
    int rate = 44100;
    int chunk_frames = 1024;  // frames per mixing pass
    // When set, the mixer only runs inside RenderMix. The environment
    // variable VANTREL_AUDIO_MIX=manual sets it for every opening (tests).
    bool manual_mix = false;
};

// Frames per pass of manual mixing: shorter than a millisecond, so that SDL's
// silent driver does not wait between passes.
constexpr int MANUAL_MIX_CHUNK_FRAMES = 32;

class CAudioDevice {
public:
    // Opens the output once; later calls change nothing. False only when even
    // the silent driver cannot be opened. Manual mixing always runs in passes
    // of MANUAL_MIX_CHUNK_FRAMES.
    bool Open(const AudioConfig& config);
    // Closes the output and waits for its mixing thread to end; a later Open
    // opens it anew. Must be called without holding the audio lock.
    void Close();
    bool IsOpen() const { return _device != 0; }
    // True when the output goes nowhere (SDL's silent driver).
    bool IsSilent() const { return _silent; }
    int Rate() const { return _rate; }
    const std::string& DriverName() const { return _driver; }

    // The lock under which SDL2_mixer mixes; recursive. Lock returns what to
    // hand to Unlock (0 while the device is not open: nothing was locked).
    SDL_AudioDeviceID Lock();
    static void Unlock(SDL_AudioDeviceID locked);

    // Manual mixing: runs the mixer until at least the given number of stereo
    // frames came out (a whole number of passes) and returns them as 16-bit
    // interleaved samples. Empty unless the device was opened with manual_mix.
    // Must be called without holding the audio lock.
    std::vector<int16_t> RenderMix(int frames);

private:
    bool OpenWithCurrentDriver(const AudioConfig& config);
    bool FindDeviceId();
    static void SDLCALL OnPostMix(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID _device = 0;
    // SDL's audio part was started by Open, and is ended by Close.
    bool _started_audio = false;
    bool _silent = false;
    bool _manual = false;
    int _rate = 0;
    std::string _driver;

    std::mutex _capture_mutex;
    std::condition_variable _capture_done;
    std::vector<int16_t> _captured;
    size_t _capture_target = 0;
};

} // namespace platform
