// The level's music with its anxious layer; see game_music.h.
#include "gameplay/game_music.h"

#include "engine/log_file.h"
#include "engine/sound_keeper.h"

// Two slots are made up front, so MUSIC_NORMAL and MUSIC_ANXIOUS exist until Clear empties the
// list.
CGameMusic::CGameMusic(std::function<ISoundKeeper*()> sound, std::function<int()> visible_health)
    : _sound(std::move(sound)), _visible_health(std::move(visible_health)), _musics(2)
{
}

void CGameMusic::SetAnxietyRange(int min, int max)
{
    _anxiety_min = uint32_t(min);
    _anxiety_max = uint32_t(max);
    LOG_ASSERT(_anxiety_max > _anxiety_min);
    ISoundKeeper* sound = _sound();
    int effects = 0;
    if (sound)
        sound->GetVolumes(&_music_volume, &effects);
    _target_volume = 0;
}

void CGameMusic::SetMusic(const MusicDesc& music, const std::vector<int>& channels)
{
    if (Has(MUSIC_NORMAL, "_musics.size() > MUSIC_NORMAL", __LINE__))
        _musics[MUSIC_NORMAL] = music;
    _layer_channels = channels;
}

void CGameMusic::SetAnxiousMusic(const MusicDesc& music)
{
    if (Has(MUSIC_ANXIOUS, "_musics.size() > MUSIC_ANXIOUS", __LINE__))
        _musics[MUSIC_ANXIOUS] = music;
}

// Passes the caller's check text and line to LogAssertCheck. Its result decides whether the slot
// is used.
bool CGameMusic::Has(unsigned index, const char* check, int line) const
{
    return LogAssertCheck(_musics.size() > index, check, __FILE__, line);
}

void CGameMusic::PlayNormal()
{
    ISoundKeeper* sound = _sound();
    if (Has(MUSIC_NORMAL, "_musics.size() > MUSIC_NORMAL", __LINE__) && sound)
        sound->PlayMusic(_musics[MUSIC_NORMAL].alias, unsigned(_musics[MUSIC_NORMAL].track));
}

void CGameMusic::PlayAnxious()
{
    ISoundKeeper* sound = _sound();
    if (Has(MUSIC_ANXIOUS, "_musics.size() > MUSIC_ANXIOUS", __LINE__) && sound)
        sound->PlayMusic(_musics[MUSIC_ANXIOUS].alias, unsigned(_musics[MUSIC_ANXIOUS].track));
    // The anxious layer starts silent; Step then raises it one unit per call.
    _current_volume = 0;
    SetAnxiousVolume(0);
}

void CGameMusic::Stop(unsigned index, const char* check, int line, int fade_ms)
{
    ISoundKeeper* sound = _sound();
    if (Has(index, check, line) && sound)
        sound->StopMusic(_musics[index].alias, unsigned(fade_ms));
}

void CGameMusic::StopNormal(int fade_ms)
{
    Stop(MUSIC_NORMAL, "_musics.size() > MUSIC_NORMAL", __LINE__, fade_ms);
}

void CGameMusic::StopAnxious(int fade_ms)
{
    Stop(MUSIC_ANXIOUS, "_musics.size() > MUSIC_ANXIOUS", __LINE__, fade_ms);
}

void CGameMusic::SetAnxiousVolume(int volume)
{
    ISoundKeeper* sound = _sound();
    if (!sound)
        return;
    // With no layer channels, the volume goes to the anxious piece. Otherwise it goes to each
    // listed channel of the normal piece.
    if (_layer_channels.empty()) {
        if (_musics.size() > MUSIC_ANXIOUS)
            sound->SetMusicVolume(_musics[MUSIC_ANXIOUS].alias, volume);
        return;
    }
    if (_musics.size() > MUSIC_NORMAL) {
        for (int channel : _layer_channels)
            sound->SetMusicChannelVolume(_musics[MUSIC_NORMAL].alias, channel, volume);
    }
}

// Example: min 100, max 300, music volume 200. Health 50 gives 0, health 200 gives 200*0.5 = 100,
// and health 400 gives 200. When max <= min, any health from min on gives the full volume.
int CGameMusic::TargetVolume(uint32_t health) const
{
    if (health < _anxiety_min)
        return 0;
    if (_anxiety_max <= _anxiety_min || health > _anxiety_max)
        return _music_volume;
    const float part = float(health - _anxiety_min) / float(_anxiety_max - _anxiety_min);
    return int(float(_music_volume) * part);
}

void CGameMusic::Step()
{
    // After Clear, Step does nothing.
    if (_musics.empty())
        return;
    // The target is recomputed every call, but the volume moves only one unit toward it. Going
    // from 0 to 100 takes 100 calls.
    _target_volume = TargetVolume(uint32_t(_visible_health()));
    if (_current_volume == _target_volume)
        return;
    _current_volume += _current_volume < _target_volume ? 1 : -1;
    SetAnxiousVolume(_current_volume);
}
