// The mission panel: one button per episode of Levels\Episodes.xml (closed
// ones disabled) with its star pictures, a page describing the selected
// episode, the player's rank with its progress and picture, time in flight,
// best score and the top five hiscores. A click on an episode selects it, a
// second click (or OK, or a double click in the list) starts it (result 1);
// Back or Escape returns (result 3). Only an episode that the active pilot has
// opened starts; a selection that the active pilot has not opened (left from
// a pilot deleted since) falls back to episode 0 when the panel opens.
//
// The last episode has two pages: the page count of ID_MIS_PAGES is the
// episode count + 1, and the extra last page is shown instead of the
// episode's own once the player's rank allows flying it (the rank count - 2
// or higher); below that rank it cannot be started.
#pragma once

#include <vector>

#include "gui/base_dialog.h"
#include "gui/static_text.h"
#include "profiles/user_profiles.h"

class CMissionSelectionDialog : public CBaseDialog {
public:
    explicit CMissionSelectionDialog(PROFILES::CUserProfiles& profiles) : _profiles(profiles) {}

    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnClick(CBaseControl* control) override;
    void OnDoubleClick(CBaseControl* control, int index) override;
    void OnKeyDown(int virtual_key) override;

    // One frame: the controls and the hiscore table.
    void Update();
    void SelectMission(int mission);
    int GetSelectedMission() const { return _selected; }
    bool CanStartLastMission() const;
    bool IsEpisodeEnabled(int episode);
    int GetEpisodeCount() const { return _episode_count; }
    float GetPlayerRank() const { return _player_rank; }
    const std::vector<CStaticText>& GetHiScoreTexts() const { return _hiscore_texts; }

private:
    void ShowEpisodes();
    void ShowPlayerInfo();
    void BuildHiScoreTable();
    void ReadPlayerRank();
    unsigned PageCount();

    PROFILES::CUserProfiles& _profiles;
    int _selected = 0;
    float _player_rank = 0.0f;
    int _episode_count = 0;
    std::vector<PROFILES::HiScoresRow> _hiscores;
    int _row_height = 0;
    int _first_row_y = 0;
    std::vector<CStaticText> _hiscore_texts;
};
