// Profile store: the shared hiscore table and the episode champions.
#include "profiles/user_profiles.h"

#include "engine/log_file.h"

namespace PROFILES {

bool CUserProfiles::AddHiScore(unsigned index, int score)
{
    if (!CheckPlayerIndex(index))
        return false;
    float rank = 0.0f;
    // Should the read fail, the rank stays 0 and the hiscore gets the first rank's name.
    LOG_VERIFY(GetPlayerRank( index, rank ));
    // The id comes from NextId for this table; when there is none, nothing is written.
    const std::optional<int> id = NextId(HISCORES_TABLE);
    if (!id)
        return false;
    const Tuple row{IntValue("id", *id), IntValue(GetKeyFieldName(0), _players[index].id),
                    IntValue("score", score),
                    StringValue("rank", GetRankName(WholeRank(rank)))};
    return InsertIntoTable(HISCORES_TABLE, row);
}

void CUserProfiles::GetHiScores(std::vector<HiScoresRow>& rows, int limit)
{
    rows.clear();
    db::query sel;
    // Only the best limit scores come back, highest first.
    Select(CQueryText(std::string("select * from ") + HISCORES_TABLE + " order by score desc limit ").AppendInt(limit),
           sel);
    for (bool row = !sel.Empty(); row; row = sel.Step())
        rows.push_back({GetPlayerNameByID(sel.GetInt(GetKeyFieldName(0))), sel.GetString("rank"), sel.GetInt("score")});
}

bool CUserProfiles::GetPlayerHiScore(unsigned index, int& score)
{
    if (!CheckPlayerIndex(index))
        return false;
    db::query sel;
    Select(CQueryText(std::string("select * from ") + HISCORES_TABLE + " where " + GetKeyFieldName(0) + "=")
               .AppendInt(_players[index].id)
               .AppendSql(" order by score desc limit 1"),
           sel);
    // A player without hiscores reads as 0, and the call still succeeds.
    score = sel.Empty() ? 0 : sel.GetInt("score");
    return true;
}

bool CUserProfiles::GetEpisodeChampion(int episode, const std::string& column, bool descending, int& player_id)
{
    // The column goes into the statement text, so only the known ones pass.
    if (column != "accuracy" && column != "standing" && column != "casualty") {
        GetLog().Print(LOG_ERROR, "Error: no champion for column '%s'!", column.c_str());
        return false;
    }
    CQueryText text("select * from " + GetTableName(1) + " where id=");
    text.AppendInt(episode);
    // Ascending order ranks times, where 0 (or nothing) means no time stored:
    // such rows must not win.
    if (!descending)
        text.AppendSql(" and " + column + ">0");
    // Without desc, the order is ascending. Standing times of 0, 250 and 300 leave 250 as
    // champion, since 0 was filtered out above.
    text.AppendSql(" order by " + column + " " + (descending ? "desc" : "") + " limit 1");
    db::query sel;
    Select(text, sel);
    if (sel.Empty())
        return false;
    // No deleted filter applies, so the champion may be a deleted player such as a seeded one;
    // GetPlayerNameByID still finds its name.
    player_id = sel.GetInt(GetKeyFieldName(0));
    return true;
}

bool CUserProfiles::GetEpisodeAccuracyChampion(int episode, int& player_id)
{
    return GetEpisodeChampion(episode, "accuracy", true, player_id);
}

bool CUserProfiles::GetEpisodeStandingChampion(int episode, int& player_id)
{
    // Standing is a time, so the lowest nonzero one wins.
    return GetEpisodeChampion(episode, "standing", false, player_id);
}

bool CUserProfiles::GetEpisodeCasualtyChampion(int episode, int& player_id)
{
    return GetEpisodeChampion(episode, "casualty", true, player_id);
}

} // namespace PROFILES
