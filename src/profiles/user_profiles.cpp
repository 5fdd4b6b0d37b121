// Profile store: start-up, the player list and the ranks; see user_profiles.h.
// Hiscores, episode results, suspended games and the filling of a new
// database live in the user_profiles_*.cpp files beside it.
#include "profiles/user_profiles.h"

#include <cmath>

#include "engine/log_file.h"
#include "engine/xml_file.h"

namespace PROFILES {

// The bounds test is negated so that a NaN fails it too. In range, the value is truncated toward
// zero and then reinterpreted as unsigned: 2.7 gives 2, -0.5 gives 0, and -1.5 gives -1, which
// becomes 4294967295.
unsigned CUserProfiles::WholeRank(float rank)
{
    if (!(rank > -2147483648.0f && rank < 2147483648.0f))
        return 0x80000000u;
    return static_cast<unsigned>(static_cast<int>(rank));
}

// The function-local static is built on the first call, so g_profiles and every caller of
// GetUserProfiles reach one object whatever the order of static initialization.
CUserProfiles& GetUserProfiles()
{
    static CUserProfiles profiles;
    return profiles;
}

void CUserProfiles::Init()
{
    // Clearing first lets a second Init start from the same empty state as the first.
    _active_player = 0;
    _players.clear();
    _deleted_players.clear();
    // The ranks come first: the hiscores of a new database store rank names.
    LoadRanks();
    bool created = false;
    try {
        // The callback fills a newly created database through AddPlayer, AddHiScore and
        // DeletePlayer, which change _players and _active_player; this is why the catch below
        // resets them.
        Open(created, [this] { InitNewDatabase(); }, {HISCORES_TABLE});
    } catch (...) {
        // The filling of a new database was undone; what it loaded is gone too.
        _players.clear();
        _deleted_players.clear();
        _active_player = 0;
        // The database error still reaches the caller once memory no longer holds the undone
        // filling.
        throw;
    }
    // Reads the list afresh from the file, replacing whatever the filling left in memory.
    LoadPlayers();
}

// A rank's index is the position of its Rank node in the schema, and a missing name attribute
// gives an empty name. An empty list is only logged; FindRank then returns null and ComputeRank
// gives 0.
void CUserProfiles::LoadRanks()
{
    CXMLFile file(SCHEMA_FILE);
    const CXMLNodeList ranks = file.SelectNodes("//Profile/Ranks/Rank");
    _ranks.clear();
    for (int index = 0; index < ranks.GetCount(); ++index) {
        const CXMLNode rank = ranks.GetNode(index);
        _ranks.push_back({rank.GetAttribute("name", ""), ReadBaseGraphics(rank)});
    }
    if (_ranks.empty())
        GetLog().Print(LOG_ERROR, "Error: no ranks defined in profile schema!");
}

// The select has no order by, so a player's index is wherever its row comes back. Any deleted
// value other than 1 counts as a live player.
void CUserProfiles::LoadPlayers()
{
    db::query sel;
    Select(CQueryText("select id, name, deleted from " + GetTableName(0)), sel);
    _players.clear();
    _deleted_players.clear();
    // The query starts on its first row when it is not empty, and Step moves on, giving false
    // after the last row.
    for (bool row = !sel.Empty(); row; row = sel.Step()) {
        ProfileDesc player{sel.GetInt("id"), sel.GetString("name")};
        if (sel.GetInt("deleted") != 1)
            _players.push_back(std::move(player));
        else
            _deleted_players.push_back(std::move(player));
    }
}

bool CUserProfiles::SetActivePlayer(unsigned index)
{
    // Any index is stored unchecked; IsPlayerSelected tells whether it names a player.
    _active_player = index;
    return true;
}

bool CUserProfiles::CheckPlayerIndex(unsigned index) const
{
    if (index < GetPlayerCount())
        return true;
    // With no players the message shows a max index of -1.
    GetLog().Print(LOG_ERROR, "Error: Invalid player requested! index = %d. Max index = %d", static_cast<int>(index),
                   static_cast<int>(GetPlayerCount()) - 1);
    return false;
}

int CUserProfiles::GetPlayerID(unsigned index) const
{
    return CheckPlayerIndex(index) ? _players[index].id : INVALID_PLAYER_ID;
}

std::string CUserProfiles::GetPlayerName(unsigned index) const
{
    return CheckPlayerIndex(index) ? _players[index].name : std::string();
}

std::string CUserProfiles::GetPlayerNameByID(int id) const
{
    // Deleted players are searched too, so hiscores and episode results of deleted players still
    // get names; an unknown id is logged and gives an empty name.
    for (const auto* list : {&_players, &_deleted_players}) {
        for (const auto& player : *list) {
            if (player.id == id)
                return player.name;
        }
    }
    GetLog().Print(LOG_ERROR, "Error: Invalid player requested! id = %d", id);
    return {};
}

bool CUserProfiles::AddPlayer(const std::string& name)
{
    // Only live players are compared, so a deleted player's name can be taken again.
    for (const auto& player : _players) {
        if (player.name == name)
            return false;
    }
    const Tuple row{StringValue("name", name), FloatValue("rank", 0.0f), IntValue("deleted", 0),
                    IntValue("standing", 0)};
    if (!InsertRow(0, {0}, row))
        return false;
    // Reloading picks up the id the database gave the new row.
    LoadPlayers();
    // The new player, taken to be the last in the reloaded list, becomes active.
    _active_player = GetPlayerCount() - 1;
    return true;
}

bool CUserProfiles::DeletePlayer(unsigned index)
{
    if (!CheckPlayerIndex(index))
        return false;
    // Only the deleted flag is set; the row and its results stay.
    if (!SetRow(0, {_players[index].id}, {IntValue("deleted", 1)}))
        return false;
    // This keeps the same player active where possible. With A, B and C and C active at 2,
    // deleting A leaves B and C with C at 1. Deleting the active player selects index 0, which
    // names no one when the list becomes empty.
    if (index == _active_player)
        _active_player = 0;
    else if (index < _active_player)
        --_active_player;
    LoadPlayers();
    return true;
}

bool CUserProfiles::RenamePlayer(unsigned index, const std::string& name)
{
    if (!CheckPlayerIndex(index))
        return false;
    if (!SetRow(0, {_players[index].id}, {StringValue("name", name)}))
        return false;
    LoadPlayers();
    return true;
}

bool CUserProfiles::SelectPlayerByID(int id, db::query& result)
{
    // The id goes in as an integer literal; no row leaves result empty, and the method returns
    // true either way.
    Select(CQueryText("select * from " + GetTableName(0) + " where id=").AppendInt(id), result);
    return true;
}

const CUserProfiles::RankDesc* CUserProfiles::FindRank(unsigned rank) const
{
    if (_ranks.empty()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid rank %d requested! No ranks defined!", static_cast<int>(rank));
        return nullptr;
    }
    // With 10 ranks, a request for 12 logs a warning and gets rank 9.
    if (rank >= GetRankCount()) {
        GetLog().Print(LOG_WARNING, "Warning: Invalid rank %d requested! Resetting to last rank %d!",
                       static_cast<int>(rank), static_cast<int>(GetRankCount()) - 1);
        rank = GetRankCount() - 1;
    }
    return &_ranks[rank];
}

std::string CUserProfiles::GetRankName(unsigned rank) const
{
    const RankDesc* found = FindRank(rank);
    return found ? found->name : std::string();
}

BaseGraphics CUserProfiles::GetRankImage(unsigned rank) const
{
    const RankDesc* found = FindRank(rank);
    return found ? found->image : BaseGraphics();
}

float CUserProfiles::ComputeRank(int score, int stars) const
{
    // Rank k begins where score / 50000 + stars reaches about (k * k + 9 * k) / 2.
    const float x = static_cast<float>(score / 50000.0 + stars);
    const float y = x + 10.1248f;
    const float root = std::sqrt(y);
    // For a score of 0 and no stars: sqrt(10.1248) is about 3.182, times 1.4142 is about 4.4999,
    // so the rank is about 0. For 100000 and 3 stars, x is 5, y is 15.1248, and the rank is about
    // 1.0, matching (1 + 9) / 2 = 5.
    const float rank = static_cast<float>(static_cast<double>(root) * static_cast<double>(1.4142f) -
                                          static_cast<double>(4.4999f));
    if (_ranks.empty())
        return 0.0f;
    // WholeRank sends out-of-range values above every index, so they are clamped to the last rank.
    if (WholeRank(rank) < GetRankCount())
        return rank;
    return static_cast<float>(GetRankCount() - 1);
}

bool CUserProfiles::GetPlayerRank(unsigned index, float& rank)
{
    // This check is silent, unlike CheckPlayerIndex.
    if (index >= GetPlayerCount())
        return false;
    return GetPlayerRankByID(_players[index].id, rank);
}

bool CUserProfiles::SelectExistingPlayer(int id, db::query& sel)
{
    SelectPlayerByID(id, sel);
    LOG_ASSERT(!sel.Empty());
    return !sel.Empty();
}

bool CUserProfiles::GetPlayerRankByID(int id, float& rank)
{
    db::query sel;
    if (!SelectExistingPlayer(id, sel))
        return false;
    // The stored value keeps its fraction, unlike the index that GetRankName takes.
    rank = sel.GetFloat("rank");
    return true;
}

bool CUserProfiles::UpdatePlayerRank(unsigned index, float rank)
{
    if (!CheckPlayerIndex(index))
        return false;
    // The new value is clamped to the rank table before the comparison, so a huge value is held to
    // the last rank.
    if (_ranks.empty())
        rank = 0.0f;
    else if (WholeRank(rank) >= GetRankCount())
        rank = static_cast<float>(GetRankCount() - 1);
    float stored = 0.0f;
    if (!GetPlayerRank(index, stored))
        return false;
    // A rank never falls.
    if (!(rank > stored))
        return false;
    // Reaching here means the new rank is higher, for example 2.4 over a stored 2.1. A stored 2.3
    // against a new 2.1 gives false, so false means either a failure or no rise.
    return SetRow(0, {_players[index].id}, {FloatValue("rank", rank)});
}

bool CUserProfiles::GetPlayerStanding(unsigned index, int& standing)
{
    if (index >= GetPlayerCount())
        return false;
    db::query sel;
    if (!SelectExistingPlayer(_players[index].id, sel))
        return false;
    // The standing is read from the player's own row, not from an episode row.
    standing = sel.GetInt("standing");
    return true;
}

bool CUserProfiles::UpdatePlayerStanding(unsigned index, int standing)
{
    if (!CheckPlayerIndex(index))
        return false;
    // Written without comparison, unlike the episode values.
    return SetRow(0, {_players[index].id}, {IntValue("standing", standing)});
}

} // namespace PROFILES

// Bound during static initialization to the one object GetUserProfiles returns.
PROFILES::CUserProfiles& g_profiles = PROFILES::GetUserProfiles();
