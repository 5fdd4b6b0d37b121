// The level's music: a normal piece and an anxious layer whose volume
// follows the summed health of the enemies on screen, one volume unit per
// unpaused frame. The anxious layer is either a piece of its own or some
// channels of the normal piece (the layer channels).
//
// Anxiety rule: silent below the range's minimum, the full music volume
// above its maximum, in proportion between. A range whose maximum does not
// exceed its minimum is a plain threshold: full volume from the minimum on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game_effect_parts.h"
#include "gameplay/level_descr.h"

class ISoundKeeper;

class CGameMusic final : public IGameMusic {
public:
    enum { MUSIC_NORMAL = 0, MUSIC_ANXIOUS = 1 };

    // `sound` gives the sound keeper (null: nothing plays); `visible_health`
    // the enemies' summed health on screen.
    CGameMusic(std::function<ISoundKeeper*()> sound, std::function<int()> visible_health);

    void SetAnxietyRange(int min, int max) override;
    void SetMusic(const MusicDesc& music, const std::vector<int>& channels) override;
    void SetAnxiousMusic(const MusicDesc& music) override;
    void PlayNormal() override;
    void PlayAnxious() override;
    void StopNormal(int fade_ms) override;
    void StopAnxious(int fade_ms) override;
    void Step() override;
    void SetAnxiousVolume(int volume);
    void Clear() { _musics.clear(); }

    // The volume the anxious layer moves toward for a visible health.
    int TargetVolume(uint32_t health) const;
    int GetAnxiousVolume() const { return _current_volume; }

private:
    bool Has(unsigned index, const char* check, int line) const;
    void Stop(unsigned index, const char* check, int line, int fade_ms);

    std::function<ISoundKeeper*()> _sound;
    std::function<int()> _visible_health;
    std::vector<MusicDesc> _musics;
    std::vector<int> _layer_channels;
    uint32_t _anxiety_min = 0;
    uint32_t _anxiety_max = 0;
    int _music_volume = 0;
    int _target_volume = 0;
    int _current_volume = 0;
};
