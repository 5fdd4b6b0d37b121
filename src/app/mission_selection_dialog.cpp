// The mission panel.
#include "app/mission_selection_dialog.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "app/episode_marks.h"
#include "app/label_print.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/level_loader.h"
#include "gui/control_math.h"
#include "gui/menu_image.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "platform/virtual_keys.h"

namespace {

constexpr const char* kColumns[] = {"ID_NUM", "ID_PLAYER", "ID_SCORE", "ID_RANK"};

// The episode number of a button id "ID_MISSION_<n>", or -1.
int MissionOfId(const std::string& id)
{
    // Read without the C scanner, whose reading of a number too long for an
    // int is undefined.
    constexpr std::string_view kPrefix = "ID_MISSION_";
    if (id.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    const char* const end = id.data() + id.size();
    int mission = -1;
    const auto [stop, error] = std::from_chars(id.data() + kPrefix.size(), end, mission);
    if (error != std::errc() || stop != end || mission < 0)
        return -1;
    return mission;
}

} // namespace

bool CMissionSelectionDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    for (const char* id : kColumns) {
        if (CBaseControl* column = GetControl(id))
            column->SetVisible(false);
    }
    if (auto* player = GetControlAs<CMenuLabel>("ID_PLAYER")) {
        if (CLanguageKeeper* labels = GetLanguageKeeper())
            _row_height = int(labels->GetLabel(player->GetCaption()).height);
        _first_row_y = int(player->GetY());
    }
    return loaded;
}

void CMissionSelectionDialog::OnShow()
{
    CBaseDialog::OnShow();
    ShowEpisodes();
    ShowPlayerInfo();
    // The selection may be left from another pilot (one deleted since, or
    // the episode a game ended in): the active pilot must have opened it.
    if (!IsEpisodeEnabled(_selected))
        SelectMission(0);
}

bool CMissionSelectionDialog::IsEpisodeEnabled(int episode)
{
    return IsEpisodeOpen(_profiles, episode);
}

void CMissionSelectionDialog::ShowEpisodes()
{
    CXMLFile file("Levels\\Episodes.xml");
    const CXMLNodeList episodes = file.SelectNodes("//Episodes/Episode", kMaxEpisodes);
    _episode_count = episodes.IsValid() ? episodes.GetCount() : 0;
    if (_episode_count == 0) {
        CHECK_ZERO_VALUE(0, "No episodes!");
        return;
    }
    for (int n = 0; n < _episode_count; ++n) {
        const std::string id = "ID_MISSION_" + std::to_string(n);
        if (CBaseControl* button = GetControl(id))
            button->SetEnabled(IsEpisodeEnabled(n));
    }
    ShowEpisodeStars(*this, _profiles, _episode_count);
}

void CMissionSelectionDialog::ReadPlayerRank()
{
    const unsigned player = _profiles.GetActivePlayer();
    float rank = 0.0f;
    if (LOG_VERIFY(_profiles.GetPlayerRank(player, rank)))
        _player_rank = rank;
}

void CMissionSelectionDialog::ShowPlayerInfo()
{
    LOG_ASSERT(_profiles.IsPlayerSelected());
    const unsigned active_player = _profiles.GetActivePlayer();
    int player_standing = 0;
    int player_hiscore = 0;
    if (!LOG_VERIFY(_profiles.GetPlayerStanding(active_player, player_standing)))
        player_standing = 0;
    if (!LOG_VERIFY(_profiles.GetPlayerHiScore(active_player, player_hiscore)))
        player_hiscore = 0;
    _hiscores.clear();
    _profiles.GetHiScores(_hiscores, 5);
    ReadPlayerRank();

    const float whole = std::trunc(_player_rank);
    const unsigned rank = whole > 0.0f ? unsigned(whole) : 0u;
    if (auto* progress = GetControlAs<CMenuProgressBar>("ID_RANK_PROGRESS"))
        progress->setPos(int((_player_rank - whole) * 100.0f));
    if (auto* label = GetControlAs<CMenuLabel>("ID_PLAYER_RANK"))
        label->SetCaption(_profiles.GetRankName(rank) + "_STATUS");
    if (auto* image = GetControlAs<CMenuImage>("ID_RANK_IMAGE"))
        image->SetGraphics(_profiles.GetRankImage(rank));

    if (auto* user = GetControlAs<CMenuLabel>("ID_SELECTED_USER"))
        user->PrintName(_profiles.GetPlayerName(active_player));
    PrintIntoLabel(*this, "ID_PLAYER_STANDING", player_standing / 3600, (player_standing % 3600) / 60,
                   player_standing % 60);
    PrintIntoLabel(*this, "ID_PLAYER_HISCORE", player_hiscore);
    BuildHiScoreTable();
}

