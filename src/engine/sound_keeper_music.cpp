// The sound keeper's music: pieces by name, tracks as start orders, fades
// with a deferred restart, volumes and level meters. See sound_keeper.h.
//
// A fade is a volume slide of the piece; when it ends, OnSlideEnd runs on the
// mixing thread, under the audio lock, and stops the piece, gives it back its
// full volume and restarts it when PlayMusic asked for it during the fade.
// The values it shares with the main thread are touched only under that lock.
#include "engine/sound_keeper.h"

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "platform/audio_library.h"
#include "platform/escaped_text.h"

#include <memory>

namespace {

platform::CAudioLibrary& Audio()
{
    return platform::AudioLibrary();
}

// Pieces whose restart waits for the end of their own fade, with the track
// order to restart from. An entry stays after its restart until the piece is
// stopped again, as one fade may end more than one slide-end call. Built on
// first use (the keeper may be built while globals are) and never destroyed
// (the keeper and the mixing thread may use it until the very end).
std::map<uint32_t, int>& PendingRestarts()
{
    static std::map<uint32_t, int>& restarts = *std::make_unique<std::map<uint32_t, int>>().release();
    return restarts;
}
// The volume a faded piece gets back when its fade ends.
int g_restore_volume = 100;

// Music handles loop and start at row 0 of an order: the low 16 bits of a
// track's entry.
int OrderOf(int track_order)
{
    return track_order & 0xFFFF;
}

void OnSlideEnd(platform::AudioHandle, platform::AudioHandle channel, uint32_t, void*)
{
    Audio().ChannelStop(channel);
    Audio().ChannelSetAttributes(channel, platform::AUDIO_KEEP_RATE, g_restore_volume, platform::AUDIO_KEEP_PAN);
    const auto pending = PendingRestarts().find(channel);
    if (pending == PendingRestarts().end())
        return;
    Audio().ChannelSetOrder(channel, OrderOf(pending->second));
    Audio().ChannelSetLoop(channel, true);
    Audio().ChannelPlay(channel, false);
}

} // namespace

void CSoundKeeper::ClearPendingRestarts()
{
    platform::CAudioLock lock;
    PendingRestarts().clear();
}

const BassMusicFileIT_Desc* CSoundKeeper::FindMusic(const std::string& name) const
{
    const auto found = _music_table.find(name);
    return found == _music_table.end() ? nullptr : &found->second;
}

void CSoundKeeper::ReleaseMusic(const BassMusicFileIT_Desc& music)
{
    platform::CAudioLock lock;
    PendingRestarts().erase(music.handle);
    if (music.module)
        Audio().MusicFree(music.handle);
    else
        Audio().StreamFree(music.handle);
}

bool CSoundKeeper::LoadMusic(const MusicFileDesc& desc, const std::string& name)
{
    if (FindMusic(name))
        return true;
    // The music list names the file: one outside the content folder is taken
    // as missing.
    if (!desc.file_name.empty() && !StaysInsideContent(desc.file_name)) {
        GetLog().Print(LOG_ERROR, "Error: the name %s of the music %s leaves the content folder!",
                       platform::QuotedName(desc.file_name).c_str(), platform::QuotedName(name).c_str());
        return false;
    }
    BassMusicFileIT_Desc music;
    music.description = desc;
    music.handle = Audio().MusicLoad(desc.file_name);
    music.module = music.handle != 0;
    if (!music.module)
        music.handle = Audio().StreamCreateFile(desc.file_name, true);
    if (music.handle == 0) {
        LogRefusedFormat("music", desc.file_name);
        return false;
    }
    _music_table.emplace(name, std::move(music));
    return true;
}

bool CSoundKeeper::FreeMusic(const std::string& name)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return false;
    ReleaseMusic(*music);
    _music_table.erase(name);
    return true;
}

bool CSoundKeeper::PlayMusic(const std::string& name, unsigned track)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music || track >= music->description.track_orders.size())
        return false;
    const int track_order = music->description.track_orders[track];
    bool played = false;
    int error = 0;
    {
        // Under the lock, a fade cannot end between the test and the request,
        // and the piece cannot sound from its first order before it jumps.
        // The log is written after the lock is let go: the mixing thread must
        // never wait on a file.
        platform::CAudioLock lock;
        if (Audio().ChannelIsSliding(music->handle)) {
            PendingRestarts()[music->handle] = track_order;
            return true;
        }
        played = Audio().ChannelPlay(music->handle, true);
        error = Audio().ErrorCode();
        Audio().ChannelSetLoop(music->handle, true);
        Audio().ChannelSetOrder(music->handle, OrderOf(track_order));
    }
    if (!played)
        GetLog().Print(LOG_ERROR, "Error: Unable to play music %s track '%d'! Error code: %d",
                       platform::QuotedName(name).c_str(),
                       static_cast<int>(track), error);
    return played;
}

