// The music player behind SDL2_mixer's music hook; see music_player.h.
#include "platform/music_player.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The level meter looks at the last 20 to 40 ms of a piece's sound.
constexpr int LEVEL_WINDOWS_PER_SECOND = 50;

uint32_t LevelValue(float peak)
{
    // Clamps the peak to 0..1 and scales it to 0..32768, so 0.5 gives 16384. Even 32768 fits the
    // 16 bits each side gets in GetLevel.
    return static_cast<uint32_t>(std::lround(std::clamp(peak, 0.0f, 1.0f) * 32768.0f));
}

} // namespace

CMusicPlayer::Piece* CMusicPlayer::Find(AudioHandle handle)
{
    // The handle carries a kind, a slot and a generation. A handle from before a Free and a later
    // reuse of its slot fails the generation test, and a freed slot (no source) matches nothing.
    const size_t slot = SlotOf(handle);
    if (KindOf(handle) != HandleKind::Music || slot >= _pieces.size())
        return nullptr;
    Piece& piece = _pieces[slot];
    return piece.source && piece.generation == GenerationOf(handle) ? &piece : nullptr;
}

const CMusicPlayer::Piece* CMusicPlayer::Find(AudioHandle handle) const
{
    return const_cast<CMusicPlayer*>(this)->Find(handle);
}

bool CMusicPlayer::Owns(AudioHandle handle) const
{
    return Find(handle) != nullptr;
}

AudioError CMusicPlayer::Add(std::unique_ptr<IMusicSource> source, bool module, AudioHandle& handle)
{
    handle = 0;
    // Reuses the first free slot and only appends when none is free. At AUDIO_MAX_SLOTS pieces it
    // fails with handle 0.
    auto slot = std::find_if(_pieces.begin(), _pieces.end(), [](const Piece& p) { return !p.source; });
    if (slot == _pieces.end()) {
        if (_pieces.size() >= AUDIO_MAX_SLOTS)
            return AUDIO_ERROR_MEMORY;
        _pieces.emplace_back();
        slot = _pieces.end() - 1;
    }
    // The generation moves on from the slot's last one, so handles to the slot's earlier piece
    // stop matching.
    const uint32_t generation = NextGeneration(slot->generation);
    *slot = Piece{};
    slot->generation = generation;
    slot->source = std::move(source);
    slot->module = module;
    handle = MakeHandle(HandleKind::Music, generation, static_cast<size_t>(slot - _pieces.begin()));
    return AUDIO_OK;
}

AudioError CMusicPlayer::Free(AudioHandle handle, bool module)
{
    Piece* piece = Find(handle);
    // The module flag must match the one given to Add, so a stream cannot be freed through the
    // module call, or the other way round.
    if (!piece || piece->module != module)
        return AUDIO_ERROR_HANDLE;
    const uint32_t generation = piece->generation;
    *piece = Piece{};
    // The old generation is kept, so the next Add in this slot moves it on, which invalidates this
    // handle for good.
    piece->generation = generation;
    return AUDIO_OK;
}

AudioError CMusicPlayer::Play(AudioHandle handle, bool restart)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    // A restart, or a piece that played to its end, starts again from the beginning. Otherwise
    // Play resumes where Stop left off.
    if (restart || piece->ended) {
        piece->source->Rewind();
        piece->ended = false;
        piece->level = Level{};
    }
    piece->playing = true;
    return AUDIO_OK;
}

AudioError CMusicPlayer::Stop(AudioHandle handle)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    // Stop keeps the position, and a running slide goes on through AdvanceSlide while the piece is
    // stopped.
    piece->playing = false;
    piece->level = Level{};
    return AUDIO_OK;
}

AudioError CMusicPlayer::State(AudioHandle handle, ChannelState& state) const
{
    state = ChannelState::Stopped;
    const Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (piece->playing)
        state = _paused ? ChannelState::Paused : ChannelState::Playing;
    return AUDIO_OK;
}