void CMissionSelectionDialog::BuildHiScoreTable()
{
    _hiscore_texts.clear();
    CLanguageKeeper* labels = GetLanguageKeeper();
    CBaseControl* columns[4] = {};
    for (int c = 0; c < 4; ++c)
        columns[c] = GetControl(kColumns[c]);
    if (!labels || !columns[0] || !columns[1] || !columns[2] || !columns[3])
        return;
    _hiscore_texts.reserve(_hiscores.size() * 4);
    // The name's column is as wide as its template label.
    const int name_room = GUI::Whole(columns[1]->GetWidth());
    for (size_t i = 0; i < _hiscores.size(); ++i) {
        const PROFILES::HiScoresRow& row = _hiscores[i];
        const float y = float(int(i) * _row_height + _first_row_y);
        labels->PrintLabelTo(_hiscore_texts.emplace_back(), columns[0]->GetX(), y, "PlayerNumber", int(i) + 1);
        labels->PrintLabelTo(_hiscore_texts.emplace_back(), columns[1]->GetX(), y, "PlayerName",
                             labels->FitArgument("PlayerName", row.name, name_room));
        labels->PrintLabelTo(_hiscore_texts.emplace_back(), columns[2]->GetX(), y, "PlayerScore", row.score);
        labels->PrintLabelTo(_hiscore_texts.emplace_back(), columns[3]->GetX(), y, row.rank + "_HISCORES");
    }
}

void CMissionSelectionDialog::Update()
{
    Render(false);
    for (CStaticText& text : _hiscore_texts)
        text.Render();
}

unsigned CMissionSelectionDialog::PageCount()
{
    auto* pages = HasControl("ID_MIS_PAGES") ? GetControlAs<CMenuPageControl>("ID_MIS_PAGES") : nullptr;
    return pages ? pages->GetPageCount() : 0;
}

bool CMissionSelectionDialog::CanStartLastMission() const
{
    const int ranks = int(_profiles.GetRankCount());
    return std::trunc(_player_rank) >= float(ranks - 2);
}

void CMissionSelectionDialog::SelectMission(int mission)
{
    // The menu selects before the panel's first showing: the last-episode
    // rule then needs the player's rank already. Only an episode the active
    // pilot has opened is selected (the menu passes the episode the last
    // game ended in, which a pilot started from the command line may lack).
    if (_profiles.IsPlayerSelected()) {
        ReadPlayerRank();
        if (!IsEpisodeEnabled(mission))
            mission = 0;
    }
    _selected = mission;
    if (HasControl("ID_MIS_LIST")) {
        if (auto* list = GetControlAs<CMenuListBox>("ID_MIS_LIST"))
            list->SelectItem(unsigned(mission));
    }
    if (auto* pages = HasControl("ID_MIS_PAGES") ? GetControlAs<CMenuPageControl>("ID_MIS_PAGES") : nullptr) {
        const int count = int(pages->GetPageCount());
        if (count == mission + 2 && CanStartLastMission())
            pages->SetActivePage(count - 1);
        else
            pages->SetActivePage(mission);
    }
}

void CMissionSelectionDialog::OnClick(CBaseControl* control)
{
    bool accept = false;
    const std::string id = control->GetId();
    const int mission = MissionOfId(id);
    if (mission >= 0) {
        if (mission == _selected)
            accept = true;
        else
            SelectMission(mission);
    }
    if (id == "ID_BACK")
        SetResult(3);
    if (id == "ID_OK")
        accept = true;
    if (int(PageCount()) == _selected + 2 && !CanStartLastMission())
        accept = false;
    if (accept && IsEpisodeEnabled(_selected))
        SetResult(1);
}

void CMissionSelectionDialog::OnDoubleClick(CBaseControl* /*control*/, int index)
{
    // The mission started is the selected one: it too must be open.
    if (IsEpisodeEnabled(index) && IsEpisodeEnabled(_selected))
        SetResult(1);
}

void CMissionSelectionDialog::OnKeyDown(int virtual_key)
{
    CBaseDialog::OnKeyDown(virtual_key);
    if (virtual_key == VK_ESCAPE)
        SetResult(3);
}