bool CSoundKeeper::StopMusic(const std::string& name, unsigned fade_ms)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return false;
    bool stopped = false;
    int error = 0;
    {
        platform::CAudioLock lock;
        // A stop cancels this piece's own waiting restart, no other piece's.
        PendingRestarts().erase(music->handle);
        if (fade_ms == 0) {
            // A fade that runs is abandoned with its end, which would
            // otherwise stop the piece later and hold back a PlayMusic until
            // then; the piece gets back the volume the fade's end gives it.
            const bool fading = Audio().ChannelIsSliding(music->handle);
            stopped = Audio().ChannelStop(music->handle);
            error = Audio().ErrorCode();
            if (stopped && fading) {
                Audio().ChannelCancelSlide(music->handle);
                Audio().ChannelSetAttributes(music->handle, platform::AUDIO_KEEP_RATE, g_restore_volume,
                                             platform::AUDIO_KEEP_PAN);
            }
        } else {
            Audio().ChannelSetSlideEndSync(music->handle, &OnSlideEnd, nullptr);
            g_restore_volume = 100;
            stopped = Audio().ChannelSlideAttributes(music->handle, platform::AUDIO_KEEP_RATE, 0,
                                                     platform::AUDIO_KEEP_PAN, fade_ms);
            error = Audio().ErrorCode();
        }
    }
    if (!stopped)
        GetLog().Print(LOG_ERROR, "Error: Unable to stop music %s! Error code: %d", platform::QuotedName(name).c_str(),
                       error);
    return stopped;
}

bool CSoundKeeper::SetMusicVolume(const std::string& name, int volume)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return false;
    if (Audio().ChannelSetAttributes(music->handle, platform::AUDIO_ORIGINAL_RATE, volume, platform::AUDIO_KEEP_PAN))
        return true;
    GetLog().Print(LOG_WARNING, "Warning: unable to set music %s volume! Error code: %d",
                   platform::QuotedName(name).c_str(),
                   Audio().ErrorCode());
    return false;
}

int CSoundKeeper::GetMusicVolume(const std::string& name)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return 0;
    int volume = 0;
    if (!Audio().ChannelGetAttributes(music->handle, nullptr, &volume, nullptr)) {
        GetLog().Print(LOG_WARNING, "Warning: unable to get music %s volume! Error code: %d",
                       platform::QuotedName(name).c_str(),
                       Audio().ErrorCode());
        return 0;
    }
    return volume;
}

bool CSoundKeeper::GetMusicLevel(const std::string& name, int* left, int* right)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return false;
    const uint32_t level = Audio().ChannelGetLevel(music->handle);
    if (level == platform::AUDIO_LEVEL_ERROR) {
        GetLog().Print(LOG_WARNING, "Warning: unable to get music %s level! Error code: %d",
                       platform::QuotedName(name).c_str(),
                       Audio().ErrorCode());
        return false;
    }
    if (left)
        *left = static_cast<int>(level & 0xFFFF);
    if (right)
        *right = static_cast<int>(level >> 16);
    return true;
}

bool CSoundKeeper::SetMusicChannelVolume(const std::string& name, int channel, int volume)
{
    const auto found = _music_table.find(name);
    if (found == _music_table.end())
        return false;
    BassMusicFileIT_Desc& music = found->second;
    if (Audio().MusicSetChannelVolume(music.handle, channel, volume))
        return true;
    if (music.channel_failure_logged)
        return false;
    music.channel_failure_logged = true;
    GetLog().Print(LOG_WARNING, "Warning: unable to set music %s channel %d volume! Error code: %d",
                   platform::QuotedName(name).c_str(),
                   channel, Audio().ErrorCode());
    return false;
}

int CSoundKeeper::GetMusicChannelVolume(const std::string& name, int channel)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    if (!music)
        return 0;
    const int volume = Audio().MusicGetChannelVolume(music->handle, channel);
    if (volume == -1)
        GetLog().Print(LOG_WARNING, "Warning: unable to get music %s channel %d volume! Error code: %d",
                       platform::QuotedName(name).c_str(), channel, Audio().ErrorCode());
    return volume;
}

unsigned CSoundKeeper::GetTrackCount(const std::string& name)
{
    const BassMusicFileIT_Desc* music = FindMusic(name);
    return music ? static_cast<unsigned>(music->description.track_orders.size()) : 0;
}