AudioError CMusicPlayer::SetLoop(AudioHandle handle, bool loop)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    piece->loop = loop;
    // The flag is kept here and also passed to the source, which decides whether playback repeats.
    piece->source->SetLoop(loop);
    return AUDIO_OK;
}

AudioError CMusicPlayer::SetOrder(AudioHandle handle, int order)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (!piece->module)
        return AUDIO_ERROR_NOTAVAIL;
    if (!piece->source->SetOrder(order))
        return AUDIO_ERROR_ILLPARAM;
    // Clearing `ended` after the jump lets a following Play continue from the new order instead of
    // rewinding.
    piece->ended = false;
    piece->level = Level{};
    return AUDIO_OK;
}

AudioError CMusicPlayer::SetAttributes(AudioHandle handle, int rate, int volume, int pan)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    // Every rate in AUDIO_MIN_RATE..AUDIO_MAX_RATE passes the range test, but only the mixer's
    // output rate, or the two special values, is accepted. Another in-range rate gives
    // AUDIO_ERROR_NOTAVAIL, and no rate is ever stored.
    const bool rate_ok = rate == AUDIO_KEEP_RATE || rate == AUDIO_ORIGINAL_RATE || rate == _output_rate;
    if (!(rate == AUDIO_KEEP_RATE || rate == AUDIO_ORIGINAL_RATE || (rate >= AUDIO_MIN_RATE && rate <= AUDIO_MAX_RATE)) ||
        !(volume == AUDIO_KEEP_VOLUME || (volume >= 0 && volume <= 100)) ||
        !(pan == AUDIO_KEEP_PAN || (pan >= -100 && pan <= 100)))
        return AUDIO_ERROR_ILLPARAM;
    if (!rate_ok)
        return AUDIO_ERROR_NOTAVAIL;
    // The volume is kept as a float percentage so that slides can move it by fractions per frame.
    if (volume != AUDIO_KEEP_VOLUME)
        piece->volume = static_cast<float>(volume);
    if (pan != AUDIO_KEEP_PAN)
        piece->pan = pan;
    return AUDIO_OK;
}

AudioError CMusicPlayer::GetAttributes(AudioHandle handle, int* rate, int* volume, int* pan) const
{
    const Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (rate)
        *rate = _output_rate;
    if (volume)
        *volume = static_cast<int>(std::lround(piece->volume));
    if (pan)
        *pan = piece->pan;
    return AUDIO_OK;
}

AudioError CMusicPlayer::SlideVolume(AudioHandle handle, int volume, uint32_t milliseconds)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (volume < 0 || volume > 100)
        return AUDIO_ERROR_ILLPARAM;
    piece->slide.active = true;
    // The slide starts from the current volume, which may lie partway through an earlier slide.
    piece->slide.from = piece->volume;
    piece->slide.to = static_cast<float>(volume);
    // The length is counted in output frames: 500 ms at 44100 Hz is 22050 frames. 0 ms gives 1
    // frame, so the slide ends on the next rendered frame.
    piece->slide.length = std::max<uint64_t>(1, uint64_t(milliseconds) * uint64_t(_output_rate) / 1000);
    piece->slide.elapsed = 0;
    piece->slide.just_ended = false;
    return AUDIO_OK;
}

AudioError CMusicPlayer::CancelSlide(AudioHandle handle)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    piece->slide.active = false;
    piece->slide.just_ended = false;
    // Dropping the syncs means a cancelled slide never calls its callbacks, and neither does a
    // later slide.
    piece->syncs.clear();
    return AUDIO_OK;
}

AudioError CMusicPlayer::IsSliding(AudioHandle handle, bool& sliding) const
{
    sliding = false;
    const Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    sliding = piece->slide.active;
    return AUDIO_OK;
}

AudioError CMusicPlayer::SetSlideEndSync(AudioHandle handle, SlideEndProc proc, void* user, AudioHandle& sync)
{
    sync = 0;
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (!proc)
        return AUDIO_ERROR_ILLPARAM;
    // Sync handles come from one serial shared by all pieces. Several syncs may wait on one piece,
    // and each fires once.
    _sync_serial = NextGeneration(_sync_serial);
    sync = _sync_serial;
    piece->syncs.push_back(Sync{sync, proc, user});
    return AUDIO_OK;
}

