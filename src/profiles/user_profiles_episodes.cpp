// Profile store: each player's best results per episode, stars and the
// availability of episodes. A player's episode row (id = episode index,
// playerID = the player's id) is created by its first write; an absent row
// reads as zeros.
#include "profiles/user_profiles.h"

#include <stdexcept>

#include "engine/log_file.h"

namespace PROFILES {

bool CUserProfiles::GetEpisodeRow(int player_id, int episode, Tuple& row)
{
    // Level 1 rows are keyed by the player id and then the episode. An absent row comes back as an
    // empty tuple; false signals only a failed read.
    return GetRow(1, {player_id, episode}, row);
}

bool CUserProfiles::SetEpisodeRow(unsigned index, int episode, const Tuple& row)
{
    if (!CheckPlayerIndex(index))
        return false;
    // The key uses the player's id, so the index must name a live player; only the columns in row
    // are given.
    return SetRow(1, {_players[index].id, episode}, row);
}

bool CUserProfiles::GetEpisodeValueByID(int player_id, int episode, const std::string& column, int& value)
{
    Tuple row;
    if (!GetEpisodeRow(player_id, episode, row))
        return false;
    // No row yet reads as 0, which the update comparisons take as nothing stored.
    if (row.empty()) {
        value = 0;
        return true;
    }
    // FindValue gives the column's position in the row, or a negative value when the schema has no
    // such column.
    const int found = FindValue(row, column);
    if (found < 0)
        throw std::runtime_error("Field " + column + " not found at episode level!");
    // A hand-edited file may hold text or a fraction here: reported, not thrown.
    if (row[found].type != TupleValue::TYPE_INT) {
        GetLog().Print(LOG_ERROR, "Error: Field %s of episode %d holds no integer!", column.c_str(), episode);
        return false;
    }
    // The type was checked above, so the cast matches the stored value.
    value = std::any_cast<int>(row[found].value);
    return true;
}

bool CUserProfiles::GetEpisodeValue(unsigned index, int episode, const std::string& column, int& value)
{
    if (!CheckPlayerIndex(index))
        return false;
    return GetEpisodeValueByID(_players[index].id, episode, column, value);
}

bool CUserProfiles::GetEpisodeAccuracy(unsigned index, int episode, int& value)
{
    return GetEpisodeValue(index, episode, "accuracy", value);
}

bool CUserProfiles::GetEpisodeAccuracyByID(int player_id, int episode, int& value)
{
    return GetEpisodeValueByID(player_id, episode, "accuracy", value);
}

bool CUserProfiles::GetEpisodeStanding(unsigned index, int episode, int& value)
{
    return GetEpisodeValue(index, episode, "standing", value);
}

bool CUserProfiles::GetEpisodeStandingByID(int player_id, int episode, int& value)
{
    return GetEpisodeValueByID(player_id, episode, "standing", value);
}

bool CUserProfiles::GetEpisodeCasualty(unsigned index, int episode, int& value)
{
    return GetEpisodeValue(index, episode, "casualty", value);
}

bool CUserProfiles::GetEpisodeCasualtyByID(int player_id, int episode, int& value)
{
    return GetEpisodeValueByID(player_id, episode, "casualty", value);
}

bool CUserProfiles::GetEpisodeStars(unsigned index, int episode, int& value)
{
    return GetEpisodeValue(index, episode, "stars", value);
}

bool CUserProfiles::GetEpisodeAvailability(unsigned index, int episode, int& value)
{
    return GetEpisodeValue(index, episode, "available", value);
}

template <typename Better>
bool CUserProfiles::UpdateEpisodeValue(unsigned index, int episode, const std::string& column, int value,
                                       Better keep_new)
{
    // Every update reads the stored value first, so a missing row is compared as 0.
    int stored = 0;
    if (!GetEpisodeValue(index, episode, column, stored))
        return false;
    // False here means the stored value was kept, not that anything failed. For example, accuracy
    // 70 stored against a new 65 writes nothing.
    if (!keep_new(stored, value))
        return false;
    // Only this one column is written, so the episode's other results stay as they were.
    return SetEpisodeRow(index, episode, {IntValue(column, value)});
}

namespace {

bool Greater(int stored, int value)
{
    // A tie keeps the stored value.
    return value > stored;
}

// A time: smaller is better, 0 means none stored yet.
bool ShorterTime(int stored, int value)
{
    // Stored 0 with a new 300 keeps 300. Stored 300 with a new 310 keeps 300.
    return stored == 0 || value < stored;
}

} // namespace

bool CUserProfiles::UpdateEpisodeAccuracy(unsigned index, int episode, int value)
{
    return UpdateEpisodeValue(index, episode, "accuracy", value, Greater);
}

bool CUserProfiles::UpdateEpisodeStanding(unsigned index, int episode, int value)
{
    // The standing is a time, so the smaller one stays.
    return UpdateEpisodeValue(index, episode, "standing", value, ShorterTime);
}

bool CUserProfiles::UpdateEpisodeCasualty(unsigned index, int episode, int value)
{
    // As with accuracy, the larger casualty value is kept.
    return UpdateEpisodeValue(index, episode, "casualty", value, Greater);
}

bool CUserProfiles::UpdateEpisodeStars(unsigned index, int episode, int value)
{
    return UpdateEpisodeValue(index, episode, "stars", value, Greater);
}

bool CUserProfiles::UpdateEpisodeAvailability(unsigned index, int episode, int value)
{
    // Availability is written unconditionally and can be lowered, unlike the results above.
    return SetEpisodeRow(index, episode, {IntValue("available", value)});
}

bool CUserProfiles::GetPlayerStars(unsigned index, int& total)
{
    if (!CheckPlayerIndex(index))
        return false;
    db::query sel;
    // The database sums the stars column over every episode row whose player key is this player's
    // id, counting episodes not otherwise read here.
    Select(CQueryText("select sum(stars) as stars_total from " + GetTableName(1) + " where " + GetKeyFieldName(0) + "=")
               .AppendInt(_players[index].id),
           sel);
    total = sel.Empty() ? 0 : sel.GetInt("stars_total");
    return true;
}

} // namespace PROFILES
