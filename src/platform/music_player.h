// Our music player on SDL2_mixer's music hook: any number of pieces (tracker
// modules and Ogg Vorbis streams) sound at once, each with its volume, pan,
// looping, a volume slide with a one-time callback at its end, and a level
// meter. Time is counted in mixed frames, so slides last exactly their length
// of output. Every call but Render is made under the audio lock; Render is the
// hook itself and runs under that lock on the mixing thread, and so do the
// slide-end callbacks, which it calls after a pass is mixed.
#pragma once

#include "platform/audio_handle.h"
#include "platform/music_source.h"

#include <memory>
#include <vector>

namespace platform {

class CMusicPlayer {
public:
    explicit CMusicPlayer(int output_rate = 44100) : _output_rate(output_rate) {}
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    void SetOutputRate(int rate) { _output_rate = rate; }

    // module: the piece is a tracker module (else a stream); each kind is
    // freed only as its own kind.
    AudioError Add(std::unique_ptr<IMusicSource> source, bool module, AudioHandle& piece);
    AudioError Free(AudioHandle piece, bool module);
    bool Owns(AudioHandle piece) const;

    AudioError Play(AudioHandle piece, bool restart);
    AudioError Stop(AudioHandle piece);
    AudioError State(AudioHandle piece, ChannelState& state) const;
    AudioError SetLoop(AudioHandle piece, bool loop);
    AudioError SetOrder(AudioHandle piece, int order);
    AudioError SetAttributes(AudioHandle piece, int rate, int volume, int pan);
    AudioError GetAttributes(AudioHandle piece, int* rate, int* volume, int* pan) const;
    // Slides the volume to `volume` over `milliseconds` of output; a slide
    // replaces the one that runs. It runs whether or not the piece plays.
    AudioError SlideVolume(AudioHandle piece, int volume, uint32_t milliseconds);
    AudioError IsSliding(AudioHandle piece, bool& sliding) const;
    // The procedure is called once, at the end of the next slide of the piece.
    AudioError SetSlideEndSync(AudioHandle piece, SlideEndProc proc, void* user, AudioHandle& sync);
    // Ends the running slide where it is, without its end: the procedures
    // waiting for it are dropped uncalled.
    AudioError CancelSlide(AudioHandle piece);
    // Peak of the piece's own sound over the last 20 ms or so, before its
    // volume: left in the low 16 bits, right in the high 16 bits, 0..32768.
    AudioError GetLevel(AudioHandle piece, uint32_t& level) const;
    AudioError SetChannelVolume(AudioHandle piece, int channel, int volume);
    AudioError GetChannelVolume(AudioHandle piece, int channel, int& volume);

    // Global volumes 0..100 of modules and of streams.
    void SetGlobalVolumes(int modules, int streams);
    // While paused nothing plays and no slide moves.
    void SetPaused(bool paused) { _paused = paused; }

    // Mixes the playing pieces into 16-bit stereo, adding to what is there.
    void Render(int16_t* stereo, size_t frames);

private:
    struct Sync {
        AudioHandle handle;
        SlideEndProc proc;
        void* user;
    };
    struct Slide {
        bool active = false;
        float from = 0;
        float to = 0;
        uint64_t length = 0;
        uint64_t elapsed = 0;
        bool just_ended = false;  // ended in the pass being mixed
    };
    struct Level {
        float left = 0;
        float right = 0;
        float previous_left = 0;
        float previous_right = 0;
        size_t frames = 0;
        bool valid = false;
    };
    struct Piece {
        uint32_t generation = 0;
        std::unique_ptr<IMusicSource> source;
        bool module = false;
        bool playing = false;
        bool ended = false;  // the source ran out of data
        bool loop = false;
        float volume = 100;
        int pan = 0;
        Slide slide;
        std::vector<Sync> syncs;
        Level level;
    };
    struct Fired {
        Sync sync;
        AudioHandle piece;
    };

    Piece* Find(AudioHandle handle);
    const Piece* Find(AudioHandle handle) const;
    void RenderPiece(Piece& piece, size_t frames);
    // Advances the slide by one frame and returns the volume for that frame.
    float StepSlide(Piece& piece);
    void AdvanceSlide(Piece& piece, size_t frames);
    void CollectSyncs(Piece& piece, AudioHandle handle);
    void FireSyncs();

    int _output_rate;
    bool _paused = false;
    float _module_volume = 1;
    float _stream_volume = 1;
    uint32_t _sync_serial = 0;
    std::vector<Piece> _pieces;
    std::vector<float> _source_buffer;
    std::vector<float> _mix_buffer;
    std::vector<Fired> _fired;
};

} // namespace platform
