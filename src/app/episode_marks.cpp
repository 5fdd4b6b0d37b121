// Episode availability and stars for the dialogs that show episodes.
#include "app/episode_marks.h"

#include <string>

#include "engine/log_file.h"
#include "gui/base_dialog.h"
#include "profiles/user_profiles.h"

// Any episode other than 0 asks the profiles about the active player; when LOG_VERIFY reports a
// failed read, the failure is logged and the answer is false.
bool IsEpisodeOpen(PROFILES::CUserProfiles& profiles, int episode)
{
    if (episode == 0)
        return true;
    int available = 0;
    if (!LOG_VERIFY(profiles.GetEpisodeAvailability(profiles.GetActivePlayer(), episode, available)))
        return false;
    return available != 0;
}

void ShowEpisodeStars(CBaseDialog& dialog, PROFILES::CUserProfiles& profiles, int count)
{
    for (int n = 0; n < count; ++n) {
        int stars = 0;
        // A failed read is logged and then counts as zero stars, so the episode shows its _STARS_0
        // picture.
        if (!LOG_VERIFY(profiles.GetEpisodeStars(profiles.GetActivePlayer(), n, stars)))
            stars = 0;
        // Four pictures per episode, k = 0 to 3, and only the one equal to the count shows: 2
        // stars shows _STARS_2 and hides 0, 1 and 3. A count outside 0 to 3 hides all four.
        for (int k = 0; k <= 3; ++k) {
            const std::string id = "ID_MISS_" + std::to_string(n) + "_STARS_" + std::to_string(k);
            if (dialog.HasControl(id))
                dialog.GetControl(id)->SetVisible(k == stars);
        }
    }
}
