// What the loading screen and the mission panel show of each episode: whether
// the active player may fly it (the first one always) and its stars, each
// star picture "ID_MISS_<n>_STARS_<k>" shown only for the player's count.
#pragma once

class CBaseDialog;
namespace PROFILES {
class CUserProfiles;
}

// Episode 0 always; another one when its availability can be read and is
// not zero (a failed read is logged and counts as closed).
bool IsEpisodeOpen(PROFILES::CUserProfiles& profiles, int episode);

// The star pictures of the episodes 0 .. count-1 (those the dialog has).
void ShowEpisodeStars(CBaseDialog& dialog, PROFILES::CUserProfiles& profiles, int count);