AudioError CMusicPlayer::GetLevel(AudioHandle handle, uint32_t& level) const
{
    level = AUDIO_LEVEL_ERROR;
    const Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    // AUDIO_ERROR_NOPLAY covers both a stopped piece and a global pause. The level stays
    // AUDIO_LEVEL_ERROR in that case.
    if (!piece->playing || _paused)
        return AUDIO_ERROR_NOPLAY;
    const Level& l = piece->level;
    // Taking the larger of the window being filled and the last finished one keeps the reading
    // from dropping just after a window resets. Left goes in the low 16 bits, right in the high
    // 16.
    level = LevelValue(std::max(l.left, l.previous_left)) | (LevelValue(std::max(l.right, l.previous_right)) << 16);
    return AUDIO_OK;
}

AudioError CMusicPlayer::SetChannelVolume(AudioHandle handle, int channel, int volume)
{
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (!piece->module)
        return AUDIO_ERROR_NOTAVAIL;
    return piece->source->SetChannelVolume(channel, volume) ? AUDIO_OK : AUDIO_ERROR_ILLPARAM;
}

AudioError CMusicPlayer::GetChannelVolume(AudioHandle handle, int channel, int& volume)
{
    volume = -1;
    Piece* piece = Find(handle);
    if (!piece)
        return AUDIO_ERROR_HANDLE;
    if (!piece->module)
        return AUDIO_ERROR_NOTAVAIL;
    volume = piece->source->GetChannelVolume(channel);
    return volume < 0 ? AUDIO_ERROR_ILLPARAM : AUDIO_OK;
}

void CMusicPlayer::SetGlobalVolumes(int modules, int streams)
{
    // Clamps, then scales: 150 becomes 1.0 and 40 becomes 0.4.
    _module_volume = static_cast<float>(std::clamp(modules, 0, 100)) / 100.0f;
    _stream_volume = static_cast<float>(std::clamp(streams, 0, 100)) / 100.0f;
}

float CMusicPlayer::StepSlide(Piece& piece)
{
    // Moves the slide one frame, in a straight line. From 100 to 0 over 4 frames the volume reads
    // 75, 50 and 25, and then lands on exactly 0 with just_ended set.
    Slide& slide = piece.slide;
    if (!slide.active)
        return piece.volume;
    ++slide.elapsed;
    if (slide.elapsed >= slide.length) {
        slide.active = false;
        slide.just_ended = true;
        piece.volume = slide.to;
    } else {
        piece.volume = slide.from + (slide.to - slide.from) * static_cast<float>(slide.elapsed) /
                                        static_cast<float>(slide.length);
    }
    return piece.volume;
}

void CMusicPlayer::AdvanceSlide(Piece& piece, size_t frames)
{
    Slide& slide = piece.slide;
    if (!slide.active)
        return;
    // Used for pieces that are not playing, so a slide keeps its timing without audio. Elapsed is
    // set one short, and the single StepSlide then lands on the right frame. With length 22050,
    // elapsed 0 and 1024 frames, it sets 1023, then steps to 1024.
    if (slide.length - slide.elapsed <= frames) {
        // When the slide ends inside this block, stepping to the last frame finishes it and sets
        // just_ended for CollectSyncs.
        slide.elapsed = slide.length - 1;
        StepSlide(piece);
        return;
    }
    slide.elapsed += frames - 1;
    StepSlide(piece);
}

void CMusicPlayer::RenderPiece(Piece& piece, size_t frames)
{
    float* source = _source_buffer.data();
    const size_t got = piece.source->Render(source, frames);
    // Silence pads the rest of the block after a source runs short, so the mixing loop can still
    // cover every frame.
    std::fill(source + 2 * got, source + 2 * frames, 0.0f);

    Level& level = piece.level;
    // The meter measures the source before gain and pan, so a piece faded to 0 still shows its
    // level.
    for (size_t f = 0; f < got; ++f) {
        level.left = std::max(level.left, std::fabs(source[2 * f]));
        level.right = std::max(level.right, std::fabs(source[2 * f + 1]));
    }
    level.frames += got;
    // A window is output_rate/50 frames, 882 at 44100 Hz. It is checked once per call, so with
    // larger blocks a window spans the whole block.
    if (level.frames >= static_cast<size_t>(_output_rate / LEVEL_WINDOWS_PER_SECOND)) {
        level.previous_left = level.left;
        level.previous_right = level.right;
        level.left = level.right = 0;
        level.frames = 0;
    }

    const float global = piece.module ? _module_volume : _stream_volume;
    // Panning only lowers the far side: pan 30 gives left 0.7 and right 1.0, and pan -100 silences
    // the right.
    const float pan_left = piece.pan > 0 ? static_cast<float>(100 - piece.pan) / 100.0f : 1.0f;
    const float pan_right = piece.pan < 0 ? static_cast<float>(100 + piece.pan) / 100.0f : 1.0f;
    float* mix = _mix_buffer.data();
    for (size_t f = 0; f < frames; ++f) {
        // The gain is worked out per frame, so a slide moves smoothly within the block, and it
        // keeps stepping over the padded silence.
        const float gain = StepSlide(piece) / 100.0f * global;
        mix[2 * f] += source[2 * f] * gain * pan_left;
        mix[2 * f + 1] += source[2 * f + 1] * gain * pan_right;
    }
    if (got < frames) {
        // A short render means the source has ended. The piece stops, and `ended` makes the next
        // Play rewind it.
        piece.playing = false;
        piece.ended = true;
    }
}

void CMusicPlayer::CollectSyncs(Piece& piece, AudioHandle handle)
{
    // Fires only on the call in which the slide finished. Every waiting sync is queued with the
    // piece's handle, and then dropped.
    if (!piece.slide.just_ended)
        return;
    piece.slide.just_ended = false;
    for (const Sync& sync : piece.syncs)
        _fired.push_back(Fired{sync, handle});
    piece.syncs.clear();
}

void CMusicPlayer::Render(int16_t* stereo, size_t frames)
{
    // While paused, the stream is left as it is and slides do not advance.
    if (_paused || frames == 0)
        return;
    // The source buffer only grows, while the mix buffer is zeroed for each call.
    _source_buffer.resize(std::max(_source_buffer.size(), frames * 2));
    _mix_buffer.assign(frames * 2, 0.0f);
    for (size_t i = 0; i < _pieces.size(); ++i) {
        Piece& piece = _pieces[i];
        if (!piece.source)
            continue;
        if (piece.playing)
            RenderPiece(piece, frames);
        else
            AdvanceSlide(piece, frames);
        // The handle is rebuilt from the slot index and the generation, matching the one Add
        // returned.
        CollectSyncs(piece, MakeHandle(HandleKind::Music, piece.generation, i));
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        // The mix is added to the samples already in `stereo` and saturates: 30000 plus 0.2 of
        // full scale (6553) gives 36553, clamped to 32767.
        const long sum = stereo[i] + std::lround(_mix_buffer[i] * 32767.0f);
        stereo[i] = static_cast<int16_t>(std::clamp<long>(sum, -32768, 32767));
    }
    // Syncs fire only after the whole block is mixed, so the callbacks never change _pieces while
    // it is being walked.
    FireSyncs();
}

void CMusicPlayer::FireSyncs()
{
    // Taken out first: a callback may start, stop or slide pieces.
    std::vector<Fired> fired;
    fired.swap(_fired);
    // Each callback gets the sync's handle, the piece's handle, 0 and the user pointer given to
    // SetSlideEndSync.
    for (const Fired& f : fired)
        f.sync.proc(f.sync.handle, f.piece, 0, f.sync.user);
}

} // namespace platform
